#include "mail_search.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <utility>

#include "body_text.h"
#include "errors.h"
#include "mail_scan.h"
#include "parallel_for.h"
#include "search_fold.h"
#include "sjis_unicode.h"
#include "text_file.h"

namespace {

struct Cancelled {};

}  // namespace

TextMatcher::TextMatcher(std::string_view sjisQuery) : pattern_(FoldForSearch(sjisQuery)) {
    fallback_.assign(pattern_.size(), 0);
    for (std::size_t i = 1, k = 0; i < pattern_.size(); ++i) {
        while (k > 0 && pattern_[i] != pattern_[k]) k = fallback_[k - 1];
        if (pattern_[i] == pattern_[k]) ++k;
        fallback_[i] = k;
    }
    // The characters a match can start with: those folding to the first unit,
    // and the kana that combine into it with a following mark. A pattern that
    // starts with a mark is not skipped to: a mark may belong to the kana
    // before it.
    if (pattern_.empty() || pattern_[0] == kVoicedMark || pattern_[0] == kSemiVoicedMark) return;
    const FoldTable& fold = Fold();
    startUnits_.assign(0x10000 / 64, 0);
    const auto mark = [&](std::size_t raw) { startUnits_[raw / 64] |= std::uint64_t{1} << (raw % 64); };
    const auto markRawForms = [&](char16_t u) {
        // Folding changes only the two small tables; any other unit is its own raw form.
        for (std::size_t b = 0; b < 256; ++b) {
            if (fold.single[b] == u) mark(b);
            if (fold.row82[b] == u) mark(0x8200 + b);
        }
        if (u >= 0x100 && (u >> 8) != 0x82) mark(u);
    };
    markRawForms(pattern_[0]);
    for (const char16_t base : VoicedBases(pattern_[0])) markRawForms(base);
    std::array<bool, 256> last{};
    for (std::size_t raw = 0; raw < 0x10000; ++raw)
        if (startUnits_[raw / 64] >> (raw % 64) & 1) last[raw & 0xFF] = true;
    for (std::size_t b = 0; b < last.size(); ++b)
        if (last[b]) lastBytes_ += static_cast<char>(b);
    if (lastBytes_.size() > kMostLastBytes) {  // never for the folds above; then no skipping
        startUnits_.clear();
        lastBytes_.clear();
    }
}

bool TextMatcher::Matches(std::string_view sjisText) const {
    if (pattern_.empty()) return false;
    const FoldTable& fold = Fold();
    const auto* p = reinterpret_cast<const unsigned char*>(sjisText.data());
    const std::size_t n = sjisText.size();
    const std::size_t m = pattern_.size();
    const auto isLead = [](unsigned char b) { return toolkit::IsSjisLeadByte(b); };
    const auto rawAt = [&](std::size_t& i) -> char16_t {
        const unsigned char b = p[i];
        if (isLead(b) && i + 1 < n) {
            i += 2;
            return static_cast<char16_t>(b << 8 | p[i - 1]);
        }
        ++i;
        return b;
    };
    // One step of Knuth-Morris-Pratt over the folded character at i, which
    // may take a following mark with it; true on a whole match.
    std::size_t k = 0;
    const auto step = [&](std::size_t& i) {
        char16_t u = fold[rawAt(i)];
        if (i < n && MayBeVoiced(u)) {
            std::size_t after = i;
            const char16_t mark = fold[rawAt(after)];
            if (mark == kVoicedMark || mark == kSemiVoicedMark) {
                if (const char16_t voiced = Voiced(u, mark)) {
                    u = voiced;
                    i = after;
                }
            }
        }
        while (k > 0 && pattern_[k] != u) k = fallback_[k - 1];
        return pattern_[k] == u && ++k == m;
    };
    if (startUnits_.empty()) {
        for (std::size_t i = 0; i < n;)
            if (step(i)) return true;
        return false;
    }

    // Without a partial match, the search jumps to the next byte that ends a
    // character a match may start with (memchr), and looks back only as far
    // as it must to see whether a character really ends there: after a byte
    // that cannot lead, a character starts, and lead-range bytes pair up from
    // there. A long run of lead-range bytes is walked forward instead.
    const auto starts = [&](char16_t raw) { return (startUnits_[raw / 64] >> (raw % 64) & 1) != 0; };
    std::size_t known = 0;  // a character starts here
    const auto isCharStart = [&](std::size_t x) {
        constexpr std::size_t kMostBack = 16;
        std::size_t run = 0;
        while (x - run > known && isLead(p[x - run - 1]) && run <= kMostBack) ++run;
        if (run <= kMostBack) return run % 2 == 0;
        std::size_t at = known;
        while (at < x) {
            known = at;
            at += isLead(p[at]) && at + 1 < n ? 2 : 1;
        }
        if (at == x) known = x;
        return at == x;
    };
    constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    std::array<std::size_t, kMostLastBytes> next;  // of each last byte: its next place, n for none
    next.fill(kUnknown);
    const auto nextCandidate = [&](std::size_t from) {
        std::size_t best = n;
        for (std::size_t q = 0; q < lastBytes_.size(); ++q) {
            const char c = lastBytes_[q];
            std::size_t& at = next[q];
            if (at == kUnknown || at < from) {
                const void* hit = std::memchr(p + from, c, n - from);
                at = hit != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - p) : n;
            }
            best = std::min(best, at);
        }
        return best;
    };
    for (std::size_t i = 0; i < n;) {
        // Here k is 0 and i starts a character.
        known = i;
        std::size_t start = n;
        for (std::size_t from = i; start == n;) {
            const std::size_t j = nextCandidate(from);
            if (j >= n) return false;
            if (j > i && isLead(p[j - 1]) && starts(static_cast<char16_t>(p[j - 1] << 8 | p[j])) && isCharStart(j - 1))
                start = j - 1;
            else if (starts(p[j]) && (!isLead(p[j]) || j + 1 == n) && isCharStart(j))
                start = j;
            from = j + 1;
        }
        i = start;
        do {
            if (step(i)) return true;
        } while (k > 0 && i < n);
    }
    return false;
}


