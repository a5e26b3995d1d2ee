/*
 * Lets the user edit a printer's settings on a private copy, and print or preview with them before
 * deciding to keep them. Execute fills the copy from the caller's printer and runs the dialog; the
 * first show loads the copy into the controls, whose handlers then write changes back into it.
 * Printing and previewing use that copy, so they work with edits not yet accepted. The caller's
 * printer takes the settings over only when the dialog ends as accepted, by OK or after printing.
 * Handlers can also run while the controls are being filled, which fixes the order of some steps
 * there.
 */
#include "print_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <exception>
#include <iterator>

#include "app_printer.h"
#include "canvas.h"
#include "compact_style.h"
#include "design_window.h"
#include "errors.h"
#include "font_lists.h"
#include "message_box.h"
#include "pdf_file_name.h"
#include "qt_text.h"
#include "radio_group.h"
#include "sjis_unicode.h"
#include "spin_edit.h"
#include "strings_printer.h"
#include "toolkit_font.h"

namespace {

// Equal to the upper limit at which PrintSettings clamps page and line numbers. If the two
// differed, a box could show a number other than the one stored.
constexpr int32_t kRangeMax = 999999;

// The box's text as a number, fallback when it is not one.
int32_t TextValue(const toolkit::SpinEdit* box, int32_t fallback) {
    // Boxes are read while the user is typing, so the text may be empty or half a number. Each
    // caller picks the fallback that suits it: 0 for lengths, 1 for a start, kRangeMax for an end.
    int32_t value = 0;
    return toolkit::TryStrToInt(box->Text(), value) ? value : fallback;
}

// The controls are placed by hand, with no layout to resize them, so the label has to be fitted to
// its new text here or a longer one would be cut off.
void SetLabelText(QLabel* label, const std::string& sjis) {
    label->setText(toolkit::SjisToQString(sjis));
    label->adjustSize();
}

// Narrows the label's font, in steps, until its caption fits the width.
void FitCaption(QLabel* label, int width) {
    QFont font = label->font();
    // Each pass narrows by 5 percent and measures again: 100 becomes 95, then 90, and so on. The
    // last pass sets 50, so a caption still too wide at half width stays too wide rather than
    // becoming unreadable.
    for (int stretch = 100; label->sizeHint().width() > width && stretch > 50; stretch -= 5) {
        font.setStretch(stretch - 5);
        label->setFont(font);
    }
    label->adjustSize();
}

// Runs an event handler; an error it raises is shown and the dialog goes on.
template <class Handler>
void Guarded(QWidget* dialog, Handler&& handler) {
    // Qt does not support exceptions leaving a handler it has called, so they are stopped here.
    // Whatever the handler changed before the error stays changed, and the caller goes on after
    // the call as if it had returned normally.
    try {
        handler();
    } catch (const std::exception& e) {
        toolkit::ShowErrorBox(dialog, e);
    }
}

}  // namespace

