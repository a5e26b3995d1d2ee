// The print settings dialog: edits a copy of a strings printer and hands the
// settings back only when it ends with OK; previews and prints from there.
#pragma once

#include <QDialog>
#include <memory>

#include "string_list.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TStringsPrinter;

namespace toolkit {
class PrinterDevice;
class RadioGroup;
class SpinEdit;
}  // namespace toolkit

class PrintSettingsDialog : public QDialog {
public:
    // Shows, previews and prints on printer, which must outlive the dialog.
    explicit PrintSettingsDialog(toolkit::PrinterDevice& printer);
    ~PrintSettingsDialog() override;

    // Shows the dialog modally on a copy of printer's settings for lines (may
    // be null). True when it ended with OK; only then are the settings copied
    // back. Without a printer the call ends with the silent abort.
    static bool ExecuteStringsPrint(TStringsPrinter* printer, const toolkit::StringList* lines,
                                    toolkit::PrinterDevice& device);
    // The same on this dialog, once.
    bool Execute(TStringsPrinter& printer, const toolkit::StringList* lines);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend struct PrintSettingsDialogProbe;

    void CreateControls();
    void SetTabOrder();
    // Fills the controls from the working copy when the dialog first shows.
    void FillControls();
    // Refreshes the printer name, orientation and paper labels.
    void ShowPrinterInfo();
    void RangeOptionClick(bool pageRow);
    void RangeBoxChange(toolkit::SpinEdit* box);
    void ShowHelp();
    void SetUpPrinter();
    void PrintLines();
    // Asks for the PDF file when the printer writes PDF files; false when cancelled.
    bool AskPdfFileIfNeeded();
    void PreviewLines();

    // The working copy; every control reads and writes it only.
    std::unique_ptr<TStringsPrinter> workingCopy_;

    QLabel *printerNameLabel_, *orientationLabel_, *paperSizeLabel_;
    QPushButton* printerSetupButton_;
    QLabel *fontNameLabel_, *fontSizeLabel_;
    QComboBox *fontNameCombo_, *fontSizeCombo_;
    QCheckBox* wordBreakCheck_;

    toolkit::RadioGroup* pageRangeGroup_;
    QLabel *startPageLabel_, *lastPageLabel_, *firstPageNumberLabel_;
    toolkit::SpinEdit *startPageEdit_, *lastPageEdit_, *firstPageNumberEdit_;
    toolkit::RadioGroup* lineRangeGroup_;
    QLabel *startLineLabel_, *lastLineLabel_, *firstLineNumberLabel_;
    toolkit::SpinEdit *startLineEdit_, *lastLineEdit_, *firstLineNumberEdit_;
    QCheckBox* lineNumberCheck_;

    toolkit::RadioGroup *pageOptionGroup_, *columnsGroup_;
    QLabel *columnSpaceLabel_, *columnSpaceUnitLabel_;
    toolkit::SpinEdit* columnSpaceEdit_;

    QLabel *leftMarginLabel_, *rightMarginLabel_, *topMarginLabel_, *bottomMarginLabel_, *lineMarginLabel_;
    toolkit::SpinEdit *leftMarginEdit_, *rightMarginEdit_, *topMarginEdit_, *bottomMarginEdit_, *lineMarginEdit_;
    QLabel *leftMarginUnitLabel_, *rightMarginUnitLabel_, *topMarginUnitLabel_, *bottomMarginUnitLabel_,
        *lineMarginUnitLabel_;

    toolkit::RadioGroup *headerAlignGroup_, *footerAlignGroup_;
    QLabel *headerLabel_, *footerLabel_;
    QLineEdit *headerEdit_, *footerEdit_;

    QPushButton *printButton_, *previewButton_, *okButton_, *cancelButton_, *helpButton_;

    toolkit::PrinterDevice& printer_;
    const toolkit::StringList* lines_ = nullptr;
    bool shown_ = false;
};
