#include "strings_printer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app_printer.h"
#include "clock.h"
#include "date_time.h"
#include "progress_dialog.h"
#include "rounding.h"
#include "sjis_unicode.h"
#include "wrap_line.h"

namespace {

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::clamp(value, low, high); }

// The clamped properties keep their value when written with what they hold.
void SetClamped(int32_t& field, int32_t value, int32_t low, int32_t high) {
    if (value == field) return;
    field = Clamp(value, low, high);
}

using toolkit::RoundHalfEven;

int DecimalDigits(int n) { return static_cast<int>(std::to_string(n).size()); }

}  // namespace

toolkit::PagePicture& TMetaFileList::AddMetafile() {
    pages_.push_back(std::make_unique<toolkit::PagePicture>());
    return *pages_.back();
}

toolkit::PagePicture& TMetaFileList::GetMetafile(int index) { return *pages_.at(static_cast<std::size_t>(index)); }

TStringsPrinter::TStringsPrinter(std::string name)
    : TStoreComponent(std::move(name)),
      PrinterInfo(std::make_unique<TStringsPrinterInfo>()),
      font_(std::make_unique<toolkit::Font>()) {}

TStringsPrinter::~TStringsPrinter() {
    PrinterInfo.reset();
    font_.reset();
}

void TStringsPrinter::Assign(const TStoreComponent& source) {
    const auto* other = dynamic_cast<const TStringsPrinter*>(&source);
    if (!other) {
        TStoreComponent::Assign(source);
        return;
    }
    columnCount_ = other->columnCount_;
    columnSpace_ = other->columnSpace_;
    fileName_ = other->fileName_;
    firstLineNumber_ = other->firstLineNumber_;
    firstPageNumber_ = other->firstPageNumber_;
    font_->Assign(*other->font_);
    footer_ = other->footer_;
    footerAlign_ = other->footerAlign_;
    header_ = other->header_;
    headerAlign_ = other->headerAlign_;
    lastLine_ = other->lastLine_;
    lastPage_ = other->lastPage_;
    lineNumber_ = other->lineNumber_;
    lineRangeOption_ = other->lineRangeOption_;
    marginBottom_ = other->marginBottom_;
    marginLeft_ = other->marginLeft_;
    marginLine_ = other->marginLine_;
    marginRight_ = other->marginRight_;
    marginTop_ = other->marginTop_;
    pageOption_ = other->pageOption_;
    rangeOption_ = other->rangeOption_;
    startLine_ = other->startLine_;
    startPage_ = other->startPage_;
    wordBreak_ = other->wordBreak_;
}

void TStringsPrinter::SetColumnCount(int32_t value) { SetClamped(columnCount_, value, 1, 3); }
void TStringsPrinter::SetColumnSpace(int32_t value) { SetClamped(columnSpace_, value, 0, 100); }
void TStringsPrinter::SetFirstLineNumber(int32_t value) { SetClamped(firstLineNumber_, value, 1, 999999); }
void TStringsPrinter::SetFirstPageNumber(int32_t value) { SetClamped(firstPageNumber_, value, 1, 999999); }
void TStringsPrinter::SetLastLine(int32_t value) { SetClamped(lastLine_, value, 1, 999999); }
void TStringsPrinter::SetLastPage(int32_t value) { SetClamped(lastPage_, value, 1, 999999); }
void TStringsPrinter::SetMarginBottom(int32_t value) { SetClamped(marginBottom_, value, 0, 100); }
void TStringsPrinter::SetMarginLeft(int32_t value) { SetClamped(marginLeft_, value, 0, 100); }
void TStringsPrinter::SetMarginLine(int32_t value) { SetClamped(marginLine_, value, 0, 100); }
void TStringsPrinter::SetMarginRight(int32_t value) { SetClamped(marginRight_, value, 0, 100); }
void TStringsPrinter::SetMarginTop(int32_t value) { SetClamped(marginTop_, value, 0, 100); }
void TStringsPrinter::SetStartLine(int32_t value) { SetClamped(startLine_, value, 1, 999999); }
void TStringsPrinter::SetStartPage(int32_t value) { SetClamped(startPage_, value, 1, 999999); }

void TStringsPrinter::SetFont(const toolkit::Font* font) {
    if (font) font_->Assign(*font);
}