// The controls are only created and placed here. Their values come later, in FillControls, because
// the working copy still holds its own defaults until Execute has assigned the caller's printer to
// it.
PrintSettingsDialog::PrintSettingsDialog(toolkit::PrinterDevice& printer)
    : workingCopy_(std::make_unique<TStringsPrinter>("StringsPrinter1")), printer_(printer) {
    setObjectName(QStringLiteral("printSettingsDialog"));
    setWindowTitle(QStringLiteral("TStringsPrinter"));
    toolkit::SetFixedDialogFrame(*this, 582, 412);
    // Set before the controls are made: they inherit the font, and the labels take their size from
    // it as soon as they are created.
    setFont(toolkit::DesignFont("ＭＳ Ｐゴシック", 12));
    CreateControls();
    // Comes before the size hints below are read, since a style can change how much room a control
    // asks for.
    toolkit::ApplyCompactStyle(this);
    // Free room to the right: the whole caption shows.
    for (QCheckBox* box : {lineNumberCheck_, wordBreakCheck_})
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
    // The edits leave their captions less room than the font needs.
    FitCaption(headerLabel_, headerEdit_->x() - headerLabel_->x());
    // The room is the distance between the left edges of caption and edit, for the footer 323 -
    // 248 = 75 pixels.
    FitCaption(footerLabel_, footerEdit_->x() - footerLabel_->x());
    SetTabOrder();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

// Defined here, where strings_printer.h is included, because deleting the working copy through its
// unique_ptr needs the complete TStringsPrinter type.
PrintSettingsDialog::~PrintSettingsDialog() = default;

// A null printer ends the call with Abort before anything is shown. Null lines are allowed: the
// settings can then be edited, but neither printed nor previewed. The result is true only when the
// dialog was accepted, and the dialog is destroyed on every way out.
bool PrintSettingsDialog::ExecuteStringsPrint(TStringsPrinter* printer, const toolkit::StringList* lines,
                                              toolkit::PrinterDevice& device) {
    auto dialog = std::make_unique<PrintSettingsDialog>(device);
    if (!printer) throw toolkit::Abort();
    return dialog->Execute(*printer, lines);
}

bool PrintSettingsDialog::Execute(TStringsPrinter& printer, const toolkit::StringList* lines) {
    workingCopy_->Assign(printer);
    // Not settings: what the job is, and where PDF files went, whatever the end.
    workingCopy_->DocumentName = printer.DocumentName;
    workingCopy_->PdfFolder = printer.PdfFolder;
    // Only the pointer is kept, so the lines must stay alive until exec returns.
    lines_ = lines;
    // Anything but Accepted, closing the window from its title bar included, leaves the caller's
    // settings as they were.
    const bool ok = exec() == QDialog::Accepted;
    printer.PdfFolder = workingCopy_->PdfFolder;
    if (ok) printer.Assign(*workingCopy_);
    return ok;
}

// Builds the controls at fixed pixel positions and connects them last. The start values are set
// while no handler is attached yet, so they cannot overwrite anything in the working copy.
void PrintSettingsDialog::CreateControls() {
    auto label = [this](const char* name, const QString& caption, int left, int top) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        l->move(left, top);
        l->adjustSize();
        return l;
    };
    auto spin = [this](const char* name, int left, int top, int32_t min, int32_t max, int32_t value) {
        auto* s = new toolkit::SpinEdit(this);
        s->setObjectName(QLatin1String(name));
        s->setGeometry(left, top, 62, 21);
        s->MinValue = min;
        s->MaxValue = max;
        s->SetValue(value);
        return s;
    };
    auto button = [this](const char* name, const char* caption, int left, int top, int width = 75) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, top, width, 25);
        // Enter never presses a button of this dialog.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    auto bevel = [this](int left, int top, int width, int height, bool frame) {
        auto* f = new QFrame(this);
        if (frame) {
            f->setFrameStyle(QFrame::Box | QFrame::Sunken);
            f->setGeometry(left, top, width, height);
        } else {
            f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            f->setGeometry(left, top + height - 2, width, 2);
        }
        // Sent behind its siblings so that the large frame neither covers the controls inside it
        // nor takes their mouse clicks.
        f->lower();
    };
    auto group = [this](const char* name, const char* caption, const QStringList& items, int columns, int left, int top,
                        int width) {
        auto* g = new toolkit::RadioGroup(QLatin1String(caption), items, columns, this);
        g->setObjectName(QLatin1String(name));
        g->setGeometry(left, top, width, 35);
        g->SetItemIndex(0);
        return g;
    };
    auto check = [this](const char* name, const char* caption, int left, int top, int width) {
        auto* c = new QCheckBox(QLatin1String(caption), this);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(left, top, width, 17);
        return c;
    };
    auto edit = [this](const char* name, int left, int top) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(left, top, 142, 20);
        return e;
    };

    bevel(10, 9, 472, 391, true);
    for (const QPoint& at : {QPoint(11, 38), QPoint(11, 82), QPoint(12, 112), QPoint(11, 248), QPoint(12, 298)})
        bevel(at.x(), at.y(), 470, 25, false);

    printerNameLabel_ = label("printerNameLabel", QStringLiteral("carrent printer name"), 23, 16);
    orientationLabel_ = label("orientationLabel", QStringLiteral("printer orientation"), 23, 30);
    paperSizeLabel_ = label("paperSizeLabel", QStringLiteral("paper size"), 23, 44);
    printerSetupButton_ = button("printerSetupButton", "Printer setting", 250, 22, 93);

    fontNameLabel_ = label("fontNameLabel", QStringLiteral("Font name:"), 23, 67);
    fontNameCombo_ = new QComboBox(this);
    fontNameCombo_->setObjectName(QStringLiteral("fontNameCombo"));
    fontNameCombo_->setGeometry(23, 79, 169, 20);
    fontSizeLabel_ = label("fontSizeLabel", QStringLiteral("Font size:"), 212, 67);
    fontSizeCombo_ = new QComboBox(this);
    fontSizeCombo_->setObjectName(QStringLiteral("fontSizeCombo"));
    fontSizeCombo_->setGeometry(212, 79, 131, 20);

    wordBreakCheck_ = check("wordBreakCheck", "WordBreak", 33, 113, 77);

    pageRangeGroup_ = group("pageRangeGroup", " RangeOption ", {"roWhole", "roLimited"}, 2, 23, 147, 147);
    startPageLabel_ = label("startPageLabel", QStringLiteral("StartPage:"), 178, 143);
    // The page and line number boxes get 0 for both limits. RangeBoxChange is what keeps them
    // between 1 and kRangeMax, by wrapping around instead of stopping at an end.
    startPageEdit_ = spin("startPageEdit", 178, 159, 0, 0, 1);
    lastPageLabel_ = label("lastPageLabel", QStringLiteral("LastPage:"), 248, 143);
    lastPageEdit_ = spin("lastPageEdit", 248, 159, 0, 0, kRangeMax);
    firstPageNumberLabel_ = label("firstPageNumberLabel", QStringLiteral("FirstPageNumber:"), 318, 143);
    firstPageNumberEdit_ = spin("firstPageNumberEdit", 318, 159, 0, 0, 1);

    lineRangeGroup_ = group("lineRangeGroup", " LineRangeOption ", {"roWhole", "roLimited"}, 2, 23, 187, 147);
    startLineLabel_ = label("startLineLabel", QStringLiteral("StartLine:"), 178, 186);
    startLineEdit_ = spin("startLineEdit", 178, 199, 0, 0, 1);
    lastLineLabel_ = label("lastLineLabel", QStringLiteral("LastLine:"), 248, 186);
    lastLineEdit_ = spin("lastLineEdit", 248, 199, 0, 0, kRangeMax);
    firstLineNumberLabel_ = label("firstLineNumberLabel", QStringLiteral("FirstLineNumber:"), 318, 186);
    firstLineNumberEdit_ = spin("firstLineNumberEdit", 318, 199, 0, 0, 1);
    // Both range groups start on roWhole, and RangeOptionClick disables these same controls for
    // that choice, so the dialog is consistent before the first click.
    for (QWidget* w : std::initializer_list<QWidget*>{startPageLabel_, startPageEdit_, lastPageLabel_, lastPageEdit_,
                                                      startLineLabel_, startLineEdit_, lastLineLabel_, lastLineEdit_})
        w->setEnabled(false);

    lineNumberCheck_ = check("lineNumberCheck", "LineNumber", 391, 201, 81);

    pageOptionGroup_ = group("pageOptionGroup", " PageOption ", {"poBoth", "poOdd", "poEven"}, 3, 23, 227, 217);
    columnsGroup_ = group("columnsGroup", " Columns ", {"1", "2", "3"}, 3, 248, 227, 132);
    columnSpaceLabel_ = label("columnSpaceLabel", QStringLiteral("Column space:"), 391, 227);
    columnSpaceEdit_ = spin("columnSpaceEdit", 391, 241, 0, 100, 4);
    columnSpaceUnitLabel_ = label("columnSpaceUnitLabel", QStringLiteral("mm"), 456, 244);

    leftMarginLabel_ = label("leftMarginLabel", QStringLiteral("Left margin:"), 23, 278);
    leftMarginEdit_ = spin("leftMarginEdit", 23, 292, 0, 100, 0);
    leftMarginUnitLabel_ = label("leftMarginUnitLabel", QStringLiteral("mm"), 88, 295);
    rightMarginLabel_ = label("rightMarginLabel", QStringLiteral("Right margin:"), 115, 278);
    rightMarginEdit_ = spin("rightMarginEdit", 115, 292, 0, 100, 0);
    rightMarginUnitLabel_ = label("rightMarginUnitLabel", QStringLiteral("mm"), 180, 295);
    topMarginLabel_ = label("topMarginLabel", QStringLiteral("Top margin:"), 207, 278);
    topMarginEdit_ = spin("topMarginEdit", 207, 292, 0, 100, 0);
    topMarginUnitLabel_ = label("topMarginUnitLabel", QStringLiteral("mm"), 272, 295);
    bottomMarginLabel_ = label("bottomMarginLabel", QStringLiteral("Bottom margin:"), 300, 278);
    bottomMarginEdit_ = spin("bottomMarginEdit", 299, 292, 0, 100, 0);
    bottomMarginUnitLabel_ = label("bottomMarginUnitLabel", QStringLiteral("mm"), 364, 295);
    lineMarginLabel_ = label("lineMarginLabel", QStringLiteral("Line margin:"), 391, 277);
    lineMarginEdit_ = spin("lineMarginEdit", 391, 292, 0, 100, 0);
    lineMarginUnitLabel_ = label("lineMarginUnitLabel", QStringLiteral("mm"), 456, 295);

    // The item order must stay that of TStringsPrinterHeaderAlign, haNone to haRight, because the
    // handlers cast the item index straight to the enum and FillControls goes the other way. The
    // same holds for the page option and range option groups.
    const QStringList aligns{"None", "Left", "Center", "Right"};
    headerAlignGroup_ = group("headerAlignGroup", " Header ", aligns, 4, 23, 328, 217);
    footerAlignGroup_ = group("footerAlignGroup", " Footer ", aligns, 4, 248, 328, 217);
    headerLabel_ = label("headerLabel", QStringLiteral("Header string:"), 23, 371);
    headerEdit_ = edit("headerEdit", 98, 368);
    footerLabel_ = label("footerLabel", QStringLiteral("Footer string:"), 248, 371);
    footerEdit_ = edit("footerEdit", 323, 368);

    printButton_ = button("printButton", "Print", 495, 20);
    previewButton_ = button("previewButton", "Preview", 495, 55);
    okButton_ = button("okButton", "OK", 495, 259);
    cancelButton_ = button("cancelButton", "Cancel", 495, 294);
    helpButton_ = button("helpButton", "Help", 495, 329);

    // The handlers. Each looks the working copy up when it runs.
    auto on = [this](auto handler) { return [this, handler] { Guarded(this, handler); }; };

    // The activated signal comes only from a choice made by the user. Filling the box or finding
    // no matching entry therefore leaves the font name in the working copy alone, and the size box
    // below works the same way.
    connect(fontNameCombo_, &QComboBox::activated, this,
            on([this] { workingCopy_->Font().Name = toolkit::QStringToSjis(fontNameCombo_->currentText()); }));
    connect(fontSizeCombo_, &QComboBox::activated, this, on([this] {
                int32_t size = 0;
                if (!toolkit::TryStrToInt(fontSizeCombo_->currentText(), size)) size = 9;
                workingCopy_->Font().SetSize(size);
            }));

    // Ties a millimetre box to one setter of PrintSettings. An empty box counts as 0, and the
    // setter clamps to 0 to 100, so typing 150 stores 100.
    auto lengthBox = [this, &on](toolkit::SpinEdit* box, void (PrintSettings::*set)(int32_t)) {
        box->OnChange = on([this, box, set] { (workingCopy_->Settings().*set)(TextValue(box, 0)); });
    };
    lengthBox(leftMarginEdit_, &PrintSettings::SetMarginLeft);
    lengthBox(rightMarginEdit_, &PrintSettings::SetMarginRight);
    lengthBox(topMarginEdit_, &PrintSettings::SetMarginTop);
    lengthBox(bottomMarginEdit_, &PrintSettings::SetMarginBottom);
    lengthBox(lineMarginEdit_, &PrintSettings::SetMarginLine);
    lengthBox(columnSpaceEdit_, &PrintSettings::SetColumnSpace);

    // Item 0 stands for one column, hence the 1 added here and taken off again in FillControls.
    columnsGroup_->OnClick = on([this] { workingCopy_->SetColumnCount(columnsGroup_->ItemIndex() + 1); });
    headerAlignGroup_->OnClick = on([this] {
        workingCopy_->SetHeaderAlign(static_cast<TStringsPrinterHeaderAlign>(headerAlignGroup_->ItemIndex()));
    });
    footerAlignGroup_->OnClick = on([this] {
        workingCopy_->SetFooterAlign(static_cast<TStringsPrinterHeaderAlign>(footerAlignGroup_->ItemIndex()));
    });
    pageOptionGroup_->OnClick = on(
        [this] { workingCopy_->SetPageOption(static_cast<TStringsPrinterPageOption>(pageOptionGroup_->ItemIndex())); });
    pageRangeGroup_->OnClick = on([this] { RangeOptionClick(true); });
    lineRangeGroup_->OnClick = on([this] { RangeOptionClick(false); });

    connect(lineNumberCheck_, &QCheckBox::toggled, this,
            on([this] { workingCopy_->SetLineNumber(lineNumberCheck_->isChecked()); }));
    connect(wordBreakCheck_, &QCheckBox::toggled, this,
            on([this] { workingCopy_->SetWordBreak(wordBreakCheck_->isChecked()); }));
    // Unlike the activated signal of the font boxes, textChanged is also sent when the program
    // sets the text, so filling the edit passes the header through this handler as well.
    connect(headerEdit_, &QLineEdit::textChanged, this,
            on([this] { workingCopy_->SetHeader(toolkit::QStringToSjis(headerEdit_->text())); }));
    connect(footerEdit_, &QLineEdit::textChanged, this,
            on([this] { workingCopy_->SetFooter(toolkit::QStringToSjis(footerEdit_->text())); }));

    for (toolkit::SpinEdit* box :
         {startPageEdit_, lastPageEdit_, firstPageNumberEdit_, startLineEdit_, lastLineEdit_, firstLineNumberEdit_}) {
        box->OnChange = on([this, box] { RangeBoxChange(box); });
        // A double click takes a box back to the widest range: the two end boxes to 999999, the
        // other four to 1.
        const int32_t reset = box == lastPageEdit_ || box == lastLineEdit_ ? kRangeMax : 1;
        box->OnDblClick = on([box, reset] { box->SetValue(reset); });
    }

    connect(okButton_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(helpButton_, &QPushButton::clicked, this, on([this] { ShowHelp(); }));
    // This handler and the one for printing are connected without the guard, because they guard
    // their steps themselves: both have something left to do after an error has been shown.
    connect(printerSetupButton_, &QPushButton::clicked, this, [this] { SetUpPrinter(); });
    connect(printButton_, &QPushButton::clicked, this, [this] { PrintLines(); });
    connect(previewButton_, &QPushButton::clicked, this, on([this] { PreviewLines(); }));
}

