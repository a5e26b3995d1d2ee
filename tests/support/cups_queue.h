// The CUPS-PDF queue "PDF" that scripts/with-cups.sh sets up for `make test`:
// where its files arrive and how to read them back.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace cups_queue {

namespace fs = std::filesystem;

// One test at a time prints to the queue (ctest runs test programs side by
// side), so the PDF that arrives is the one it sent.
class QueueLock {
public:
    QueueLock() : fd_(::open("/tmp/qib-cups-queue.lock", O_CREAT | O_RDWR, 0666)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~QueueLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

private:
    int fd_;
};

// The folder with-cups.sh made, else the configured one.
inline std::string OutputFolder() {
    if (const char* out = std::getenv("QIB_CUPS_PDF_OUT")) return out;
    std::ifstream conf("/etc/cups/cups-pdf.conf");
    std::string line;
    while (std::getline(conf, line)) {
        if (line.rfind("Out ", 0) != 0) continue;
        std::string folder = line.substr(4);
        const std::size_t home = folder.find("${HOME}");
        if (home != std::string::npos) folder.replace(home, 7, std::getenv("HOME") ? std::getenv("HOME") : "");
        return folder;
    }
    return {};
}

inline std::set<fs::path> PdfFiles(const std::string& folder) {
    std::set<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".pdf") files.insert(entry.path());
    return files;
}

inline QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

inline int PageCount(const fs::path& pdf) {
    int rc = 0;
    const QString info = RunTool("pdfinfo", {QString::fromStdString(pdf.string())}, &rc);
    if (rc != 0) return -1;
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

// Waits until a PDF that was not in before has arrived and the queue is
// empty; sets pages to its page count. Empty when none came within 90 s.
inline fs::path WaitForNewPdf(const std::string& out, const std::set<fs::path>& before, int& pages) {
    fs::path arrived;
    pages = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const fs::path& f : PdfFiles(out))
            if (!before.count(f)) arrived = f;
        if (!arrived.empty() && RunTool("lpstat", {"-o", "PDF"}).trimmed().isEmpty() && (pages = PageCount(arrived)) > 0)
            return arrived;
        QThread::msleep(200);
    }
    return arrived;
}

// The text of the newest job's document as the program sent it: CUPS keeps it
// in its spool with its text layer, which CUPS-PDF's own output loses.
inline QString NewestSpooledText(bool layout = false) {
    fs::path newest;
    fs::file_time_type newestTime{};
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/var/spool/cups", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 2 || name[0] != 'd' || name.find("-001") == std::string::npos) continue;
        const auto time = entry.last_write_time(ec);
        if (newest.empty() || time > newestTime) {
            newest = entry.path();
            newestTime = time;
        }
    }
    if (newest.empty()) return {};
    QStringList args{QString::fromStdString(newest.string()), "-"};
    if (layout) args.prepend("-layout");
    return RunTool("pdftotext", args);
}

}  // namespace cups_queue
