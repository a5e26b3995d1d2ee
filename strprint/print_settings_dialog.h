// The print settings dialog: edits a copy of a strings printer and hands the
// settings back only when it ends with OK; previews and prints from there.
#pragma once

#include <QDialog>
#include <memory>

#include "printer_setup.h"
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

class TFormStringsPrint : public QDialog {
public:
    // Shows, previews and prints on printer, which must outlive the dialog.
    explicit TFormStringsPrint(toolkit::PrinterDevice& printer);
    ~TFormStringsPrint() override;

    // Shows the dialog modally on a copy of printer's settings for lines (may
    // be null). True when it ended with OK; only then are the settings copied
    // back. Without a printer the call ends with the silent abort.
    static bool ExecuteStringsPrint(TStringsPrinter* printer, const toolkit::StringList* lines,
                                    toolkit::PrinterDevice& device);
    // The same on this dialog, once.
    bool Execute(TStringsPrinter& printer, const toolkit::StringList* lines);

    // The working copy; every control reads and writes it only.
    std::unique_ptr<TStringsPrinter> StringsPrinter1;
    toolkit::PrinterSetupDialog PrinterSetupDialog1;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11,
        *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20, *Label21, *Label22,
        *Label23, *Label24, *Label25;
    QComboBox *ComboBox1, *ComboBox2;
    QCheckBox *CheckBox1, *CheckBox2;
    toolkit::RadioGroup *RadioGroup1, *RadioGroup2, *RadioGroup3, *RadioGroup4, *RadioGroup5, *RadioGroup6;
    toolkit::SpinEdit *SpinEdit1, *SpinEdit2, *SpinEdit3, *SpinEdit4, *SpinEdit5, *SpinEdit6, *SpinEdit7, *SpinEdit8,
        *SpinEdit9, *SpinEdit10, *SpinEdit11, *SpinEdit12;
    QLineEdit *Edit1, *Edit2;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6;

    // Refreshes the printer name, orientation and paper labels.
    void ShowPrinterInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void SetTabOrder();
    void FormShow();
    void RangeOptionClick(bool pageRow);
    void RangeBoxChange(toolkit::SpinEdit* box);
    void Button3Click();
    void Button4Click();
    void Button5Click();
    // Asks for the PDF file when the printer writes PDF files; false when cancelled.
    bool AskPdfFileIfNeeded();
    void Button6Click();

    toolkit::PrinterDevice& printer_;
    const toolkit::StringList* lines_ = nullptr;
    bool shown_ = false;
};
