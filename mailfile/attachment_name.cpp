/*
 * Builds a file name from the one a mail gives: the name is split at its last dot, both halves are
 * cleaned into UTF-8, and the result goes back to Shift_JIS. The extension is settled first,
 * because its length decides how many bytes the stem may take. An empty stem is replaced by a
 * numbered one, and a stem that Windows reserves gets a mark in front.
 */
#include "attachment_name.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "safe_file_name.h"
#include "sjis_unicode.h"
#include "uni2sj.h"

namespace {

constexpr std::size_t kMostNameBytes = 150;
constexpr std::size_t kMostExtensionBytes = 16;

struct TypeExtension {
    std::string_view type;
    std::string_view extension;
};
constexpr std::array<TypeExtension, 24> kExtensions{{
    {"application/pdf", "pdf"},
    {"application/msword", "doc"},
    {"application/vnd.ms-excel", "xls"},
    {"application/vnd.ms-powerpoint", "ppt"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx"},
    {"application/zip", "zip"},
    {"application/x-zip-compressed", "zip"},
    {"application/x-lzh-compressed", "lzh"},
    {"application/rtf", "rtf"},
    {"application/octet-stream", "bin"},
    {"image/jpeg", "jpg"},
    {"image/pjpeg", "jpg"},
    {"image/png", "png"},
    {"image/gif", "gif"},
    {"image/bmp", "bmp"},
    {"image/tiff", "tif"},
    {"text/plain", "txt"},
    {"text/html", "html"},
    {"text/csv", "csv"},
    {"text/calendar", "ics"},
    {"message/rfc822", "eml"},
    {"audio/mpeg", "mp3"},
}};

// Names Windows keeps for devices, whatever follows their first dot.
bool IsDeviceName(std::string_view name) {
    // Only what precedes the first dot counts, without trailing spaces: "con .tar" is compared as
    // "CON".
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string upper;
    for (const char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* reserved : {"CON", "PRN", "AUX", "NUL", "CLOCK$"})
        if (upper == reserved) return true;
    // COM1 to COM9 and LPT1 to LPT9 match; COM0 and COM10 do not.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

}  // namespace

std::string Utf8NameToSjis(std::string_view utf8) {
    std::string sjis;
    for (std::string_view rest = utf8; !rest.empty();) {
        const uni2sj::Utf8CharResult c = uni2sj::Utf8CharToSjis(rest);
        // The converter hands back the sequence itself when it has no form.
        const bool unmapped = static_cast<unsigned char>(rest[0]) >= 0x80 && c.bytes == rest.substr(0, c.consumed);
        // ASCII has the same bytes in both encodings, so only a sequence starting at 0x80 or above
        // can count as unmapped; one of several bytes gives a single '_'.
        sjis += unmapped ? std::string_view("_") : std::string_view(c.bytes);
        rest.remove_prefix(c.consumed);
    }
    return sjis;
}

std::string_view ExtensionOfType(std::string_view mimeType) {
    std::string lower;
    for (const char c : mimeType) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The whole string must match, so a type followed by parameters gives "bin".
    for (const TypeExtension& known : kExtensions)
        if (known.type == lower) return known.extension;
    return "bin";
}

std::string AttachmentFileName(std::string_view sjisName, std::size_t number, std::string_view mimeType) {
    // The extension is the letters and digits after the last dot; '.' is
    // never a Shift_JIS trail byte.
    std::string_view stemPart = sjisName;
    std::string_view extensionPart;
    const std::size_t dot = sjisName.rfind('.');
    const auto isExtension = [](std::string_view text) {
        return text.size() <= kMostExtensionBytes &&
               std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    };
    // An empty extension passes too: "report." becomes the stem "report" and loses its dot. A name
    // whose only dot comes first is not split, and "a.b c" stays whole because of the space.
    if (dot != std::string_view::npos && dot > 0 && isExtension(sjisName.substr(dot + 1))) {
        stemPart = sjisName.substr(0, dot);
        extensionPart = sjisName.substr(dot + 1);
    }
    std::string extension;
    AppendSafeFileName(extensionPart, kMostExtensionBytes, extension);
    std::string stem;
    // The 1 is for the dot: with "pdf" the stem gets 150 - 1 - 3 = 146 bytes.
    AppendSafeFileName(stemPart, kMostNameBytes - 1 - extension.size(), stem);
    if (stem.empty()) {
        stem = "添付" + std::to_string(number);
        if (extension.empty()) extension = ExtensionOfType(mimeType);
    } else if (IsDeviceName(stem)) {
        stem = "_" + stem;
        // Room for the mark: the last whole characters go.
        while (stem.size() + 1 + extension.size() > kMostNameBytes) {
            while ((static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
            // The continuation bytes are gone by now, so this takes the lead byte and no character
            // is left cut in half.
            stem.pop_back();
        }
    }
    return Utf8NameToSjis(extension.empty() ? stem : stem + '.' + extension);
}
