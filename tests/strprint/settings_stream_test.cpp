// The strings printer's settings as a component stream: the exact bytes of the
// window's printer, round trips, every value kind on reading, and broken streams.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <random>
#include <string>

#include "component_stream.h"
#include "errors.h"
#include "main_print_job.h"
#include "settings_stream_error.h"
#include "sjis_unicode.h"
#include "strings_printer.h"

namespace {

using toolkit::SjisFromUtf8;

// Drops every character that is not a hex digit before pairing, so the tests can space out their
// hex strings freely, even in the middle of a name. "02 F3" and "02F3" both give the two bytes
// 0x02 and 0xF3. An unpaired digit at the end adds no byte.
std::string FromHex(std::string_view hex) {
    std::string out;
    std::string digits;
    for (const char c : hex)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Turns bytes into text that a failed comparison can print, since the streams hold zero bytes and
// non-ASCII text. The casts to unsigned char keep bytes from 0x80 up from becoming negative
// indexes: 0xF3 gives digits[15] and digits[3], "F3".
std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Builds a length byte followed by the text, the form of names and identifiers in the stream. The
// length must fit in one byte, so at most 255. Searching for the prefixed form also tells names
// apart: "Header" starts with 06 and "HeaderAlign" with 0B, so one is not found inside the other.
std::string Short(std::string_view text) { return static_cast<char>(text.size()) + std::string(text); }

std::string Write(const TStoreComponent& component) {
    TMemoryStream stream;
    WriteComponent(component, stream);
    return stream.Bytes();
}

// Puts the bytes in a stream, then goes back to position 0 so that reading starts at the first
// byte and not behind what was just written. Errors from ReadComponent pass through to the caller,
// which the tests of broken streams rely on.
void Read(const std::string& bytes, TStoreComponent& component) {
    TMemoryStream stream;
    stream.Write(bytes);
    stream.SetPosition(0);
    ReadComponent(stream, component);
}

// A stream of the printer "P" holding the given property entries.
std::string StreamOf(const std::string& entries) {
    // The first entry starts at byte 22: 4 bytes of signature, 16 for the class name and 2 for
    // "P". The two zero bytes at the end close the property list and the list of children. They
    // come from a counted string because a plain literal would stop at its first zero.
    return "TPF0" + Short("TStringsPrinter") + Short("P") + entries + std::string(2, '\0');
}
// The hex holds the kind byte as well as the value. Entry("ColumnCount", "0202") is the length
// byte 0B, 11 letters, kind 02 and the int8 value 2, 14 bytes in all.
std::string Entry(std::string_view name, std::string_view valueHex) { return Short(name) + FromHex(valueHex); }

// The window's printer before its settings file exists.
void MakeWindowPrinter(TStringsPrinter& p) {
    ApplyMainPrinterDesign(p);
    ApplyDefaultPageSettings(p);
    p.SetFileName("/x/folder");
}

// Pins the written format down to the byte, so a change in the order, the kind or the presence of
// a property shows up here.
TEST(SettingsStream, WindowPrinterGivesTheExpectedBytes) {
    TStringsPrinter p("StringsPrinter1");
    MakeWindowPrinter(p);
    // Each entry is a length-prefixed name, a kind byte and the value. The properties run in
    // alphabetical order with the font's parts in the place of Font, and Left and Top come last.
    // Integers are little-endian: Top is 432, or 0x01B0, and appears as B0 01; LastPage is 999999,
    // or 0x0F423F, and appears as 3F 42 0F 00.
    const std::string expected = FromHex(
        "54504630"                                                        // "TPF0"
        "0F54537472696E67735072696E746572"                                // "TStringsPrinter"
        "0F537472696E67735072696E74657231"                                // "StringsPrinter1"
        "0B436F6C756D6E436F756E740201"                                    // ColumnCount int8 1
        "0B436F6C756D6E53706163650204"                                    // ColumnSpace int8 4
        "0846696C654E616D6506092F782F666F6C646572"                        // FileName short "/x/folder"
        "0F46697273744C696E654E756D6265720201"                            // FirstLineNumber int8 1
        "0F4669727374506167654E756D6265720201"                            // FirstPageNumber int8 1
        "0C466F6E742E43686172736574071053484946544A49535F43484152534554"  // Font.Charset SHIFTJIS_CHARSET
        "0A466F6E742E436F6C6F72070C636C57696E646F7754657874"              // Font.Color clWindowText
        "0B466F6E742E48656967687402F3"                                    // Font.Height int8 -13
        "09466F6E742E4E616D651207000000"                                  // Font.Name UTF-16, 7 units:
        "2DFF33FF2000B430B730C330AF30"                                    //   ＭＳ ゴシック
        "0A466F6E742E5069746368070766704669786564"                        // Font.Pitch fpFixed
        "0A466F6E742E5374796C650B00"                                      // Font.Style []
        "06466F6F7465720606282025702029"                                  // Footer short "( %p )"
        "0B466F6F746572416C69676E0708686143656E746572"                    // FooterAlign haCenter
        "06486561646572060E25662020202025792F256D2F2564"                  // Header short "%f    %y/%m/%d"
        "0B486561646572416C69676E070768615269676874"                      // HeaderAlign haRight
        "084C6173744C696E650200"                                          // LastLine int8 0
        "084C61737450616765043F420F00"                                    // LastPage int32 999999
        "0A4C696E654E756D62657208"                                        // LineNumber false
        "0F4C696E6552616E67654F7074696F6E0707726F57686F6C65"              // LineRangeOption roWhole
        "0C4D617267696E426F74746F6D020F"                                  // MarginBottom int8 15
        "0A4D617267696E4C6566740214"                                      // MarginLeft int8 20
        "0A4D617267696E4C696E650200"                                      // MarginLine int8 0
        "0B4D617267696E5269676874020A"                                    // MarginRight int8 10
        "094D617267696E546F700214"                                        // MarginTop int8 20
        "0A506167654F7074696F6E0706706F426F7468"                          // PageOption poBoth
        "0B52616E67654F7074696F6E0707726F57686F6C65"                      // RangeOption roWhole
        "0953746172744C696E650201"                                        // StartLine int8 1
        "095374617274506167650201"                                        // StartPage int8 1
        "09576F7264427265616B09"                                          // WordBreak true
        "044C6566740228"                                                  // Left int8 40
        "03546F7003B001"                                                  // Top int16 432
        "0000");                                                          // end of properties, of children
    const std::string actual = Write(p);
    EXPECT_EQ(ToHex(actual), ToHex(expected));
    // Asserted rather than expected, so that the substr calls below cannot start past the end of a
    // shorter result and throw.
    ASSERT_EQ(actual.size(), 553u);
    EXPECT_EQ(ToHex(actual.substr(0, 32)), "545046300F54537472696E67735072696E7465720F537472696E67735072696E");
    // The 32 bytes before and these 17 cover the signature, both names, the name of the first
    // property and its kind byte.
    EXPECT_EQ(ToHex(actual.substr(32, 17)), "746572310B436F6C756D6E436F756E7402");

    // Read into a fresh printer, it writes the same bytes again.
    TStringsPrinter copy("Other");
    // The stored name replaces "Other". LastLine comes back as 0 although its setter's range
    // starts at 1, because a fresh printer already holds 0 and the setter accepts the value it
    // holds.
    Read(actual, copy);
    EXPECT_EQ(copy.Name, "StringsPrinter1");
    EXPECT_EQ(ToHex(Write(copy)), ToHex(expected));
}

TEST(SettingsStream, EmptyTextsDefaultPitchAndZeroPositionAreLeftOut) {
    TStringsPrinter p("P");
    // The other properties in the list below are already at the value that leaves them out in a
    // new printer. The font name is cleared here to bring it to that state too.
    p.Font().Name.clear();
    const std::string bytes = Write(p);
    // The length byte in the search keeps "Left" from matching the end of "MarginLeft", which is
    // written even when it is zero.
    for (const char* name : {"FileName", "Font.Name", "Font.Pitch", "Footer", "Header", "Left", "Top"})
        EXPECT_EQ(bytes.find(Short(name)), std::string::npos) << name;
    // Leaving out an empty text does not leave out its alignment: HeaderAlign is written without a
    // Header.
    EXPECT_NE(bytes.find(Short("HeaderAlign")), std::string::npos);

    p.Font().Pitch = toolkit::FontPitch::fpVariable;
    // Only zero is left out for a position. A negative one is written like any other integer, here
    // as int8 FF.
    p.Left = -1;
    EXPECT_NE(Write(p).find(Short("Font.Pitch") + "\x07" + Short("fpVariable")), std::string::npos);
    EXPECT_NE(Write(p).find(Short("Left") + "\x02\xFF"), std::string::npos);
}

// The cases sit on both sides of each limit: 127 still fits int8 and takes kind 02, while 128
// needs int16 and becomes 03 80 00. Negative values are two's complement, so -129 is 0xFF7F,
// stored as 7F FF.
TEST(SettingsStream, IntegersTakeTheSmallestKind) {
    const struct {
        int32_t value;
        const char* hex;
    } cases[] = {
        {0, "0200"},
        {127, "027F"},
        {128, "038000"},
        {-128, "0280"},
        {-129, "037FFF"},
        {32767, "03FF7F"},
        {-32768, "030080"},
        {32768, "0400800000"},
        {-32769, "04FF7FFFFF"},
        {INT32_MIN, "0400000080"},
        {INT32_MAX, "04FFFFFF7F"},
    };
    for (const auto& c : cases) {
        TStringsPrinter p("P");
        // The font height is a plain field, so it can carry the whole int32 range. The printer's
        // own integer properties go through setters that clamp, which would change most of these
        // values before they were written.
        p.Font().Height = c.value;
        const std::string bytes = Write(p);
        EXPECT_NE(bytes.find(Entry("Font.Height", c.hex)), std::string::npos) << c.value;
        TStringsPrinter back;
        Read(bytes, back);
        EXPECT_EQ(back.Font().Height, c.value);
    }
}

// ASCII text takes kind 06 up to 255 bytes and 0C beyond that. Other text takes UTF-8, kind 14,
// only if that is strictly shorter than UTF-16, kind 12; on a tie, as with 12 bytes against 12,
// UTF-16 wins.
TEST(SettingsStream, TextsTakeTheirKindByContent) {
    const struct {
        std::string text;  // UTF-8 source, held as Shift_JIS
        const char* kindHex;
    } cases[] = {
        {"( %p )", "06"},       {std::string(255, 'a'), "06"}, {std::string(256, 'a'), "0C"},
        {"Page %p / 頁", "14"},  // 10 ASCII + 1 kanji: 13 UTF-8 bytes < 2 x 11 units
        {"日本語 %p", "12"},     // 9 UTF-8 bytes for kanji: 12 bytes >= 2 x 6 units
        {"ｱｲｳ", "12"},           // half-width kana: 3 UTF-8 bytes each
    };
    for (const auto& c : cases) {
        TStringsPrinter p("P");
        p.SetHeader(SjisFromUtf8(c.text));
        const std::string bytes = Write(p);
        const std::size_t at = bytes.find(Short("Header"));
        ASSERT_NE(at, std::string::npos);
        // The name takes 7 bytes, its length byte and six letters, so the byte at offset 7 is the
        // kind of the value.
        EXPECT_EQ(ToHex(bytes.substr(at + 7, 1)), c.kindHex) << c.text;
        TStringsPrinter back;
        Read(bytes, back);
        EXPECT_EQ(back.Header(), SjisFromUtf8(c.text)) << c.text;
    }
}

// Apart from the font, every property set here gets a value other than the default of a new
// printer, so one that was lost on the way would show as its default. The values lie within the
// setters' ranges, or clamping would change them before the stream is involved.
TEST(SettingsStream, EveryPropertySurvivesARoundTrip) {
    TStringsPrinter p("StringsPrinter1");
    p.SetColumnCount(3);
    p.SetColumnSpace(7);
    p.SetFileName(SjisFromUtf8("C:\\メール\\受信"));
    p.SetFirstLineNumber(100);
    p.SetFirstPageNumber(5);
    toolkit::Font font;
    font.Name = SjisFromUtf8("ＭＳ 明朝");
    font.Height = -27;
    font.Pitch = toolkit::FontPitch::fpVariable;
    // The flags are combined with italic first, while the last check of this test finds fsBold
    // before fsItalic in the stream.
    font.Style = toolkit::fsItalic | toolkit::fsBold;
    font.Charset = 0x55;  // no name: written as an integer
    font.Color = 0x123456;
    p.SetFont(&font);
    p.SetFooter(SjisFromUtf8("－ %p 頁 －"));
    p.SetFooterAlign(haRight);
    p.SetHeader(SjisFromUtf8("%F 印刷日 %y年%m月%d日"));
    p.SetHeaderAlign(haCenter);
    p.SetLastLine(250);
    p.SetLastPage(12);
    p.SetLineNumber(true);
    p.SetLineRangeOption(roLimited);
    p.SetMarginBottom(11);
    p.SetMarginLeft(12);
    p.SetMarginLine(2);
    p.SetMarginRight(13);
    p.SetMarginTop(100);
    p.SetPageOption(poOdd);
    p.SetRangeOption(roLimited);
    p.SetStartLine(30);
    p.SetStartPage(2);
    p.SetWordBreak(false);
    p.Left = 40;
    p.Top = 432;

    TStringsPrinter back("Other");
    Read(Write(p), back);
    EXPECT_EQ(back.Name, "StringsPrinter1");
    EXPECT_EQ(back.ColumnCount(), 3);
    EXPECT_EQ(back.ColumnSpace(), 7);
    EXPECT_EQ(back.FileName(), p.FileName());
    EXPECT_EQ(back.FirstLineNumber(), 100);
    EXPECT_EQ(back.FirstPageNumber(), 5);
    EXPECT_EQ(back.Font().Name, font.Name);
    EXPECT_EQ(back.Font().Height, -27);
    EXPECT_EQ(back.Font().Pitch, toolkit::FontPitch::fpVariable);
    EXPECT_EQ(back.Font().Style, unsigned{toolkit::fsItalic | toolkit::fsBold});
    EXPECT_EQ(back.Font().Charset, 0x55);
    EXPECT_EQ(back.Font().Color, 0x123456);
    EXPECT_TRUE(back.Font() == p.Font());
    EXPECT_EQ(back.Footer(), p.Footer());
    EXPECT_EQ(back.FooterAlign(), haRight);
    EXPECT_EQ(back.Header(), p.Header());
    EXPECT_EQ(back.HeaderAlign(), haCenter);
    EXPECT_EQ(back.LastLine(), 250);
    EXPECT_EQ(back.LastPage(), 12);
    EXPECT_TRUE(back.LineNumber());
    EXPECT_EQ(back.LineRangeOption(), roLimited);
    EXPECT_EQ(back.MarginBottom(), 11);
    EXPECT_EQ(back.MarginLeft(), 12);
    EXPECT_EQ(back.MarginLine(), 2);
    EXPECT_EQ(back.MarginRight(), 13);
    EXPECT_EQ(back.MarginTop(), 100);
    EXPECT_EQ(back.PageOption(), poOdd);
    EXPECT_EQ(back.RangeOption(), roLimited);
    EXPECT_EQ(back.StartLine(), 30);
    EXPECT_EQ(back.StartPage(), 2);
    EXPECT_FALSE(back.WordBreak());
    EXPECT_EQ(back.Left, 40);
    EXPECT_EQ(back.Top, 432);

    // The style set lists its elements in their own order.
    EXPECT_NE(Write(p).find(Short("Font.Style") + "\x0B" + Short("fsBold") + Short("fsItalic") + '\0'),
              std::string::npos);
}

// The reader takes more forms than the writer produces. The writer picks the smallest integer kind
// and one text kind by content, but a stream may hold any of them.
TEST(SettingsStream, ReadingAcceptsEveryKindOfItsType) {
    const std::string header = SjisFromUtf8("ヘッダ %p");  // 83 77 83 62 83 5F 20 25 70
    // The four values are the same text. The length counts bytes for the short, long and UTF-8
    // kinds but 16-bit units for UTF-16: 9 bytes of Shift_JIS, 12 bytes of UTF-8 (three characters
    // of 3 bytes and 3 ASCII), or 6 units. The length is one byte for the short kind and four
    // little-endian bytes for the others.
    const struct {
        const char* entry;
        std::string valueHex;
    } texts[] = {
        {"short", "06 09 8377 8362 835F 20 2570"},
        {"long", "0C 09000000 8377 8362 835F 20 2570"},
        {"UTF-8", "14 0C000000 E38398 E38383 E38380 20 2570"},
        {"UTF-16", "12 06000000 D830 C330 C030 2000 2500 7000"},
    };
    for (const auto& t : texts) {
        TStringsPrinter p;
        Read(StreamOf(Entry("Header", t.valueHex)), p);
        EXPECT_EQ(p.Header(), header) << t.entry;
    }

    TStringsPrinter p;
    // The margins arrive as int8, int16 and int32, though each would fit int8. The charset comes
    // as the number 128 and the colour as a name, the reverse of how the window's printer writes
    // its charset. A set is a row of length-prefixed names closed by a zero byte.
    Read(StreamOf(Entry("MarginTop", "0207") + Entry("MarginLeft", "030800") + Entry("MarginRight", "0409000000") +
                  Entry("Font.Charset", "038000") + Entry("Font.Color", "07 05 636C526564") +
                  Entry("Font.Style", "0B 0B6673556E6465726C696E65 0B667353747269 6B654F7574 00") +
                  Entry("LineNumber", "09") + Entry("PageOption", "07 06 706F4576656E")),
         p);
    EXPECT_EQ(p.MarginTop(), 7);
    EXPECT_EQ(p.MarginLeft(), 8);
    EXPECT_EQ(p.MarginRight(), 9);
    EXPECT_EQ(p.Font().Charset, toolkit::SHIFTJIS_CHARSET);
    EXPECT_EQ(p.Font().Color, 0x0000FF);  // clRed
    EXPECT_EQ(p.Font().Style, unsigned{toolkit::fsUnderline | toolkit::fsStrikeOut});
    EXPECT_TRUE(p.LineNumber());
    EXPECT_EQ(p.PageOption(), poEven);

    // Names and identifiers match whatever their case.
    Read(StreamOf(Entry("columncount", "0202") + Entry("Font.Charset", "07 0C 414E53495F43484152534554") +
                  Entry("HEADERALIGN", "07 07 68615249474854")),
         p);
    // These values come from a second stream read into the same printer, so the charset goes from
    // 128 to 0 here.
    EXPECT_EQ(p.ColumnCount(), 2);
    EXPECT_EQ(p.Font().Charset, 0);  // ANSI_CHARSET
    EXPECT_EQ(p.HeaderAlign(), haRight);
}

TEST(SettingsStream, ReadingGoesThroughTheClampingSetters) {
    TStringsPrinter p;
    // LastLine must hold something other than 0 first. The setter keeps the value it already
    // holds, so on a new printer the 0 from the stream would stay 0 and no clamping would be seen.
    p.SetLastLine(5);
    Read(StreamOf(Entry("ColumnCount", "0209") + Entry("MarginLeft", "02FB") + Entry("LastLine", "0200") +
                  Entry("FirstPageNumber", "0400000080")),
         p);
    // The stream holds 9 for ColumnCount, -5 (FB) for MarginLeft, 0 for LastLine and INT32_MIN for
    // FirstPageNumber. Each ends at the nearest limit of its range.
    EXPECT_EQ(p.ColumnCount(), 3);
    EXPECT_EQ(p.MarginLeft(), 0);
    EXPECT_EQ(p.LastLine(), 1);
    EXPECT_EQ(p.FirstPageNumber(), 1);
}

TEST(SettingsStream, BrokenStreamsFailWithAReadErrorAfterApplyingWhatCameBefore) {
    // The damage follows this entry, at byte 36. An unknown name is reported there, at the start
    // of its entry, but a wrong kind at the kind byte: MarginTop takes 10 bytes with its length,
    // so 46. A bad length or identifier is reported one byte after the kind, as with PageOption:
    // kind at 47, identifier at 48.
    const std::string good = Entry("ColumnCount", "0202");  // at byte 22, 14 bytes
    // For the Header that declares 4294967295 bytes, 3 remain: the one text byte and the two
    // closing zeros. The UTF-16 case declares 0x80000000 units, whose size in bytes would wrap to
    // 0 in 32 bits, so the check has to hold for the doubled length as well.
    const struct {
        const char* what;
        std::string bytes;
        const char* message;  // parts the message must hold
        const char* offset;
        const char* japanese;  // the Japanese reason: the offset, then this (UTF-8)
    } cases[] = {
        {"bad signature", "TPF1" + StreamOf(good).substr(4), "signature", "at byte 0", "0 バイト目に署名 \"TPF0\" がありません"},
        {"empty stream", "", "signature", "at byte 0", "0 バイト目に署名"},
        {"unknown property", StreamOf(good + Entry("Bogus", "0201")), "unknown property \"Bogus\"", "at byte 36",
         "36 バイト目に未知のプロパティ \"Bogus\" があります"},
        {"integer as text", StreamOf(good + Entry("MarginTop", "06 01 31")), "\"MarginTop\" has a value of kind 0x06",
         "at byte 46", "46 バイト目、プロパティ \"MarginTop\" の値の種類 0x06 は整数ではありません"},
        {"text as integer", StreamOf(good + Entry("Header", "02 01")), "\"Header\" has a value of kind 0x02",
         "at byte 43", "43 バイト目、プロパティ \"Header\" の値の種類 0x02 は文字列ではありません"},
        {"boolean as integer", StreamOf(good + Entry("WordBreak", "02 01")), "\"WordBreak\"", "at byte 46",
         "46 バイト目、プロパティ \"WordBreak\" の値の種類 0x02 は真偽値ではありません"},
        {"unknown enumeration", StreamOf(good + Entry("PageOption", "07 05 706F416C6C")), "\"poAll\"", "at byte 48",
         "48 バイト目、プロパティ \"PageOption\" に未知の識別子 \"poAll\" があります"},
        {"enumeration as integer", StreamOf(good + Entry("PageOption", "02 01")), "\"PageOption\"", "at byte 47",
         "47 バイト目、プロパティ \"PageOption\" の値の種類 0x02 は識別子ではありません"},
        {"unknown set element", StreamOf(good + Entry("Font.Style", "0B 06 6673426C696E 00")), "\"fsBlin\"",
         "at byte 48", "48 バイト目、プロパティ \"Font.Style\" に未知の要素 \"fsBlin\" があります"},
        {"unknown colour", StreamOf(good + Entry("Font.Color", "07 06 636C50696E6B")), "\"clPink\"", "at byte 48",
         "48 バイト目、プロパティ \"Font.Color\" に未知の識別子 \"clPink\""},
        {"text longer than the stream", StreamOf(good + Entry("Header", "0C FFFFFFFF 41")), "declares 4294967295",
         "at byte 44", "44 バイト目、プロパティ \"Header\" の長さ 4294967295 バイトが残りの 3 バイトを超えています"},
        {"UTF-16 longer than the stream", StreamOf(good + Entry("Header", "12 00000080 4100")), "\"Header\"",
         "at byte 44", "44 バイト目、プロパティ \"Header\" の長さ UTF-16 の 2147483648 文字分が残りの"},
        {"child component", StreamOf(good).substr(0, 37) + "\x01", "child components", "at byte 37",
         "37 バイト目に扱えない子コンポーネントがあります"},
        {"no end of children", StreamOf(good).substr(0, 37), "ends inside the list of child components", "at byte 37",
         "37 バイト目、子コンポーネントの並びの途中でデータが終わっています"},
        {"ends in a value", StreamOf(good + Entry("LastPage", "04 3F42")).substr(0, 48),
         "ends inside property \"LastPage\"", "at byte 48",
         "48 バイト目、プロパティ \"LastPage\" の途中でデータが終わっています"},
        {"ends between entries", StreamOf(good).substr(0, 36), "ends inside the property list", "at byte 36",
         "36 バイト目でデータが終わっています"},
    };
    for (const auto& c : cases) {
        TStringsPrinter p("Before");
        try {
            Read(c.bytes, p);
            // This failure does not end the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SettingsStreamError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.offset), std::string::npos) << c.what << ": " << message;
            EXPECT_TRUE(e.JapaneseReason().starts_with(c.japanese)) << c.what << ": " << e.JapaneseReason();
            // ColumnCount, before the damage, is the one property applied.
            EXPECT_EQ(e.PropertiesApplied(), c.bytes.size() >= 36 && c.bytes.starts_with("TPF0") ? 1 : 0) << c.what;
        }
        // Byte 36 is the end of the ColumnCount entry. A stream that long with a good signature
        // has already changed the name and the column count when the error comes, and reading does
        // not undo them.
        if (c.bytes.size() >= 36 && c.bytes.starts_with("TPF0")) {
            EXPECT_EQ(p.Name, "P") << c.what;
            EXPECT_EQ(p.ColumnCount(), 2) << c.what;
        }
    }
}

TEST(SettingsStream, EveryShortenedStreamFails) {
    TStringsPrinter window("StringsPrinter1");
    MakeWindowPrinter(window);
    const std::string bytes = Write(window);
    // Covers each proper prefix, from the empty stream to the one that lacks only the final zero
    // byte. The full stream is left out because it reads without error.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TStringsPrinter p;
        EXPECT_THROW(Read(bytes.substr(0, n), p), toolkit::ReadError) << n << " bytes";
    }
}

TEST(SettingsStream, ArbitraryBytesGiveAReadErrorOrSettingsNeverACrash) {
    TStringsPrinter window("StringsPrinter1");
    MakeWindowPrinter(window);
    // These two texts bring the UTF-16 and UTF-8 kinds into the stream, so the random changes can
    // hit their lengths and contents too.
    window.SetHeader(SjisFromUtf8("日本語 %p"));
    window.SetFooter(SjisFromUtf8("Page %p / 頁"));
    const std::string good = Write(window);
    // The fixed seed makes mt19937 give the same sequence on each run, so a failing round can be
    // repeated.
    std::mt19937 random(20261215);
    int failures = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        // One to four bytes are overwritten. Two changes may hit the same place or write the byte
        // already there, and many changes only alter a value, so a round may well read without
        // error.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) bytes[random() % bytes.size()] = static_cast<char>(random());
        // In every third round the stream is a signature followed by the rest of the bytes from a
        // random place. This gets past the signature check and makes the reader start in the
        // middle of names and values.
        if (round % 3 == 0) bytes = "TPF0" + bytes.substr(random() % bytes.size());
        TStringsPrinter p;
        try {
            Read(bytes, p);
        } catch (const toolkit::ReadError&) {
            ++failures;
        }
        // Checked after failed reads as well, because properties applied before the error stay.
        // They went through the setter, so the count is within 1 to 3 either way.
        EXPECT_GE(p.ColumnCount(), 1);
        EXPECT_LE(p.ColumnCount(), 3);
    }
    // Shows that the changes did reach the error path; without it the test would also pass if no
    // stream were ever refused.
    EXPECT_GT(failures, 0);
}

}  // namespace