// Sets the order in which Tab visits the controls, which is neither the order of creation nor the
// one on screen: the line margin and the word break box come last. A new control has to be added
// to the list to get a place in the chain. Must run after CreateControls.
void PrintSettingsDialog::SetTabOrder() {
    std::vector<QWidget*> order;
    auto add = [&order](QWidget* w) { order.push_back(w); };
    auto addGroup = [&order](toolkit::RadioGroup* g) {
        // Each radio button is a widget of its own in the chain, so the whole group is entered
        // button by button.
        for (int i = 0; i < g->Count(); ++i) order.push_back(g->Button(i));
    };
    add(printerSetupButton_);
    add(fontNameCombo_);
    add(fontSizeCombo_);
    add(leftMarginEdit_);
    add(rightMarginEdit_);
    add(topMarginEdit_);
    add(bottomMarginEdit_);
    addGroup(columnsGroup_);
    add(columnSpaceEdit_);
    add(lineNumberCheck_);
    addGroup(headerAlignGroup_);
    add(headerEdit_);
    addGroup(footerAlignGroup_);
    add(footerEdit_);
    add(printButton_);
    add(previewButton_);
    add(okButton_);
    add(cancelButton_);
    add(helpButton_);
    addGroup(pageOptionGroup_);
    addGroup(pageRangeGroup_);
    add(startPageEdit_);
    add(lastPageEdit_);
    add(firstPageNumberEdit_);
    addGroup(lineRangeGroup_);
    add(startLineEdit_);
    add(lastLineEdit_);
    add(firstLineNumberEdit_);
    add(lineMarginEdit_);
    add(wordBreakCheck_);
    // Links neighbours pair by pair from the front. Qt builds the chain from the calls in
    // sequence, so going through the list in another order would give a different chain.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void PrintSettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Filling a second time would add the font sizes to their box again, as that list is
    // not cleared first.
    if (event->spontaneous() || shown_) return;
    shown_ = true;
    Guarded(this, [this] { FillControls(); });
    (printerSetupButton_->isEnabled() ? static_cast<QWidget*>(printerSetupButton_) : fontNameCombo_)
        ->setFocus(Qt::OtherFocusReason);
}