std::string TStringsPrinter::ExpandHeaderText(const std::string& text) {
    int year = 0, month = 0, day = 0;
    toolkit::DecodeDate(toolkit::Now(), year, month, day);
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        if (i + 1 >= text.size()) break;  // a lone % at the end adds nothing
        const char c = text[++i];
        switch (c) {
            case 'p': result += std::to_string(CurrentPageNumber); break;
            case 'f': result += fileName_; break;
            case 'F': {
                // What follows the last separator; a trail byte never counts as one.
                std::size_t nameStart = 0;
                for (std::size_t k = 0; k < fileName_.size(); ++k) {
                    const auto b = static_cast<unsigned char>(fileName_[k]);
                    if (toolkit::IsSjisLeadByte(b)) {
                        ++k;
                        continue;
                    }
                    if (b == '\\' || b == ':' || b == '/') nameStart = k + 1;
                }
                result += fileName_.substr(std::min(nameStart, fileName_.size()));
                break;
            }
            case 'y': result += std::to_string(year); break;
            case 'm': result += std::to_string(month); break;
            case 'd': result += std::to_string(day); break;
            case 't': result += toolkit::FormatDateTime("hh:nn:ss", toolkit::Now()); break;
            default: result += c; break;
        }
    }
    return result;
}

namespace {

// The printer's dots per inch as ScreenPrinterRatio sees them: the screen's
// when the printer cannot be asked, which makes the ratio 1.
int32_t RatioPrinterDpi(int32_t screenDpi) {
    try {
        const int32_t printerDpi = toolkit::AppPrinter().DpiX();
        return printerDpi > 0 ? printerDpi : screenDpi;
    } catch (const std::exception&) {
        return screenDpi;
    }
}

}  // namespace

int32_t TStringsPrinter::LaidOutFontSize() const {
    const int64_t size = font_->Size();
    return static_cast<int32_t>(std::clamp<int64_t>(size < 0 ? -size : size, kMinFontSize, kMaxFontSize));
}

double TStringsPrinter::ScreenPrinterRatio() {
    const int32_t screenDpi = toolkit::ScreenPixelsPerInch();
    return static_cast<double>(screenDpi) / RatioPrinterDpi(screenDpi);
}

int32_t TStringsPrinter::MmToPrinterPixels(double millimetres) {
    int32_t dpi;
    try {
        dpi = toolkit::AppPrinter().DpiX();
    } catch (const std::exception&) {
        dpi = toolkit::ScreenPixelsPerInch();
    }
    return RoundHalfEven(millimetres * dpi / 25.4);
}

toolkit::Rect TStringsPrinter::GetPrintOffsets() {
    try {
        toolkit::PrinterDevice& printer = toolkit::AppPrinter();
        TPoint paper = PrinterInfo->GetPaperSize();
        if (printer.Landscape()) std::swap(paper.x, paper.y);
        const int32_t paperWidth = MmToPrinterPixels(paper.x);
        const int32_t paperHeight = MmToPrinterPixels(paper.y);
        const int32_t pageWidth = printer.PageWidth();
        const int32_t pageHeight = printer.PageHeight();
        toolkit::Rect r;
        r.left = std::max(0, (paperWidth - pageWidth) / 2);
        r.top = std::max(0, (paperHeight - pageHeight) / 2);
        r.right = std::max(0, paperWidth - pageWidth - r.left);
        r.bottom = std::max(0, paperHeight - pageHeight - r.top);
        return r;
    } catch (const std::exception&) {
        return {};
    }
}

TPageGeometry TStringsPrinter::ComputePageGeometry(int lineCount) {
    TPageGeometry g;
    g.offsets = GetPrintOffsets();
    try {
        g.pageWidth = toolkit::AppPrinter().PageWidth();
        g.pageHeight = toolkit::AppPrinter().PageHeight();
    } catch (const std::exception&) {
        const TPoint paper = PrinterInfo->GetPaperSize();
        g.pageWidth = MmToPrinterPixels(paper.x);
        g.pageHeight = MmToPrinterPixels(paper.y);
    }
    g.pageRect.left = std::max(0, MmToPrinterPixels(marginLeft_) - g.offsets.left);
    g.pageRect.top = std::max(0, MmToPrinterPixels(marginTop_) - g.offsets.top);
    g.pageRect.right = std::min(g.pageWidth, g.pageWidth - MmToPrinterPixels(marginRight_) + g.offsets.right);
    g.pageRect.bottom = std::min(g.pageHeight, g.pageHeight - MmToPrinterPixels(marginBottom_) + g.offsets.bottom);

    // The font at printer scale: Size ÷ ScreenPrinterRatio points on the screen
    // the ratio was taken from. The screen's dpi cancels out, and the point size
    // is not rounded on the way, so the text has its size whatever the screen.
    const int32_t screenDpi = toolkit::ScreenPixelsPerInch();
    g.pageFont = *font_;
    g.pageFont.PixelsPerInch = screenDpi;
    g.pageFont.Height = -RoundHalfEven(LaidOutFontSize() * static_cast<double>(RatioPrinterDpi(screenDpi)) / 72.0);
    {
        toolkit::PagePicture scratch;
        scratch.SetSize(g.pageWidth, g.pageHeight);
        toolkit::PainterCanvas canvas(&scratch, toolkit::ToQFont(g.pageFont, -g.pageFont.Height));
        const toolkit::TextMetrics m = canvas.Metrics();
        g.lineHeight = m.height + m.externalLeading;
        g.aveCharWidth = m.aveCharWidth;
    }

    const int32_t band = 3 * g.lineHeight / 2;
    g.headerBand = {g.pageRect.left, g.pageRect.top, g.pageRect.right, g.pageRect.top};
    if (headerAlign_ != haNone && !header_.empty()) g.headerBand.bottom = g.pageRect.top + band;
    g.footerBand = {g.pageRect.left, g.pageRect.bottom, g.pageRect.right, g.pageRect.bottom};
    if (footerAlign_ != haNone && !footer_.empty()) g.footerBand.top = g.pageRect.bottom - band;
    g.body = {g.pageRect.left, g.headerBand.bottom, g.pageRect.right, g.footerBand.top};

    CalcColumnRects(g, lineCount);
    g.columnStride = MmToPrinterPixels(columnSpace_) + g.numberCell.Width() + g.textCell.Width();
    g.lineGap = MmToPrinterPixels(marginLine_);
    g.rowPitch = g.lineHeight + g.lineGap;

    const int32_t wrapWidth = g.textCell.Width() - (g.pageFont.Italic() ? g.aveCharWidth : 0);
    if (wrapWidth <= 0)
        throw toolkit::Error("No room for text: the margins, columns or line numbers leave a text column " +
                             std::to_string(wrapWidth) + " dots wide");
    return g;
}

