// qibtool export DIR (--mbox OUT.mbox | --eml OUTDIR): a folder's mails, in
// list order, for other mail programs.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <ostream>
#include <unordered_set>

#include "command.h"
#include "date_time.h"
#include "errors.h"
#include "list_rows.h"
#include "output_file.h"
#include "qibtool.h"
#include "safe_file_name.h"
#include "sjis_unicode.h"
#include "text_file.h"
#include "text_writer.h"

namespace qibtool {
namespace {

// A path for a message: escaped on a terminal.
std::string Shown(const std::string& path, const Streams& io) {
    if (!io.errIsTerminal) return path;
    std::string shown;
    AppendVisible(path, shown);
    return shown;
}

void ReportWriteFailure(const std::string& path, const std::string& reason, Streams& io) {
    io.err << "qibtool: cannot write " << Shown(path, io) << ": " << reason << '\n';
}

void ReportExists(const std::string& path, Streams& io) {
    io.err << "qibtool: " << Shown(path, io) << " exists; use --force to replace it\n";
}

// The path of the listed mail that is the file at path under any name (a
// hard link, a link, another spelling), or empty. Devices and pipes are
// never mails, even when an entry of the folder leads to one.
std::string MailAt(const std::string& path, const TMailTable& table) {
    struct stat out {};
    if (::stat(path.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) return {};
    for (const THedderData& row : table) {
        std::string mailPath(std::string_view(row.FilePath));
        struct stat mail {};
        if (::stat(mailPath.c_str(), &mail) == 0 && mail.st_dev == out.st_dev && mail.st_ino == out.st_ino)
            return mailPath;
    }
    return {};
}

// asctime's form, "Tue Jan 15 01:20:30 2008", of a UTC date.
std::string AsctimeDate(int year, int month, int day, int hour, int minute, int second) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Day of the week (Sakamoto).
    static const int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = month < 3 ? year - 1 : year;
    const int weekday = (y + y / 4 - y / 100 + y / 400 + kMonthOffsets[month - 1] + day) % 7;
    char text[40];
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", kDays[weekday], kMonths[month - 1], day, hour,
                  minute, second, year);
    return text;
}

// The mail's date (Japan Standard Time) in UTC, or when the file was last
// changed for a mail without one.
std::string EnvelopeDate(double jst, const std::string& path) {
    constexpr double kJstOffset = 9.0 / 24;
    if (jst != 0 && toolkit::IsValidDateTime(jst) && toolkit::IsValidDateTime(jst - kJstOffset)) {
        int year, month, day, hour, minute, second;
        toolkit::DecodeDate(jst - kJstOffset, year, month, day);
        toolkit::DecodeTime(jst - kJstOffset, hour, minute, second);
        return AsctimeDate(year, month, day, hour, minute, second);
    }
    struct stat st {};
    const std::time_t changed = ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
    std::tm utc{};
    if (::gmtime_r(&changed, &utc) == nullptr || utc.tm_year + 1900 > 9999) return "Thu Jan  1 00:00:00 1970";
    return AsctimeDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// The envelope sender: one word of visible ASCII.
std::string EnvelopeSender(std::string_view address) {
    std::string sender;
    for (const char c : address) sender += (c > ' ' && c < 0x7F) ? c : '_';
    return sender.empty() ? "MAILER-DAEMON" : sender;
}

// Appends one mboxrd message: the "From " line, the mail with CR LF as LF
// and a '>' more before every line that is ">" * n + "From ", then a blank
// line. A mail that starts with an envelope line of its own keeps it.
void AppendMboxMessage(std::string_view mail, const std::string& sender, const std::string& date, std::string& out) {
    bool envelope = mail.substr(0, 5) == "From ";
    if (!envelope) out += "From " + sender + ' ' + date + '\n';
    while (!mail.empty()) {
        const std::size_t lf = mail.find('\n');
        std::string_view line = mail.substr(0, lf);
        mail = lf == std::string_view::npos ? std::string_view() : mail.substr(lf + 1);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t quotes = line.find_first_not_of('>');
        if (!envelope && quotes != std::string_view::npos && line.substr(quotes, 5) == "From ") out += '>';
        envelope = false;
        out += line;
        out += '\n';
    }
    out += '\n';
}

// "2008-01-15_102030_Subject" (the date as the list shows it) or
// "no-date_Subject".
std::string EmlFileStem(double date, std::string_view subject) {
    std::string stem = date != 0 && toolkit::IsValidDateTime(date)
                           ? toolkit::FormatDateTime("yyyy-mm-dd_hhnnss", date)
                           : std::string("no-date");
    std::string part;
    AppendSafeFileName(subject, 150, part);
    if (!part.empty()) stem += '_' + part;
    return stem;
}

// Creates OUTDIR/NAME.eml, or NAME-2.eml and so on when that exists: no file is
// ever replaced. False when none can be created for another reason.
bool CreateEml(OutputFile& file, const std::string& outDir, const std::string& stem, std::string& path) {
    for (unsigned n = 1;; ++n) {
        path = outDir + stem;
        if (n > 1) {
            path += '-';
            path += std::to_string(n);
        }
        path += ".eml";
        if (file.Open(path, O_EXCL)) return true;
        if (errno != EEXIST) return false;
    }
}

int RunExport(const std::vector<std::string>& args, Streams& io) {
    const std::string* dirArg = nullptr;
    const std::string* mboxPath = nullptr;
    const std::string* emlDir = nullptr;
    bool force = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--mbox" && i + 1 < args.size() && mboxPath == nullptr && !args[i + 1].empty()) {
            mboxPath = &args[++i];
        } else if (arg == "--eml" && i + 1 < args.size() && emlDir == nullptr && !args[i + 1].empty()) {
            emlDir = &args[++i];
        } else if (arg == "--force" && !force) {
            force = true;
        } else if (!arg.empty() && arg[0] != '-' && dirArg == nullptr) {
            dirArg = &arg;
        } else {
            return UsageError(ExportCommand(), io.err);
        }
    }
    if (dirArg == nullptr || (mboxPath == nullptr && emlDir == nullptr)) return UsageError(ExportCommand(), io.err);