void PrintSettingsDialog::keyPressEvent(QKeyEvent* event) {
    // No button is the default or the cancel button: Enter and Esc end nothing.
    switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Escape:
            // Accepting the key here keeps it from QDialog, which would close the dialog as
            // rejected on Esc.
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// Loads the working copy into the controls. Setting a control can run its handler and write to the
// same copy, so a value that another control's handler may overwrite has to be read beforehand.
void PrintSettingsDialog::FillControls() {
    TStringsPrinter& p = *workingCopy_;

    std::vector<std::string> fonts;
    try {
        for (std::string& name : printer_.FontNames())
            if (name.empty() || name[0] != '@') fonts.push_back(std::move(name));  // not the vertical variants
    } catch (const std::exception&) {
        // A printer that cannot list its fonts does not stop the dialog. The assignment also
        // replaces any names collected before the error.
        fonts = toolkit::ScreenFontNames();
    }
    QStringList names;
    names.reserve(static_cast<qsizetype>(fonts.size()));
    for (const std::string& name : fonts) names.append(toolkit::SjisToQString(name));
    fontNameCombo_->clear();
    fontNameCombo_->addItems(names);
    const QString fontName = toolkit::SjisToQString(p.Font().Name);
    // Stays -1 when the font is not in the list. The box then shows no choice, and the working
    // copy keeps its font name until the user picks one.
    int fontIndex = -1;
    for (int i = 0; i < names.size() && fontIndex < 0; ++i)
        if (names[i].compare(fontName, Qt::CaseInsensitive) == 0) fontIndex = i;
    fontNameCombo_->setCurrentIndex(fontIndex);

    for (int size = 6; size <= 30; ++size) fontSizeCombo_->addItem(QString::number(size));
    // A size outside 6 to 30 is not found, which gives -1 and an empty box. A font of 48 points
    // stays at 48 unless another size is chosen.
    fontSizeCombo_->setCurrentIndex(fontSizeCombo_->findText(QString::number(p.Font().Size()), Qt::MatchExactly));

    ShowPrinterInfo();

    leftMarginEdit_->SetValue(p.MarginLeft());
    lineMarginEdit_->SetValue(p.MarginLine());
    rightMarginEdit_->SetValue(p.MarginRight());
    topMarginEdit_->SetValue(p.MarginTop());
    bottomMarginEdit_->SetValue(p.MarginBottom());
    columnSpaceEdit_->SetValue(p.ColumnSpace());

    lineNumberCheck_->setChecked(p.LineNumber());
    wordBreakCheck_->setChecked(p.WordBreak());

    columnsGroup_->SetItemIndex(p.ColumnCount() - 1);
    headerAlignGroup_->SetItemIndex(p.HeaderAlign());
    headerEdit_->setText(toolkit::SjisToQString(p.Header()));
    footerAlignGroup_->SetItemIndex(p.FooterAlign());
    footerEdit_->setText(toolkit::SjisToQString(p.Footer()));
    pageOptionGroup_->SetItemIndex(p.PageOption());

    // A limited range copies its start into the first number; the stored
    // first number is filled last so that it is the one kept.
    const int32_t firstPage = p.FirstPageNumber();
    startPageEdit_->SetValue(p.StartPage());
    lastPageEdit_->SetValue(p.LastPage());
    pageRangeGroup_->SetItemIndex(p.RangeOption());
    firstPageNumberEdit_->SetValue(firstPage);

    // Saved for the same reason as firstPage: with a limited range, the steps below can put the
    // start line into the first number.
    const int32_t firstLine = p.FirstLineNumber();
    startLineEdit_->SetValue(p.StartLine());
    lastLineEdit_->SetValue(p.LastLine());
    lineRangeGroup_->SetItemIndex(p.LineRangeOption());
    firstLineNumberEdit_->SetValue(firstLine);

    // Without lines there is nothing to print, so the printer's labels and the setup, print and
    // preview buttons go grey. showEvent then gives the focus to the font box instead of the setup
    // button.
    const bool haveLines = lines_ != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{printerNameLabel_, orientationLabel_, paperSizeLabel_,
                                                      printerSetupButton_, printButton_, previewButton_})
        w->setEnabled(haveLines);
}

