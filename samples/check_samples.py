#!/usr/bin/env python3
"""Reads the sample mail files the way the viewer's mail reader does and prints
what the list and the body view would show.

  python3 samples/check_samples.py            table of all samples
  python3 samples/check_samples.py FILE...    the table, then each body

A quick, independent cross-check of the samples (stdlib only).  Shift_JIS
results are printed through Python's cp932 codec; UTF-8 words are mapped with
the same codec, which can pick a different code for a few duplicated symbols.
"""
import datetime
import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


# ------------------------------------------------------------ line split

def split_lines(data):
    data = data.split(b"\0", 1)[0]
    lines, start, i = [], 0, 0
    while i < len(data):
        if data[i] in (0x0D, 0x0A):
            lines.append(data[start:i])
            if data[i] == 0x0D and i + 1 < len(data) and data[i + 1] == 0x0A:
                i += 1
            start = i + 1
        i += 1
    if start < len(data):
        lines.append(data[start:])
    return lines


# ----------------------------------------------------- transfer decoding

B64 = {c: i for i, c in enumerate(
    b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")}


def decode_base64(text):
    out, group = bytearray(), []
    for b in text:
        if b not in B64:
            continue
        group.append(B64[b])
        if len(group) == 4:
            s1, s2, s3, s4 = group
            out += bytes([(s1 * 4 + s2 // 16) % 256, ((s2 % 16) * 16 + s3 // 4) % 256,
                          ((s3 % 4) * 64 + s4) % 256])
            group = []
    if len(group) >= 2:
        s1, s2 = group[0], group[1]
        out.append((s1 * 4 + s2 // 16) % 256)
        if len(group) == 3:
            out.append(((s2 % 16) * 16 + group[2] // 4) % 256)
    return bytes(out)


HEX = b"0123456789ABCDEF"


def decode_qp(text):
    out, rest = bytearray(), text
    while b"=" in rest:
        k = rest.index(b"=")
        out += rest[:k]
        rest = rest[k:]
        if len(rest) >= 3 and rest[1] in HEX and rest[2] in HEX:
            out.append(int(rest[1:3], 16))
            rest = rest[3:]
        else:
            out += b"="
            rest = rest[1:]
    return bytes(out + rest)


def decode_transfer(letter, text):
    if letter in b"Bb":
        return decode_base64(text)
    if letter in b"Qq":
        return decode_qp(text)
    return text


def decode_words(text, charset):
    opening = b"=?" + charset + b"?"
    n = len(opening)
    out, buf, letter, i = bytearray(), bytearray(), 0x20, 0
    while i < len(text):
        if (text[i:i + n].lower() == opening.lower() and i + n + 1 < len(text)
                and text[i + n + 1] == ord("?")):
            letter, buf = text[i + n], bytearray()
            i += n + 2
            continue
        if letter != 0x20 and text[i:i + 2] == b"?=":
            if buf:
                out += decode_transfer(bytes([letter]), bytes(buf))
                buf = bytearray()
            letter = 0x20
            i += 2
            continue
        (buf if letter != 0x20 else out).append(text[i])
        i += 1
    if letter != 0x20 and buf:
        out += decode_transfer(bytes([letter]), bytes(buf))
    return bytes(out)


# ------------------------------------------------------- Japanese codes

HALF_KANA = ("。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
             "ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜")


def jis_pair(j1, j2):
    lead = (j1 - 0x21) // 2 + 0x81
    if lead > 0x9F:
        lead += 0x40
    if j1 % 2:
        trail = j2 + 0x1F if j2 <= 0x5F else j2 + 0x20
    else:
        trail = j2 + 0x7E
    return bytes([lead, trail])


def jis_to_sjis(text):
    out, mode, saved, i = bytearray(), "ascii", "ascii", 0
    while i < len(text):
        seq = text[i:i + 3]
        if seq in (b"\x1b$B", b"\x1b$@"):
            mode, i = "kanji", i + 3
        elif seq in (b"\x1b(B", b"\x1b(J"):
            mode, i = "ascii", i + 3
        elif seq == b"\x1b(I":
            mode, i = "kana", i + 3
        elif text[i] == 0x0E and mode != "kana":
            saved, mode, i = mode, "kana", i + 1
        elif text[i] == 0x0F and mode == "kana":
            mode, i = saved, i + 1
        elif mode == "kanji" and i + 1 < len(text):
            j1, j2 = text[i], text[i + 1]
            if 0x21 <= j1 <= 0x7F and 0x21 <= j2 <= 0x7F:
                out += jis_pair(j1, j2)
            else:
                out += bytes([j1, j2])
            i += 2
        elif mode == "kana" and 0x21 <= text[i] <= 0x5F:
            out += HALF_KANA[text[i] - 0x21].encode("cp932")
            i += 1
        else:
            out.append(text[i])
            i += 1
    return bytes(out)


def euc_to_jis(text):
    out, run, i = bytearray(), False, 0
    while i < len(text):
        b = text[i]
        if i + 1 < len(text) and b >= 0x81 and text[i + 1] >= 0x81:
            if not run:
                out += b"\x1b$B"
            out += bytes([b - 0x80, text[i + 1] - 0x80])
            run, i = True, i + 2
            continue
        if b < 0x80:
            if run:
                out += b"\x1b(J"
                run = False
            out.append(b)
        i += 1
    if run:
        out += b"\x1b(J"
    return bytes(out)


def utf8_to_sjis(text):
    out, i = bytearray(), 0
    while i < len(text):
        b = text[i]
        size = 1 if b < 0x80 else 2 if b >> 5 == 6 else 3 if b >> 4 == 14 else 4 if b >> 3 == 30 else 1
        chunk = text[i:i + size]
        try:
            out += chunk.decode("utf-8").encode("cp932")
        except (UnicodeDecodeError, UnicodeEncodeError):
            out += chunk
        i += size
    return bytes(out)


def decode_mime_header(value):
    if b"=?ISO-2022-JP?" in value.upper():
        value = decode_words(value, b"iso-2022-jp")
    if b"=?EUC-JP?" in value.upper():
        value = euc_to_jis(decode_words(value, b"euc-jp"))
    if b"=?SHIFT_JIS?" in value.upper():
        value = decode_words(value, b"shift_jis")
    if b"=?UTF-8?" in value.upper():
        value = utf8_to_sjis(decode_words(value, b"utf-8"))
    return value


def header_text(value):
    return jis_to_sjis(decode_mime_header(value))


def body_line(letter, line):
    if letter != b"A":
        line = decode_transfer(letter, line)
    return jis_to_sjis(line)


# ---------------------------------------------------------------- dates

def split_token(text, sep):
    text = text.strip(bytes(range(0x21)))
    if sep in text:
        k = text.index(sep)
        return text[:k], text[k + len(sep):]
    return text, b""


def number(token):
    try:
        return int(token.decode("ascii")) % 65536
    except (UnicodeDecodeError, ValueError):
        return 0


def expand_year(y):
    now = datetime.date.today().year
    r = now % 100
    base = now - r
    if r - y > 50:
        return base + y + 100
    if y - r > 50:
        return base + y - 100
    return base + y


def zone_to_utc(zone, value):
    if zone.upper() == b"JST":
        return value - datetime.timedelta(hours=9)
    zone = zone.strip(bytes(range(0x21)))
    sign = 1 if zone[:1] == b"-" else -1
    rest = zone[1:].strip(bytes(range(0x21)))
    if b":" in rest:
        hours = number(rest.split(b":")[0])
    elif len(rest) == 4:
        hours = number(rest[:2])
    else:
        hours = number(rest)
    if hours > 32767:
        hours -= 65536
    return value + sign * datetime.timedelta(hours=hours)


def parse_date(value):
    """The date in Japan time, or None where the viewer keeps 0."""
    text = value.strip(bytes(range(0x21)))
    if len(text) > 5 and text[3:4] == b",":
        text = text[5:]
    tok, text = split_token(text, b" ")
    day = number(tok)
    day = day if 1 <= day <= 31 else 1
    tok, text = split_token(text, b" ")
    p = b"jan feb mar apr may jun jul aug sep oct nov dec".find(tok.lower()) + 1 if tok else 0
    month = int((p - 1) / 4) + 1
    month = month if 1 <= month <= 12 else 1
    tok, text = split_token(text, b" ")
    year = number(tok)
    if year < 100:
        year = expand_year(year)
    tok, text = split_token(text, b":")
    hour = number(tok)
    hour = hour if hour <= 23 else 0
    tok, text = split_token(text, b":")
    minute = number(tok)
    minute = minute if minute <= 59 else 0
    tok, text = split_token(text, b" ")
    second = number(tok)
    second = second if second <= 59 else 0
    zone = text.strip(bytes(range(0x21)))
    try:
        result = datetime.datetime(year, month, day, hour, minute, second)
    except ValueError:
        return None
    if zone in (b"JST", b"+0900"):
        return result
    if zone == b"GMT":
        return result + datetime.timedelta(hours=9)
    return zone_to_utc(zone, result) + datetime.timedelta(hours=9)


# ---------------------------------------------------------------- reader

def read_mail(path, header_only):
    with open(path, "rb") as f:
        lines = split_lines(f.read())
    mail = {"subject": b"", "name": b"", "address": b"", "date": None}
    letter, state, i = b"A", 0, 0
    cut = None
    while i < len(lines):
        line = lines[i]
        low = line.lower()
        if low[:4] == b"from":
            q1 = line.find(b'"')
            q2 = line.find(b'"', q1 + 1) if q1 >= 0 else -1
            quoted = line[q1:q2 + 1] if q2 >= 0 else b""
            name = header_text(quoted) if quoted else b""
            if not name:
                mail["name"] = b"No Name"
            elif name[:1] == b'"' and name[-1:] == b'"':
                mail["name"] = name[1:-1]
            else:
                mail["name"] = name
            lt = line.find(b"<")
            gt = line.find(b">", lt + 1) if lt >= 0 else -1
            mail["address"] = line[lt + 1:gt] if gt >= 0 else b""
        elif low[:4] == b"date":
            mail["date"] = parse_date(line[5:])
        elif low[:7] == b"subject":
            mail["subject"] = header_text(line[8:])
        elif low[:26] == b"content-transfer-encoding:":
            if b"quoted-printable" in low:
                letter = b"Q"
            elif b"base64" in low:
                letter = b"B"
        if not line:
            if header_only:
                return mail, lines[:i], letter
            state += 1
            if state == 2:
                cut = i
                break
        elif state == 1:
            if line[:16] == b"------=_NextPart":
                state = -1
            elif b"MS_Mac_OE" in line:
                state = 0
            else:
                cut = i
                break
        elif state == -1 and line[:16] == b"------=_NextPart":
            state = 0
        i += 1
    body = lines[cut:] if cut is not None else lines
    shown = []
    for line in body:
        if b"Content-Type" in line or b"MS_Mac_OE" in line or b"NextPart" in line:
            break
        shown.append(body_line(letter, line))
    return mail, shown, letter


def u(sjis):
    return sjis.decode("cp932", errors="replace")


def main(argv):
    paths = argv or sorted(p for p in glob.glob(os.path.join(HERE, "*"))
                           if p.lower().endswith(".qib"))
    rows = []
    for path in paths:
        head, _, _ = read_mail(path, header_only=True)
        _, body, letter = read_mail(path, header_only=False)
        rows.append((path, head, body, letter))
    print("%-24s %-19s %-8s %-22s %-24s %5s  %s" % (
        "file", "date (JST)", "list", "from", "address", "lines", "subject"))
    problems = 0
    for path, head, body, letter in rows:
        d = head["date"]
        when = d.strftime("%Y/%m/%d %H:%M:%S") if d else "1899/12/30 00:00:00"
        short = d.strftime("%y/%m/%d") if d else "99/12/30"
        print("%-24s %-19s %-8s %-22s %-24s %5d  %s" % (
            os.path.basename(path), when, short, u(head["name"]), u(head["address"]),
            len(body), u(head["subject"])))
        for text in [head["subject"], head["name"]] + body:
            try:
                text.decode("cp932")
            except UnicodeDecodeError:
                problems += 1
                print("   not cp932: %r" % text)
            if b"\x1b" in text or b"$B" in text:
                problems += 1
                print("   undecoded ISO-2022-JP: %r" % text)
    print("\nlist order by date (oldest first):",
          ", ".join(os.path.basename(p)[:2] for p, h, _, _ in
                    sorted(rows, key=lambda r: r[1]["date"] or datetime.datetime(1899, 12, 30))))
    if argv:
        for path, head, body, letter in rows:
            print("\n===== %s (transfer letter %s, %d lines)" % (
                os.path.basename(path), letter.decode(), len(body)))
            for line in body:
                print("| " + u(line).replace("\r\n", "\u21b5"))
    print("\n%d problem(s)" % problems)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