    std::string dir;
    MailScan scan;
    if (!ScanFolderArgument(*dirArg, io, dir, scan)) return kExitFailure;
    SortByDate(scan.table);

    // Refused before anything is written: no mail is overwritten, no file
    // replaced unasked.
    OutputKind mboxKind = OutputKind::Missing;
    if (mboxPath != nullptr) {
        mboxKind = ProbeOutput(*mboxPath);
        if (mboxKind != OutputKind::Missing) {
            const std::string mail = MailAt(*mboxPath, scan.table);
            if (!mail.empty()) {
                ReportWriteFailure(*mboxPath, "it is the mail " + Shown(mail, io) + " being exported", io);
                return kExitFailure;
            }
        }
        if (mboxKind == OutputKind::Regular && !force) {
            ReportExists(*mboxPath, io);
            return kExitFailure;
        }
    }
    WholeFileOutput mbox;
    if (mboxPath != nullptr && !mbox.Open(*mboxPath, mboxKind)) {
        ReportWriteFailure(*mboxPath, mbox.Reason(), io);
        return kExitFailure;
    }
    std::string outDir;
    if (emlDir != nullptr) {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(*emlDir, ec);
        if (status.type() == std::filesystem::file_type::not_found) {
            ec.clear();
            std::filesystem::create_directories(*emlDir, ec);
        } else if (!ec && !std::filesystem::is_directory(status)) {
            ec = std::make_error_code(std::errc::not_a_directory);
        }
        if (ec) {
            ReportWriteFailure(*emlDir, ec.message(), io);
            return kExitFailure;
        }
        outDir = toolkit::WithTrailingSeparator(*emlDir);
    }

    std::vector<std::string> unreadable = scan.failedEntries;
    const std::unordered_set<std::string> failedInScan(unreadable.begin(), unreadable.end());
    std::string converted;
    for (const THedderData& row : scan.table) {
        const std::string path(std::string_view(row.FilePath));
        std::string name = path.substr(dir.size());
        if (failedInScan.count(name) != 0) continue;
        std::string mail;
        try {
            mail = toolkit::ReadWholeFile(path);
        } catch (const toolkit::Error&) {
            unreadable.push_back(std::move(name));
            continue;
        } catch (const std::bad_alloc&) {
            unreadable.push_back(std::move(name));  // too large for memory: the rest still goes out
            continue;
        }
        if (mboxPath != nullptr) {
            converted.clear();
            AppendMboxMessage(mail, EnvelopeSender(std::string_view(row.FromAddress())), EnvelopeDate(row.Date, path),
                              converted);
            mbox.Write(converted);
            if (mbox.Failed()) break;
        }
        if (emlDir != nullptr) {
            OutputFile eml;
            std::string emlPath;
            const bool created = CreateEml(eml, outDir, EmlFileStem(row.Date, std::string_view(row.Subject())), emlPath);
            if (created) eml.Write(mail);
            if (!created || !eml.Close()) {
                ReportWriteFailure(emlPath, eml.Reason(), io);
                return kExitFailure;
            }
        }
    }
    // An old file is replaced only by a complete export: a mail that could
    // not be read may be one the old file holds.
    const bool keepOld = mboxKind == OutputKind::Regular && !unreadable.empty() && !mbox.Failed();
    bool existsNow = false;
    if (mboxPath != nullptr && !keepOld && !mbox.Commit(existsNow)) {
        if (existsNow)
            ReportExists(*mboxPath, io);
        else
            ReportWriteFailure(*mboxPath, mbox.Reason(), io);
        return kExitFailure;
    }
    ReportUnreadable(unreadable, dir, io);
    if (keepOld) {
        mbox.Discard();
        io.err << "qibtool: " << Shown(*mboxPath, io) << " is left unchanged: not every mail could be read\n";
    }
    return unreadable.empty() ? kExitOk : kExitFailure;
}

}  // namespace

const Command& ExportCommand() {
    static const Command command{"export", "DIR [--mbox OUT.mbox [--force]] [--eml OUTDIR]",
                                 "write the folder's mails in list order as one mbox file (mboxrd; an existing "
                                 "file replaced only with --force) and/or as one .eml file each (never replacing a "
                                 "file)",
                                 RunExport};
    return command;
}

}  // namespace qibtool
