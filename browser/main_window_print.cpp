// The main window's print commands and the printer settings they keep.
#include <filesystem>
#include <optional>

#include "app_printer.h"
#include "errors.h"
#include "get_qib.h"
#include "header_list_box.h"
#include "main_print_job.h"
#include "main_window.h"
#include "print_settings_dialog.h"
#include "printer_choice.h"
#include "settings_stream_error.h"
#include "store_ini.h"
#include "string_list.h"
#include "strings_printer.h"
#include "system_text.h"
#include "text_file.h"
#include "viewer_settings.h"

// Gathers the selected mails, in list order, into one job and hands it to the print dialog. With
// nothing selected it takes the first mail; with no mails at all the dialog still opens, on an
// empty job.
void MainWindow::PrintMails() {
    TGetQib reader;
    // Bodies are printed too, so the reader must not stop at the headers.
    reader.HeaderOnly = false;
    toolkit::StringList job;
    bool anySelected = false;
    int first = -1;
    const TMailTable& rows = *rows_;
    // Both bounds are needed: BuildControls gives the list one empty row before the first fill, so
    // Count() can be 1 while the table has no rows.
    for (int r = 0; r < mailList_->Count() && r < static_cast<int>(rows.size()); ++r) {
        if (!mailList_->Selected(r)) continue;
        AddMailPrintLines(rows, r, reader, job);
        anySelected = true;
        if (first < 0) first = r;
    }
    if (!anySelected && mailList_->Count() > 0 && !rows.empty()) {
        AddMailPrintLines(rows, 0, reader, job);
        first = 0;
    }
    // A PDF of the job is offered under the first mail's subject.
    stringsPrinter_->DocumentName = first >= 0 ? std::string(rows[static_cast<std::size_t>(first)].Subject()) : "";
    RunPrintDialog(job);
}

void MainWindow::PrintReadme() {
    // Without a read-me the command does nothing, and no dialog appears.
    if (!readmeExists_) return;
    toolkit::StringList job;
    job.LoadFromFile(readmePath_);
    // The name is offered without folder or extension: "QIBV.TXT" gives "QIBV".
    stringsPrinter_->DocumentName = toolkit::SjisFromPath(std::filesystem::path(readmePath_).stem());
    RunPrintDialog(job);
}

// The printer and PDF folder are noted just before the dialog, so that RememberPrinterChoice sees
// what changed in it. The page settings are saved on OK alone.
void MainWindow::RunPrintDialog(const toolkit::StringList& job) {
    // The viewer's own section alone holds no printer settings yet.
    const std::string& settings = SettingsReadPath();
    if (!toolkit::FileExists(settings) || HoldsOnlyViewerSettings(settings)) ApplyDefaultPageSettings(*stringsPrinter_);
    const std::optional<PrinterChoice> printerBefore = CurrentPrinterChoice(PrintDevice());
    const std::string pdfFolderBefore = stringsPrinter_->PdfFolder;
    const bool ok = seams_.runPrintDialog(stringsPrinter_.get(), &job);
    // The printer setup applies whether the dialog ended with OK or not.
    RememberPrinterChoice(printerBefore, pdfFolderBefore);
    if (ok) SavePrintSettings();
}

// Without a stored choice the device keeps its present printer; the PDF folder is taken over
// either way.
void MainWindow::RestorePrinterChoice() {
    const std::string& settings = SettingsReadPath();
    stringsPrinter_->PdfFolder = ReadLastPdfFolder(settings);
    if (const std::optional<PrinterChoice> choice = ReadPrinterChoice(settings))
        ApplyPrinterChoice(PrintDevice(), *choice);
}

// Writes just what differs from before. A printer found where there was none counts as a change;
// no printer now, or an emptied PDF folder, leaves the stored value alone.
void MainWindow::RememberPrinterChoice(const std::optional<PrinterChoice>& before, const std::string& pdfFolderBefore) {
    const std::optional<PrinterChoice> now = CurrentPrinterChoice(PrintDevice());
    const bool pdfFolderChanged = stringsPrinter_->PdfFolder != pdfFolderBefore && !stringsPrinter_->PdfFolder.empty();
    // Must precede both writes: once settingsPath_ exists, SettingsReadPath turns to it and no
    // longer reads the older file.
    if ((now && now != before) || pdfFolderChanged) PrepareSettingsSave();
    if (now && now != before) WritePrinterChoice(settingsPath_, *now);
    if (pdfFolderChanged) WriteLastPdfFolder(settingsPath_, stringsPrinter_->PdfFolder);
}

// Both failures become a ReadError whose text can be shown to the user, so callers have one type
// to catch.
void MainWindow::LoadPrintSettings() {
    const std::string& settings = SettingsReadPath();
    try {
        LoadComponentFromIni(*stringsPrinter_, settings, "StringsPrinter1", "Property");
    } catch (const SettingsStreamError& e) {
        throw toolkit::ReadError(UnreadableSettingsMessage(settings, e));
    } catch (const toolkit::FileTooLargeError& e) {
        throw toolkit::ReadError("印刷設定 \"" + e.fileName() + "\" が大きすぎます (" + std::to_string(e.size()) +
                                 " バイト)。既定の設定で続けます。");
    }
}

void MainWindow::SavePrintSettings() {
    // Outside the program's folder the settings live in the user's, made on the first save.
    const std::filesystem::path folder = std::filesystem::path(settingsPath_).parent_path();
    // A bare file name has an empty parent, for which there is no folder to make.
    if (!folder.empty()) std::filesystem::create_directories(folder);
    PrepareSettingsSave();
    SaveComponentToIni(*stringsPrinter_, settingsPath_, "StringsPrinter1", "Property");
}

toolkit::PrinterDevice& MainWindow::PrintDevice() const {
    return seams_.printer ? *seams_.printer : toolkit::AppPrinter();
}

// Looks at the disk on each call, since the first save changes the answer. Call it again after a
// save rather than keeping the reference.
const std::string& MainWindow::SettingsReadPath() const {
    // Once saved to, the user's own copy is the one to read.
    return settingsReadPath_ != settingsPath_ && toolkit::FileExists(settingsPath_) ? settingsPath_ : settingsReadPath_;
}

void MainWindow::PrepareSettingsSave() { CopySettingsBeforeSave(settingsReadPath_, settingsPath_); }

