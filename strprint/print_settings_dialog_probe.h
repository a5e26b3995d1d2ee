// The settings dialog's parts for its tests, which press its buttons, fill
// its boxes and read the copy the controls write.
#pragma once

#include <memory>
#include <utility>

#include "print_settings_dialog.h"
#include "strings_printer.h"

// Hands tests the private parts of PrintSettingsDialog, which befriends this struct by name, so
// both must keep the same name. A test takes a control from here, sets or clicks it, then reads
// WorkingCopy to see what arrived there. The functions keep no state and check nothing: they pass
// on the dialog's own pointers, which the caller must not delete. A const dialog still yields
// modifiable controls, because its constness covers the pointer member and not the widget behind
// it.
struct PrintSettingsDialogProbe {
    // The working copy, and a way to put a counting one in its place.
    static TStringsPrinter& WorkingCopy(const PrintSettingsDialog& d) { return *d.workingCopy_; }
    // A subclass that overrides the virtual CreatePages, Print or Preview can be passed in to
    // count the calls. It must not be null, since WorkingCopy dereferences the pointer unchecked.
    // The controls are not refilled here, so they go on showing what they showed before the swap.
    static void ReplaceWorkingCopy(PrintSettingsDialog& d, std::unique_ptr<TStringsPrinter> copy) {
        // The move destroys the copy held so far, so a reference taken earlier from WorkingCopy
        // dangles and has to be fetched again. Destroying it needs the complete type, hence the
        // include of strings_printer.h.
        d.workingCopy_ = std::move(copy);
    }

    // The dialog's header only forward-declares the widget types, which is enough to pass pointers
    // on. A test that calls a member of one must include that widget's own header.
    static QLabel* PrinterNameLabel(const PrintSettingsDialog& d) { return d.printerNameLabel_; }
    static QLabel* OrientationLabel(const PrintSettingsDialog& d) { return d.orientationLabel_; }
    static QLabel* PaperSizeLabel(const PrintSettingsDialog& d) { return d.paperSizeLabel_; }
    static QComboBox* FontNameCombo(const PrintSettingsDialog& d) { return d.fontNameCombo_; }
    static QComboBox* FontSizeCombo(const PrintSettingsDialog& d) { return d.fontSizeCombo_; }
    static QCheckBox* WordBreakCheck(const PrintSettingsDialog& d) { return d.wordBreakCheck_; }
    static QCheckBox* LineNumberCheck(const PrintSettingsDialog& d) { return d.lineNumberCheck_; }

    // The page range and the line range have matching sets of accessors, so a check written for
    // one can be repeated for the other.
    static toolkit::RadioGroup* PageRangeGroup(const PrintSettingsDialog& d) { return d.pageRangeGroup_; }
    static QLabel* StartPageLabel(const PrintSettingsDialog& d) { return d.startPageLabel_; }
    static QLabel* LastPageLabel(const PrintSettingsDialog& d) { return d.lastPageLabel_; }
    static toolkit::SpinEdit* StartPageEdit(const PrintSettingsDialog& d) { return d.startPageEdit_; }
    static toolkit::SpinEdit* LastPageEdit(const PrintSettingsDialog& d) { return d.lastPageEdit_; }
    static toolkit::SpinEdit* FirstPageNumberEdit(const PrintSettingsDialog& d) { return d.firstPageNumberEdit_; }
    static toolkit::RadioGroup* LineRangeGroup(const PrintSettingsDialog& d) { return d.lineRangeGroup_; }
    static QLabel* StartLineLabel(const PrintSettingsDialog& d) { return d.startLineLabel_; }
    static QLabel* LastLineLabel(const PrintSettingsDialog& d) { return d.lastLineLabel_; }
    static toolkit::SpinEdit* StartLineEdit(const PrintSettingsDialog& d) { return d.startLineEdit_; }
    static toolkit::SpinEdit* LastLineEdit(const PrintSettingsDialog& d) { return d.lastLineEdit_; }
    static toolkit::SpinEdit* FirstLineNumberEdit(const PrintSettingsDialog& d) { return d.firstLineNumberEdit_; }

    static toolkit::RadioGroup* PageOptionGroup(const PrintSettingsDialog& d) { return d.pageOptionGroup_; }
    static toolkit::RadioGroup* ColumnsGroup(const PrintSettingsDialog& d) { return d.columnsGroup_; }
    static toolkit::SpinEdit* ColumnSpaceEdit(const PrintSettingsDialog& d) { return d.columnSpaceEdit_; }
    static toolkit::SpinEdit* LeftMarginEdit(const PrintSettingsDialog& d) { return d.leftMarginEdit_; }
    static toolkit::SpinEdit* RightMarginEdit(const PrintSettingsDialog& d) { return d.rightMarginEdit_; }
    static toolkit::SpinEdit* TopMarginEdit(const PrintSettingsDialog& d) { return d.topMarginEdit_; }
    static toolkit::SpinEdit* BottomMarginEdit(const PrintSettingsDialog& d) { return d.bottomMarginEdit_; }
    static toolkit::SpinEdit* LineMarginEdit(const PrintSettingsDialog& d) { return d.lineMarginEdit_; }

    static toolkit::RadioGroup* HeaderAlignGroup(const PrintSettingsDialog& d) { return d.headerAlignGroup_; }
    static toolkit::RadioGroup* FooterAlignGroup(const PrintSettingsDialog& d) { return d.footerAlignGroup_; }
    static QLabel* HeaderLabel(const PrintSettingsDialog& d) { return d.headerLabel_; }
    static QLabel* FooterLabel(const PrintSettingsDialog& d) { return d.footerLabel_; }
    static QLineEdit* HeaderEdit(const PrintSettingsDialog& d) { return d.headerEdit_; }
    static QLineEdit* FooterEdit(const PrintSettingsDialog& d) { return d.footerEdit_; }

    // QPushButton::click() on one of these emits clicked as a real press would, but does nothing
    // while the button is disabled.
    static QPushButton* PrinterSetupButton(const PrintSettingsDialog& d) { return d.printerSetupButton_; }
    static QPushButton* PrintButton(const PrintSettingsDialog& d) { return d.printButton_; }
    static QPushButton* PreviewButton(const PrintSettingsDialog& d) { return d.previewButton_; }
    static QPushButton* OkButton(const PrintSettingsDialog& d) { return d.okButton_; }
    static QPushButton* CancelButton(const PrintSettingsDialog& d) { return d.cancelButton_; }
    static QPushButton* HelpButton(const PrintSettingsDialog& d) { return d.helpButton_; }
};
