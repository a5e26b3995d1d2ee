#!/usr/bin/env python3
"""Writes the print benchmark's text: 100,000 lines of Japanese and ASCII mixed,
about a third of them longer than one printed row (A4, 10 points, 20/10 mm
margins: about 100 half-width characters), as Shift_JIS and as UTF-8.

usage: gen_print_text.py OUT_PREFIX [LINES]   (writes OUT_PREFIX.sjis and OUT_PREFIX.utf8)
"""
import random
import sys

KANA = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
KANJI = "日本語印刷会議報告売上前年同期関東関西九州新製品取引先契約計画価格交渉受注済見積提出内示初回訪問仕様確認"
KATAKANA = "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモラリルレロン"
WORDS = ["sales", "report", "meeting", "quarter", "delivery", "routes", "improved", "thanks", "order",
         "invoice", "the", "of", "to", "and", "in", "for", "with", "price", "schedule", "update"]


def japanese(rng, n):
    out = []
    while len(out) < n:
        r = rng.random()
        pool = KANJI if r < 0.4 else KANA if r < 0.85 else KATAKANA
        out.append(rng.choice(pool))
        if rng.random() < 0.08:
            out.append("、" if rng.random() < 0.7 else "。")
    return "".join(out[:n])


def ascii_words(rng, width):
    words = []
    size = 0
    while size < width:
        w = rng.choice(WORDS)
        if rng.random() < 0.2:
            w = str(rng.randint(1, 99999))
        words.append(w)
        size += len(w) + 1
    return " ".join(words)


def line(rng, long_line):
    # Display width in half-width cells: a Japanese character takes two.
    target = rng.randint(110, 300) if long_line else rng.randint(10, 90)
    parts = []
    width = 0
    while width < target:
        if rng.random() < 0.55:
            n = max(1, min(30, (target - width) // 2))
            s = japanese(rng, rng.randint(1, n))
            width += 2 * len(s)
        else:
            s = ascii_words(rng, min(40, target - width))
            width += len(s) + 1
            s += " "
        parts.append(s)
        if rng.random() < 0.05:
            parts.append("\t")
            width += 8
    return "".join(parts).rstrip(" ")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    prefix = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    rng = random.Random(20240305)
    lines = [line(rng, i % 3 == 0) for i in range(count)]
    text = "\r\n".join(lines) + "\r\n"
    with open(prefix + ".sjis", "wb") as f:
        f.write(text.encode("cp932"))
    with open(prefix + ".utf8", "wb") as f:
        f.write(text.replace("\r\n", "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