void PrintSettingsDialog::ShowPrinterInfo() {
    TStringsPrinterInfo& info = *workingCopy_->PrinterInfo;
    SetLabelText(printerNameLabel_, info.GetPrinterName(printer_));
    SetLabelText(paperSizeLabel_, info.GetPaperName(printer_));
    bool landscape = false;
    // A printer that cannot tell its orientation is shown as portrait, without an error box.
    try {
        landscape = printer_.Landscape();
    } catch (const std::exception&) {
    }
    SetLabelText(orientationLabel_, landscape ? "poLandscape" : "poPortrait");
}

// Serves both range groups, pageRow choosing between pages and lines. It stores the option,
// enables the start and end boxes only for a limited range, and resets the first number: with a
// start of 5, roLimited sets it to 5, and going back to roWhole sets it to 1.
void PrintSettingsDialog::RangeOptionClick(bool pageRow) {
    toolkit::RadioGroup* group = pageRow ? pageRangeGroup_ : lineRangeGroup_;
    const auto option = static_cast<TStringsPrinterRangeOption>(group->ItemIndex());
    if (pageRow) workingCopy_->SetRangeOption(option);
    else workingCopy_->SetLineRangeOption(option);
    const bool limited = option == roLimited;
    toolkit::SpinEdit* start = pageRow ? startPageEdit_ : startLineEdit_;
    for (QWidget* w : std::initializer_list<QWidget*>{pageRow ? startPageLabel_ : startLineLabel_,
                                                      pageRow ? lastPageLabel_ : lastLineLabel_, start,
                                                      pageRow ? lastPageEdit_ : lastLineEdit_})
        w->setEnabled(limited);
    (pageRow ? firstPageNumberEdit_ : firstLineNumberEdit_)->SetValue(limited ? start->Value() : 1);
}

