// An installed program without an argument lets the user choose the folder; the
// window opens another folder without a restart; both are remembered.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>
#include <future>
#include <sstream>

#include "desktop_identity.h"
#include "mail_scan.h"
#include "messages.h"
#include "open_target.h"
#include "qt_text.h"
#include "settings_location.h"
#include "sjis_unicode.h"
#include "strings_printer.h"
#include "viewer_settings.h"
#include "viewer_start.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Answers the folder chooser with the given folders in turn, then cancels;
// records where each call started.
struct ChooserScript {
    explicit ChooserScript(std::vector<std::string> given = {}) : answers(std::move(given)) {}
    std::vector<std::string> answers;
    std::vector<std::string> starts;
    FolderChooser Chooser() {
        return [this](QWidget*, const std::string& start) {
            starts.push_back(start);
            if (starts.size() > answers.size()) return std::string();
            return answers[starts.size() - 1];
        };
    }
};

// An installed program's files: the read-me in the documentation folder, the
// settings in the user's folder.
struct InstalledTree {
    TempFolder root{"installed_tree"};
    AppFiles files;
    InstalledTree() {
        std::filesystem::create_directories(root.path() / "bin");
        std::filesystem::create_directories(root.path() / "doc");
        root.Write("doc/qibv.txt", "read me\r\n");
        files = LocateAppFiles(root.dir() + "bin", root.dir() + "config", root.dir() + "doc",
                               [](const std::string&) { return true; });
    }
};

}  // namespace

