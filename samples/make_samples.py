#!/usr/bin/env python3
"""Writes the sample mail files (*.qib) and the read-me qibv.txt into this folder.

Every mail is invented: fictional people at example.jp / example.com.
Run:  python3 samples/make_samples.py   (stdlib only; output is deterministic)

Each mail is written as it would be saved from a mail client: header lines,
an empty line, the body.  Japanese text is written here as ordinary Python
strings and encoded by the helpers below:

  jis(text)          ISO-2022-JP; every line ends back in ASCII, half-width
                     katakana goes through ESC ( I
  word_b / word_q    MIME encoded words (B or Q) of given bytes
  qp_body / b64_body transfer encodings of a whole body
  qp_lines           quoted-printable of any bytes, soft breaks anywhere
                     (inside a multibyte character too, as mailers do today)
"""
import base64
import datetime
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = b"\r\n"
LF = b"\n"

# Body text may mention "Content-Type" or "NextPart" freely: the reader finds
# the parts by the MIME structure, never by such words in a line (27 does it).

ESC = {"ascii": b"\x1b(B", "kanji": b"\x1b$B", "kana": b"\x1b(I"}


# ---------------------------------------------------------------- encoders

def jis(text):
    """ISO-2022-JP bytes of one line; JIS X 0201 katakana via ESC ( I."""
    out = bytearray()
    mode = "ascii"
    for ch in text:
        code = ord(ch)
        if code < 0x80:
            want, raw = "ascii", bytes([code])
        elif 0xFF61 <= code <= 0xFF9F:
            want, raw = "kana", bytes([code - 0xFF61 + 0x21])
        else:
            enc = ch.encode("iso2022_jp")  # ESC $ B j1 j2 ESC ( B
            if len(enc) != 8 or not enc.startswith(ESC["kanji"]):
                raise ValueError("not a JIS X 0208 character: %r" % ch)
            want, raw = "kanji", enc[3:5]
        if want != mode:
            out += ESC[want]
            mode = want
        out += raw
    if mode != "ascii":
        out += ESC["ascii"]
    return bytes(out)


def word_b(charset, raw):
    return "=?%s?B?%s?=" % (charset, base64.b64encode(raw).decode("ascii"))


def word_q(charset, raw):
    text = "".join(chr(b) if chr(b).isalnum() and b < 0x80 else "=%02X" % b
                   for b in raw)
    return "=?%s?Q?%s?=" % (charset, text)


def jis_word(text, charset="ISO-2022-JP"):
    return word_b(charset, jis(text))


def jis_lines(text):
    """A block of Japanese text (one string, lines split at \\n) as ISO-2022-JP."""
    return [jis(line) for line in text.split("\n")]


def qp_body(lines, width=76):
    """Quoted-printable of ISO-2022-JP lines, with soft breaks ("=" at the end
    of a line).  A soft break is put only where the text is back in ASCII, so
    that each half of a broken line stays readable on its own."""
    out = []
    for raw in lines:
        tokens = []  # (encoded text, a soft break may follow)
        mode, pending = "ascii", b""
        for i, b in enumerate(raw):
            if 33 <= b <= 126 and b != ord("="):
                tok = chr(b)
            elif b in (9, 32) and i + 1 < len(raw):
                tok = chr(b)
            else:
                tok = "=%02X" % b
            if pending or b == 0x1B:
                pending += bytes([b])
                if len(pending) == 3:
                    mode = {ESC["ascii"]: "ascii", ESC["kanji"]: "kanji",
                            ESC["kana"]: "kana"}[pending]
                    pending = b""
            tokens.append((tok, mode == "ascii" and not pending))
        cur = []
        for tok, ok in tokens:
            cur.append((tok, ok))
            if sum(len(t) for t, _ in cur) > width - 1:
                spaces = [i for i, (t, k) in enumerate(cur[:-1]) if k and t == " "]
                cut = spaces[-1] if spaces else max(
                    i for i, (_, k) in enumerate(cur[:-1]) if k)
                out.append("".join(t for t, _ in cur[:cut + 1]) + "=")
                cur = cur[cut + 1:]
        out.append("".join(t for t, _ in cur))
    return [s.encode("ascii") for s in out]


def b64_body(raw, width=76):
    text = base64.b64encode(raw).decode("ascii")
    return [text[i:i + width].encode("ascii") for i in range(0, len(text), width)]


def qp_lines(lines, width=76):
    """Quoted-printable of byte lines, each broken with "=" where the width
    runs out, wherever that falls.  A space ending a line is written =20."""
    out = []
    for raw in lines:
        cur = ""
        for i, b in enumerate(raw):
            if (33 <= b <= 126 and b != ord("=")) or (b in (9, 32) and i + 1 < len(raw)):
                tok = chr(b)
            else:
                tok = "=%02X" % b
            if len(cur) + len(tok) > width - 1:
                out.append(cur + "=")
                cur = ""
            cur += tok
        out.append(cur)
    return [s.encode("ascii") for s in out]


def jis_padded(text, size=55):
    """One ISO-2022-JP line padded with spaces to `size` bytes: with CR LF it
    fills exactly 57 bytes, the content of one 76-symbol base64 line."""
    raw = jis(text)
    if len(raw) > size:
        raise ValueError("line too long for one base64 line: %r" % text)
    return raw + b" " * (size - len(raw))


DAYS = ("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun")
MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun",
          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")


def date(y, mo, d, h, mi, s, zone, two_digit_year=False):
    wd = DAYS[datetime.date(y, mo, d).weekday()]
    year = "%02d" % (y % 100) if two_digit_year else "%d" % y
    return "Date: %s, %02d %s %s %02d:%02d:%02d %s" % (
        wd, d, MONTHS[mo - 1], year, h, mi, s, zone)


# ------------------------------------------------------------------ mails

MAILS = []  # (file name, line end, header lines, body lines)


def mail(name, header, body, eol=CRLF):
    header = [h.encode("ascii") if isinstance(h, str) else h for h in header]
    body = [b.encode("ascii") if isinstance(b, str) else b for b in body]
    MAILS.append((name, eol, header, body))


def received(host, ip, ident, when, to="suzuki@example.jp"):
    return ["Received: from %s (%s [%s])" % (host, host, ip),
            "\tby mx.example.jp (8.9.3/3.7W) with ESMTP id %s" % ident,
            "\tfor <%s>; %s" % (to, when)]


# 01: ISO-2022-JP everywhere, raw ISO-2022-JP body, two-digit year.
mail("01_meeting.qib", [
    "Return-Path: <sato@example.jp>",
    *received("mail.example.jp", "192.0.2.10", "KAA01234",
              "Mon, 5 Jan 1998 10:15:03 +0900 (JST)"),
    "Message-Id: <199801050115.KAA01230@mail.example.jp>",
    date(1998, 1, 5, 10, 15, 0, "+0900", two_digit_year=True),
    'From: "%s" <sato@example.jp>' % jis_word("佐藤 一郎"),
    "To: eigyo-all@example.jp",
    "Subject: %s" % jis_word("1月度 営業会議のお知らせ"),
    "Mime-Version: 1.0",
    "Content-Type: text/plain; charset=iso-2022-jp",
    "Content-Transfer-Encoding: 7bit",
    "X-Mailer: Sample Mail 1.2",
], jis_lines("""\
営業部の皆さん

あけましておめでとうございます。営業部長の佐藤です。
本年もどうぞよろしくお願いいたします。

1月度の営業会議を下記のとおり開きます。

  日時：1月9日（金） 13:30 - 16:00
  場所：本社 3階 第2会議室
  議題：
    1. 昨年12月の実績報告（各課）
    2. 1998年度 上期の販売計画
    3. 新製品「さくらシリーズ」の販売方針
    4. その他

各課長は、12月の実績表を1月8日（木）までに私あてに送ってください。
資料は当日配ります。

以上、よろしくお願いします。

--
佐藤 一郎  (SATO Ichiro)
みほん商事株式会社 営業部
sato@example.jp"""))