void TStringsPrinter::CalcColumnRects(TPageGeometry& g, int lineCount) {
    const int32_t numberWidth = lineNumber_ ? (DecimalDigits(lineCount) + 2) * g.aveCharWidth : 0;
    g.numberCell = {g.pageRect.left, g.body.top, g.pageRect.left + numberWidth, g.body.bottom};
    const int32_t textWidth =
        (g.pageRect.right - g.numberCell.right - (MmToPrinterPixels(columnSpace_) + numberWidth) * (columnCount_ - 1)) /
        columnCount_;
    g.textCell = {g.numberCell.right, g.body.top, g.numberCell.right + textWidth, g.body.bottom};
}

int32_t TStringsPrinter::PageNumberOf(int index) const {
    if (rangeOption_ == roWhole) return index + firstPageNumber_;
    return index + firstPageNumber_ - startPage_ + 1;
}

void TStringsPrinter::DrawHeaderFooter(toolkit::PainterCanvas& canvas, TStringsPrinterHeaderAlign align,
                                       const std::string& text, const toolkit::Rect& band) {
    if (align == haNone || text.empty()) return;
    unsigned flags = toolkit::DT_SINGLELINE | toolkit::DT_NOPREFIX;
    if (align == haCenter) flags |= toolkit::DT_CENTER;
    if (align == haRight) flags |= toolkit::DT_RIGHT;
    canvas.DrawText(band, flags, ExpandHeaderText(text));
}

namespace {

// The canvas of the page being recorded.
struct OpenPage {
    OpenPage(toolkit::PagePicture& picture, const TPageGeometry& g)
        : canvas(&picture, toolkit::ToQFont(g.pageFont, -g.pageFont.Height)) {}
    toolkit::PainterCanvas canvas;
};

}  // namespace