TEST(InstalledProgram, DecidedByTheReadmeAndKeepsItsSettingsInTheUsersFolder) {
    TempFolder tree("installed_decision");
    const std::string program = tree.dir() + "bin/", config = tree.dir() + "config/", doc = tree.dir() + "doc/";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(doc);
    tree.Write("bin/print.ini", "[StringsPrinter1]\r\n");
    const struct {
        bool readmeBeside, readmeInstalled, writable, userCopy;
        std::string config;
        bool installed;
        std::string ini, readme, read;
    } cases[] = {
        // Installed: the settings never go beside the program, even where root may write,
        // and are never read there.
        {false, true, true, false, config, true, config + "print.ini", doc + "qibv.txt", config + "print.ini"},
        {false, true, false, false, config, true, config + "print.ini", doc + "qibv.txt", config + "print.ini"},
        {false, true, true, false, "", true, program + "print.ini", doc + "qibv.txt", program + "print.ini"},
        // Portable: beside the program where it may write.
        {true, true, true, true, config, false, program + "print.ini", program + "qibv.txt", program + "print.ini"},
        {false, false, true, false, config, false, program + "print.ini", program + "qibv.txt", program + "print.ini"},
        // A read-only portable folder: saved in the user's copy, read beside the program until that exists.
        {true, true, false, false, config, false, config + "print.ini", program + "qibv.txt", program + "print.ini"},
        {false, false, false, false, config, false, config + "print.ini", program + "qibv.txt", program + "print.ini"},
        {true, true, false, true, config, false, config + "print.ini", program + "qibv.txt", config + "print.ini"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(program + "qibv.txt");
        std::filesystem::remove(doc + "qibv.txt");
        std::filesystem::remove_all(config);
        if (c.readmeBeside) tree.Write("bin/qibv.txt", "portable");
        if (c.readmeInstalled) tree.Write("doc/qibv.txt", "installed");
        if (c.userCopy) {
            std::filesystem::create_directories(config);
            tree.Write("config/print.ini", "[StringsPrinter1]\r\n");
        }
        const bool writable = c.writable;
        const AppFiles files =
            LocateAppFiles(program, c.config, doc, [writable](const std::string&) { return writable; });
        const std::string what = std::to_string(c.readmeBeside) + std::to_string(c.readmeInstalled) +
                                 std::to_string(c.writable) + std::to_string(c.userCopy) + c.config;
        EXPECT_EQ(files.installed, c.installed) << what;
        EXPECT_EQ(files.iniPath, c.ini) << what;
        EXPECT_EQ(files.iniReadPath, c.read) << what;
        EXPECT_EQ(files.readmePath, c.readme) << what;
    }
}

TEST(InstalledProgram, WithoutAnArgumentTheChooserOpensAFolderAndCancelEndsQuietly) {
    InstalledTree installed;
    TempFolder mails("chooser_mails");
    TempFolder empty("chooser_empty");
    WriteFolder(mails);
    const std::string gone = empty.dir() + "gone";

    {  // Cancel at once: status 0, no box, no window.
        MessageLog log;
        ChooserScript script;
        std::unique_ptr<MainWindow> window;
        EXPECT_EQ(StartViewer(window, installed.root.dir() + "bin", {}, installed.files, script.Chooser()), 0);
        EXPECT_EQ(script.starts.size(), 1u);
        EXPECT_EQ(script.starts[0], "");  // nothing remembered yet: the chooser starts at home
        EXPECT_TRUE(log.messages.empty());
        EXPECT_FALSE(window);
    }
    {  // A folder without mails, one that vanished, then one with mails.
        MessageLog log;
        ChooserScript script({empty.path().string(), gone, mails.path().string()});
        std::unique_ptr<MainWindow> window;
        EXPECT_EQ(StartViewer(window, installed.root.dir() + "bin", {}, installed.files, script.Chooser()),
                  std::nullopt);
        ASSERT_EQ(log.messages.size(), 2u);
        EXPECT_EQ(log.messages[0].caption, messages::NoMailCaption());
        EXPECT_TRUE(Contains(log.messages[0].text, empty.path().string()));
        EXPECT_FALSE(Contains(log.messages[0].text, messages::WillEndText()));  // the program goes on
        EXPECT_EQ(log.messages[1].caption, messages::OpenFailedCaption());
        EXPECT_TRUE(Contains(log.messages[1].text, gone));
        // Each time again from the folder chosen last.
        EXPECT_EQ(script.starts, (std::vector<std::string>{"", empty.path().string(), gone}));
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Folder(), mails.dir());
        EXPECT_EQ(window->Rows().size(), 5u);
        EXPECT_EQ(Memo(*window), "body one");
        EXPECT_EQ(window->StringsPrinter().FileName(), mails.path().string());
        EXPECT_EQ(ReadLastFolder(installed.files.iniPath), mails.dir());
    }
    {  // The next start opens the folder shown last without asking, and the title names it.
        MessageLog log;
        ChooserScript script;
        std::unique_ptr<MainWindow> window;
        EXPECT_EQ(StartViewer(window, installed.root.dir() + "bin", {}, installed.files, script.Chooser()),
                  std::nullopt);
        EXPECT_TRUE(script.starts.empty());
        EXPECT_TRUE(log.messages.empty());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Folder(), mails.dir());
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("QIBビューワ - ") + QString::fromStdString(mails.path().string()));
        // The help label sends the installed program's user to the folder command, not beside the program.
        EXPECT_TRUE(window->statusTip().contains(QString::fromUtf8("フォルダを開く")));
        EXPECT_FALSE(window->statusTip().contains(QString::fromUtf8("同じフォルダ")));
    }
    {  // Once that folder holds no mail, the chooser asks again, starting there.
        for (const auto& entry : std::filesystem::directory_iterator(mails.path()))
            std::filesystem::rename(entry.path(), empty.path() / entry.path().filename());
        MessageLog log;
        ChooserScript script;
        std::unique_ptr<MainWindow> window;
        EXPECT_EQ(StartViewer(window, installed.root.dir() + "bin", {}, installed.files, script.Chooser()), 0);
        EXPECT_EQ(script.starts, (std::vector<std::string>{mails.dir()}));
        for (const auto& entry : std::filesystem::directory_iterator(empty.path()))
            std::filesystem::rename(entry.path(), mails.path() / entry.path().filename());
    }
    // With an argument there is no chooser, and the folder named is remembered too.
    {
        MessageLog log;
        ChooserScript script;
        std::unique_ptr<MainWindow> window;
        EXPECT_EQ(StartViewer(window, installed.root.dir() + "bin", {mails.dir() + "c.qib"}, installed.files,
                              script.Chooser()),
                  std::nullopt);
        EXPECT_TRUE(script.starts.empty());
        EXPECT_EQ(Memo(*window), "body five");
    }
    // Where the chooser starts: a remembered folder that is gone gives the home folder.
    EXPECT_EQ(ChooserStartFolder(mails.dir()), mails.dir());
    EXPECT_EQ(ChooserStartFolder(gone), toolkit::PathFromQt(QDir::homePath()).string());
    EXPECT_EQ(ChooserStartFolder(""), toolkit::PathFromQt(QDir::homePath()).string());
}

