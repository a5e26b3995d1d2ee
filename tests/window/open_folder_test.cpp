/*
 * Follows a start of the program from its arguments to the window. ResolveOpenTarget turns the
 * arguments into a folder and perhaps a mail file, or into an error text; StartViewer makes the
 * window from that and gives either no value, when the program is to run on, or the exit status.
 * Apart from the mails, the settings and the read-me have places of their own, chosen by
 * LocateAppFiles from the program's, the user's and the document folder. Temporary folders stand
 * for all of these, so a test can tell which one was used.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QScrollBar>
#include <QStandardPaths>
#include <filesystem>

#include "messages.h"
#include "open_target.h"
#include "qt_text.h"
#include "settings_location.h"
#include "sjis_unicode.h"
#include "strings_printer.h"
#include "viewer_start.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(OpenTarget, FoldersAndMailFiles) {
    TempFolder folder("open_target");
    WriteFolder(folder);
    // The extension is matched without regard to case, while the path comes back as it was
    // written.
    folder.Write("Upper.QIB", Mail("Upper", "u", "6 Jan 2003 00:00:00 +0900", "upper"));
    const std::string dir = folder.dir();

    // Without arguments the program's own folder is taken, with a slash added. It need not exist
    // for this.
    EXPECT_EQ(ResolveOpenTarget("/program", {}).folder, "/program/");
    EXPECT_TRUE(ResolveOpenTarget("/program", {}).error.empty());
    // The folder without its slash, with it, and with a dot after it all come to the one form that
    // ends in a slash.
    for (const std::string& given : {folder.path().string(), dir, dir + "."}) {
        const OpenTarget target = ResolveOpenTarget("/program", {given});
        EXPECT_TRUE(target.error.empty()) << given;
        EXPECT_EQ(target.folder, dir) << given;
        EXPECT_TRUE(target.mailPath.empty()) << given;
    }
    for (const std::string name : {"d.qib", "Upper.QIB"}) {
        const OpenTarget target = ResolveOpenTarget("/program", {dir + name});
        EXPECT_TRUE(target.error.empty()) << name;
        EXPECT_EQ(target.folder, dir);
        EXPECT_EQ(target.mailPath, dir + name);
    }
}

TEST(OpenTarget, WhatCannotBeOpenedIsNamedInTheMessage) {
    TempFolder folder("open_fail");
    WriteFolder(folder);
    folder.Write("notes.txt", "text");
    // A pipe has the right extension but is no regular file. Opening one for reading could wait
    // without end for a writer, so it has to be turned down by its kind.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.qib").c_str(), 0600), 0);
    const std::string dir = folder.dir();
    // A slash at the end asks for a folder, so a.qib/ is reported as a missing folder though the
    // file is there. An empty argument is an error, unlike no argument, and of two arguments the
    // second is the one named.
    const struct {
        std::vector<std::string> args;
        std::string reason, named;
    } cases[] = {
        {{dir + "missing"}, messages::NoSuchFolderText(), dir + "missing"},
        {{dir + "missing.qib"}, messages::NoSuchMailText(), dir + "missing.qib"},
        {{dir + "notes.txt"}, messages::NotMailFileText(), dir + "notes.txt"},
        {{dir + "pipe.qib"}, messages::NotMailFileText(), dir + "pipe.qib"},
        {{dir + "a.qib/"}, messages::NoSuchFolderText(), dir + "a.qib/"},
        {{""}, messages::NoSuchFolderText(), ""},
        {{dir, dir + "a.qib"}, messages::TooManyArgumentsText(), dir + "a.qib"},
    };
    for (const auto& c : cases) {
        const OpenTarget target = ResolveOpenTarget(dir, c.args);
        // The message has three parts, the reason, the name and the closing words, with \n\r
        // between them, also when the name is empty.
        EXPECT_EQ(target.error, c.reason + "\n\r" + c.named + "\n\r" + messages::WillEndText()) << c.named;
        EXPECT_TRUE(target.folder.empty());
    }
    // A name in the system's UTF-8 is shown in Shift_JIS.
    const OpenTarget japanese = ResolveOpenTarget(dir, {dir + "メール"});
    EXPECT_TRUE(Contains(japanese.error, toolkit::SjisFromUtf8("メール")));
}

TEST(OpenFolder, WindowOnAFolderShowsItsMailsAndNamesItInPrintouts) {
    TempFolder program("open_program");
    TempFolder mails("open_mails");
    WriteFolder(mails);
    MessageLog log;
    std::unique_ptr<MainWindow> window;
    // No value means the window is up and the event loop may start; a number would be the status
    // to exit with.
    EXPECT_EQ(StartViewer(window, program.dir(), {mails.path().string()}, PortableAppFiles(program.dir())),
              std::nullopt);
    ASSERT_TRUE(window);
    const MainWindow& form = *window;
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(log.messages.empty());
    EXPECT_FALSE(form.ClosesOnShow());
    // The two folders must not be mixed: mails come from the one named in the arguments, the
    // settings and the read-me from beside the program.
    EXPECT_EQ(form.Folder(), mails.dir());
    EXPECT_EQ(form.SettingsPath(), program.dir() + "print.ini");
    EXPECT_EQ(form.ReadmePath(), program.dir() + "qibv.txt");
    EXPECT_EQ(form.Rows().size(), 5u);
    EXPECT_EQ(Memo(form), "body one");
    EXPECT_EQ(form.StringsPrinter().FileName(), mails.path().string());
}

TEST(OpenFolder, WindowOnAMailFileMakesItCurrentScrolledToAndShown) {
    TempFolder mails("open_file");
    for (int i = 0; i < 300; ++i) {
        // The days run from 1 to 28 and start again, in January for the first 150 mails and
        // February for the rest. Mail 290 gets 11 February, as 290 % 28 is 10, which is far enough
        // down the list to need scrolling.
        const std::string day = std::to_string(1 + i % 28) + " " + (i < 150 ? "Jan" : "Feb") + " 2003 00:00:00 +0900";
        mails.Write("m" + std::to_string(i) + ".qib", Mail("Mail " + std::to_string(i), "n", day, "body " + std::to_string(i)));
    }
    MessageLog log;
    const std::string mailPath = mails.dir() + "m290.qib";
    std::unique_ptr<MainWindow> window;
    ASSERT_EQ(StartViewer(window, "/program", {mailPath}, PortableAppFiles(mails.dir())), std::nullopt);
    MainWindow& form = *window;
    // Many mails share a date, so the row is not written here as a fixed number; the file path
    // shows that it is the right one.
    const int row = MailList(form)->ItemIndex();
    ASSERT_GE(row, 0);
    EXPECT_EQ(form.Rows()[static_cast<std::size_t>(row)].FilePath, mailPath);
    EXPECT_TRUE(MailList(form)->Selected(row));
    EXPECT_EQ(Memo(form), "body 290");
    // Lets the list finish its layout and scrolling before positions are read.
    QApplication::processEvents();
    auto* view = MailList(form)->view();
    // The middle of the row is enough to count as in sight; the scroll value above 0 shows that
    // the list really moved to it.
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 0)).center()));
    EXPECT_GT(view->verticalScrollBar()->value(), 0);

    // A file that is not in the list gives false and leaves the current row alone.
    EXPECT_FALSE(form.SelectMailFile(mails.dir() + "other.qib"));
    EXPECT_EQ(MailList(form)->ItemIndex(), row);
}

TEST(OpenFolder, WhatCannotBeOpenedEndsTheProgramWithStatusOne) {
    TempFolder empty("open_empty");
    // The last two cases meet the same empty folder and give the same message. Named by the user
    // it is a failure, status 1; as the default folder it ends with 0.
    const struct {
        std::vector<std::string> args;
        std::string caption;
        int status;
    } cases[] = {
        {{empty.dir() + "missing"}, messages::OpenFailedCaption(), 1},
        {{empty.dir()}, messages::NoMailCaption(), 1},  // named, but no mail in it
        {{}, messages::NoMailCaption(), 0},             // the program's own folder, as ever
    };
    for (const auto& c : cases) {
        MessageLog log;
        std::unique_ptr<MainWindow> window;
        EXPECT_EQ(StartViewer(window, empty.dir(), c.args, PortableAppFiles(empty.dir())), c.status);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].caption, c.caption);
        // Either no window was made or it was made and not shown; both are right.
        EXPECT_TRUE(!window || !window->isVisible());
    }
}

TEST(SettingsLocation, IniBesideAWritableProgramElseInTheUsersFolder) {
    TempFolder program("loc_program");
    TempFolder config("loc_config");
    TempFolder doc("loc_doc");
    // Makes a check that gives the same answer for any folder, so the choice does not depend on
    // the real rights of the temporary ones.
    const auto writable = [](bool yes) { return [yes](const std::string&) { return yes; }; };

    // The paths go in without a slash at the end here and with one below; the results have it in
    // both cases.
    AppFiles files = LocateAppFiles(program.path().string(), config.path().string(), doc.path().string(), writable(true));
    EXPECT_EQ(files.iniPath, program.dir() + "print.ini");
    EXPECT_EQ(files.readmePath, program.dir() + "qibv.txt");  // no read-me anywhere: beside the program

    files = LocateAppFiles(program.dir(), config.dir(), doc.dir(), writable(false));
    EXPECT_EQ(files.iniPath, config.dir() + "print.ini");
    // With no user's folder to fall back on, the settings stay beside the program even though it
    // cannot be written to.
    files = LocateAppFiles(program.dir(), "", doc.dir(), writable(false));
    EXPECT_EQ(files.iniPath, program.dir() + "print.ini");

    doc.Write("qibv.txt", "installed");
    EXPECT_EQ(LocateAppFiles(program.dir(), config.dir(), doc.dir(), writable(false)).readmePath, doc.dir() + "qibv.txt");
    // Written after the installed copy, so both exist now, and the one beside the program has to
    // win.
    program.Write("qibv.txt", "portable");
    EXPECT_EQ(LocateAppFiles(program.dir(), config.dir(), doc.dir(), writable(false)).readmePath,
              program.dir() + "qibv.txt");

    // The real check: a folder that is there and one that is not.
    EXPECT_TRUE(IsFolderWritable(program.dir()));
    EXPECT_FALSE(IsFolderWritable(program.dir() + "missing/"));
}

TEST(SettingsLocation, TheUsersFolderIsMadeOnTheFirstSaveAndTheInstalledReadmeShown) {
    TempFolder mails("loc_save_mails");
    TempFolder config("loc_save_config");
    TempFolder doc("loc_save_doc");
    WriteFolder(mails);
    doc.Write("qibv.txt", "read me\r\n");
    // The user's folder is given as a subfolder that does not exist yet, and the check says no, so
    // the settings must go there.
    const AppFiles files = LocateAppFiles(mails.dir(), config.dir() + "qibv", doc.dir(),
                                          [](const std::string&) { return false; });
    MessageLog log;
    MainWindow form(mails.dir(), files);
    ASSERT_TRUE(form.ReadmeExists());
    ShowReadmeAction(form)->trigger();
    EXPECT_EQ(Memo(form), "read me");

    // Answers the print dialog with yes at once; a real one would wait for a user.
    form.Uses().runPrintDialog = [](TStringsPrinter*, const toolkit::StringList*) { return true; };
    PrintMailsAction(form)->trigger();
    EXPECT_TRUE(log.messages.empty());
    // The save had to make the folder first, and nothing was written beside the program instead.
    EXPECT_TRUE(std::filesystem::is_regular_file(config.path() / "qibv" / "print.ini"));
    EXPECT_FALSE(std::filesystem::exists(mails.path() / "print.ini"));
}

TEST(SettingsLocation, TheInstalledReadmeIsFoundFromTheRunningProgramsFolder) {
    TempFolder doc("loc_running_doc");
    doc.Write("qibv.txt", "installed");
    const std::string bin = toolkit::PathFromQt(QCoreApplication::applicationDirPath()).string();
    // The document folder is given relative to the program's folder, so the path is worked out
    // from where the test program runs.
    const AppFiles files = LocateRunningAppFiles(std::filesystem::relative(doc.path(), bin).string());
    // A read-me beside the test program would be chosen first, so the installed case is checked
    // when there is none.
    if (!std::filesystem::exists(bin + "/qibv.txt")) {
        EXPECT_TRUE(files.installed);
        EXPECT_EQ(files.readmePath, doc.dir() + "qibv.txt");
        // Installed: the user's folder, though the test program's folder is writable.
        EXPECT_EQ(files.iniPath,
                  toolkit::PathFromQt(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).string() +
                      "/print.ini");
    }
}
