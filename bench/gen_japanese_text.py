#!/usr/bin/env python3
"""Writes deterministic Japanese mail-shaped text for the decoder benchmarks.

Lines of about 40-76 bytes (counted in their ISO-2022-JP form) mix ASCII with
hiragana, katakana, kanji and full-width punctuation. Every character is in
JIS X 0208 and maps to the same code point through ISO-2022-JP, EUC-JP,
UTF-8 and CP932, so iconv, nkf and qibtool all accept the whole text.

Files written to --out-dir (LF line ends), chosen with --forms:
  japanese.jis   ISO-2022-JP, each Japanese run between ESC $ B and ESC ( B
  japanese.euc   EUC-JP           japanese.utf8  UTF-8
  japanese.sjis  CP932, the expected output of every decoder
  japanese.b64   the .jis text base64-encoded in 76-symbol lines, as a mail body
  japanese.qp    the .utf8 text quoted-printable encoded (soft breaks at 76)
  japanese.hdr   header lines: encoded words (ISO-2022-JP, UTF-8 B and Q,
                 EUC-JP, Shift_JIS) among plain ASCII header fields
"""
import argparse
import base64
import binascii
import os
import random

ESC_KANJI = b"\x1b$B"
ESC_ASCII = b"\x1b(B"
ALL_FORMS = ("jis", "euc", "utf8", "sjis", "b64", "qp", "hdr")

# Everyday mail vocabulary. Only characters whose JIS X 0208 and CP932
# mappings agree (no wave dash, minus sign, double bar, cent, pound, not sign).
WORDS = """
お世話になっております いつも 大変 ありがとうございます よろしくお願いします 申し訳ありません
ご確認 ください 下さい 資料 添付 ファイル 会議 打ち合わせ 予定 日程 来週 今週 明日 本日 昨日
午前 午後 時間 場所 会議室 東京 大阪 名古屋 福岡 札幌 本社 支店 営業部 開発部 総務部 担当
担当者 部長 課長 様 さん 私 弊社 御社 お客様 見積書 請求書 契約書 報告書 議事録 提出 期限
修正 変更 対応 検討 連絡 返信 送付 送信 受信 メール サーバー システム データ ネットワーク
パソコン プリンター ソフトウェア バージョン アップデート ダウンロード インストール テスト
プロジェクト スケジュール ミーティング チーム メンバー リスト フォルダ パスワード アカウント
問題 障害 原因 調査 結果 確認 作業 完了 開始 終了 準備 進捗 状況 内容 詳細 以下 以上 件
について に関して の件 ですが ですので ました ます です でした ません でしょうか と思います
は が を に の で と も へ や から まで より など ので けれども しかし また なお ただし
、 。 、 。 、 。 「 」 ・ ー （ ） ！ ？ 一 二 三 四 五 六 七 八 九 十 百 千 万 円 年 月 日 時 分
新しい 古い 早い 遅い 多い 少ない 大きい 小さい 難しい 簡単 必要 重要 可能 不明 至急
""".split()

ASCII_TOKENS = """
Re: Fw: FYI OK NG PDF Excel Word CSV URL ID No. Tel. Fax 10:30 13:00 15:30 2024/05/10
2024/06/01 v1.2.3 #1024 (1) (2) (3) 100 250 1,000 3,500 50% A4 B5 PC Web API DB
http://www.example.co.jp/ https://example.com/docs/ taro@example.jp info@example.co.jp
the mail server report meeting schedule update please check and for is to from
""".split()

ASCII_LINES = [
    "--", "-- ", "----------------------------------------",
    "Tel: 03-1234-5678  Fax: 03-1234-5679", "E-mail: suzuki@example.co.jp",
    "URL: http://www.example.co.jp/", "Best regards,", "Thank you.",
    "========================================", "*** END ***",
]


def sjis_to_jis(lead, trail):
    if lead >= 0xE0:
        lead -= 0x40
    row = (lead - 0x81) * 2 + 0x21
    if trail >= 0x9F:
        return row + 1, trail - 0x7E
    return row, trail - 0x1F if trail < 0x7F else trail - 0x20


