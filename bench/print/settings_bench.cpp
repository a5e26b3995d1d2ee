// The window printer's settings saved to and loaded from print.ini, and the
// component stream alone without the file.
// usage: settings_bench [benchmark flags]
//        settings_bench --write-print-ini DIR   (writes DIR/print.ini as the window saves it)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "component_stream.h"
#include "main_print_job.h"
#include "memory_stream.h"
#include "sjis_unicode.h"
#include "store_ini.h"
#include "strings_printer.h"

namespace {

constexpr const char* kSection = "StringsPrinter1";
constexpr const char* kPrefix = "Property";

// The window's printer after its first print without a settings file.
void MakeWindowPrinter(TStringsPrinter& printer, const std::string& folderUtf8) {
    ApplyMainPrinterDesign(printer);
    ApplyDefaultPageSettings(printer);
    printer.SetFileName(toolkit::SjisFromUtf8(folderUtf8));
}

const std::string kFolder = "/home/tanaka/メール/QIBビューワ";

std::string ScratchIni() {
    return (std::filesystem::temp_directory_path() / ("qib_settings_bench_" + std::to_string(::getpid()) + ".ini"))
        .string();
}

// Arg 0: the settings as the file holds them, so the file is read and left
// alone. Arg 1: one margin changed every time, so the file is rewritten and
// synced as after a dialog that changed something.
void BM_SaveComponentToIni(benchmark::State& state) {
    TStringsPrinter printer("StringsPrinter1");
    MakeWindowPrinter(printer, kFolder);
    const bool changed = state.range(0) != 0;
    const std::string path = ScratchIni();
    SaveComponentToIni(printer, path, kSection, kPrefix);
    int32_t top = printer.MarginTop();
    for (auto _ : state) {
        if (changed) printer.SetMarginTop(top ^= 1);
        SaveComponentToIni(printer, path, kSection, kPrefix);
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.SetLabel(changed ? "rewritten" : "unchanged");
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveComponentToIni)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadComponentFromIni(benchmark::State& state) {
    const std::string path = ScratchIni();
    {
        TStringsPrinter saved("StringsPrinter1");
        MakeWindowPrinter(saved, kFolder);
        SaveComponentToIni(saved, path, kSection, kPrefix);
    }
    TStringsPrinter printer("StringsPrinter1");
    for (auto _ : state) {
        LoadComponentFromIni(printer, path, kSection, kPrefix);
        benchmark::DoNotOptimize(printer.FileName().data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadComponentFromIni)->Unit(benchmark::kMicrosecond);

void BM_WriteComponent(benchmark::State& state) {
    TStringsPrinter printer("StringsPrinter1");
    MakeWindowPrinter(printer, kFolder);
    std::size_t size = 0;
    for (auto _ : state) {
        TMemoryStream stream;
        WriteComponent(printer, stream);
        size = stream.Size();
        benchmark::DoNotOptimize(stream.Bytes().data());
    }
    state.counters["stream_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_WriteComponent);

void BM_ReadComponent(benchmark::State& state) {
    TMemoryStream stream;
    {
        TStringsPrinter saved("StringsPrinter1");
        MakeWindowPrinter(saved, kFolder);
        WriteComponent(saved, stream);
    }
    TStringsPrinter printer("StringsPrinter1");
    for (auto _ : state) {
        stream.SetPosition(0);
        ReadComponent(stream, printer);
        benchmark::DoNotOptimize(printer.FileName().data());
    }
}
BENCHMARK(BM_ReadComponent);

// DIR/print.ini as the window in DIR saves it: FileName is the folder without
// its trailing separator.
int WritePrintIni(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    TStringsPrinter printer("StringsPrinter1");
    MakeWindowPrinter(printer, folder);
    const std::string path = (std::filesystem::path(folder) / "print.ini").string();
    try {
        SaveComponentToIni(printer, path, kSection, kPrefix);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "settings_bench: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--write-print-ini") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "usage: settings_bench --write-print-ini DIR\n");
            return 2;
        }
        return WritePrintIni(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
