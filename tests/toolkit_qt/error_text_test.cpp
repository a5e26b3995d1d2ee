/*
 * Checks the two wordings of an error: what() and the text ErrorText makes for the window. Each
 * case stores a finished exception, which the test rethrows and catches as std::exception, so
 * ErrorText has to find the kind behind the base reference. A second test reads the kind and data
 * straight from the error objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "error_text.h"
#include "errors.h"
#include "sjis_unicode.h"

namespace {

struct Worded {
    std::string name;
    // Holds the error with its own class, so that different error classes fit in one array without
    // being sliced to a common base.
    std::exception_ptr error;
    std::string japanese;  // UTF-8 here, Shift_JIS from ErrorText
    std::string english;   // what()
};

// E must be deduced as the concrete class: make_exception_ptr stores an object of the static type
// it is given, so a base reference here would lose the kind.
template <typename E>
std::exception_ptr Thrown(E error) {
    return std::make_exception_ptr(std::move(error));
}

}  // namespace

// The libraries say what went wrong in English and by kind; the window words
// each kind in Japanese, and no English sentence reaches it.
TEST(ErrorText, TheWindowWordsEachKindInJapaneseAndTheLibrariesInEnglish) {
    const Worded cases[] = {
        {"open", Thrown(toolkit::FileOpenError("/m/a.qib", "No such file or directory")),
         "ファイル \"/m/a.qib\" を開けません。 (No such file or directory)", "cannot open /m/a.qib: No such file or directory"},
        {"open, no reason", Thrown(toolkit::FileOpenError("/m/a.qib")), "ファイル \"/m/a.qib\" を開けません。",
         "cannot open /m/a.qib"},
        {"read", Thrown(toolkit::ReadError::OfFile("/m/b.qib", "Input/output error")),
         "ファイル \"/m/b.qib\" を読めません。 (Input/output error)", "cannot read /m/b.qib: Input/output error"},
        {"write", Thrown(toolkit::WriteError::OfFile("/m/print.ini", "Permission denied")),
         "ファイル \"/m/print.ini\" に書き込めません。 (Permission denied)", "cannot write /m/print.ini: Permission denied"},
        {"too large", Thrown(toolkit::FileTooLargeError("/m/print.ini", 67108865)),
         "ファイル \"/m/print.ini\" が大きすぎます (67108865 バイト)。", "/m/print.ini is too large (67108865 bytes)"},
        {"too large, with its limit", Thrown(toolkit::FileTooLargeError("/m/x", 10, 8)),
         "ファイル \"/m/x\" が大きすぎます (10 バイト、上限 8 バイト)。", "/m/x is too large (10 bytes, at most 8)"},
        {"no room", Thrown(toolkit::NoRoomForTextError(-12)),
         "本文を印刷する幅がありません。余白・段組み・行番号の設定を見直してください。",
         "No room for text: the margins, columns or line numbers leave a text column -12 dots wide"},
        {"told", Thrown(toolkit::Error("一時フォルダを作れません。")), "一時フォルダを作れません。", "一時フォルダを作れません。"},
        {"other", Thrown(std::runtime_error("boom")), "boom", "boom"},
    };
    for (const Worded& c : cases) {
        try {
            std::rethrow_exception(c.error);
        } catch (const std::exception& e) {
            EXPECT_EQ(toolkit::ErrorText(e), toolkit::SjisFromUtf8(c.japanese)) << c.name;
            EXPECT_EQ(std::string(e.what()), c.english) << c.name;
        }
    }
}

// Kind, file name and limit are read through the base reference, so a handler that catches
// ReadError still gets them; only the size is asked of the derived class.
TEST(ErrorText, KindAndDataTravelWithTheError) {
    const toolkit::FileTooLargeError error("/m/print.ini", 99, 64);
    const toolkit::ReadError& asRead = error;
    EXPECT_EQ(asRead.kind(), toolkit::ErrorKind::TooLarge);
    EXPECT_EQ(asRead.fileName(), "/m/print.ini");
    EXPECT_EQ(error.size(), 99u);
    EXPECT_EQ(asRead.limit(), 64);
    EXPECT_EQ(toolkit::Abort().kind(), toolkit::ErrorKind::Aborted);
}
