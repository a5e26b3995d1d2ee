#!/usr/bin/env python3
"""Writes N mail files shaped like the mail people keep today: Gmail-,
Outlook-, iPhone- and Thunderbird-like headers (unquoted and encoded display
names, folded encoded-word subjects in UTF-8 and ISO-2022-JP, RFC 5322 dates
with zone comments), multipart/alternative bodies with an HTML part, base64
and quoted-printable UTF-8 text, ISO-2022-JP text, some attachments.
Deterministic for a given seed.

usage: gen_modern_folder.py N DIR [--seed S]
"""
import base64
import quopri

from gen_mail_folder import DAYS, GIVEN, KANA, KANJI, KATA, MONTHS, SURNAMES, phrase, write_folder

LATIN = ["Taro Yamada", "Hanako Sato", "Ken Takahashi", "Misaki Ito", "John Smith"]
EMOJI = ["😀", "🎉", "🍣", "👍", "🙏"]
ZONES = ["+0900", "+0900 (JST)", "-0700 (PDT)", "+0000", "-0500", "EDT"]


def words(charset, raw, per_word):
    """Encoded words of at most per_word bytes each (a character may be split)."""
    out = []
    for i in range(0, len(raw), per_word):
        out.append("=?%s?B?%s?=" % (charset, base64.b64encode(raw[i:i + per_word]).decode()))
    return out


def folded(field, parts):
    return ("%s: " % field + "\r\n ".join(parts)).encode()


def text_lines(rng, size):
    lines = []
    total = 0
    while total < size:
        line = phrase(rng, rng.randint(10, 34)) if rng.random() < 0.8 else "ascii line %d" % total
        if rng.random() < 0.05:
            line += rng.choice(EMOJI)
        lines.append(line)
        total += len(line.encode()) + 2
    return lines


def b64_lines(raw):
    s = base64.b64encode(raw).decode()
    return [s[i:i + 76] for i in range(0, len(s), 76)]


def mail(rng, n):
    kind = rng.randrange(4)  # 0 Gmail, 1 Outlook, 2 iPhone, 3 Thunderbird
    jname = rng.choice(SURNAMES) + " " + rng.choice(GIVEN)
    subject = phrase(rng, rng.randint(8, 24))
    if rng.random() < 0.3:
        subject = "Re: " + subject
    if rng.random() < 0.1:
        subject += rng.choice(EMOJI)
    date = "%s, %d %s %d %02d:%02d:%02d %s" % (
        rng.choice(DAYS), rng.randint(1, 28), rng.choice(MONTHS), rng.randint(2015, 2025),
        rng.randrange(24), rng.randrange(60), rng.randrange(60), rng.choice(ZONES))
    address = "user%d@example.com" % (n % 997)
    if kind == 1 and "😀" not in subject and all(e not in subject for e in EMOJI):
        subj_words = words("iso-2022-jp", subject.encode("iso2022_jp"), 30)
        from_line = b"From: " + " ".join(words("iso-2022-jp", jname.encode("iso2022_jp"), 60)).encode() + \
            b" <" + address.encode() + b">"
    else:
        subj_words = words("UTF-8", subject.encode(), 36)
        if kind == 3 and rng.random() < 0.5:
            from_line = ("From: %s <%s>" % (rng.choice(LATIN), address)).encode()
        else:
            from_line = b"From: " + " ".join(words("UTF-8", jname.encode(), 60)).encode() + \
                b" <" + address.encode() + b">"
    boundary = "000000000000%012x" % rng.getrandbits(48)
    head = [
        b"Return-Path: <%s>" % address.encode(),
        b"Received: from mail.example.com (mail.example.com [192.0.2.%d])" % (n % 250),
        b"\tby mx.example.jp (Postfix) with ESMTPS id %08X" % rng.getrandbits(32),
        b"\tfor <team@example.jp>; " + date.encode(),
        b"DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=example.com; s=20230601;",
        b"\th=from:to:subject:date:message-id; bh=" + base64.b64encode(rng.randbytes(32)),
        b"\tb=" + base64.b64encode(rng.randbytes(96)),
        b"MIME-Version: 1.0",
        from_line,
        b"Date: " + date.encode(),
        b"Message-ID: <CA%016x@mail.example.com>" % rng.getrandbits(64),
        folded("Subject", subj_words),
        b"To: team@example.jp",
    ]
    body = text_lines(rng, rng.randint(1500, 3500))
    text = "\r\n".join(body) + "\r\n"
    html = "<div dir=\"ltr\">" + "".join("<div>%s</div>" % l for l in body) + "</div>\r\n"
    attach = rng.random() < 0.15
    parts = []
    if kind == 1:
        plain = [b"Content-Type: text/plain; charset=\"iso-2022-jp\"", b"Content-Transfer-Encoding: 7bit", b""] + \
            [l.encode("iso2022_jp", "replace") for l in body]
    elif kind == 2:
        plain = [b"Content-Type: text/plain; charset=utf-8", b"Content-Transfer-Encoding: quoted-printable", b""] + \
            quopri.encodestring(text.replace("\r\n", "\n").encode()).split(b"\n")
    else:
        plain = [b"Content-Type: text/plain; charset=\"UTF-8\"", b"Content-Transfer-Encoding: base64", b""] + \
            [l.encode() for l in b64_lines(text.encode())]
    parts.append(plain)
    if kind != 2:
        parts.append([b"Content-Type: text/html; charset=\"UTF-8\"", b"Content-Transfer-Encoding: quoted-printable",
                      b""] + quopri.encodestring(html.replace("\r\n", "\n").encode()).split(b"\n"))
    alt = [b"Content-Type: multipart/alternative; boundary=\"%s\"" % boundary.encode(), b""]
    for p in parts:
        alt += [b"--" + boundary.encode()] + p
    alt += [b"--" + boundary.encode() + b"--"]
    if attach:
        outer = "000000000000%012x" % rng.getrandbits(48)
        lines = head + [b"Content-Type: multipart/mixed; boundary=\"%s\"" % outer.encode(), b"",
                        b"--" + outer.encode()] + alt + [
            b"--" + outer.encode(), b"Content-Type: application/pdf; name=\"doc%d.pdf\"" % n,
            b"Content-Disposition: attachment; filename=\"doc%d.pdf\"" % n,
            b"Content-Transfer-Encoding: base64", b""] + \
            [l.encode() for l in b64_lines(rng.randbytes(rng.randint(2000, 6000)))] + [b"--" + outer.encode() + b"--"]
    else:
        lines = head + alt
    return b"\r\n".join(lines) + b"\r\n"


if __name__ == "__main__":
    write_folder(mail)