# 02: quoted-printable body with ISO-2022-JP inside; soft line breaks; zone JST.
mail("02_order_qp.qib", [
    "Return-Path: <takahashi@example.com>",
    *received("smtp.example.com", "198.51.100.7", "QAA05821",
              "Wed, 18 Mar 1998 16:40:15 +0900 (JST)"),
    "Message-ID: <35108F2C.41A7@example.com>",
    date(1998, 3, 18, 16, 40, 12, "JST"),
    'From: "%s" <takahashi@example.com>' % jis_word("高橋 健"),
    "To: suzuki@example.jp",
    "Subject: %s" % jis_word("ご注文の確認（見積番号 Q-0318）"),
    "MIME-Version: 1.0",
    'Content-Type: text/plain; charset="ISO-2022-JP"',
    "Content-Transfer-Encoding: quoted-printable",
    "X-Mailer: Example Mailer 3.0",
], qp_body(jis_lines("""\
みほん商事株式会社
鈴木 花子 様

いつもお世話になっております。見本工業の高橋です。

お見積り番号 Q-0318 の内容で、ご注文を承りました。 Order No. 98-0318-A, delivery on 1998/03/25 (Wed), payment at the end of April.

・事務机（Ｗ１２００）　１２台　３３６，０００円
・事務椅子（Ｃ３０）　　１２脚　１１４，０００円
--------------------------------------------------
合計 = 450,000円（消費税別）

納品は３月２５日（水）の午前中を予定しております。 Please let us know the room number and the person in charge by Monday, March 23.

ご不明な点がございましたら、お気軽にお問い合わせください。
今後ともよろしくお願い申し上げます。

見本工業株式会社 営業課
高橋 健  TEL 03-0000-1234  takahashi@example.com""")))


# 03: base64 body, 76 symbols a line, ISO-2022-JP inside; zone GMT.
NOTICE_03 = """\
社員各位

総務部の小林です。
今年の夏季休暇について、お知らせします。

１．期間　８月１０日（月）から２１日（金）
　　この中から連続５日を取ってください。
２．届出　７月２４日（金）までに、
　　所定の用紙で各課長に届け出てください。
３．注意　休暇中の連絡先を、
　　必ず課内で共有してください。

※　８月１３日（木）と１４日（金）は、
　　本社ビルの電気設備点検のため、
　　終日ビルに入れません。

ご協力をお願いします。

総務部　小林 修 (内線 210)"""
mail("03_summer_b64.qib", [
    "Return-Path: <kobayashi@example.jp>",
    *received("mail.example.jp", "192.0.2.10", "LAA11877",
              "Fri, 10 Jul 1998 11:30:02 +0900 (JST)", to="all@example.jp"),
    "Message-Id: <19980710023000.A1877@mail.example.jp>",
    date(1998, 7, 10, 2, 30, 0, "GMT"),
    'From: "%s" <kobayashi@example.jp>' % jis_word("総務部 小林 修"),
    "To: all@example.jp",
    "Subject: %s" % jis_word("夏季休暇の取得について（総務部）"),
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "Content-Transfer-Encoding: base64",
], b64_body(b"".join(jis_padded(line) + CRLF for line in NOTICE_03.split("\n"))))


# 04: Outlook Express multipart/mixed with the usual preamble and an attachment.
CSV_04 = "日付,曜日,訪問先,担当\r\n10/19,月,みほん工業,鈴木\r\n10/20,火,見本電機,鈴木\r\n"
B04 = "----=_NextPart_000_0005_01BDF6A2.3C4E1A80"
mail("04_oe_multipart.qib", [
    "Return-Path: <watanabe@example.jp>",
    *received("pc12.example.jp", "192.0.2.112", "JAA02210",
              "Tue, 13 Oct 1998 09:05:44 +0900"),
    "Message-ID: <000801bdf6a2$3c4e1a80$7000a8c0@pc12>",
    'From: "%s" <watanabe@example.jp>'
    % word_b("iso-2022-jp", jis("渡辺 由美")).replace("?B?", "?b?"),
    "To: <suzuki@example.jp>",
    "Subject: %s" % word_b("iso-2022-jp", jis("来週の訪問予定表を送ります")),
    date(1998, 10, 13, 9, 5, 41, "+0900"),
    "MIME-Version: 1.0",
    "Content-Type: multipart/mixed;",
    '\tboundary="%s"' % B04,
    "X-Priority: 3",
    "X-MSMail-Priority: Normal",
    "X-Mailer: Microsoft Outlook Express 4.72.3110.1",
], [
    "This is a multi-part message in MIME format.",
    "",
    "--" + B04,
    'Content-Type: text/plain;',
    '\tcharset="iso-2022-jp"',
    "Content-Transfer-Encoding: 7bit",
    "",
    *jis_lines("""\
鈴木さん

渡辺です。
来週の訪問予定表を添付します。
火曜日の見本電機さんは、午後2時からに変わりました。

よろしくお願いします。"""),
    "",
    "--" + B04,
    "Content-Type: application/octet-stream;",
    '\tname="yotei.csv"',
    "Content-Transfer-Encoding: base64",
    "Content-Disposition: attachment;",
    '\tfilename="yotei.csv"',
    "",
    *b64_body(CSV_04.encode("cp932")),
    "",
    "--" + B04 + "--",
    "",
])


# 05: multipart/alternative with "------=_NextPart" boundaries and no preamble;
# the zone carries a comment, "+0900 (JST)".
B05 = "----=_NextPart_000_0012_01BFC6D4.8A2B3C40"
mail("05_alternative.qib", [
    "Return-Path: <takahashi@example.com>",
    *received("smtp.example.com", "198.51.100.7", "SAA20511",
              "Thu, 25 May 2000 18:30:06 +0900 (JST)"),
    "Message-ID: <001201bfc6d4$8a2b3c40$0a01a8c0@example.com>",
    'From: "%s" <takahashi@example.com>' % jis_word("高橋 健"),
    "To: <suzuki@example.jp>",
    "Subject: Re: %s" % jis_word("展示会のご案内"),
    date(2000, 5, 25, 18, 30, 0, "+0900 (JST)"),
    "MIME-Version: 1.0",
    "Content-Type: multipart/alternative;",
    '\tboundary="%s"' % B05,
    "X-Mailer: Microsoft Outlook Express 5.00.2615.200",
], [
    "--" + B05,
    "Content-Type: text/plain;",
    '\tcharset="iso-2022-jp"',
    "Content-Transfer-Encoding: 7bit",
    "",
    *jis_lines("""\
鈴木様

見本工業の高橋です。展示会のご案内、ありがとうございました。
6月7日（水）の午後に、課長の中村と二人でお伺いします。

当日は、新しい事務机のカタログもお持ちします。
どうぞよろしくお願いいたします。

高橋 健"""),
    "",
    "--" + B05,
    "Content-Type: text/html;",
    '\tcharset="iso-2022-jp"',
    "Content-Transfer-Encoding: 7bit",
    "",
    '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">',
    "<HTML><HEAD></HEAD><BODY>",
    *[b"<DIV>" + line + b"</DIV>" for line in jis_lines("""\
鈴木様
見本工業の高橋です。展示会のご案内、ありがとうございました。""")],
    "</BODY></HTML>",
    "",
    "--" + B05 + "--",
    "",
])


# 06: Outlook Express for Macintosh: MS_Mac_OE boundary, part in
# quoted-printable; zone -0500 (sent from New York).
B06 = "MS_Mac_OE_3003504130_1187742_MIME_Part"
mail("06_newyork_macoe.qib", [
    "Return-Path: <yamamoto@example.com>",
    *received("ny-gw.example.com", "203.0.113.40", "JAA07345",
              "Fri, 5 Mar 1999 09:22:31 +0900 (JST)"),
    "User-Agent: Microsoft Outlook Express Macintosh Edition - 4.5 (0410)",
    "Date: Thu, 04 Mar 1999 19:22:10 -0500",
    'From: "%s" <yamamoto@example.com>' % jis_word("山本 誠"),
    "To: <suzuki@example.jp>",
    "Subject: %s" % jis_word("ニューヨーク展示会の報告"),
    "Mime-version: 1.0",
    'Content-type: multipart/alternative; boundary="%s"' % B06,
], [
    "--" + B06,
    'Content-type: text/plain; charset="ISO-2022-JP"',
    "Content-transfer-encoding: quoted-printable",
    "",
    *qp_body(jis_lines("""\
鈴木さん

ニューヨークの山本です。
３月１日から３日までの展示会が、無事に終わりました。
簡単にご報告します。

・来場者数　約１２，０００名（昨年は約１０，５００名）
・名刺交換　２１４件、見積依頼　３１件
・見積金額の合計 = US$ 84,000
・Best sellers: folding desk FT-200, stacking chair SC-10, and the new mobile cabinet MC-3 (white and grey).

詳しい報告書は来週お送りします。
こちらはまだ雪が残っていて、とても寒いです。

山本 誠 / New York office""")),
    "",
    "--" + B06,
    'Content-type: text/html; charset="ISO-2022-JP"',
    "Content-transfer-encoding: quoted-printable",
    "",
    *qp_body([b"<HTML><BODY>" + jis("鈴木さん") + b"<BR>"
              + jis("ニューヨークの山本です。") + b"</BODY></HTML>"]),
    "",
    "--" + B06 + "--",
])