TEST(InstalledProgram, APortableProgramWithoutAnArgumentNeverAsks) {
    TempFolder program("portable_noarg");
    MessageLog log;
    ChooserScript script({program.path().string()});
    std::unique_ptr<MainWindow> window;
    EXPECT_EQ(StartViewer(window, program.dir(), {}, PortableAppFiles(program.dir()), script.Chooser()), 0);
    EXPECT_TRUE(script.starts.empty());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, messages::NoMailText());
    EXPECT_FALSE(std::filesystem::exists(program.path() / "print.ini"));  // nothing to remember
}

TEST(OpenFolderCommand, SwitchesTheWindowToTheChosenFolderOrKeepsItsOwn) {
    TempFolder first("cmd_first");
    TempFolder second("cmd_second");
    TempFolder empty("cmd_empty");
    TempFolder config("cmd_config");
    first.Write("a.qib", Mail("Only", "olga", "1 Jan 2003 00:00:00 +0900", "only body"));
    first.Write("qibv.txt", "read me\r\n");
    WriteFolder(second);
    second.Write("zz.qib", "");  // an empty file: an empty row, listed first
    std::filesystem::create_directory(second.path() / "folder.qib");  // cannot be read: reported once

    MessageLog log;
    MainWindow form(first.dir(), AppFiles{config.dir() + "print.ini", first.dir() + "qibv.txt"});
    form.show();
    ChooserScript script({"", empty.path().string(), empty.dir() + "gone", second.path().string()});
    form.Uses().chooseFolder = script.Chooser();

    // Next to the find command in the list's menu, and on the window with its own key.
    const QList<QAction*> menu = ListMenu(form)->actions();
    const auto find = std::find(menu.begin(), menu.end(), FindAction(form));
    ASSERT_NE(find, menu.end());
    EXPECT_EQ(*(find + 1), OpenFolderAction(form));
    EXPECT_TRUE((*(find + 2))->isSeparator());
    EXPECT_TRUE(form.actions().contains(OpenFolderAction(form)));
    EXPECT_EQ(OpenFolderAction(form)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(OpenFolderAction(form)->text(), QString::fromUtf8("フォルダを開く..."));

    const auto unchanged = [&] {
        EXPECT_EQ(form.Folder(), first.dir());
        EXPECT_EQ(Subjects(form), (std::vector<std::string>{" Only"}));
        EXPECT_EQ(form.StringsPrinter().FileName(), first.path().string());
    };
    OpenFolderAction(form)->trigger();
    WaitForJob(form);  // cancelled
    unchanged();
    EXPECT_TRUE(log.messages.empty());
    OpenFolderAction(form)->trigger();
    WaitForJob(form);  // no mail
    unchanged();
    OpenFolderAction(form)->trigger();
    WaitForJob(form);  // cannot be read
    unchanged();
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0].text, messages::NoMailHereText() + "\n\r" + empty.path().string());
    EXPECT_EQ(log.messages[1].text, messages::FolderUnreadableText() + "\n\r" + empty.dir() + "gone");
    EXPECT_EQ(script.starts[0], first.dir());  // the chooser starts at the folder shown
    EXPECT_FALSE(std::filesystem::exists(config.path() / "print.ini"));

    // The read-me shown meanwhile gives way to the new folder for good.
    ShowReadmeAction(form)->trigger();
    ASSERT_TRUE(ReadmeTimer(form)->isActive());
    MailList(form)->SetSelected(0, true);
    QScrollBar* sideways = MailList(form)->view()->horizontalScrollBar();
    MailList(form)->SetSectionWidth(0, 3000);
    sideways->setValue(sideways->maximum());
    ASSERT_GT(sideways->value(), 0);
    OpenFolderAction(form)->trigger();
    WaitForJob(form);
    EXPECT_EQ(sideways->value(), 0);  // the new list starts at its subjects
    EXPECT_FALSE(ReadmeTimer(form)->isActive());
    EXPECT_EQ(form.Folder(), second.dir());
    EXPECT_EQ(form.Rows().size(), 7u);
    EXPECT_EQ(Subjects(form), (std::vector<std::string>{"", "", " First", " Second", " Third", " Fourth", " Fifth"}));
    EXPECT_EQ(form.StringsPrinter().FileName(), second.path().string());
    EXPECT_EQ(form.ListWidth(), form.Widths().listWidth);
    EXPECT_FALSE(MailList(form)->Selected(0));
    ASSERT_EQ(log.messages.size(), 3u);  // the unreadable entry, named as at start
    EXPECT_EQ(log.messages[2].caption, messages::UnreadableCaption());
    EXPECT_TRUE(Contains(log.messages[2].text, "folder.qib"));
    EXPECT_EQ(ReadLastFolder(config.dir() + "print.ini"), second.dir());
    UserSelects(form, 2);
    EXPECT_EQ(Memo(form), "body one");
    EXPECT_EQ(form.Rows()[2].FilePath, second.dir() + "b.qib");
}

