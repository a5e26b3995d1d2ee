// Arbitrary bytes loaded into a fresh strings printer twice: as the settings
// file (print.ini) and as a raw settings stream. A load may fail with a read
// error, but whatever it applied must save and load back into another fresh
// printer as the same settings, through the stream alone and through the same
// file. Texts may change only as their trip through Unicode changes them (bytes
// that are not CP932, duplicate code points), and an empty text comes back as
// the fresh printer's, because an empty text is not written. A call may not
// allocate more than a small multiple of the input.
#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "component_stream.h"
#include "errors.h"
#include "fuzz_check.h"
#include "fuzz_scratch_file.h"
#include "memory_stream.h"
#include "sjis_unicode.h"
#include "store_ini.h"
#include "strings_printer.h"

namespace {

constexpr const char* kSection = "StringsPrinter1";
constexpr const char* kPrefix = "Property";

// ---- memory: the peak of live heap bytes during one input ----

bool g_metering = false;
std::size_t g_live = 0;
std::size_t g_peak = 0;

void MallocHook(const volatile void*, std::size_t size) {
    if (!g_metering) return;
    g_live += size;
    g_peak = std::max(g_peak, g_live);
}

void FreeHook(const volatile void* p) {
    if (!g_metering || !p) return;
    const std::size_t size = __sanitizer_get_allocated_size(const_cast<const void*>(p));
    // A block from before the input can only lower the count: the peak stays a lower bound.
    g_live -= std::min(size, g_live);
}

// ---- scratch file on tmpfs, removed when the run ends ----

const std::string& ScratchFile() {
    static const FuzzScratchFolder folder("fuzz_component");
    static const std::string path = folder.File("print.ini");
    return path;
}

// ---- comparing settings ----

std::string Escaped(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && u != '\\') {
            out.push_back(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out;
}

[[noreturn]] void Mismatch(const char* road, const std::string& what, const std::string& expected,
                           const std::string& got) {
    std::fprintf(stderr, "%s: %s came back as \"%s\", expected \"%s\"\n", road, what.c_str(), Escaped(got).c_str(),
                 Escaped(expected).c_str());
    std::abort();
}

const TStringsPrinter& FreshPrinter() {
    static const TStringsPrinter fresh(kSection);
    return fresh;
}

// reloaded is a fresh printer that loaded what loaded saved.
void CheckSameSettings(const TStringsPrinter& loaded, const TStringsPrinter& reloaded, const char* road) {
    if (reloaded.Name != loaded.Name) Mismatch(road, "Name", loaded.Name, reloaded.Name);
    for (const TPropertyInfo& p : loaded.Properties()) {
        if (p.Type == TPropertyType::Text) {
            const std::string value = p.GetText(loaded);
            const std::string expected =
                value.empty() ? p.GetText(FreshPrinter()) : toolkit::Utf16ToSjis(toolkit::SjisToUtf16(value));
            const std::string got = p.GetText(reloaded);
            if (got != expected) Mismatch(road, p.Name, expected, got);
        } else if (p.GetInteger(reloaded) != p.GetInteger(loaded)) {
            Mismatch(road, p.Name, std::to_string(p.GetInteger(loaded)), std::to_string(p.GetInteger(reloaded)));
        }
    }
    if (reloaded.Left != loaded.Left) Mismatch(road, "Left", std::to_string(loaded.Left), std::to_string(reloaded.Left));
    if (reloaded.Top != loaded.Top) Mismatch(road, "Top", std::to_string(loaded.Top), std::to_string(reloaded.Top));
}

// ---- the two roads ----

void RawStream(std::string_view bytes) {
    TStringsPrinter loaded(kSection);
    TMemoryStream in;
    in.Write(bytes);
    in.SetPosition(0);
    try {
        ReadComponent(in, loaded);
    } catch (const toolkit::ReadError&) {
    }
    FUZZ_CHECK(in.Position() <= in.Size());

    TMemoryStream out;
    WriteComponent(loaded, out);
    out.SetPosition(0);
    TStringsPrinter reloaded(kSection);
    ReadComponent(out, reloaded);
    FUZZ_CHECK(out.Position() == out.Size());
    CheckSameSettings(loaded, reloaded, "stream");
}

void SettingsFile(std::string_view bytes) {
    const std::string& path = ScratchFile();
    WriteFuzzFile(path, bytes);
    TStringsPrinter loaded(kSection);
    try {
        LoadComponentFromIni(loaded, path, kSection, kPrefix);
    } catch (const toolkit::ReadError&) {
    }
    // Saved over the same file, whatever else it holds.
    SaveComponentToIni(loaded, path, kSection, kPrefix);
    TStringsPrinter reloaded(kSection);
    LoadComponentFromIni(reloaded, path, kSection, kPrefix);
    CheckSameSettings(loaded, reloaded, "print.ini");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook);
    ScratchFile();
    FreshPrinter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    g_live = g_peak = 0;
    g_metering = true;
    RawStream(bytes);
    SettingsFile(bytes);
    g_metering = false;
    // The file is read whole and its stream is half its digits; the printer's
    // texts and their Unicode forms are a few times that.
    const std::size_t limit = 16 * size + (512u << 10);
    if (g_peak > limit) {
        std::fprintf(stderr, "peak heap %zu bytes for %zu input bytes (limit %zu)\n", g_peak, size, limit);
        std::abort();
    }
    return 0;
}