# 07: EUC-JP encoded words (name and subject); zone +0530 (Bangalore).
mail("07_bangalore_euc.qib", [
    "Return-Path: <ito@example.com>",
    *received("in-gw.example.com", "203.0.113.77", "MAA03321",
              "Mon, 16 Aug 1999 18:05:20 +0900"),
    "Message-Id: <199908160835.OAA03321@in-gw.example.com>",
    date(1999, 8, 16, 14, 5, 0, "+0530"),
    'From: "%s" <ito@example.com>' % word_b("EUC-JP", "伊藤 直樹".encode("euc_jp")),
    "To: suzuki@example.jp",
    "Subject: %s" % word_b("EUC-JP", "バンガロール出張の件（8月16日から20日）"
                           .encode("euc_jp")),
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "X-Mailer: Sample Mailer 2.1 (Unix)",
], jis_lines("""\
鈴木さん

伊藤です。今朝、バンガロールに着きました。
時差は3時間半で、日本より遅れています。

今週の予定:
  8/16 (Mon)  現地事務所で打ち合わせ
  8/17 (Tue)  工場見学、部品の品質確認
  8/18 (Wed)  ソフトウェア開発チームと仕様の確認
  8/19 (Thu)  契約条件の最終調整
  8/20 (Fri)  帰国（成田着は21日の朝です）

何かあれば、このアドレスにメールをください。

伊藤 直樹"""))


# 08: Shift_JIS encoded words: the subject as B, the name as Q.
mail("08_newyear_sjis.qib", [
    "Return-Path: <misaki@example.com>",
    *received("mx2.example.com", "198.51.100.22", "AAA00077",
              "Sat, 1 Jan 2000 00:12:40 +0900"),
    "Message-ID: <386CD6B2.5F3E@example.com>",
    date(2000, 1, 1, 0, 12, 34, "+0900"),
    'From: "%s" <misaki@example.com>' % word_q("SHIFT_JIS", "田中 美咲".encode("cp932")),
    "To: hanako@example.jp",
    "Subject: %s" % word_b("Shift_JIS", "あけましておめでとう！".encode("cp932")),
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "Content-Transfer-Encoding: 7bit",
], jis_lines("""\
花子へ

あけましておめでとう！
2000年になったね。パソコンは大丈夫だった？
うちは何も起きなくて、ちょっと拍子抜けしちゃった。

今年もよろしくね。
3日にみんなで初詣に行くけど、花子も来ない？
朝10時に駅の改札前で待ってます。

美咲"""))


# 09: UTF-8 encoded words (subject B with half-width katakana, name Q).
mail("09_seminar_utf8.qib", [
    "Return-Path: <kato@example.com>",
    *received("mail.example.com", "198.51.100.30", "i5DNj2a01234",
              "Mon, 14 Jun 2004 08:45:09 +0900"),
    "Message-ID: <40CCE6B5.7020105@example.com>",
    date(2004, 6, 14, 8, 45, 0, "+0900"),
    "From: \"%s\" <kato@example.com>" % word_q("UTF-8", "加藤 恵".encode("utf-8")),
    "User-Agent: Example Mail 0.6",
    "MIME-Version: 1.0",
    "To: study-group@example.jp",
    "Subject: %s" % word_b("UTF-8", "【ｾﾐﾅｰ】6月の勉強会について".encode("utf-8")),
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "Content-Transfer-Encoding: 7bit",
], jis_lines("""\
勉強会の皆さま

加藤です。6月の勉強会のご案内です。

  日時  6月26日（土） 14:00 - 17:00
  会場  市民会館 第3研修室
  テーマ「表計算ソフトで作る家計簿」
  講師  中村 さくらさん
  参加費 500円（資料代）

ノートパソコンをお持ちの方は、ご持参ください。
出欠は6月20日までに、このメールへの返信でお知らせください。

加藤 恵"""))


# 10: half-width katakana through ESC ( I, in the subject word and the body.
mail("10_campaign_hankaku.qib", [
    "Return-Path: <shop@example.com>",
    *received("mail.example.com", "198.51.100.30", "VAA18830",
              "Fri, 22 Sep 2000 21:03:12 +0900", to="hanako@example.jp"),
    "Message-ID: <200009221203.VAA18830@example.com>",
    date(2000, 9, 22, 21, 3, 0, "+0900"),
    'From: "%s" <shop@example.com>' % jis_word("ﾐﾎﾝ堂 ｵﾝﾗｲﾝｼｮｯﾌﾟ"),
    "To: hanako@example.jp",
    "Subject: %s" % jis_word("秋のｷｬﾝﾍﾟｰﾝのお知らせ"),
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "Content-Transfer-Encoding: 7bit",
], jis_lines("""\
鈴木 花子 様

いつもﾐﾎﾝ堂ｵﾝﾗｲﾝｼｮｯﾌﾟをご利用いただき、ありがとうございます。

★ 秋のｷｬﾝﾍﾟｰﾝ開催中 ★
期間：9月25日から10月15日まで

  ･ ｶｰﾃﾞｨｶﾞﾝ 全品 20% OFF
  ･ ﾌﾞｰﾂ、ﾊﾞｯｸﾞ 3,000円以上で送料無料
  ･ ﾎﾟｲﾝﾄ 2倍ｻｰﾋﾞｽ

ご注文は、ﾎｰﾑﾍﾟｰｼﾞまたはお電話で承ります。
このﾒｰﾙは送信専用です。ご返信いただいてもお答えできません。

ﾐﾎﾝ堂ｵﾝﾗｲﾝｼｮｯﾌﾟ  shop@example.com"""))


# 11: no Date line (a draft saved before sending).
mail("11_draft_nodate.qib", [
    'From: "%s" <watanabe@example.jp>' % jis_word("渡辺 由美"),
    "To: eigyo-all@example.jp",
    "Subject: %s" % jis_word("議事録（下書き）営業会議"),
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "Content-Transfer-Encoding: 7bit",
    "X-Mailer: Sample Mail 1.2",
], jis_lines("""\
【下書き・まだ送らない】

営業会議 議事録

出席：佐藤部長、各課長、渡辺（記録）
欠席：なし

1. 実績報告
   一課、二課とも前年同月を上回った。三課は前年並み。
2. 上期の販売計画
   （数字を佐藤部長に確認してから書く）
3. その他
   次回は2月6日（金）の予定。

記録：渡辺"""))


# 12: no From line (a notice sent by a server script), subject key in capitals.
mail("12_server_nofrom.qib", [
    "Return-Path: <root@example.jp>",
    *received("server.example.jp", "192.0.2.5", "DAA00301",
              "Tue, 6 Feb 2001 03:00:04 +0900", to="all@example.jp"),
    "Message-Id: <200102051800.DAA00301@server.example.jp>",
    date(2001, 2, 6, 3, 0, 0, "+0900"),
    "To: all@example.jp",
    "SUBJECT: %s" % jis_word("【自動送信】サーバー定期点検のお知らせ"),
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
], jis_lines("""\
このメールはサーバーから自動で送信しています。

社内サーバーの定期点検を行います。
  日時：2月10日（土） 9:00 - 18:00
  対象：ファイルサーバー、メールサーバー、社内ホームページ

点検中は、メールの送受信とファイルの読み書きができません。
作業中のファイルは、前日までに保存して閉じてください。

問い合わせ先：情報システム課 (内線 250)"""))


# 13: a ';' in the subject; LF line ends.
mail("13_party_semicolon.qib", [
    "Return-Path: <kobayashi@example.jp>",
    *received("mail.example.jp", "192.0.2.10", "MAA09912",
              "Thu, 29 Nov 2001 12:30:07 +0900", to="soumu-ml@example.jp"),
    "Message-Id: <200111290330.MAA09912@mail.example.jp>",
    date(2001, 11, 29, 12, 30, 0, "+0900"),
    'From: "%s" <kobayashi@example.jp>' % jis_word("小林 修"),
    "To: soumu-ml@example.jp",
    "Subject: [soumu:0045] %s" % jis_word("忘年会の出欠; 12月7日締切"),
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "Content-Transfer-Encoding: 7bit",
], jis_lines("""\
総務部の皆さん

小林です。今年の忘年会のご案内です。

  日時：12月21日（金） 18:30から
  場所：和食処「みほん」 2階
  会費：5,000円

出欠を12月7日（金）までにお知らせください。
件名の [soumu:0045] はそのままで返信してください。

小林"""), eol=LF)


