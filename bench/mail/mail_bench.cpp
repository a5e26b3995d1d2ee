// ExtractMessage in both modes on a mail-shaped text, and the four sorts on
// 100,000 rows.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "get_qib.h"
#include "mail_table.h"

namespace {

// About 4 KB: the header of a saved ISO-2022-JP mail and 60 body lines.
std::string SampleMail() {
    std::string mail =
        "Return-Path: <user1@example.jp>\r\n"
        "Received: from mail.example.jp (mail.example.jp [192.0.2.1])\r\n"
        "\tby mx.example.com (Postfix) with ESMTP id 2C94CDD2\r\n"
        "Message-ID: <19ae9a17.1@example.jp>\r\n"
        "From: \"=?ISO-2022-JP?B?GyRCMkNGIxsoQiAbJEI3QxsoQg==?=\" <user1@example.jp>\r\n"
        "To: team@example.com\r\n"
        "Subject: =?ISO-2022-JP?B?GyRCRWxMPjdQQEEkbDZIJS0kKCQzJGQkRCQiJF8lWBsoQg==?=\r\n"
        "Date: Sat, 10 Nov 2007 12:20:54 GMT\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/plain; charset=ISO-2022-JP\r\n"
        "Content-Transfer-Encoding: 7bit\r\n\r\n";
    while (mail.size() < 4000) mail += "\x1B$B5aBPBP$J$o%k$h$d%[$_%O%;K\\%9%?5~%($RL>$M%i%R:#El\x1B(B\r\n";
    // The size is tested before each line is added, so the text always ends on a whole body line,
    // at 4000 bytes or slightly over.
    return mail;
}

// The benchmark argument picks the mode: 1 stops at the header, 0 takes the whole mail. One reader
// serves all iterations, so its construction is not timed.
void BM_ExtractMessage(benchmark::State& state) {
    const std::string mail = SampleMail();
    TGetQib reader;
    reader.HeaderOnly = state.range(0) != 0;
    for (auto _ : state) {
        reader.LoadFromText(mail);
        benchmark::DoNotOptimize(reader.Subject.data());
    }
    // Both modes count the full mail, so the header-only figure is a rate per whole mail, not per
    // header byte.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mail.size()));
    state.SetLabel(reader.HeaderOnly ? "header-only" : "full");
}
BENCHMARK(BM_ExtractMessage)->Arg(1)->Arg(0);

// The fixed seed gives the same rows in every run, which keeps timings comparable. Adding,
// dropping or reordering the draws below changes all later rows.
TMailTable MakeTable(std::size_t rows) {
    std::mt19937 rng(7);
    TMailTable table(rows);
    const char* names[] = {"\x8D\xB2\x93\xA1", "\x97\xE9\x96\xD8", "\x8D\x82\x8B\xB4", "\x93\x63\x92\x86", "No Name"};
    for (std::size_t i = 0; i < rows; ++i) {
        THedderData& row = table[i];
        row.Index = static_cast<int32_t>(i);
        // With 5000 possible endings, 100,000 rows hold each subject about 20 times, so the sort
        // meets many equal keys.
        const std::string subject =
            " \x89\xEF\x8B\x63\x82\xCC\x82\xA8\x92\x6D\x82\xE7\x82\xB9 " + std::to_string(rng() % 5000);
        const char* name = names[rng() % 5];
        const std::string address = "user" + std::to_string(rng() % 997) + "@example.jp";
        // Dates run from 36000 to 40999.999 in steps of a thousandth: a draw of 1234567 gives
        // 37234.567.
        row.Date = 36000 + static_cast<double>(rng() % 5000000) / 1000.0;
        PackRowTexts(table, row, "", subject, name, address);
    }
    return table;
}

// Each iteration sorts a fresh copy of the same unsorted table; sorting one table again would time
// rows already in order. The copy is made while the clock is paused.
void BM_Sort(benchmark::State& state, void (*sort)(TMailTable&)) {
    const TMailTable original = MakeTable(100000);
    for (auto _ : state) {
        state.PauseTiming();
        TMailTable table = original;
        state.ResumeTiming();
        sort(table);
        benchmark::DoNotOptimize(table.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * original.size()));
}
// The second macro argument only labels the benchmark; the third is the sort passed to BM_Sort.
BENCHMARK_CAPTURE(BM_Sort, date, SortByDate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, name, SortByName)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, subject, SortBySubject)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, address, SortByAddress)->Unit(benchmark::kMillisecond);

}  // namespace

// This defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
