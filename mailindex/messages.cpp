/*
 * Converts each text from a UTF-8 literal to Shift_JIS anew on every call and returns it by value,
 * so the source has to be saved and compiled as UTF-8 for the conversion to get what it expects.
 */
#include "messages.h"

#include "sjis_unicode.h"

namespace messages {

using toolkit::SjisFromUtf8;

// The two message boxes break their lines with LF then CR.
std::string NoBody() { return SjisFromUtf8("本文がありません"); }
std::string NoMailText() { return SjisFromUtf8("拡張子がqibのファイルがありません\n\r終了します"); }
std::string NoMailCaption() { return SjisFromUtf8("メールファイルがありません"); }
// The first line of NoMailText without its closing line, as the program goes on; a change of
// wording belongs in both.
std::string NoMailHereText() { return SjisFromUtf8("拡張子がqibのファイルがありません"); }
std::string ChooseFolderCaption() { return SjisFromUtf8("メールのフォルダを選んでください"); }
std::string NoMemoryText() { return SjisFromUtf8("データ領域が確保できません\n\r終了します"); }
std::string NoMemoryCaption() { return SjisFromUtf8("領域なし"); }
std::string AppTitle() { return SjisFromUtf8("QIBビューワ"); }
std::string TooLargeCaption() { return SjisFromUtf8("本文が大きすぎます"); }
std::string TooLargeText() { return SjisFromUtf8("このメールの本文は大きすぎて表示できません。"); }
std::string UnreadableCaption() { return SjisFromUtf8("読み込めないファイル"); }
std::string UnreadableText() { return SjisFromUtf8("次のファイルを読み込めませんでした。一覧では空欄の行になります。"); }
std::string OpenFailedCaption() { return SjisFromUtf8("開けません"); }
std::string NoSuchFolderText() { return SjisFromUtf8("フォルダがありません"); }
// Same wording as NoMailCaption but a text of its own, so either can change alone.
std::string NoSuchMailText() { return SjisFromUtf8("メールファイルがありません"); }
std::string FolderUnreadableText() { return SjisFromUtf8("フォルダを読み込めません"); }
std::string MailUnreadableText() { return SjisFromUtf8("メールファイルを読み込めません"); }
std::string NotMailFileText() { return SjisFromUtf8("フォルダでも拡張子がqibのファイルでもありません"); }
std::string TooManyArgumentsText() { return SjisFromUtf8("開けるのはフォルダかメールファイルの一つだけです"); }
// Also the last line of NoMailText and NoMemoryText, which spell it out themselves.
std::string WillEndText() { return SjisFromUtf8("終了します"); }
std::string FindCaption() { return SjisFromUtf8("メールの検索"); }
std::string NoMatchText() { return SjisFromUtf8("一致するメールはありません"); }

}  // namespace messages