# 14: a long report for printing tests: several hundred lines, long lines,
# blank lines and tabs.
def report_14():
    out = """\
鈴木部長

お疲れさまです。企画部の吉田です。
2002年度 第1四半期（1月から3月）の業務報告書をお送りします。
印刷してお読みいただけるよう、本文に全文を入れました。少し長くなりますが、よろしくお願いいたします。

==============================================================================
第1四半期 業務報告書
作成：企画部 吉田 大輔    作成日：2002年4月15日
==============================================================================

1. 概要

第1四半期の売上高は 3億 8,420万円で、前年同期より 6.2% 増えました。特に関東地区と関西地区での事務家具の販売が好調で、新製品「さくらシリーズ」の売上が全体の 18% を占めるまでになりました。
一方で、九州地区では大口の取引先との契約が3月末で終わり、前年同期を下回っています。第2四半期には新しい取引先を開拓し、この分を取り戻す計画です。
利益面では、仕入れ価格の見直しと配送ルートの変更により、売上総利益率が 31.5% から 33.0% に改善しました。
This quarter's sales reached 384.2 million yen, up 6.2% from the same quarter of last year; the gross margin improved from 31.5% to 33.0% thanks to the new delivery routes.

2. 地区別・月別の売上（単位：万円）
""".split("\n")
    regions = ["北海道", "東北", "関東", "中部", "関西", "九州"]
    out.append("月\t" + "\t".join(regions) + "\t合計")
    out.append("-" * 70)
    grand = [0] * len(regions)
    for m, month in enumerate(["1月", "2月", "3月"]):
        vals = [(r * 397 + m * 211 + 800) % 1500 + 600 + (3000 if r == 2 else 0)
                for r in range(len(regions))]
        grand = [g + v for g, v in zip(grand, vals)]
        out.append(month + "\t" + "\t".join("%5d" % v for v in vals)
                   + "\t%6d" % sum(vals))
    out.append("-" * 70)
    out.append("計\t" + "\t".join("%5d" % v for v in grand) + "\t%6d" % sum(grand))
    out += ["", "", "3. 商談中の案件一覧", ""]
    out.append("番号\t取引先\t\t\t商品\t\t数量\t状況")
    companies = ["みほん工業（株）", "見本電機（株）", "サンプル物産（株）", "例示建設（株）",
                 "ためし製作所", "見本銀行 本店", "みほん市役所", "サンプル大学",
                 "例示病院", "みほん運輸（株）"]
    goods = ["事務机 W1200", "事務椅子 C-30", "会議テーブル", "書庫 S-90", "ロッカー L-6",
             "折りたたみ机 FT-200", "応接セット", "パーティション"]
    states = ["見積提出済み", "初回訪問", "仕様の打ち合わせ中", "内示あり", "価格交渉中",
              "受注済み（4月納品）", "失注"]
    for i in range(120):
        out.append("No.%03d\t%s様\t%s\t%3d\t%s" % (
            i + 1, companies[i % len(companies)], goods[(i * 3) % len(goods)],
            (i * 7) % 40 + 2, states[(i * 5) % len(states)]))
    out += ["", "4. 営業日報から（抜粋）", ""]
    notes = [
        "午前は見積書の作成、午後はみほん工業様を訪問。会議テーブルの色見本をお渡しした。",
        "見本電機様より、事務椅子 40脚の追加注文の内示をいただいた。納期は5月中旬の希望。",
        "サンプル大学の新校舎の件、設計事務所との打ち合わせ。図面の修正版は来週届く予定。",
        "終日、社内で在庫の確認。ロッカー L-6 の在庫が少ないので、工場に増産を依頼した。",
        "例示病院様の待合室の椅子について、座面の色を3種類から選んでいただくことになった。",
        "新人研修の講師を担当。商品知識と見積書の書き方について2時間説明した。",
        "みほん市役所の入札説明会に出席。提出期限は3月12日、現場説明会は3月5日。",
    ]
    day = datetime.date(2002, 1, 7)
    count = 0
    while count < 60:
        if day.weekday() < 5:
            out.append("%d/%02d/%02d (%s)  %s" % (
                day.year, day.month, day.day, "月火水木金"[day.weekday()],
                notes[count % len(notes)]))
            count += 1
        day += datetime.timedelta(days=1)
    out += ["", "5. 受注システムの処理記録（3月末の抜粋）", ""]
    for i in range(50):
        d = 25 + i // 10
        kind = ["INFO", "INFO", "INFO", "WARN", "INFO"][i % 5]
        msg = ["nightly batch started", "orders exported: %d records" % (1180 + i * 3),
               "stock table updated", "slow query: 4.%d s (report_monthly)" % (i % 10),
               "nightly batch finished"][i % 5]
        out.append("2002-03-%02d 23:%02d:%02d [%s] %s" % (d, (i * 7) % 60, (i * 13) % 60,
                                                        kind, msg))
    out += ["",
            "6. 課題と対策",
            "",
            "（1）九州地区の売上減少について：大口取引先との契約終了による減少分（月平均 約 900万円）を補うため、福岡営業所に営業担当を1名増やし、官公庁と学校への提案を強化します。あわせて、既存の取引先への定期訪問の回数を月1回から月2回に増やします。",
            "（2）納期の遅れについて：2月と3月に、事務椅子の納期が最大で10日遅れる事例が5件ありました。工場の生産計画と営業の受注見込みを毎週金曜日に突き合わせる会議を始め、見込みの段階で生産の準備ができるようにします。",
            "（3）見積書の作成時間について：見積書1件あたりの作成時間が平均で45分かかっています。よく使う商品の組み合わせをひな形にして、作成時間を半分にすることを目標にします。",
            "\t・ひな形の作成担当：企画部 吉田、営業一課 渡辺",
            "\t・完成予定：5月末",
            "",
            "Reference: the detailed tables are on the intranet at http://intra.example.jp/kikaku/report/2002/q1/sales_by_region_and_month_detail.html (login required), and the raw data at http://intra.example.jp/kikaku/report/2002/q1/raw/",
            "",
            "7. 第2四半期の計画",
            ""]
    plans = [
        ("営業一課", "関東地区の官公庁向けに、会議テーブルと書庫の組み合わせを提案する。"),
        ("営業二課", "関西地区の大学と専門学校に、新校舎向けの一括提案を行う。"),
        ("営業三課", "中部地区で、工場の休憩室向けの椅子とテーブルの販売を始める。"),
        ("福岡営業所", "九州地区で新しい取引先を10社開拓し、失った売上を取り戻す。"),
        ("企画部", "「さくらシリーズ」の秋の新色を決め、カタログを7月までに作る。"),
    ]
    for section, plan in plans:
        out.append("■ %s" % section)
        out.append("\t目標：%s" % plan)
        out.append("\t担当者は、毎月末に進み具合を企画部へ報告してください。報告の様式は前期と同じです。")
        out.append("")
    out += ["8. 付記", ""]
    for i in range(1, 41):
        out.append("付記 %02d：この行は印刷の確認用です。折り返し、改ページ、行番号の表示を確かめるために、同じ形の行を並べています。" % i
                   if i % 4 == 0 else
                   "付記 %02d：印刷確認用の行です。" % i)
    out += ["",
            "以上です。ご確認をお願いいたします。",
            "",
            "--",
            "吉田 大輔  (YOSHIDA Daisuke)",
            "みほん商事株式会社 企画部",
            "yoshida@example.jp  内線 320"]
    return out


mail("14_report_long.qib", [
    "Return-Path: <yoshida@example.jp>",
    *received("mail.example.jp", "192.0.2.10", "SAA27001",
              "Mon, 15 Apr 2002 18:00:05 +0900"),
    "Message-Id: <200204150900.SAA27001@mail.example.jp>",
    date(2002, 4, 15, 18, 0, 0, "+0900"),
    'From: "%s" <yoshida@example.jp>' % jis_word("吉田 大輔"),
    "To: suzuki@example.jp",
    "Cc: sato@example.jp",
    "Subject: %s" % jis_word("第1四半期 業務報告書（全文）"),
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "Content-Transfer-Encoding: 7bit",
], [jis(line) for line in report_14()])


# 15: raw 8-bit Shift_JIS in the header and the body (a careless mailer);
# LF line ends.
mail("15_rice_rawsjis.qib", [
    "Return-Path: <haha@example.com>",
    *received("mail.example.com", "198.51.100.30", "UAA04410",
              "Sun, 20 Oct 2002 20:15:09 +0900", to="hanako@example.jp"),
    date(2002, 10, 20, 20, 15, 0, "+0900"),
    'From: "鈴木 和子" <haha@example.com>'.encode("cp932"),
    "To: hanako@example.jp",
    "Subject: お米を送りました".encode("cp932"),
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=Shift_JIS",
    "Content-Transfer-Encoding: 8bit",
], [line.encode("cp932") for line in """\
花子へ

元気にしていますか。
今日、新米を10キロ送りました。火曜日の午前中に届く予定です。
りんごも少し入れておきました。早めに食べてね。

お父さんは、稲刈りが終わってほっとしています。
年末は帰ってこられそうですか。決まったら教えてください。

寒くなってきたので、風邪をひかないように。

母より""".split("\n")], eol=LF)