TEST(OpenFolderCommand, ASettingsFileThatCannotBeWrittenCostsNothing) {
    TempFolder first("cmd_ro_first");
    TempFolder second("cmd_ro_second");
    first.Write("a.qib", Mail("One", "o", "1 Jan 2003 00:00:00 +0900", "one"));
    WriteFolder(second);
    // The settings "file" is a folder: it can be neither read nor replaced.
    std::filesystem::create_directories(first.path() / "print.ini");
    MessageLog log;
    MainWindow form(first.dir());
    form.Uses().chooseFolder = [&](QWidget*, const std::string&) { return second.path().string(); };
    OpenFolderAction(form)->trigger();
    WaitForJob(form);
    EXPECT_EQ(form.Folder(), second.dir());
    EXPECT_TRUE(log.messages.empty());
}

TEST(OpenFolderCommand, WaitsForAFindThatReadsTheBodies) {
    TempFolder first("cmd_find_first");
    TempFolder second("cmd_find_second");
    WriteFolder(first);
    second.Write("x.qib", Mail("Other", "o", "1 Jan 2003 00:00:00 +0900", "other"));
    MessageLog log;
    MainWindow form(first.dir());
    int asked = 0;
    form.Uses().chooseFolder = [&](QWidget*, const std::string&) {
        ++asked;
        return second.path().string();
    };
    // The key pressed while the bodies are read: the search lets it through.
    QTimer::singleShot(0, OpenFolderAction(form), &QAction::trigger);
    FindRequest request;
    request.query.text = "four";
    request.query.body = true;
    form.FindAndSelect(request);
    WaitForJob(form);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(form.Folder(), first.dir());
    EXPECT_EQ(Memo(form), "body four");

    OpenFolderAction(form)->trigger();

    WaitForJob(form);  // once the find has ended
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form.Folder(), second.dir());
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    std::ostringstream err;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"/mails", "--help"}}) {
        std::ostringstream out;
        EXPECT_EQ(RunInformationOption(args, "1.2", out, err), 0);
        EXPECT_EQ(out.str().rfind("usage: qibv [FOLDER | FILE.qib]\n", 0), 0u) << out.str();
        EXPECT_TRUE(Contains(out.str(), "--version"));
    }
    std::ostringstream out;
    EXPECT_EQ(RunInformationOption({"--version"}, "1.2", out, err), 0);
    EXPECT_EQ(out.str(), "qibv 1.2\n");
    std::ostringstream none;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/mails"}, {}, {"-platform", "offscreen", "/mails"}, {"--style=fusion"},
          {"-reverse"}, {"--", "-mails"}})
        EXPECT_EQ(RunInformationOption(args, "1.2", none, none), std::nullopt);
    EXPECT_TRUE(none.str().empty());
    EXPECT_TRUE(err.str().empty());
}