class Char:
    """One character in every form: jis (2 bytes, no escapes), euc, sjis, utf8."""
    __slots__ = ("jis", "euc", "sjis", "utf8")

    def __init__(self, ch):
        sjis = ch.encode("cp932")
        j1, j2 = sjis_to_jis(sjis[0], sjis[1])
        assert len(sjis) == 2 and 0x21 <= j1 <= 0x74 and 0x21 <= j2 <= 0x7E, ch
        assert j1 not in (0x2D,), ch  # NEC row 13 is not JIS X 0208
        self.jis = bytes((j1, j2))
        self.euc = bytes((j1 | 0x80, j2 | 0x80))
        assert self.euc.decode("euc_jp") == ch, ch
        self.sjis = sjis
        self.utf8 = ch.encode("utf-8")


class Run:
    """A run of Japanese characters, all forms precomputed."""
    __slots__ = ("chars", "jis", "euc", "sjis", "utf8")

    def __init__(self, chars):
        self.chars = len(chars)
        self.jis = b"".join(c.jis for c in chars)
        self.euc = b"".join(c.euc for c in chars)
        self.sjis = b"".join(c.sjis for c in chars)
        self.utf8 = b"".join(c.utf8 for c in chars)


def make_vocabulary(rng):
    cache = {}

    def char(ch):
        if ch not in cache:
            cache[ch] = Char(ch)
        return cache[ch]

    common = [Run([char(ch) for ch in w]) for w in WORDS]
    # Less common kanji compounds, so that more of the code table is touched.
    kanji = []
    for lead in range(0x88, 0xA0):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            if lead == 0x88 and trail < 0x9F:
                continue  # level 1 kanji start at 0x889F
            try:
                kanji.append(bytes((lead, trail)).decode("cp932"))
            except UnicodeDecodeError:
                pass
    okurigana = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんっ"
    rare = []
    for _ in range(1500):
        word = "".join(rng.choice(kanji) for _ in range(rng.randint(1, 3)))
        word += "".join(rng.choice(okurigana) for _ in range(rng.choice((0, 0, 1, 2, 3))))
        rare.append(Run([char(ch) for ch in word]))
    return Vocabulary(rng, common, rare)


class Vocabulary:
    """Common words three times in four, else a less common kanji compound."""

    def __init__(self, rng, common, rare):
        self.rng, self.common, self.rare = rng, common, rare

    def pick(self):
        return self.rng.choice(self.common if self.rng.random() < 0.75 else self.rare)


class Line:
    __slots__ = ("jis", "euc", "sjis", "utf8")


def make_line(rng, vocab):
    """A body line: a list of ASCII bytes and Japanese runs, in all forms."""
    kind = rng.random()
    line = Line()
    if kind < 0.05:
        line.jis = line.euc = line.sjis = line.utf8 = b""
        return line
    if kind < 0.10:
        line.jis = line.euc = line.sjis = line.utf8 = rng.choice(ASCII_LINES).encode()
        return line
    target = rng.randint(40, 76)
    parts = []  # bytes for ASCII, Run for Japanese
    if kind < 0.18:
        parts.append(b"> ")
    length = sum(len(p) for p in parts)
    in_kanji = False
    misses = 0
    while misses < 4:
        if rng.random() < 0.22:
            token = rng.choice(ASCII_TOKENS).encode()
            if parts and not (in_kanji or parts[-1].endswith(b" ")):
                token = b" " + token
            cost = len(token)  # a run's closing escape is counted with the run
            if length + cost > target:
                misses += 1
                continue
            parts.append(token)
            in_kanji = False
        else:
            run = vocab.pick()
            cost = 2 * run.chars + (0 if in_kanji else 6)
            if length + cost > target:
                misses += 1
                continue
            parts.append(run)
            in_kanji = True
        length += cost
    jis, euc, sjis, utf8 = [], [], [], []
    prev_kanji = False
    for p in parts:
        if isinstance(p, bytes):
            if prev_kanji:
                jis.append(ESC_ASCII)
            for form in (jis, euc, sjis, utf8):
                form.append(p)
            prev_kanji = False
        else:
            if not prev_kanji:
                jis.append(ESC_KANJI)
            jis.append(p.jis)
            euc.append(p.euc)
            sjis.append(p.sjis)
            utf8.append(p.utf8)
            prev_kanji = True
    if prev_kanji:
        jis.append(ESC_ASCII)
    line.jis, line.euc, line.sjis, line.utf8 = (b"".join(f) for f in (jis, euc, sjis, utf8))
    return line


def encoded_word(charset, letter, data):
    if letter == "B":
        text = base64.b64encode(data).decode()
    else:
        text = binascii.b2a_qp(data, header=True).decode().replace("?", "=3F")
    return "=?%s?%s?%s?=" % (charset, letter, text)