# 16: upper-case extension; sender name as an encoded word without quotes;
# a subject folded over two lines; a quoted original below the reply.
mail("16_reply_folded.QIB", [
    "Return-Path: <sakura@example.com>",
    *received("mail.example.com", "198.51.100.30", "LAA30101",
              "Wed, 5 Mar 2003 11:11:15 +0900"),
    "Message-ID: <002b01c2e2d9$5e8a1b20$6401a8c0@sakura>",
    "From: %s <sakura@example.com>" % jis_word("中村 さくら"),
    "To: <suzuki@example.jp>",
    "Subject: Re: %s" % jis_word("社内ホームページ改訂プロジェクトの"),
    " %s" % jis_word("打ち合わせ日程について"),
    date(2003, 3, 5, 11, 11, 11, "+0900"),
    "MIME-Version: 1.0",
    'Content-Type: text/plain; charset="iso-2022-jp"',
    "Content-Transfer-Encoding: 7bit",
    "X-Mailer: Microsoft Outlook Express 6.00.2800.1106",
], jis_lines("""\
鈴木さん

中村です。ご連絡ありがとうございます。
3月12日（水）の15時からで大丈夫です。
会議室の予約は私のほうでしておきます。

----- Original Message -----
From: "Suzuki Hanako" <suzuki@example.jp>
To: <sakura@example.com>
Sent: Tuesday, March 04, 2003 6:40 PM
Subject: 社内ホームページ改訂プロジェクトの打ち合わせ日程について


> 中村さん
>
> 鈴木です。
> 改訂プロジェクトの最初の打ち合わせですが、
> 3月12日（水）の15時からではいかがでしょうか。
> ご都合を教えてください。"""))


# 17: two empty lines between header and body; a bare sender address.
mail("17_room_twoblank.qib", [
    "Return-Path: <kobayashi@example.jp>",
    *received("mail.example.jp", "192.0.2.10", "RAA15502",
              "Fri, 12 Dec 2003 17:45:03 +0900"),
    "Message-Id: <200312120845.RAA15502@mail.example.jp>",
    date(2003, 12, 12, 17, 45, 0, "+0900"),
    "From: kobayashi@example.jp",
    "To: suzuki@example.jp",
    "Subject: Meeting room booking (Dec 19)",
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
], [""] + jis_lines("""\
Suzuki-san,

Room 2 on the 3rd floor is booked for you on Dec 19, 10:00 - 12:00.
会議室の予約を受け付けました。
プロジェクターを使う場合は、前日までに総務部へお知らせください。

Kobayashi (ext. 210)"""))


# ----------------------------------------------------------- attachments

def rfc2231(charset, raw, per_line=30):
    """Percent-encoded pieces of an RFC 2231 extended value (charset'' on the first)."""
    enc = "".join(ch if ch.isalnum() or ch in "-_." else "%%%02X" % ch.encode("latin-1")[0]
                  for ch in raw.decode("latin-1"))
    pieces, i = [], 0
    while i < len(enc):
        j = min(i + per_line, len(enc))
        while enc[j - 1] != "%" and j < len(enc) and "%" in enc[j - 2:j]:
            j -= 1  # never split a %XX
        if "%" in enc[j - 2:j]:
            j = enc.rfind("%", i, j)
        pieces.append(enc[i:j])
        i = j
    pieces[0] = charset + "''" + pieces[0]
    return pieces