// Handles a change in any of the six page and line number boxes in three steps: bring the number
// into range, store it in the working copy, and carry a new start over to the first number.
void PrintSettingsDialog::RangeBoxChange(toolkit::SpinEdit* box) {
    TStringsPrinter& p = *workingCopy_;
    // The boxes wrap around: below 1 (or no number) is the top, above it 1.
    const int32_t n = TextValue(box, 0);
    // Typing 0 or emptying the box gives 999999, and 1000000 gives 1. Should SetValue report a
    // change of its own, the nested call finds a number in range and does not wrap again.
    if (n < 1)
        box->SetValue(kRangeMax);
    else if (n > kRangeMax)
        box->SetValue(1);

    // The text is read again because the wrap above may have replaced it; storing n would put the
    // number from before the wrap into the working copy.
    if (box == startPageEdit_ || box == firstPageNumberEdit_ || box == startLineEdit_ || box == firstLineNumberEdit_) {
        const int32_t value = TextValue(box, 1);
        if (box == startPageEdit_) p.SetStartPage(value);
        if (box == firstPageNumberEdit_) p.SetFirstPageNumber(value);
        if (box == startLineEdit_) p.SetStartLine(value);
        if (box == firstLineNumberEdit_) p.SetFirstLineNumber(value);
    } else {
        const int32_t value = TextValue(box, kRangeMax);
        if (box == lastPageEdit_) p.SetLastPage(value);
        if (box == lastLineEdit_) p.SetLastLine(value);
    }

    // With a limited range the numbering follows the start, so that pages keep the numbers they
    // have in the whole job: start 5 makes the first number 5, and PageNumberOf(4) gives 4 + 5 - 5
    // + 1 = 5.
    if (box == startPageEdit_ && p.RangeOption() == roLimited) firstPageNumberEdit_->SetValue(box->Value());
    if (box == startLineEdit_ && p.LineRangeOption() == roLimited) firstLineNumberEdit_->SetValue(box->Value());
}