def make_header_block(rng, vocab, number):
    """One message's header lines; Japanese subjects and names as encoded words."""
    def phrase(max_chars):
        chosen, n = [], 0
        while True:
            r = vocab.pick()
            if n + r.chars > max_chars and chosen:
                return chosen
            chosen.append(r)
            n += r.chars

    def words(max_chars, pieces):
        style = rng.random()
        out = []
        for _ in range(pieces):
            ph = phrase(max_chars)
            if style < 0.65:
                out.append(encoded_word("ISO-2022-JP", "B", ESC_KANJI + b"".join(r.jis for r in ph) + ESC_ASCII))
            elif style < 0.80:
                out.append(encoded_word("UTF-8", "B", b"".join(r.utf8 for r in ph)))
            elif style < 0.90:
                out.append(encoded_word("UTF-8", "Q", b"".join(r.utf8 for r in ph)))
            elif style < 0.95:
                out.append(encoded_word("EUC-JP", "B", b"".join(r.euc for r in ph)))
            else:
                out.append(encoded_word("SHIFT_JIS", "B", b"".join(r.sjis for r in ph)))
        return out

    subject = words(12, rng.randint(1, 3))
    lines = [
        "Return-Path: <user%d@example.co.jp>" % number,
        "Received: from mail%d.example.co.jp (mail%d.example.co.jp [192.0.2.%d])" % (number % 7, number % 7, number % 250),
        "\tby mx.example.jp (Postfix) with ESMTP id %08X" % (number * 2654435761 % (1 << 32)),
        "\tfor <taro@example.jp>; Fri, 10 May 2024 %02d:%02d:%02d +0900 (JST)" % (number % 24, number % 60, number * 7 % 60),
        "Date: Fri, 10 May 2024 %02d:%02d:%02d +0900" % (number % 24, number % 60, number * 7 % 60),
        "From: %s <user%d@example.co.jp>" % (words(6, 1)[0], number),
        "To: taro@example.jp",
        "Subject: " + subject[0],
    ] + [" " + w for w in subject[1:]] + [
        "Message-ID: <%d.%08X@example.co.jp>" % (number, number * 40503 % (1 << 32)),
        "MIME-Version: 1.0",
        "Content-Type: text/plain; charset=ISO-2022-JP",
        "Content-Transfer-Encoding: 7bit",
        "",
    ]
    return "\n".join(lines).encode() + b"\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--size-mb", type=float, default=50, help="size of the .jis file (and of .hdr), in MB")
    ap.add_argument("--out-dir", required=True)
    ap.add_argument("--forms", default=",".join(ALL_FORMS), help="comma-separated subset of: " + " ".join(ALL_FORMS))
    ap.add_argument("--seed", type=int, default=20240510)
    args = ap.parse_args()
    forms = set(args.forms.split(","))
    unknown = forms - set(ALL_FORMS)
    if unknown:
        ap.error("unknown forms: " + " ".join(sorted(unknown)))
    size = int(args.size_mb * 1_000_000)
    rng = random.Random(args.seed)
    vocab = make_vocabulary(rng)

    # A pool of distinct lines, then the body drawn from it: large outputs
    # stay quick to make while branch predictors still see varied text.
    pool = [make_line(rng, vocab) for _ in range(min(60000, max(1000, size // 50)))]
    picked = []
    total = 0
    while total < size:
        batch = rng.choices(pool, k=10000)
        for line in batch:
            picked.append(line)
            total += len(line.jis) + 1
            if total >= size:
                break
    os.makedirs(args.out_dir, exist_ok=True)

    def write(form, data):
        with open(os.path.join(args.out_dir, "japanese." + form), "wb") as f:
            f.write(data)

    jis = b"\n".join(line.jis for line in picked) + b"\n"
    for form in ("jis", "euc", "utf8", "sjis"):
        if form == "jis":
            data = jis
        else:
            data = b"\n".join(getattr(line, form) for line in picked) + b"\n"
        if form in forms:
            write(form, data)
        if form == "utf8" and "qp" in forms:
            write("qp", binascii.b2a_qp(data))
    if "b64" in forms:
        write("b64", base64.encodebytes(jis))
    if "hdr" in forms:
        blocks, total, number = [], 0, 0
        while total < size:
            block = make_header_block(rng, vocab, number)
            blocks.append(block)
            total += len(block)
            number += 1
        write("hdr", b"".join(blocks))


if __name__ == "__main__":
    main()