TEST(CommandLine, AnUnknownOptionIsToldWithTheUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"/mails", "-x"}, {"-platform", "offscreen", "--reverse=1"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunInformationOption(args, "1.2", out, err), 2);
        EXPECT_TRUE(out.str().empty());
        EXPECT_EQ(err.str().rfind("qibv: unknown option " + args.back() + "\nusage: qibv [FOLDER | FILE.qib]\n", 0),
                  0u)
            << err.str();
    }
}

TEST(DesktopIdentity, TheEnvelopeIsTheWindowIconAndTheDesktopEntryIsNamed) {
    SetDesktopIdentity();
    // Given once a window has drawn itself, not before.
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));
    const QIcon icon = QApplication::windowIcon();
    // The envelope's paper colour, drawn from the built-in picture.
    const QImage image = icon.pixmap(64, 64).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 64);
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("qibv"));
}

// A start-up reading of folder that ends only when released.
struct GatedScan {
    explicit GatedScan(const std::string& folder)
        : scan(folder, [folder, released = gate.get_future().share()] {
              released.wait();
              return ScanMailRows(folder);
          }) {}
    ~GatedScan() { Release(); }
    void Release() {
        if (!released_) gate.set_value();
        released_ = true;
    }
    std::promise<void> gate;
    BackgroundScan scan;

private:
    bool released_ = false;
};

// A start-up folder whose reading outlasts the window's wait (a large folder):
// the window shows at once, busy, and what the start asked waits for the rows.
TEST(StartUp, AFolderStillBeingReadShowsTheWindowAtOnceAndItsRowsWhenTheyCome) {
    InstalledTree installed;
    TempFolder mails("start_pending");
    WriteFolder(mails);
    MessageLog log;
    GatedScan started(mails.dir());
    std::unique_ptr<MainWindow> window;
    // Named by one of its mails, d.qib ("Second"): that one is shown when the rows come.
    EXPECT_EQ(StartViewer(window, installed.root.dir() + "bin", {mails.dir() + "d.qib"}, installed.files,
                          ChooserScript().Chooser(), &started.scan),
              std::nullopt);
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->FolderModel().Busy());
    EXPECT_EQ(window->Rows().size(), 0u);
    EXPECT_FALSE(SortByNameAction(*window)->isEnabled());
    // Remembered only once it is known to hold mails.
    EXPECT_EQ(ReadLastFolder(installed.files.iniPath), "");

    started.Release();
    WaitForJob(*window);
    EXPECT_EQ(window->Rows().size(), 5u);
    EXPECT_EQ(MailList(*window)->ItemIndex(), 1);
    EXPECT_EQ(Memo(*window), "body two");
    EXPECT_TRUE(SortByNameAction(*window)->isEnabled());
    EXPECT_EQ(ReadLastFolder(installed.files.iniPath), mails.dir());
    EXPECT_TRUE(log.messages.empty());
}

TEST(StartUp, AFolderFoundEmptyAfterTheWindowShowedIsToldAndTheWindowCloses) {
    TempFolder empty("start_pending_empty");
    MessageLog log;
    GatedScan started(empty.dir());
    std::unique_ptr<MainWindow> window;
    EXPECT_EQ(StartViewer(window, empty.dir(), {empty.dir()}, PortableAppFiles(empty.dir()), ChooserScript().Chooser(),
                          &started.scan),
              std::nullopt);
    ASSERT_TRUE(window->isVisible());
    EXPECT_FALSE(window->ClosesOnShow());

    started.Release();
    WaitForJob(*window);
    EXPECT_TRUE(window->ClosesOnShow());
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, messages::NoMailText());
    EXPECT_FALSE(std::filesystem::exists(empty.path() / "print.ini"));
}

TEST(OpenFolderCommand, ItsMessagesNameTheFolderWhateverItsCharacters) {
    const std::string folder = "/m/메일 😀 é/";
    const QString shown = QString::fromUtf8(folder.c_str());
    EXPECT_EQ(toolkit::SjisToQString(NoMailFolderProblem(folder).text),
              toolkit::SjisToQString(messages::NoMailHereText()) + "\n\r" + shown);
    EXPECT_EQ(toolkit::SjisToQString(UnreadableFolderProblem(folder).text),
              toolkit::SjisToQString(messages::FolderUnreadableText()) + "\n\r" + shown);
}
