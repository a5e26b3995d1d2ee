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

constexpr int32_t kRangeMax = 999999;

// The box's text as a number, fallback when it is not one.
int32_t TextValue(const toolkit::SpinEdit* box, int32_t fallback) {
    int32_t value = 0;
    return toolkit::TryStrToInt(box->Text(), value) ? value : fallback;
}

void SetLabelText(QLabel* label, const std::string& sjis) {
    label->setText(toolkit::SjisToQString(sjis));
    label->adjustSize();
}

// Narrows the label's font, in steps, until its caption fits the width.
void FitCaption(QLabel* label, int width) {
    QFont font = label->font();
    for (int stretch = 100; label->sizeHint().width() > width && stretch > 50; stretch -= 5) {
        font.setStretch(stretch - 5);
        label->setFont(font);
    }
    label->adjustSize();
}

// Runs an event handler; an error it raises is shown and the dialog goes on.
template <class Handler>
void Guarded(QWidget* dialog, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        toolkit::ShowErrorBox(dialog, e);
    }
}

}  // namespace

TFormStringsPrint::TFormStringsPrint(toolkit::PrinterDevice& printer)
    : StringsPrinter1(std::make_unique<TStringsPrinter>("StringsPrinter1")), printer_(printer) {
    setObjectName(QStringLiteral("FormStringsPrint"));
    setWindowTitle(QStringLiteral("TStringsPrinter"));
    toolkit::SetFixedDialogFrame(*this, 582, 412);
    setFont(toolkit::DesignFont("ＭＳ Ｐゴシック", 12));
    CreateControls();
    toolkit::ApplyCompactStyle(this);
    // Free room to the right: the whole caption shows.
    for (QCheckBox* box : {CheckBox1, CheckBox2})
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
    // The edits leave their captions less room than the font needs.
    FitCaption(Label8, Edit1->x() - Label8->x());
    FitCaption(Label9, Edit2->x() - Label9->x());
    SetTabOrder();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

TFormStringsPrint::~TFormStringsPrint() = default;

bool TFormStringsPrint::ExecuteStringsPrint(TStringsPrinter* printer, const toolkit::StringList* lines,
                                            toolkit::PrinterDevice& device) {
    auto dialog = std::make_unique<TFormStringsPrint>(device);
    if (!printer) throw toolkit::Abort();
    return dialog->Execute(*printer, lines);
}

bool TFormStringsPrint::Execute(TStringsPrinter& printer, const toolkit::StringList* lines) {
    StringsPrinter1->Assign(printer);
    // Not settings: what the job is, and where PDF files went, whatever the end.
    StringsPrinter1->DocumentName = printer.DocumentName;
    StringsPrinter1->PdfFolder = printer.PdfFolder;
    lines_ = lines;
    const bool ok = exec() == QDialog::Accepted;
    printer.PdfFolder = StringsPrinter1->PdfFolder;
    if (ok) printer.Assign(*StringsPrinter1);
    return ok;
}

void TFormStringsPrint::CreateControls() {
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

    Label5 = label("Label5", QStringLiteral("carrent printer name"), 23, 16);
    Label6 = label("Label6", QStringLiteral("printer orientation"), 23, 30);
    Label12 = label("Label12", QStringLiteral("paper size"), 23, 44);
    Button4 = button("Button4", "Printer setting", 250, 22, 93);

    Label10 = label("Label10", QStringLiteral("Font name:"), 23, 67);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(23, 79, 169, 20);
    Label11 = label("Label11", QStringLiteral("Font size:"), 212, 67);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(212, 79, 131, 20);

    CheckBox2 = check("CheckBox2", "WordBreak", 33, 113, 77);

    RadioGroup5 = group("RadioGroup5", " RangeOption ", {"roWhole", "roLimited"}, 2, 23, 147, 147);
    Label18 = label("Label18", QStringLiteral("StartPage:"), 178, 143);
    SpinEdit6 = spin("SpinEdit6", 178, 159, 0, 0, 1);
    Label19 = label("Label19", QStringLiteral("LastPage:"), 248, 143);
    SpinEdit7 = spin("SpinEdit7", 248, 159, 0, 0, kRangeMax);
    Label20 = label("Label20", QStringLiteral("FirstPageNumber:"), 318, 143);
    SpinEdit8 = spin("SpinEdit8", 318, 159, 0, 0, 1);

    RadioGroup6 = group("RadioGroup6", " LineRangeOption ", {"roWhole", "roLimited"}, 2, 23, 187, 147);
    Label21 = label("Label21", QStringLiteral("StartLine:"), 178, 186);
    SpinEdit9 = spin("SpinEdit9", 178, 199, 0, 0, 1);
    Label22 = label("Label22", QStringLiteral("LastLine:"), 248, 186);
    SpinEdit10 = spin("SpinEdit10", 248, 199, 0, 0, kRangeMax);
    Label23 = label("Label23", QStringLiteral("FirstLineNumber:"), 318, 186);
    SpinEdit11 = spin("SpinEdit11", 318, 199, 0, 0, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label18, SpinEdit6, Label19, SpinEdit7, Label21, SpinEdit9,
                                                      Label22, SpinEdit10})
        w->setEnabled(false);

    CheckBox1 = check("CheckBox1", "LineNumber", 391, 201, 81);

    RadioGroup4 = group("RadioGroup4", " PageOption ", {"poBoth", "poOdd", "poEven"}, 3, 23, 227, 217);
    RadioGroup1 = group("RadioGroup1", " Columns ", {"1", "2", "3"}, 3, 248, 227, 132);
    Label7 = label("Label7", QStringLiteral("Column space:"), 391, 227);
    SpinEdit5 = spin("SpinEdit5", 391, 241, 0, 100, 4);
    Label17 = label("Label17", QStringLiteral("mm"), 456, 244);

    Label1 = label("Label1", QStringLiteral("Left margin:"), 23, 278);
    SpinEdit1 = spin("SpinEdit1", 23, 292, 0, 100, 0);
    Label13 = label("Label13", QStringLiteral("mm"), 88, 295);
    Label2 = label("Label2", QStringLiteral("Right margin:"), 115, 278);
    SpinEdit2 = spin("SpinEdit2", 115, 292, 0, 100, 0);
    Label14 = label("Label14", QStringLiteral("mm"), 180, 295);
    Label3 = label("Label3", QStringLiteral("Top margin:"), 207, 278);
    SpinEdit3 = spin("SpinEdit3", 207, 292, 0, 100, 0);
    Label15 = label("Label15", QStringLiteral("mm"), 272, 295);
    Label4 = label("Label4", QStringLiteral("Bottom margin:"), 300, 278);
    SpinEdit4 = spin("SpinEdit4", 299, 292, 0, 100, 0);
    Label16 = label("Label16", QStringLiteral("mm"), 364, 295);
    Label24 = label("Label24", QStringLiteral("Line margin:"), 391, 277);
    SpinEdit12 = spin("SpinEdit12", 391, 292, 0, 100, 0);
    Label25 = label("Label25", QStringLiteral("mm"), 456, 295);

    const QStringList aligns{"None", "Left", "Center", "Right"};
    RadioGroup2 = group("RadioGroup2", " Header ", aligns, 4, 23, 328, 217);
    RadioGroup3 = group("RadioGroup3", " Footer ", aligns, 4, 248, 328, 217);
    Label8 = label("Label8", QStringLiteral("Header string:"), 23, 371);
    Edit1 = edit("Edit1", 98, 368);
    Label9 = label("Label9", QStringLiteral("Footer string:"), 248, 371);
    Edit2 = edit("Edit2", 323, 368);

    Button5 = button("Button5", "Print", 495, 20);
    Button6 = button("Button6", "Preview", 495, 55);
    Button1 = button("Button1", "OK", 495, 259);
    Button2 = button("Button2", "Cancel", 495, 294);
    Button3 = button("Button3", "Help", 495, 329);

    // The handlers. Each looks the working copy up when it runs.
    auto on = [this](auto handler) { return [this, handler] { Guarded(this, handler); }; };

    connect(ComboBox1, &QComboBox::activated, this,
            on([this] { StringsPrinter1->Font().Name = toolkit::QStringToSjis(ComboBox1->currentText()); }));
    connect(ComboBox2, &QComboBox::activated, this, on([this] {
                int32_t size = 0;
                if (!toolkit::TryStrToInt(ComboBox2->currentText(), size)) size = 9;
                StringsPrinter1->Font().SetSize(size);
            }));

    auto lengthBox = [this, &on](toolkit::SpinEdit* box, void (PrintSettings::*set)(int32_t)) {
        box->OnChange = on([this, box, set] { (StringsPrinter1->Settings().*set)(TextValue(box, 0)); });
    };
    lengthBox(SpinEdit1, &PrintSettings::SetMarginLeft);
    lengthBox(SpinEdit2, &PrintSettings::SetMarginRight);
    lengthBox(SpinEdit3, &PrintSettings::SetMarginTop);
    lengthBox(SpinEdit4, &PrintSettings::SetMarginBottom);
    lengthBox(SpinEdit12, &PrintSettings::SetMarginLine);
    lengthBox(SpinEdit5, &PrintSettings::SetColumnSpace);

    RadioGroup1->OnClick = on([this] { StringsPrinter1->SetColumnCount(RadioGroup1->ItemIndex() + 1); });
    RadioGroup2->OnClick = on(
        [this] { StringsPrinter1->SetHeaderAlign(static_cast<TStringsPrinterHeaderAlign>(RadioGroup2->ItemIndex())); });
    RadioGroup3->OnClick = on(
        [this] { StringsPrinter1->SetFooterAlign(static_cast<TStringsPrinterHeaderAlign>(RadioGroup3->ItemIndex())); });
    RadioGroup4->OnClick = on(
        [this] { StringsPrinter1->SetPageOption(static_cast<TStringsPrinterPageOption>(RadioGroup4->ItemIndex())); });
    RadioGroup5->OnClick = on([this] { RangeOptionClick(true); });
    RadioGroup6->OnClick = on([this] { RangeOptionClick(false); });

    connect(CheckBox1, &QCheckBox::toggled, this,
            on([this] { StringsPrinter1->SetLineNumber(CheckBox1->isChecked()); }));
    connect(CheckBox2, &QCheckBox::toggled, this,
            on([this] { StringsPrinter1->SetWordBreak(CheckBox2->isChecked()); }));
    connect(Edit1, &QLineEdit::textChanged, this,
            on([this] { StringsPrinter1->SetHeader(toolkit::QStringToSjis(Edit1->text())); }));
    connect(Edit2, &QLineEdit::textChanged, this,
            on([this] { StringsPrinter1->SetFooter(toolkit::QStringToSjis(Edit2->text())); }));

    for (toolkit::SpinEdit* box : {SpinEdit6, SpinEdit7, SpinEdit8, SpinEdit9, SpinEdit10, SpinEdit11}) {
        box->OnChange = on([this, box] { RangeBoxChange(box); });
        const int32_t reset = box == SpinEdit7 || box == SpinEdit10 ? kRangeMax : 1;
        box->OnDblClick = on([box, reset] { box->SetValue(reset); });
    }

    connect(Button1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(Button3, &QPushButton::clicked, this, on([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, on([this] { Button6Click(); }));
}

void TFormStringsPrint::SetTabOrder() {
    std::vector<QWidget*> order;
    auto add = [&order](QWidget* w) { order.push_back(w); };
    auto addGroup = [&order](toolkit::RadioGroup* g) {
        for (int i = 0; i < g->Count(); ++i) order.push_back(g->Button(i));
    };
    add(Button4);
    add(ComboBox1);
    add(ComboBox2);
    add(SpinEdit1);
    add(SpinEdit2);
    add(SpinEdit3);
    add(SpinEdit4);
    addGroup(RadioGroup1);
    add(SpinEdit5);
    add(CheckBox1);
    addGroup(RadioGroup2);
    add(Edit1);
    addGroup(RadioGroup3);
    add(Edit2);
    add(Button5);
    add(Button6);
    add(Button1);
    add(Button2);
    add(Button3);
    addGroup(RadioGroup4);
    addGroup(RadioGroup5);
    add(SpinEdit6);
    add(SpinEdit7);
    add(SpinEdit8);
    addGroup(RadioGroup6);
    add(SpinEdit9);
    add(SpinEdit10);
    add(SpinEdit11);
    add(SpinEdit12);
    add(CheckBox2);
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TFormStringsPrint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous() || shown_) return;
    shown_ = true;
    Guarded(this, [this] { FormShow(); });
    (Button4->isEnabled() ? static_cast<QWidget*>(Button4) : ComboBox1)->setFocus(Qt::OtherFocusReason);
}

void TFormStringsPrint::keyPressEvent(QKeyEvent* event) {
    // No button is the default or the cancel button: Enter and Esc end nothing.
    switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void TFormStringsPrint::FormShow() {
    TStringsPrinter& p = *StringsPrinter1;

    std::vector<std::string> fonts;
    try {
        for (std::string& name : toolkit::PrinterFontNames())
            if (name.empty() || name[0] != '@') fonts.push_back(std::move(name));  // not the vertical variants
    } catch (const std::exception&) {
        fonts = toolkit::ScreenFontNames();
    }
    QStringList names;
    names.reserve(static_cast<qsizetype>(fonts.size()));
    for (const std::string& name : fonts) names.append(toolkit::SjisToQString(name));
    ComboBox1->clear();
    ComboBox1->addItems(names);
    const QString fontName = toolkit::SjisToQString(p.Font().Name);
    int fontIndex = -1;
    for (int i = 0; i < names.size() && fontIndex < 0; ++i)
        if (names[i].compare(fontName, Qt::CaseInsensitive) == 0) fontIndex = i;
    ComboBox1->setCurrentIndex(fontIndex);

    for (int size = 6; size <= 30; ++size) ComboBox2->addItem(QString::number(size));
    ComboBox2->setCurrentIndex(ComboBox2->findText(QString::number(p.Font().Size()), Qt::MatchExactly));

    ShowPrinterInfo();

    SpinEdit1->SetValue(p.MarginLeft());
    SpinEdit12->SetValue(p.MarginLine());
    SpinEdit2->SetValue(p.MarginRight());
    SpinEdit3->SetValue(p.MarginTop());
    SpinEdit4->SetValue(p.MarginBottom());
    SpinEdit5->SetValue(p.ColumnSpace());

    CheckBox1->setChecked(p.LineNumber());
    CheckBox2->setChecked(p.WordBreak());

    RadioGroup1->SetItemIndex(p.ColumnCount() - 1);
    RadioGroup2->SetItemIndex(p.HeaderAlign());
    Edit1->setText(toolkit::SjisToQString(p.Header()));
    RadioGroup3->SetItemIndex(p.FooterAlign());
    Edit2->setText(toolkit::SjisToQString(p.Footer()));
    RadioGroup4->SetItemIndex(p.PageOption());

    // A limited range copies its start into the first number; the stored
    // first number is filled last so that it is the one kept.
    const int32_t firstPage = p.FirstPageNumber();
    SpinEdit6->SetValue(p.StartPage());
    SpinEdit7->SetValue(p.LastPage());
    RadioGroup5->SetItemIndex(p.RangeOption());
    SpinEdit8->SetValue(firstPage);

    const int32_t firstLine = p.FirstLineNumber();
    SpinEdit9->SetValue(p.StartLine());
    SpinEdit10->SetValue(p.LastLine());
    RadioGroup6->SetItemIndex(p.LineRangeOption());
    SpinEdit11->SetValue(firstLine);

    const bool haveLines = lines_ != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{Label5, Label6, Label12, Button4, Button5, Button6})
        w->setEnabled(haveLines);
}

void TFormStringsPrint::ShowPrinterInfo() {
    TStringsPrinterInfo& info = *StringsPrinter1->PrinterInfo;
    SetLabelText(Label5, info.GetPrinterName(printer_));
    SetLabelText(Label12, info.GetPaperName(printer_));
    bool landscape = false;
    try {
        landscape = printer_.Landscape();
    } catch (const std::exception&) {
    }
    SetLabelText(Label6, landscape ? "poLandscape" : "poPortrait");
}

void TFormStringsPrint::RangeOptionClick(bool pageRow) {
    toolkit::RadioGroup* group = pageRow ? RadioGroup5 : RadioGroup6;
    const auto option = static_cast<TStringsPrinterRangeOption>(group->ItemIndex());
    if (pageRow)
        StringsPrinter1->SetRangeOption(option);
    else
        StringsPrinter1->SetLineRangeOption(option);
    const bool limited = option == roLimited;
    toolkit::SpinEdit* start = pageRow ? SpinEdit6 : SpinEdit9;
    for (QWidget* w : std::initializer_list<QWidget*>{pageRow ? Label18 : Label21, pageRow ? Label19 : Label22, start,
                                                      pageRow ? SpinEdit7 : SpinEdit10})
        w->setEnabled(limited);
    (pageRow ? SpinEdit8 : SpinEdit11)->SetValue(limited ? start->Value() : 1);
}

void TFormStringsPrint::RangeBoxChange(toolkit::SpinEdit* box) {
    TStringsPrinter& p = *StringsPrinter1;
    // The boxes wrap around: below 1 (or no number) is the top, above it 1.
    const int32_t n = TextValue(box, 0);
    if (n < 1)
        box->SetValue(kRangeMax);
    else if (n > kRangeMax)
        box->SetValue(1);

    if (box == SpinEdit6 || box == SpinEdit8 || box == SpinEdit9 || box == SpinEdit11) {
        const int32_t value = TextValue(box, 1);
        if (box == SpinEdit6) p.SetStartPage(value);
        if (box == SpinEdit8) p.SetFirstPageNumber(value);
        if (box == SpinEdit9) p.SetStartLine(value);
        if (box == SpinEdit11) p.SetFirstLineNumber(value);
    } else {
        const int32_t value = TextValue(box, kRangeMax);
        if (box == SpinEdit7) p.SetLastPage(value);
        if (box == SpinEdit10) p.SetLastLine(value);
    }

    if (box == SpinEdit6 && p.RangeOption() == roLimited) SpinEdit8->SetValue(box->Value());
    if (box == SpinEdit9 && p.LineRangeOption() == roLimited) SpinEdit11->SetValue(box->Value());
}

void TFormStringsPrint::Button3Click() {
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
        text += toolkit::SjisFromUtf8(kLines[i]);
    }
    toolkit::ShowMessageBox(this, toolkit::QStringToSjis(toolkit::ApplicationTitle()), text);
}

void TFormStringsPrint::Button4Click() {
    // Whatever the setup ends with, the labels show the printer as it is now.
    Guarded(this, [this] { PrinterSetupDialog1.Execute(this); });
    Guarded(this, [this] { ShowPrinterInfo(); });
}

void TFormStringsPrint::Button5Click() {
    // The button's OK is in force before printing; only a cancelled page
    // creation takes it back. An error leaves it, so the settings are kept.
    bool closeWithOk = true;
    Guarded(this, [this, &closeWithOk] {
        if (lines_ && !AskPdfFileIfNeeded()) closeWithOk = false;
        else if (lines_ && !StringsPrinter1->Print(*lines_, printer_)) closeWithOk = false;
    });
    if (closeWithOk) done(QDialog::Accepted);
}

bool TFormStringsPrint::AskPdfFileIfNeeded() {
    // A PDF goes only to a file the user named for this very print.
    if (!printer_.PrintsToPdfFile()) return true;
    const QString file = AskPdfFile(this, *StringsPrinter1);
    if (file.isEmpty()) return false;
    printer_.SetPdfFileName(file.toStdString());
    return true;
}

void TFormStringsPrint::Button6Click() {
    if (lines_) StringsPrinter1->Preview(*lines_, printer_);
}
