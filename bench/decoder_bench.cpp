// Throughput of the Japanese decoders on mail-shaped text. Each benchmark
// decodes a whole buffer one line per call, the way the mail reader and
// `qibtool decode` feed them. Bytes processed are the input bytes, line
// breaks included, so the MB/s figures compare with whole-file tools.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "codex.h"
#include "sjis_unicode.h"
#include "text_lines.h"
#include "uni2sj.h"

namespace {

struct Corpus {
    std::string text;
    std::vector<std::string_view> lines;
};

// The generated japanese.<form> files; QIB_BENCH_DATA_DIR in the environment
// points elsewhere, e.g. at the output of a bigger generator run.
const Corpus& Load(const std::string& form) {
    static std::map<std::string, Corpus> loaded;  // nodes never move, so the views stay valid
    auto [it, fresh] = loaded.try_emplace(form);
    Corpus& corpus = it->second;
    if (!fresh) return corpus;
    const char* dir = std::getenv("QIB_BENCH_DATA_DIR");
    std::ifstream in(std::string(dir != nullptr ? dir : QIB_BENCH_DATA_DIR) + "/japanese." + form, std::ios::binary);
    corpus.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    toolkit::ForEachLine(corpus.text, [&](std::string_view line) { corpus.lines.push_back(line); });
    return corpus;
}

template <typename DecodeLine>
void RunLines(benchmark::State& state, const std::string& form, DecodeLine decodeLine) {
    const Corpus& corpus = Load(form);
    if (corpus.text.empty()) {
        state.SkipWithError(("no japanese." + form + "; build the decoder_bench_data target").c_str());
        return;
    }
    for (auto _ : state) {
        for (std::string_view line : corpus.lines) decodeLine(line);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus.text.size()));
}

// The returning functions: one new string per line.
template <std::string (*Decode)(std::string_view)>
void BM_Returning(benchmark::State& state, const std::string& form) {
    RunLines(state, form, [](std::string_view line) { benchmark::DoNotOptimize(Decode(line)); });
}

// The appending forms into one reused buffer, as qibtool does.
template <void (*Append)(std::string_view, std::string&)>
void BM_Appending(benchmark::State& state, const std::string& form) {
    std::string out;
    RunLines(state, form, [&](std::string_view line) {
        out.clear();
        Append(line, out);
        benchmark::DoNotOptimize(out.data());
    });
}

// Whole line pipelines of qibtool decode euc / base64 / header.
void BM_EucLineToSjis(benchmark::State& state) {
    std::string scratch, out;
    RunLines(state, "euc", [&](std::string_view line) {
        out.clear();
        scratch.clear();
        codex::AppendEucToJis(line, scratch);
        codex::AppendJisToSjis(scratch, out);
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_Base64LineToSjis(benchmark::State& state) {
    std::string scratch, out;
    RunLines(state, "b64", [&](std::string_view line) {
        scratch.clear();
        out.clear();
        codex::AppendTransfer('B', line, scratch);
        codex::AppendJisToSjis(scratch, out);
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_HeaderLineToSjis(benchmark::State& state) {
    std::string out;
    RunLines(state, "hdr", [&](std::string_view line) {
        out.clear();
        codex::AppendJisToSjis(codex::DecodeMimeHeader(line), out);
        benchmark::DoNotOptimize(out.data());
    });
}

// Splitting alone, the first step of every qibtool decode.
void BM_ForEachLine(benchmark::State& state) {
    const Corpus& corpus = Load("jis");
    for (auto _ : state) {
        std::size_t count = 0;
        toolkit::ForEachLine(corpus.text, [&](std::string_view line) { count += line.size(); });
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus.text.size()));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::string jis = "jis", euc = "euc", utf8 = "utf8", b64 = "b64", qp = "qp", hdr = "hdr", sjis = "sjis";
    benchmark::RegisterBenchmark("JisToSjis", BM_Returning<codex::JisToSjis>, jis);
    benchmark::RegisterBenchmark("AppendJisToSjis", BM_Appending<codex::AppendJisToSjis>, jis);
    benchmark::RegisterBenchmark("EucToJis", BM_Returning<codex::EucToJis>, euc);
    benchmark::RegisterBenchmark("EucLineToSjis", BM_EucLineToSjis);
    benchmark::RegisterBenchmark("Utf8ToSjis", BM_Returning<uni2sj::Utf8ToSjis>, utf8);
    benchmark::RegisterBenchmark("AppendUtf8ToSjis", BM_Appending<uni2sj::AppendUtf8ToSjis>, utf8);
    benchmark::RegisterBenchmark("DecodeBase64", BM_Returning<codex::DecodeBase64>, b64);
    benchmark::RegisterBenchmark("AppendBase64", BM_Appending<codex::AppendBase64>, b64);
    benchmark::RegisterBenchmark("Base64LineToSjis", BM_Base64LineToSjis);
    benchmark::RegisterBenchmark("DecodeQuotedPrintable", BM_Returning<codex::DecodeQuotedPrintable>, qp);
    benchmark::RegisterBenchmark("AppendQuotedPrintable", BM_Appending<codex::AppendQuotedPrintable>, qp);
    benchmark::RegisterBenchmark("DecodeMimeHeader", BM_Returning<codex::DecodeMimeHeader>, hdr);
    benchmark::RegisterBenchmark("HeaderLineToSjis", BM_HeaderLineToSjis);
    benchmark::RegisterBenchmark("AppendSjisToUtf8", BM_Appending<toolkit::AppendSjisToUtf8>, sjis);
    benchmark::RegisterBenchmark("ForEachLine", BM_ForEachLine);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