def tiny_pdf(title):
    """A one-page PDF showing title (ASCII), with a correct cross-reference table."""
    stream = b"BT /F1 24 Tf 72 720 Td (" + title.encode("ascii") + b") Tj ET"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def tiny_xlsx(rows):
    """A one-sheet workbook (inline strings and numbers), zipped deterministically."""
    import io
    import zipfile
    from xml.sax.saxutils import escape

    def cell(ref, value):
        if isinstance(value, (int, float)):
            return '<c r="%s"><v>%s</v></c>' % (ref, value)
        return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, escape(value))

    sheet_rows = "".join(
        '<row r="%d">%s</row>' % (r + 1, "".join(cell("%s%d" % ("ABCDEFG"[c], r + 1), v)
                                                 for c, v in enumerate(row)))
        for r, row in enumerate(rows))
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    files = [
        ("[Content_Types].xml",
         '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
         '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
         '</Types>'),
        ("_rels/.rels",
         '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % rel),
        ("xl/workbook.xml",
         '<?xml version="1.0" encoding="UTF-8"?><workbook %s xmlns:r="%s"><sheets>'
         '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>' % (ns, rel)),
        ("xl/_rels/workbook.xml.rels",
         '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/></Relationships>' % rel),
        ("xl/worksheets/sheet1.xml",
         '<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData>%s</sheetData></worksheet>'
         % (ns, sheet_rows)),
    ]
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in files:
            info = zipfile.ZipInfo(name, date_time=(2006, 7, 3, 9, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, text.encode("utf-8"))
    return buf.getvalue()


# A 16 x 12 photo (a gradient), as a camera would send it.
PHOTO_19 = base64.b64decode(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAA0JCgsKCA0LCgsODg0PEyAVExISEyccHhcgLikxMC4pLSwzOko+MzZGNywtQFdBRkxO"
    "UlNSMj5aYVpQYEpRUk//2wBDAQ4ODhMREyYVFSZPNS01T09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09P"
    "T09PT09PT0//wAARCAAMABADASIAAhEBAxEB/8QAFgABAQEAAAAAAAAAAAAAAAAAAAUG/8QAGRAAAQUAAAAAAAAAAAAAAAAAAAIT"
    "FFFh/8QAFQEBAQAAAAAAAAAAAAAAAAAABAX/xAAXEQADAQAAAAAAAAAAAAAAAAAAAhQV/9oADAMBAAIRAxEAPwDWQcEHC+yigyii"
    "TmoNrY//2Q==")
PDF_18 = tiny_pdf("Estimate Q-0412 / Mihon Kogyo")
XLSX_20 = tiny_xlsx([["Branch", "April", "May", "June"], ["Tokyo", 1200, 1350, 1410],
                     ["Osaka", 980, 1020, 1105], ["Total", 2180, 2370, 2515]])
MINUTES_21 = "会議の議事録\r\n\r\n日時：2006年9月4日（月）10:00-11:30\r\n決定：新カタログは10月20日に発行する。\r\n"


# 18: a PDF with a Japanese name in RFC 2231 form (ISO-2022-JP, in two
# continuation pieces), the Mac OE boundary so the text part shows.
B18 = "MS_Mac_OE_3196584720_2049183_MIME_Part"
NAME_18 = jis("見積書_Q-0412.pdf")
mail("18_estimate_pdf.qib", [
    "Return-Path: <takahashi@example.com>",
    *received("smtp.example.com", "198.51.100.7", "j3C2A1b5012345",
              "Tue, 12 Apr 2005 11:20:45 +0900"),
    "User-Agent: Microsoft-Entourage/11.1.0.040913",
    date(2005, 4, 12, 11, 20, 40, "+0900"),
    'From: "%s" <takahashi@example.com>' % jis_word("高橋 健"),
    "To: <suzuki@example.jp>",
    "Subject: %s" % jis_word("お見積書をお送りします（Q-0412）"),
    "Mime-version: 1.0",
    'Content-type: multipart/mixed; boundary="%s"' % B18,
], [
    "--" + B18,
    'Content-type: text/plain; charset="ISO-2022-JP"',
    "Content-transfer-encoding: 7bit",
    "",
    *jis_lines("""\
鈴木様

見本工業の高橋です。
ご依頼のお見積書（Q-0412）をPDFでお送りします。
ご検討のほど、よろしくお願いいたします。

高橋 健"""),
    "",
    "--" + B18,
    "Content-type: application/pdf;",
    *["\tname*%d*=%s%s" % (n, piece, ";" if n + 1 < len(rfc2231("ISO-2022-JP", NAME_18)) else "")
      for n, piece in enumerate(rfc2231("ISO-2022-JP", NAME_18))],
    "Content-disposition: attachment;",
    *["\tfilename*%d*=%s%s" % (n, piece, ";" if n + 1 < len(rfc2231("ISO-2022-JP", NAME_18)) else "")
      for n, piece in enumerate(rfc2231("ISO-2022-JP", NAME_18))],
    "Content-transfer-encoding: base64",
    "",
    *b64_body(PDF_18),
    "",
    "--" + B18 + "--",
])


# 19: a photo shown inside an HTML mail (multipart/related, inline, no file
# name), Outlook Express 6 boundaries.
B19 = "----=_NextPart_000_0008_01C5A3B1.6E9F2C40"
B19A = "----=_NextPart_001_0009_01C5A3B1.6E9F2C40"
mail("19_photo_inline.qib", [
    "Return-Path: <watanabe@example.jp>",
    *received("pc12.example.jp", "192.0.2.112", "j7T0s1Q4002210",
              "Mon, 29 Aug 2005 09:54:10 +0900"),
    "Message-ID: <000801c5a3b1$6e9f2c40$7000a8c0@pc12>",
    'From: "%s" <watanabe@example.jp>' % jis_word("渡辺 由美"),
    "To: <suzuki@example.jp>",
    "Subject: %s" % jis_word("新しい事務所の写真です"),
    date(2005, 8, 29, 9, 54, 2, "+0900"),
    "MIME-Version: 1.0",
    "Content-Type: multipart/related;",
    '\ttype="multipart/alternative";',
    '\tboundary="%s"' % B19,
    "X-Mailer: Microsoft Outlook Express 6.00.2900.2180",
], [
    "This is a multi-part message in MIME format.",
    "",
    "--" + B19,
    "Content-Type: multipart/alternative;",
    '\tboundary="%s"' % B19A,
    "",
    "",
    "--" + B19A,
    "Content-Type: text/plain;",
    '\tcharset="iso-2022-jp"',
    "Content-Transfer-Encoding: 7bit",
    "",
    *jis_lines("""\
鈴木さん
渡辺です。新しい事務所の入口の写真を送ります。
来週からこちらに移ります。"""),
    "",
    "--" + B19A,
    "Content-Type: text/html;",
    '\tcharset="iso-2022-jp"',
    "Content-Transfer-Encoding: 7bit",
    "",
    b"<HTML><BODY><DIV>" + jis("渡辺です。新しい事務所の入口の写真を送ります。") + b"</DIV>",
    '<DIV><IMG src="cid:000701c5a3b1$6e9f2c40$7000a8c0@pc12"></DIV></BODY></HTML>',
    "",
    "--" + B19A + "--",
    "",
    "--" + B19,
    "Content-Type: image/jpeg",
    "Content-Transfer-Encoding: base64",
    "Content-Disposition: inline",
    "Content-ID: <000701c5a3b1$6e9f2c40$7000a8c0@pc12>",
    "",
    *b64_body(PHOTO_19),
    "",
    "--" + B19 + "--",
    "",
])


# 20: a spreadsheet whose name is an RFC 2047 Shift_JIS word in both
# name and filename, as many Windows mailers write it.
B20 = "MS_Mac_OE_3235101600_1804223_MIME_Part"
NAME_20 = word_b("Shift_JIS", "売上集計_2006年上期.xlsx".encode("cp932"))
mail("20_sales_excel.qib", [
    "Return-Path: <nakamura@example.com>",
    *received("smtp.example.com", "198.51.100.7", "k6339Ac8001234",
              "Mon, 3 Jul 2006 18:10:21 +0900"),
    date(2006, 7, 3, 18, 10, 17, "+0900"),
    'From: "%s" <nakamura@example.com>' % word_b("Shift_JIS", "中村 浩".encode("cp932")),
    "To: <suzuki@example.jp>",
    "Subject: %s" % word_b("Shift_JIS", "上期の売上集計".encode("cp932")),
    "MIME-Version: 1.0",
    'Content-Type: multipart/mixed; boundary="%s"' % B20,
], [
    "--" + B20,
    'Content-Type: text/plain; charset="ISO-2022-JP"',
    "Content-Transfer-Encoding: 7bit",
    "",
    *jis_lines("""\
鈴木さん

中村です。上期（4月から6月）の売上集計を添付します。
東京と大阪の合計は、6月に2,515万円でした。

中村 浩"""),
    "",
    "--" + B20,
    'Content-Type: application/vnd.openxmlformats-officedocument.spreadsheetml.sheet; name="%s"' % NAME_20,
    'Content-Disposition: attachment; filename="%s"' % NAME_20,
    "Content-Transfer-Encoding: base64",
    "",
    *b64_body(XLSX_20),
    "",
    "--" + B20 + "--",
])


# 21: a forwarded mail (message/rfc822) that carries its own attachment, a
# text file with a UTF-8 RFC 2231 name; the usual preamble is all the
# viewer's body shows.
B21 = "------------060105020903080406050103"
B21I = "------------000302060504090307020108"
INNER_21 = [
    date(2006, 9, 4, 12, 5, 0, "+0900"),
    'From: "%s" <kobayashi@example.jp>' % jis_word("小林 修"),
    "To: eigyo-all@example.jp",
    "Subject: %s" % jis_word("会議の議事録"),
    "MIME-Version: 1.0",
    'Content-Type: multipart/mixed; boundary="%s"' % B21I,
    "",
    "--" + B21I,
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "Content-Transfer-Encoding: 7bit",
    "",
    *jis_lines("皆さん\n\n今朝の会議の議事録を添付します。\n\n小林"),
    "",
    "--" + B21I,
    "Content-Type: text/plain; charset=Shift_JIS",
    "Content-Transfer-Encoding: base64",
    "Content-Disposition: attachment;",
    " filename*=UTF-8''%s" % "".join("%%%02X" % b for b in "議事録.txt".encode("utf-8")),
    "",
    *b64_body(MINUTES_21.encode("cp932")),
    "",
    "--" + B21I + "--",
]
mail("21_forward_rfc822.qib", [
    "Return-Path: <suzuki@example.jp>",
    *received("mail.example.jp", "192.0.2.10", "k8436Hc1015502",
              "Wed, 6 Sep 2006 17:40:12 +0900"),
    date(2006, 9, 6, 17, 40, 8, "+0900"),
    'From: "%s" <suzuki@example.jp>' % jis_word("鈴木 花子"),
    "To: takahashi@example.com",
    "Subject: Fwd: %s" % jis_word("会議の議事録"),
    "User-Agent: Thunderbird 1.5.0.5 (Windows/20060719)",
    "MIME-Version: 1.0",
    'Content-Type: multipart/mixed; boundary="%s"' % B21,
], [
    "This is a multi-part message in MIME format.",
    "--" + B21,
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "Content-Transfer-Encoding: 7bit",
    "",
    *jis_lines("高橋様\n\n社内の会議の議事録を転送します。\n\n鈴木"),
    "",
    "--" + B21,
    "Content-Type: message/rfc822",
    "Content-Disposition: inline",
    "",
    *INNER_21,
    "",
    "--" + B21 + "--",
])


# ------------------------------------------------------- today's mailers

def received_today(host, ip, ident, when, to="suzuki@example.jp"):
    return ["Received: from %s (%s [%s])" % (host, host, ip),
            "\tby mx.example.jp (Postfix) with ESMTPS id %s" % ident,
            "\tfor <%s>; %s" % (to, when)]


def utf8_word(text):
    return word_b("UTF-8", text.encode("utf-8"))


def utf8_lines(text):
    return [line.encode("utf-8") for line in text.split("\n")]


# 22: Gmail: an unquoted UTF-8 name, a subject whose two B words split one
# character between them, multipart/alternative with a base64 text part and a
# quoted-printable HTML part.
B22 = "000000000000a1b2c3d4e5f6"
SUBJECT_22 = "【ご確認】来週の打ち合わせ日程と資料について".encode("utf-8")
CUT_22 = len("【ご確認】来週の打ち合わせ".encode("utf-8")) + 1  # inside 日
TEXT_22 = """\
鈴木様

いつもお世話になっております。サンプル電機の山田です。

来週の打ち合わせですが、6月11日（火）14:00からでいかがでしょうか。
場所は御社の会議室、またはオンライン会議のどちらでも構いません。

資料はこちらのページ <https://example.com/share/2024-06-meeting> に置いてあります。
事前にご覧いただけますと幸いです。

ご都合をお知らせください。
よろしくお願いいたします。

--\u0020
山田 太郎
サンプル電機株式会社 営業部
taro.yamada@example.com
"""
HTML_22 = (
    '<div dir="ltr"><div>鈴木様</div><div><br></div>'
    '<div>いつもお世話になっております。サンプル電機の山田です。</div><div><br></div>'
    '<div>来週の打ち合わせですが、6月11日（火）14:00からでいかがでしょうか。</div>'
    '<div>場所は御社の会議室、またはオンライン会議のどちらでも構いません。</div><div><br></div>'
    '<div>資料は<a href="https://example.com/share/2024-06-meeting">こちらのページ</a>に置いてあります。</div>'
    '<div>事前にご覧いただけますと幸いです。</div><div><br></div>'
    '<div>ご都合をお知らせください。</div><div>よろしくお願いいたします。</div><div><br></div>'
    '<span class="gmail_signature_prefix">-- </span><br>'
    '<div dir="ltr" class="gmail_signature">山田 太郎<br>サンプル電機株式会社 営業部<br>'
    'taro.yamada@example.com</div></div>')
mail("22_gmail_alternative.qib", [
    "Return-Path: <taro.yamada@example.com>",
    *received_today("mail-sor-f41.example.com", "198.51.100.41", "4VtK2x0Bq9z1",
                    "Tue,  4 Jun 2024 09:12:36 +0900 (JST)"),
    "MIME-Version: 1.0",
    "From: %s <taro.yamada@example.com>" % utf8_word("山田 太郎"),
    "Date: Tue, 4 Jun 2024 09:12:33 +0900",
    "Message-ID: <CAJx5p8Qd2vW7mK1nR4tY6uB3oE9hF0aLs2cGz8iXwPq_7jN1bA@mail.example.com>",
    "Subject: %s" % word_b("UTF-8", SUBJECT_22[:CUT_22]),
    " %s" % word_b("UTF-8", SUBJECT_22[CUT_22:]),
    "To: suzuki@example.jp",
    'Content-Type: multipart/alternative; boundary="%s"' % B22,
], [
    "--" + B22,
    'Content-Type: text/plain; charset="UTF-8"',
    "Content-Transfer-Encoding: base64",
    "",
    *b64_body(TEXT_22.replace("\n", "\r\n").encode("utf-8")),
    "--" + B22,
    'Content-Type: text/html; charset="UTF-8"',
    "Content-Transfer-Encoding: quoted-printable",
    "",
    *qp_lines([HTML_22.encode("utf-8")]),
    "",
    "--" + B22 + "--",
])


# 23: an HTML-only newsletter: no text part at all, quoted-printable UTF-8
# broken inside characters, style sheet, list, table, entities, a comment.
HTML_23 = """\
<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="UTF-8">
<title>ミホン堂通信 10月号</title>
<style>
body { font-family: sans-serif; color: #333333; }
h1 { font-size: 20px; border-bottom: 2px solid #c0392b; }
table td { padding: 4px 12px; }
</style>
</head>
<body>
<!-- 配信システム: 10月号 テンプレート v3 -->
<h1>ミホン堂通信 2024年10月号</h1>
<p>鈴木 花子 様</p>
<p>いつもミホン堂をご利用いただき、ありがとうございます。<br>
今月は秋の新商品と、店頭イベントのお知らせです。</p>
<h2>秋の新商品</h2>
<ul>
<li>栗とさつまいもの焼き菓子セット</li>
<li>ほうじ茶&amp;黒豆のパウンドケーキ</li>
<li>季節限定 柿のジャム（数量限定）</li>
</ul>
<h2>店頭イベント</h2>
<table>
<tr><td>日時</td><td>10月26日（土）&nbsp;11:00～16:00</td></tr>
<tr><td>会場</td><td>ミホン堂 本店 2階&nbsp;喫茶室</td></tr>
</table>
<p>詳しくは<a href="https://example.com/news/2024-10?utm_source=mail&amp;utm_medium=news">特設ページ</a>をご覧ください。</p>
<p style="font-size: 12px; color: #888888;">このメールは送信専用です。配信の停止は<a href="https://example.com/unsubscribe">こちら</a>から。<br>
&copy; ミホン堂</p>
</body>
</html>"""
mail("23_newsletter_html.qib", [
    "Return-Path: <bounce-2410@example.com>",
    *received_today("mta12.example.com", "203.0.113.120", "4XPq7b1Hc2z9",
                    "Fri, 11 Oct 2024 18:00:04 +0900 (JST)", to="hanako@example.jp"),
    "Date: Fri, 11 Oct 2024 18:00:00 +0900 (JST)",
    'From: "%s" <news@example.com>' % word_q("UTF-8", "ミホン堂".encode("utf-8")),
    "To: hanako@example.jp",
    "Subject: %s" % utf8_word("【ミホン堂通信】10月号 秋の新商品とイベントのご案内"),
    "Message-ID: <20241011090000.2410.0001@mta12.example.com>",
    "List-Unsubscribe: <https://example.com/unsubscribe>",
    "MIME-Version: 1.0",
    "Content-Type: text/html; charset=UTF-8",
    "Content-Transfer-Encoding: quoted-printable",
], qp_lines(utf8_lines(HTML_23)))


# 24: iPhone: an unquoted lower-case utf-8 name, format=flowed with
# delsp=yes in quoted-printable (a line ending in a space flows on into the
# next, the space dropped), an emoji, a date without a weekday.
FLOWED_24 = [
    "鈴木さん",
    "",
    "おはようございます、花子です。",
    "昨日の打ち合わせ、遅くまでありがとうございました。",
    "議事録は今日の午後に共有フォルダへ入れておきます。 ",
    "修正があれば、金曜日までにお知らせください。",
    "",
    "それから、来週の出張の新幹線は、7時33分発ののぞみ ",
    "を2席取りました。東京駅の中央改札で7時15分に待ち合わせ ",
    "でお願いします😊",
    "",
    "iPhoneから送信",
]
mail("24_iphone_flowed.qib", [
    "Return-Path: <hanako@example.jp>",
    *received_today("smtp.example.jp", "192.0.2.25", "4Z8mQw3Lk1x2",
                    "Wed,  5 Mar 2025 07:45:13 +0900 (JST)"),
    "Content-Type: text/plain; charset=utf-8; format=flowed; delsp=yes",
    "Content-Transfer-Encoding: quoted-printable",
    "From: %s <hanako@example.jp>" % word_b("utf-8", "鈴木 花子".encode("utf-8")),
    "Mime-Version: 1.0 (1.0)",
    "Date: 5 Mar 2025 07:45:10 +0900",
    "Subject: %s" % word_b("utf-8", "昨日の議事録と出張の件".encode("utf-8")),
    "Message-Id: <6F2A1C3E-8B4D-4E5F-9A7B-1C2D3E4F5A6B@example.jp>",
    "To: suzuki@example.jp",
    "X-Mailer: iPhone Mail (22D63)",
], qp_lines([line.encode("utf-8") for line in FLOWED_24]))


# 25: Thunderbird: multipart/mixed with its preamble and boundary, an EUC-JP
# 8bit text part in format=flowed, a small text attachment; a Latin-1 word
# before plain text in the name, a lower-case ?q? subject word, zone EDT.
B25 = "------------A1B2C3D4E5F6A7B8C9D0E1F2"
TEXT_25 = [
    "鈴木様",
    "",
    "ボストン事務所のルネです。先日はお時間をいただき、",
    "ありがとうございました。",
    "",
    "来月の東京での会議の議題案を添付します。",
    "ご意見があれば、今週中にお知らせください。",
    "",
    "The agenda is also in English at the end of the file; I will send the ",
    "revised slides by Friday.",
    "",
    "よろしくお願いいたします。",
    "",
    "-- ",
    "Rene Dupont",
    "Example Trading Inc., Boston office",
]
AGENDA_25 = ("東京会議 議題案（6月18日）\r\n"
             "1. 上期の実績\r\n2. 新しい販売代理店\r\n3. その他\r\n\r\n"
             "Tokyo meeting, June 18: first-half results, new distributors, other business.\r\n")
mail("25_thunderbird_eucjp.qib", [
    "Return-Path: <rene@example.com>",
    *received_today("smtp.example.com", "198.51.100.7", "4VpR5n2Fd8y3",
                    "Tue, 21 May 2024 10:30:05 +0900 (JST)"),
    "Message-ID: <5c1e7a2b-3f4d-4b6a-8e9f-0a1b2c3d4e5f@example.com>",
    "Date: Mon, 20 May 2024 21:30:00 EDT",
    "MIME-Version: 1.0",
    "User-Agent: Mozilla Thunderbird",
    "Content-Language: ja",
    "To: suzuki@example.jp",
    "From: %s Dupont <rene@example.com>" % word_q("ISO-8859-1", "René".encode("latin-1")),
    "Subject: Re: %s" % word_q("EUC-JP", "東京会議の議題案".encode("euc_jp")).replace("?Q?", "?q?"),
    'Content-Type: multipart/mixed; boundary="%s"' % B25,
], [
    "This is a multi-part message in MIME format.",
    "--" + B25,
    "Content-Type: text/plain; charset=EUC-JP; format=flowed",
    "Content-Transfer-Encoding: 8bit",
    "",
    *[line.encode("euc_jp") for line in TEXT_25],
    "--" + B25,
    'Content-Type: text/plain; charset=UTF-8; name="agenda.txt"',
    'Content-Disposition: attachment; filename="agenda.txt"',
    "Content-Transfer-Encoding: base64",
    "",
    *b64_body(AGENDA_25.encode("utf-8")),
    "",
    "--" + B25 + "--",
    "",
])


# 26: a carrier's mail: half-width katakana with voiced and semi-voiced
# marks through ESC ( I in the subject word and the body; a bare address.
mail("26_carrier_hankaku.qib", [
    "Return-Path: <info@example.ne.jp>",
    *received_today("mx.example.ne.jp", "203.0.113.9", "4WmB1c7Kd0t5",
                    "Sat, 07 Sep 2024 12:00:02 +0900 (JST)", to="hanako@example.jp"),
    "Date: Sat, 07 Sep 2024 12:00:00 +0900 (JST)",
    "From: info@example.ne.jp",
    "To: hanako@example.jp",
    "Subject: %s" % jis_word("【ﾐﾎﾝﾓﾊﾞｲﾙ】秋のｷｬﾝﾍﾟｰﾝ＆ﾊﾞｰｹﾞﾝ"),
    "Message-ID: <20240907120000.77812@mx.example.ne.jp>",
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=ISO-2022-JP",
    "Content-Transfer-Encoding: 7bit",
], jis_lines("""\
ﾐﾎﾝﾓﾊﾞｲﾙをご利用いただき、ありがとうございます。

★秋のｷｬﾝﾍﾟｰﾝ★
9月7日(土)〜9月30日(月)

･ﾃﾞｰﾀ容量 ﾌﾟﾗｽ10GB ﾌﾟﾚｾﾞﾝﾄ
･ｽﾏｰﾄﾌｫﾝ 夏ﾓﾃﾞﾙ ﾊﾞｰｹﾞﾝ価格
･抽選で ﾘｿﾞｰﾄ ｳﾞｨﾗ ﾍﾟｱ宿泊券

詳しくはﾎｰﾑﾍﾟｰｼﾞをご覧ください。
※このﾒｰﾙは送信専用です。"""))


# 27: characters outside Shift_JIS: a UTF-8 8bit body with Hangul, Chinese,
# accented Latin and emoji; GB2312, EUC-KR and UTF-8 words in the subject with
# a ';' and a tab; a body line that names a content type and a boundary.
TEXT_27 = """\
東京チームの皆さん

ニューヨーク事務所のキム・ミンジです。안녕하세요!
新年のオンライン懇親会のご案内です。

  日時：1月24日（金） 東京 9:00 / ソウル 9:00 / 上海 8:00 / Zürich 1:00
  参加：東京、ソウル、上海、Zürich の各事務所

上海の王さんからは「你们好，这个活动很有意思！」とのことです。
Zürich の Café チームは crème brûlée を用意するそうです 🎉
東京からは、お寿司の写真を見せてください 🍣

※ 昨年の案内は、古いメールソフトの「Content-Type: text/plain」の設定と
   NextPart の区切りのせいで、一部の方には文字化けして届きました。
   今回は UTF-8 でお送りしています。

감사합니다.
Kim Minji / 김민지"""
mail("27_world_utf8.qib", [
    "Return-Path: <minji@example.com>",
    *received_today("smtp.example.com", "198.51.100.7", "4YqN8d5Ga3w6",
                    "Thu, 16 Jan 2025 00:00:04 +0900 (JST)", to="tokyo-team@example.jp"),
    "Date: Wed, 15 Jan 2025 10:00:00 -0500 (EST)",
    'From: "Kim, Minji" <minji@example.com>',
    "To: tokyo-team@example.jp",
    "Subject: %s (Seoul;\tShanghai) %s /" % (utf8_word("新年懇親会のご案内"),
                                           word_b("GB2312", "你们好".encode("gb2312"))),
    " %s %s" % (word_b("EUC-KR", "안녕하세요".encode("euc_kr")), utf8_word(" 🎉")),
    "Message-ID: <20250115150000.4YqN8d5Ga3w6@example.com>",
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=UTF-8",
    "Content-Transfer-Encoding: 8bit",
], utf8_lines(TEXT_27))


# ---------------------------------------------------------------- read-me

README_TEXT = """\
==============================================================
  QIBビューワ  説明書  (qibv.txt)
==============================================================

■ これは何か
  QIBビューワは、拡張子が .qib のメールファイル（過去ログ）を
  一覧にして読むためのビューワーです。ISO-2022-JP、EUC-JP、
  Shift_JIS、UTF-8 で書かれた題目や名前、base64 や
  quoted-printable の本文も、読める文字に直して表示します。

■ 使いかた（二とおり）
  ・持ち歩いて使うとき（ポータブル）
    qib ファイルを、このビューワーと同じフォルダに入れて起動します。
    起動したときに、そのフォルダの qib ファイルをすべて読みます。
    拡張子の大文字・小文字は問いません。
    qib ファイルが一つもないときは、お知らせを出して終了します。
    設定（print.ini）も同じフォルダに保存します。フォルダに書き込め
    ないときは ~/.config/qibv/ に保存します（そこにまだないうちは、
    同じフォルダの print.ini を読みます）。
  ・インストールして使うとき（パッケージ）
    メニューから起動すると、フォルダを選ぶ画面が出ます。メールの
    フォルダを選んでください（前に開いたフォルダから始まります）。
    「キャンセル」で終了します。メールのないフォルダを選んだときは、
    お知らせのあと、もう一度選べます。
    端末からは、フォルダやメールを指定して開けます。
      qibv フォルダ        そのフォルダのメールを表示
      qibv ファイル.qib    そのメールを選んだ状態で表示
    メールファイルのダブルクリックでも開きます。
    設定（print.ini）は ~/.config/qibv/ に保存します。
  ・どちらでも、一覧の右クリックメニューの「フォルダを開く...」
    (Ctrl+O) で、同じ画面のまま別のフォルダのメールに切り替えられ
    ます。最後に開いたフォルダは覚えておき、次に選ぶときの始めの
    場所になります。

■ 画面
  左がメールの一覧、右が選んだメールの本文です。
  一覧の列は「題目」（件名）、「日付」、「送者」（差出人）、
  「番地」（メールアドレス）です。起動時は日付の古い順です。

■ 並べ替え（一覧の右クリックメニュー、またはキー操作）
    日付でソート   Ctrl+Shift+D   古い順
    名前でソート   Ctrl+Shift+N   名前の降順
    題目でソート   Ctrl+Shift+I   題目の降順
    番地でソート   メニューから   アドレスの昇順
  一覧の見出し（題目・日付・送者・番地）をクリックしても、
  その項目で並べ替えます。

■ 表示の切り替え（画面の下の三つのボタン）
    題目表示    一覧を広げ、題目・日付・送者・番地を表示
    最初の表示  起動したときの配置（題目だけを表示）
    本文表示    本文をいちばん広く表示
  一覧のダブルクリックで「題目表示」、本文のダブルクリックで
  「本文表示」、まわりの枠のダブルクリックで「最初の表示」です。

■ コピー
  一覧：「全選択」(Ctrl+Shift+A)、「コピー」(Ctrl+Shift+C)
        選んだ行を、項目を ; で区切ってコピーします。
  本文：「全文選択」(Ctrl+A)、「コピー」(Ctrl+C)

■ 印刷
  一覧でメールを選び（いくつでも選べます）、「印刷」ボタンか
  Ctrl+Shift+P を押します。選んでいないときは一覧の先頭の一通です。
  設定画面では、プリンタ（Printer setting）、フォント、余白(mm)、
  段数（1～3）、行番号、印刷する範囲、Header・Footer の文字列を
  決められます（キーワードは Help ボタンで見られます）。
  「Preview」で印刷の見本を確かめ、「Print」で印刷します。
  「OK」か「Print」で閉じると、設定は print.ini（「使いかた」を参照）
  に保存され、次からも使われます。「Cancel」では保存しません。

■ この説明書
  本文の右クリックメニューの「このアプリについて」(Ctrl+H) で、
  この説明を１０秒間表示します。「説明文を印刷」(Ctrl+Shift+H) で
  印刷できます。終わるときは「閉じる」ボタンを押してください。"""


# ------------------------------------------------------------------ write

def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    for name, eol, header, body in MAILS:
        write(name, b"".join(line + eol for line in header + [b""] + body))
    readme_lines = README_TEXT.split("\n")
    if not 30 <= len(readme_lines) <= 80:
        raise ValueError("read-me has %d lines" % len(readme_lines))
    write("qibv.txt", b"".join(line.encode("cp932") + CRLF for line in readme_lines))
    print("wrote %d mail files and qibv.txt (%d lines)" % (len(MAILS), len(readme_lines)))


if __name__ == "__main__":
    main()
