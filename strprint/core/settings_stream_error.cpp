/*
 * Turns a reading failure and its byte offset into a SettingsStreamError that carries an English
 * and a Japanese text. Small helpers quote names, format a byte and name the part of the stream;
 * the static factories put the pieces together, and the private constructor adds the shared
 * English frame. UnreadableSettingsMessage then wraps the Japanese reason for the window.
 */
#include "settings_stream_error.h"

#include <cstdio>

namespace {

// Keeps only the low byte, so the result is four characters and fits the buffer with its
// terminator: 6 gives 0x06.
std::string Hex2(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", value & 0xFFu);
    return buffer;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Ends without a particle, so that the caller can go on with に, で or a comma.
std::string At(std::size_t offset) { return std::to_string(offset) + " バイト目"; }

std::string PartInEnglish(const SettingsStreamPart& part) {
    switch (part.kind) {
        case SettingsStreamPart::ClassName: return "the class name";
        case SettingsStreamPart::ComponentName: return "the component name";
        case SettingsStreamPart::PropertyList: return "the property list";
        case SettingsStreamPart::Property: return "property " + Quoted(part.property);
        case SettingsStreamPart::ChildList: return "the list of child components";
    }
    // Reached only by a kind outside the enumeration; without a default label a compiler can warn
    // when a new kind has no case.
    return {};
}

std::string PartInJapanese(const SettingsStreamPart& part) {
    switch (part.kind) {
        case SettingsStreamPart::ClassName: return "クラス名";
        case SettingsStreamPart::ComponentName: return "コンポーネント名";
        case SettingsStreamPart::PropertyList: return "プロパティの並び";
        // The trailing space sets the quoted name off from the の that EndsInside appends.
        case SettingsStreamPart::Property: return "プロパティ " + Quoted(part.property) + " ";
        case SettingsStreamPart::ChildList: return "子コンポーネントの並び";
    }
    return {};
}

}  // namespace

// The offset is appended to the English text here, while the Japanese text must arrive with it
// already inside, since it stands at the front there. A missing signature at 0 gives: Invalid
// settings stream: the signature "TPF0" is missing at byte 0.
SettingsStreamError::SettingsStreamError(const std::string& english, std::string japanese, std::size_t offset)
    : toolkit::ReadError("Invalid settings stream: " + english + " at byte " + std::to_string(offset)),
      japanese_(std::move(japanese)),
      offset_(offset) {}

SettingsStreamError SettingsStreamError::MissingSignature(std::size_t offset) {
    return {"the signature \"TPF0\" is missing", At(offset) + "に署名 \"TPF0\" がありません", offset};
}

SettingsStreamError SettingsStreamError::EndsInside(const SettingsStreamPart& part, std::size_t offset) {
    // Between two entries the data simply stops; elsewhere say where it stopped.
    std::string japanese = part.kind == SettingsStreamPart::PropertyList
                               ? At(offset) + "でデータが終わっています"
                               : At(offset) + "、" + PartInJapanese(part) + "の途中でデータが終わっています";
    return {"the stream ends inside " + PartInEnglish(part), std::move(japanese), offset};
}

SettingsStreamError SettingsStreamError::UnknownProperty(const std::string& name, const std::string& className,
                                                         std::size_t offset) {
    // The class name goes into the English text only.
    return {"unknown property " + Quoted(name) + " of " + className,
            At(offset) + "に未知のプロパティ " + Quoted(name) + " があります", offset};
}

SettingsStreamError SettingsStreamError::WrongKind(const std::string& property, unsigned kind, Expected expected,
                                                   std::size_t offset) {
    // Indexed by Expected, so the rows must keep the order of that enumeration, and a new
    // enumerator needs a row here or the lookup reads past the end. Text is 2 and picks "a text".
    // The Japanese halves start with は because they continue the sentence after the kind.
    static const struct {
        const char* english;
        const char* japanese;
    } kExpected[] = {
        {"an integer", "は整数ではありません"},
        {"false or true", "は真偽値ではありません"},
        {"a text", "は文字列ではありません"},
        {"an identifier", "は識別子ではありません"},
        {"a set", "は集合ではありません"},
        {"an identifier or an integer", "は識別子でも整数でもありません"},
    };
    const auto& e = kExpected[expected];
    return {"property " + Quoted(property) + " has a value of kind " + Hex2(kind) + " where " + e.english +
                " is expected",
            At(offset) + "、プロパティ " + Quoted(property) + " の値の種類 " + Hex2(kind) + " " + e.japanese, offset};
}

SettingsStreamError SettingsStreamError::UnknownIdentifier(const std::string& property,
                                                           const std::string& identifier, std::size_t offset) {
    return {"property " + Quoted(property) + " has the unknown identifier " + Quoted(identifier),
            At(offset) + "、プロパティ " + Quoted(property) + " に未知の識別子 " + Quoted(identifier) + " があります",
            offset};
}

SettingsStreamError SettingsStreamError::UnknownSetElement(const std::string& property, const std::string& element,
                                                           std::size_t offset) {
    return {"property " + Quoted(property) + " has the unknown set element " + Quoted(element),
            At(offset) + "、プロパティ " + Quoted(property) + " に未知の要素 " + Quoted(element) + " があります",
            offset};
}

// Makes no comparison of its own, only the text. left is in bytes even when count is in UTF-16
// units, so count may be the smaller number: 10 units need 20 bytes and do not fit into 15.
SettingsStreamError SettingsStreamError::LengthBeyondEnd(const std::string& property, unsigned long long count,
                                                         std::size_t unitSize, std::size_t left, std::size_t offset) {
    const std::string declared =
        unitSize == 1 ? std::to_string(count) + " バイト" : "UTF-16 の " + std::to_string(count) + " 文字分";
    return {"property " + Quoted(property) + " declares " + std::to_string(count) +
                (unitSize == 1 ? " bytes" : " units") + ", more than the " + std::to_string(left) + " bytes left",
            At(offset) + "、プロパティ " + Quoted(property) + " の長さ " + declared + "が残りの " +
                std::to_string(left) + " バイトを超えています",
            offset};
}

SettingsStreamError SettingsStreamError::ChildComponents(std::size_t offset) {
    return {"child components are not supported", At(offset) + "に扱えない子コンポーネントがあります", offset};
}

// An error on which Applied was never called counts 0 properties and so announces the default
// settings.
std::string UnreadableSettingsMessage(const std::string& iniPath, const SettingsStreamError& error) {
    // What was applied before the damage stays applied; say so rather than claim a clean start.
    return "印刷設定 \"" + iniPath + "\" を読めません (" + error.JapaneseReason() + ")。" +
           (error.PropertiesApplied() > 0 ? "読めた設定までを使って続けます。" : "既定の設定で続けます。");
}