// The body is matched as one text, its lines joined by line feeds; a text
// that holds a line feed matches no line. A look at the raw bytes of the text
// parts shows whether the text could be there at all, and only then is the
// body read.
bool BodyMatches(const TextMatcher& matcher, const RawBodyFilter& filter, std::string_view fileText,
                 BodyBuffers& buffers) {
    if (matcher.HoldsLineFeed()) return false;
    if (filter.RulesOut(fileText, buffers.look)) return false;
    buffers.lines = mailbody::BodyText(fileText);
    return matcher.Matches(buffers.lines);
}

namespace {

// Runs row(worker, index) for every index on threads, with the progress
// reports and the cancel of SearchProgress; true when cancelled.
template <typename Row>
bool RunRows(std::size_t count, unsigned threads, const SearchProgress& progress, Row&& row) {
    const std::thread::id caller = std::this_thread::get_id();
    using Clock = std::chrono::steady_clock;
    constexpr auto kProgressEvery = std::chrono::milliseconds(30);
    // One report before any row: the caller's thread may get no row at all
    // when the others are quicker, and its window must still answer Cancel.
    if (progress && !progress(0)) return true;
    Clock::time_point nextReport = Clock::now() + kProgressEvery;
    std::atomic<std::size_t> done{0};
    std::atomic<bool> cancel{false};
    try {
        toolkit::ParallelFor(count, threads, [&](unsigned worker, std::size_t i) {
            if (cancel.load(std::memory_order_relaxed)) throw Cancelled{};
            row(worker, i);
            const std::size_t rowsDone = done.fetch_add(1, std::memory_order_relaxed) + 1;
            if (!progress || std::this_thread::get_id() != caller) return;
            const Clock::time_point now = Clock::now();
            if (now < nextReport) return;
            nextReport = now + kProgressEvery;
            if (!progress(rowsDone)) {
                cancel.store(true, std::memory_order_relaxed);
                throw Cancelled{};
            }
        }, kRowBlock);
    } catch (const Cancelled&) {
        return true;
    }
    return false;
}

bool LooksAnywhere(const MailQuery& query) {
    return query.subject || query.fromName || query.fromAddress || query.body;
}

bool FieldsMatch(const TextMatcher& matcher, const MailQuery& query, std::string_view subject,
                 std::string_view fromName, std::string_view fromAddress) {
    return (query.subject && matcher.Matches(subject)) || (query.fromName && matcher.Matches(fromName)) ||
           (query.fromAddress && matcher.Matches(fromAddress));
}

// What one thread of a search owns.
struct BodyWorker {
    ListedMailReader reader;  // its fields are the header's, as the scan reads them
    BodyBuffers body;
    std::string paths;  // the table's paths of the batch, each ended by NUL
};

// The whole text of the mail of row i, from a batch of the rows' files where
// it can (see BatchHeadReader), else read alone; valid until the next call.
std::string_view WholeMailOfRow(const TMailTable& table, std::size_t i, BodyWorker& w) {
    ListedBatch& batch = w.reader.wholes;
    const std::size_t last = RowBlockEnd(i, table.size());
    if ((i < batch.start || i >= batch.end) && batch.Usable()) {
        w.paths.clear();
        std::vector<std::size_t> at;
        for (std::size_t k = i; k < last; ++k) {
            at.push_back(w.paths.size());
            w.paths += table[k].FilePath;
            w.paths.push_back('\0');
        }
        batch.Reach(AT_FDCWD, i, last, [&](std::size_t k) { return w.paths.data() + at[k - i]; });
    }
    if (i >= batch.start && i < batch.end) {
        const std::size_t k = i - batch.start;
        // Nothing read may be a FIFO or a folder where the mail was: the
        // single read says so.
        if (batch.reader.Whole(k) && !batch.reader.Head(k).empty()) return batch.reader.Head(k);
    }
    w.reader.path.assign(table[i].FilePath);
    toolkit::ReadWholeFileInto(w.reader.path, {}, w.reader.whole);
    return w.reader.whole;
}

}  // namespace

