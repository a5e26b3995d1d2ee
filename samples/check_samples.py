#!/usr/bin/env python3
"""Reads the sample mail files with Python's own e-mail package and prints what
it finds, as an independent cross-check of the viewer's reader.

  python3 samples/check_samples.py            table of all samples
  python3 samples/check_samples.py FILE...    the table, then each body

Row: file, date in Japan time (empty without a date), sender name ("No Name"
when only an address is given), address, the body part's type, subject.  The
body is the text part, else the HTML part, printed as the package decodes it:
HTML is not converted, format=flowed lines are not joined and half-width
katakana stays half-width (the viewer does all three).  Exit status 1
when a header keeps an undecoded word or a body an undecodable byte.
"""
import datetime
import email
import email.policy
import email._parseaddr
import encodings.aliases
import glob
import os
import re
import sys

# Carriers put half-width katakana (ESC ( I) into ISO-2022-JP; the stdlib's
# plain iso2022_jp refuses it, the _ext variant reads it.
encodings.aliases.aliases["iso_2022_jp"] = "iso2022_jp_ext"
# Japanese mailers write a bare "JST", which the stdlib would take as UTC.
email._parseaddr._timezones["JST"] = 900

HERE = os.path.dirname(os.path.abspath(__file__))
JST = datetime.timezone(datetime.timedelta(hours=9))


def header(msg, name):
    """The parsed header; raw 8-bit text (a careless mailer's) is read in the
    body's charset, as the viewer does."""
    for key, raw in msg.raw_items():
        if key.lower() == name and not raw.isascii():
            raw = raw.encode("ascii", "surrogateescape").decode(
                msg.get_content_charset() or "cp932", "replace")
            return msg.policy.header_factory(name, re.sub(r"\r?\n", "", raw).strip())
    return msg[name]


def read(path):
    with open(path, "rb") as f:
        msg = email.message_from_bytes(f.read(), policy=email.policy.default)
    when = ""
    if msg["date"] is not None and msg["date"].datetime is not None:
        d = msg["date"].datetime
        d = d if d.tzinfo else d.replace(tzinfo=datetime.timezone.utc)
        when = d.astimezone(JST).strftime("%Y/%m/%d %H:%M:%S")
    name = address = ""
    sender = header(msg, "from")
    if sender is not None and sender.addresses:
        sender = sender.addresses[0]
        address = sender.addr_spec
        name = sender.display_name or "No Name"
    part = msg.get_body(preferencelist=("plain", "html"))
    return {"date": when, "name": name, "address": address,
            "subject": str(header(msg, "subject") or ""), "part": part}


def main(argv):
    paths = argv or sorted(p for p in glob.glob(os.path.join(HERE, "*"))
                           if p.lower().endswith(".qib"))
    mails = [(os.path.basename(p), read(p)) for p in paths]
    print("%-26s %-19s %-14s %-24s %-10s %s" % (
        "file", "date (JST)", "from", "address", "body", "subject"))
    problems = 0
    for name, m in mails:
        kind = m["part"].get_content_subtype() if m["part"] is not None else "-"
        print("%-26s %-19s %-14s %-24s %-10s %s" % (
            name, m["date"], m["name"], m["address"], kind, m["subject"]))
        if "=?" in m["subject"] + m["name"] or "\ufffd" in m["subject"] + m["name"]:
            problems += 1
            print("   undecoded word or byte in the header")
        if m["part"] is not None and "\ufffd" in m["part"].get_content():
            problems += 1
            print("   undecodable bytes in the body")
    print("\nlist order by date (oldest first):",
          ", ".join(n[:2] for n, _ in sorted(mails, key=lambda nm: nm[1]["date"])))
    for name, m in mails if argv else []:
        part = m["part"]
        if part is None:
            print("\n===== %s (no text or HTML part)" % name)
            continue
        params = "; ".join("%s=%s" % kv for kv in part.get_params()[1:])
        note = " (HTML)" if part.get_content_subtype() == "html" else ""
        print("\n===== %s%s %s; %s" % (name, note, part.get_content_type(), params))
        for line in part.get_content().splitlines():
            print("| " + line)
    print("\n%d problem(s)" % problems)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