bool TStringsPrinter::CreatePages(const toolkit::StringList& lines, TMetaFileList& pages, const std::string& caption) {
    const int count = lines.Count();
    const TPageGeometry g = ComputePageGeometry(count);
    toolkit::Rect numberCell = g.numberCell;
    toolkit::Rect textCell = g.textCell;
    toolkit::Rect wrapRect = textCell;
    if (g.pageFont.Italic()) wrapRect.right -= g.aveCharWidth;

    CurrentLineNumber = firstLineNumber_ - 1;
    CurrentPageNumber = rangeOption_ == roWhole ? firstPageNumber_ : firstPageNumber_ - startPage_ + 1;

    std::unique_ptr<TFormStrProgress> progress;
    if (ShowProgressDialog) progress = ShowProgress(*this, caption);

    auto addPage = [&]() {
        toolkit::PagePicture& picture = pages.AddMetafile();
        picture.SetSize(g.pageWidth, g.pageHeight);
        return std::make_unique<OpenPage>(picture, g);
    };
    std::unique_ptr<OpenPage> page = addPage();
    DrawHeaderFooter(page->canvas, headerAlign_, header_, g.headerBand);
    int column = 1;
    int32_t rowTop = g.body.top;

    toolkit::StringList rows;
    const unsigned numberFlags = toolkit::DT_RIGHT | toolkit::DT_SINGLELINE | toolkit::DT_NOPREFIX;
    const unsigned rowFlags =
        toolkit::DT_SINGLELINE | toolkit::DT_EXPANDTABS | toolkit::DT_EXTERNALLEADING | toolkit::DT_NOPREFIX;
    for (int i = 0; i < count; ++i) {
        if (progress) {
            progress->UpdateProgress(caption, count - 1, i);
            if (progress->Canceled) return false;
        }
        if (lineRangeOption_ == roLimited && (i + 1 < startLine_ || i + 1 > lastLine_)) continue;
        ++CurrentLineNumber;
        rows.Clear();
        // Rows are drawn with their tabs expanded, so they are measured that way.
        toolkit::ExpandTabsCanvas drawn(page->canvas);
        WrapLine(drawn, lines.Get(i), wrapRect, wordBreak_, rows);
        for (int r = 0; r < rows.Count(); ++r) {
            if (rowTop + g.rowPitch > g.footerBand.top) {
                if (column < columnCount_) {
                    numberCell.left += g.columnStride;
                    numberCell.right += g.columnStride;
                    textCell.left += g.columnStride;
                    textCell.right += g.columnStride;
                    ++column;
                } else {
                    DrawHeaderFooter(page->canvas, footerAlign_, footer_, g.footerBand);
                    page.reset();
                    page = addPage();
                    ++CurrentPageNumber;
                    DrawHeaderFooter(page->canvas, headerAlign_, header_, g.headerBand);
                    numberCell = g.numberCell;
                    textCell = g.textCell;
                    column = 1;
                }
                rowTop = g.body.top;
            }
            if (lineNumber_)
                page->canvas.DrawText({numberCell.left, rowTop, numberCell.right, g.body.bottom}, numberFlags,
                                      std::to_string(CurrentLineNumber) + ":");
            page->canvas.DrawText({textCell.left, rowTop, textCell.right, g.body.bottom}, rowFlags, rows.Get(r));
            rowTop += g.rowPitch;
        }
    }
    DrawHeaderFooter(page->canvas, footerAlign_, footer_, g.footerBand);
    page.reset();
    return true;
}

namespace {

// "印刷中 (12 / 2308 ページ)": the caption and the sheet being sent.
std::string SendingCaption(const std::string& caption, std::size_t sheet, std::size_t sheets) {
    return caption + " (" + std::to_string(sheet) + " / " + std::to_string(sheets) + toolkit::SjisFromUtf8(" ページ)");
}

}  // namespace

bool TStringsPrinter::Print(const toolkit::StringList& lines) {
    const std::string caption = toolkit::SjisFromUtf8("印刷中");
    TMetaFileList pages;
    if (!CreatePages(lines, pages, caption)) return false;

    std::vector<int> toSend;
    for (int i = 0; i < pages.Count(); ++i) {
        const int32_t number = PageNumberOf(i);
        if (rangeOption_ == roLimited && (i + 1 < startPage_ || i + 1 > lastPage_)) continue;
        if (number < 1) continue;
        if (pageOption_ == poOdd && number % 2 == 0) continue;
        if (pageOption_ == poEven && number % 2 != 0) continue;
        toSend.push_back(i);
    }

    toolkit::PrinterDevice& printer = toolkit::AppPrinter();
    if (toSend.empty()) {
        // A Qt print job always puts out at least one sheet; with nothing to
        // print no job is started, but a missing printer is still reported.
        printer.PageWidth();
        return true;
    }
    const toolkit::Rect sheet{0, 0, printer.PageWidth(), printer.PageHeight()};
    // The job's title (the PDF's title, the queue's job name): what is printed.
    QPainter& painter = printer.BeginDoc(DocumentName);
    // Sending a long job takes far longer than laying it out, so it shows its
    // progress too; a cancel drops the whole job.
    std::unique_ptr<TFormStrProgress> progress;
    const std::size_t sheets = toSend.size();
    try {
        if (ShowProgressDialog) progress = ShowProgress(*this, SendingCaption(caption, 1, sheets));
        for (std::size_t k = 0; k <= sheets; ++k) {
            if (progress) {
                progress->UpdateProgress(SendingCaption(caption, std::min(k + 1, sheets), sheets),
                                         static_cast<int>(sheets), static_cast<int>(k));
                if (progress->Canceled) {
                    progress.reset();
                    printer.Abort();
                    return false;
                }
            }
            if (k == sheets) break;
            if (k > 0) printer.NewPage();
            pages.GetMetafile(toSend[k]).StretchDraw(painter, sheet);
        }
    } catch (...) {
        try {
            printer.EndDoc();
        } catch (...) {
        }
        throw;
    }
    printer.EndDoc();
    return true;
}