MailSearchResult FindMails(const TMailTable& table, const MailQuery& query, const SearchProgress& progress,
                           unsigned threads) {
    MailSearchResult result;
    result.matches.assign(table.size(), 0);
    const TextMatcher matcher(query.text);
    if (matcher.Empty() || !LooksAnywhere(query)) return result;
    const RawBodyFilter filter(query.body ? query.text : std::string_view());

    if (threads == 0) threads = toolkit::DefaultThreadCount();
    if (!query.body) threads = 1;  // the fields alone take microseconds a row
    std::vector<BodyWorker> workers(query.body ? threads : 0);
    std::vector<char> unreadable(query.body ? table.size() : 0, 0);
    result.cancelled = RunRows(table.size(), threads, progress, [&](unsigned worker, std::size_t i) {
        const THedderData& row = table[i];
        bool hit = FieldsMatch(matcher, query, std::string_view(row.Subject()), std::string_view(row.FromName()),
                               std::string_view(row.FromAddress()));
        if (!hit && query.body) {
            try {
                BodyWorker& w = workers[worker];
                hit = BodyMatches(matcher, filter, WholeMailOfRow(table, i, w), w.body);
            } catch (const toolkit::Error&) {
                unreadable[i] = 1;  // not a match, and the others go on
            } catch (const std::bad_alloc&) {
                workers[worker].reader.DropBuffers();  // a mail too large for memory
                unreadable[i] = 1;
            }
        }
        result.matches[i] = hit ? 1 : 0;
    });
    for (std::size_t i = 0; i < unreadable.size(); ++i)
        if (unreadable[i]) result.unreadable.push_back(i);
    return result;
}

FolderSearchResult FindMailsInFolder(const std::string& mailFolder, const MailQuery& query,
                                     const SearchProgress& progress, unsigned threads) {
    FolderSearchResult result;
    const toolkit::FolderListing listing = toolkit::ListFolderPacked(mailFolder, ".qib");
    const std::size_t count = listing.entries.size();
    if (count == 0) {
        result.noMailFiles = true;
        return result;
    }
    const TextMatcher matcher(query.text);
    const bool any = !matcher.Empty() && LooksAnywhere(query);
    const RawBodyFilter filter(any && query.body ? query.text : std::string_view());

    if (threads == 0) threads = toolkit::DefaultThreadCount();
    std::vector<BodyWorker> workers(std::min<std::size_t>(threads, count));
    std::vector<char> failed(count, 0);
    std::vector<THedderData> found(count);  // rows of the matches, Index -1 elsewhere
    for (THedderData& row : found) row.Index = -1;
    result.cancelled = RunRows(count, static_cast<unsigned>(workers.size()), progress, [&](unsigned worker,
                                                                                          std::size_t i) {
        BodyWorker& w = workers[worker];
        try {
            // A body search reads each file whole, once; the fields alone need only its head.
            std::string_view text;
            if (!w.reader.ReadBatched(mailFolder, listing, i, query.body, text))
                text = w.reader.Read(mailFolder, listing, i, query.body);
            const MailHeaderFields& f = w.reader.fields;
            if (!any || !(FieldsMatch(matcher, query, f.Subject, f.FromName, f.FromAddress) ||
                          (query.body && BodyMatches(matcher, filter, text, w.body))))
                return;
            THedderData& row = found[i];
            row.Index = static_cast<int32_t>(i);
            w.reader.Pack(row);
        } catch (const toolkit::Error&) {
            failed[i] = 1;
        } catch (const std::bad_alloc&) {
            w.reader.DropBuffers();  // a mail too large for memory
            failed[i] = 1;
        }
    });
    std::size_t matches = 0;
    for (const THedderData& row : found) matches += row.Index >= 0 ? 1 : 0;
    result.table = TMailTable(matches);
    std::size_t j = 0;
    for (const THedderData& row : found)
        if (row.Index >= 0) result.table[j++] = row;
    for (BodyWorker& w : workers) result.table.Adopt(std::move(w.reader.texts));
    for (std::size_t i = 0; i < count; ++i)
        if (failed[i]) result.failedEntries.emplace_back(listing.entries[i]);
    return result;
}