void PrintSettingsDialog::ShowHelp() {
    static const char* const kLines[] = {
        "Header, Footer に利用出来るキーワードは以下の通りです。",
        "",
        "%p  ページ番号",
        "%f  ファイル名パス付き",
        "%F  ファイル名パス無し",
        "%y  年",
        "%m  月",
        "%d  日",
        "%t  時間",
    };
    std::string text;
    for (size_t i = 0; i < std::size(kLines); ++i) {
        if (i > 0) text += "\r\n";
        // The literals are UTF-8, while the message box is given Shift-JIS text like the title, so
        // each line is converted before it is joined.
        text += toolkit::SjisFromUtf8(kLines[i]);
    }
    toolkit::ShowMessageBox(this, toolkit::QStringToSjis(toolkit::ApplicationTitle()), text);
}

void PrintSettingsDialog::SetUpPrinter() {
    // Whatever the setup ends with, the labels show the printer as it is now.
    Guarded(this, [this] { printer_.RunSetup(this); });
    // Guarded separately, since an error in the setup would otherwise skip this step too.
    Guarded(this, [this] { ShowPrinterInfo(); });
}

// Prints with the working copy and then closes the dialog as accepted, which makes Execute hand
// the settings to the caller. If the user gives no PDF file or cancels, the dialog stays open for
// another try.
void PrintSettingsDialog::PrintLines() {
    // The button's OK is in force before printing; only a cancelled page
    // creation takes it back. An error leaves it, so the settings are kept.
    bool closeWithOk = true;
    Guarded(this, [this, &closeWithOk] {
        if (lines_ && !AskPdfFileIfNeeded()) closeWithOk = false;
        else if (lines_ && !workingCopy_->Print(*lines_, printer_)) closeWithOk = false;
    });
    // Outside the guard, so it is also reached after an error, once the error box has been closed.
    // With no lines nothing is printed and the dialog simply ends as accepted.
    if (closeWithOk) done(QDialog::Accepted);
}

// Gives false only when the user chose no file, and PrintLines then does not start printing. For a
// printer that does not write PDF files nothing is asked.
bool PrintSettingsDialog::AskPdfFileIfNeeded() {
    // A PDF goes only to a file the user named for this very print.
    if (!printer_.PrintsToPdfFile()) return true;
    const QString file = AskPdfFile(this, *workingCopy_);
    if (file.isEmpty()) return false;
    // Has to happen before Print is called, so that the job finds its file name already set.
    printer_.SetPdfFileName(toolkit::PathFromQt(file).string());
    return true;
}

void PrintSettingsDialog::PreviewLines() {
    // The dialog stays open afterwards, so settings can be changed and previewed again. Nothing
    // reaches the caller's settings by this.
    if (lines_) workingCopy_->Preview(*lines_, printer_);
}
