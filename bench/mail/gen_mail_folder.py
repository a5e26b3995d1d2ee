#!/usr/bin/env python3
"""Writes N mail files of about 4 KB into a folder, shaped like saved Japanese
mail: ISO-2022-JP encoded subjects and sender names, dates in several zones,
ISO-2022-JP bodies. Deterministic for a given seed.

usage: gen_mail_folder.py N DIR [--seed S]
"""
import argparse
import base64
import os
import random

KANJI = "会議資料確認予定報告連絡営業部長課長社員案内出張経費申請承認本日明日来週今月先月" \
        "東京大阪名古屋福岡札幌商品注文見積請求書発送納品検討結果対応問題解決改善提案"
KANA = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
KATA = "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"
SURNAMES = ["佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤"]
GIVEN = ["一郎", "花子", "健", "美咲", "直樹", "由美", "誠", "恵", "大輔", "和子"]
ZONES = ["+0900", "JST", "GMT", "-0500", "+0000", "+0530"]
DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def jis(text):
    return text.encode("iso2022_jp")


def encoded_word(text):
    return b"=?ISO-2022-JP?B?" + base64.b64encode(jis(text)) + b"?="


def phrase(rng, length):
    pools = (KANJI, KANA, KATA)
    return "".join(rng.choice(pools[rng.randrange(3)]) for _ in range(length))


def mail(rng, n):
    name = rng.choice(SURNAMES) + " " + rng.choice(GIVEN)
    subject = phrase(rng, rng.randint(6, 18))
    if rng.random() < 0.3:
        subject = "Re: " + subject
    date = "%s, %d %s %d %02d:%02d:%02d %s" % (
        rng.choice(DAYS), rng.randint(1, 28), rng.choice(MONTHS), rng.randint(1998, 2012),
        rng.randrange(24), rng.randrange(60), rng.randrange(60), rng.choice(ZONES))
    lines = [
        b"Return-Path: <user%d@example.jp>" % n,
        b"Received: from mail.example.jp (mail.example.jp [192.0.2.%d])" % (n % 250),
        b"\tby mx.example.com (Postfix) with ESMTP id %08X" % rng.getrandbits(32),
        b"Message-ID: <%08x.%d@example.jp>" % (rng.getrandbits(32), n),
        b"From: \"" + encoded_word(name) + b"\" <user%d@example.jp>" % (n % 997),
        b"To: team@example.com",
        b"Subject: " + encoded_word(subject),
        b"Date: " + date.encode(),
        b"MIME-Version: 1.0",
        b"Content-Type: text/plain; charset=ISO-2022-JP",
        b"Content-Transfer-Encoding: 7bit",
        b"X-Mailer: Example Mailer 1.0",
        b"",
    ]
    size = sum(len(l) + 2 for l in lines)
    while size < 4000:
        line = jis(phrase(rng, rng.randint(10, 34))) if rng.random() < 0.8 else b"ascii line %d" % size
        lines.append(line)
        size += len(line) + 2
    return b"\r\n".join(lines) + b"\r\n"


def write_folder(make_mail):
    """Reads COUNT FOLDER [--seed S] from the command line and writes the mails."""
    ap = argparse.ArgumentParser()
    ap.add_argument("count", type=int)
    ap.add_argument("folder")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.folder, exist_ok=True)
    for n in range(args.count):
        with open(os.path.join(args.folder, "m%06d.qib" % n), "wb") as f:
            f.write(make_mail(rng, n))


if __name__ == "__main__":
    write_folder(mail)
