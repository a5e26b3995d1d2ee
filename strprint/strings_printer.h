// The strings printer: lays a list of Shift_JIS lines out into pages (margins,
// columns, line numbers, header and footer) and prints them.
#pragma once

#include <QFont>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "page_picture.h"
#include "paper_info.h"
#include "store_component.h"
#include "string_list.h"
#include "toolkit_font.h"

enum TStringsPrinterHeaderAlign { haNone, haLeft, haCenter, haRight };
enum TStringsPrinterPageOption { poBoth, poOdd, poEven };
enum TStringsPrinterRangeOption { roWhole, roLimited };

// The pictures of one job's pages, index 0 the first page. Owns them.
class TMetaFileList {
public:
    virtual ~TMetaFileList() = default;
    int Count() const { return static_cast<int>(pages_.size()); }
    void Clear() { pages_.clear(); }
    toolkit::PagePicture& AddMetafile();
    virtual toolkit::PagePicture& GetMetafile(int index);

private:
    std::vector<std::unique_ptr<toolkit::PagePicture>> pages_;
};

// Where things go on every page of a job, in printer dots from the top left
// corner of the printable area. Cells are those of the first column.
struct TPageGeometry {
    toolkit::Rect offsets;  // unprintable strip on each side
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    toolkit::Rect pageRect;  // inside the margins
    toolkit::Font pageFont;  // Font at printer scale
    int32_t lineHeight = 0;
    int32_t aveCharWidth = 0;
    toolkit::Rect headerBand;
    toolkit::Rect footerBand;
    toolkit::Rect body;
    toolkit::Rect numberCell;
    toolkit::Rect textCell;
    int32_t columnStride = 0;
    int32_t lineGap = 0;
    int32_t rowPitch = 0;
};

class TFormStrProgress;

class TStringsPrinter : public TStoreComponent {
public:
    explicit TStringsPrinter(std::string name = {});
    ~TStringsPrinter() override;

    const char* ClassName() const override { return "TStringsPrinter"; }
    // From another TStringsPrinter every published property is copied as it
    // is, without clamping; any other source throws EConvertError.
    void Assign(const TStoreComponent& source) override;
    // The published properties as the settings stream stores them.
    const TPropertyTable& Properties() const override;

    // Published properties. Clamping setters store nothing when given the
    // value already held.
    int32_t ColumnCount() const { return columnCount_; }
    void SetColumnCount(int32_t value);
    int32_t ColumnSpace() const { return columnSpace_; }
    void SetColumnSpace(int32_t value);
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string value) { fileName_ = std::move(value); }
    int32_t FirstLineNumber() const { return firstLineNumber_; }
    void SetFirstLineNumber(int32_t value);
    int32_t FirstPageNumber() const { return firstPageNumber_; }
    void SetFirstPageNumber(int32_t value);
    toolkit::Font& Font() { return *font_; }
    const toolkit::Font& Font() const { return *font_; }
    // Copies the attributes of font; a null font is ignored.
    void SetFont(const toolkit::Font* font);
    const std::string& Footer() const { return footer_; }
    void SetFooter(std::string value) { footer_ = std::move(value); }
    TStringsPrinterHeaderAlign FooterAlign() const { return footerAlign_; }
    void SetFooterAlign(TStringsPrinterHeaderAlign value) { footerAlign_ = value; }
    const std::string& Header() const { return header_; }
    void SetHeader(std::string value) { header_ = std::move(value); }
    TStringsPrinterHeaderAlign HeaderAlign() const { return headerAlign_; }
    void SetHeaderAlign(TStringsPrinterHeaderAlign value) { headerAlign_ = value; }
    int32_t LastLine() const { return lastLine_; }
    void SetLastLine(int32_t value);
    int32_t LastPage() const { return lastPage_; }
    void SetLastPage(int32_t value);
    bool LineNumber() const { return lineNumber_; }
    void SetLineNumber(bool value) { lineNumber_ = value; }
    TStringsPrinterRangeOption LineRangeOption() const { return lineRangeOption_; }
    void SetLineRangeOption(TStringsPrinterRangeOption value) { lineRangeOption_ = value; }
    int32_t MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(int32_t value);
    int32_t MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(int32_t value);
    int32_t MarginLine() const { return marginLine_; }
    void SetMarginLine(int32_t value);
    int32_t MarginRight() const { return marginRight_; }
    void SetMarginRight(int32_t value);
    int32_t MarginTop() const { return marginTop_; }
    void SetMarginTop(int32_t value);
    TStringsPrinterPageOption PageOption() const { return pageOption_; }
    void SetPageOption(TStringsPrinterPageOption value) { pageOption_ = value; }
    TStringsPrinterRangeOption RangeOption() const { return rangeOption_; }
    void SetRangeOption(TStringsPrinterRangeOption value) { rangeOption_ = value; }
    int32_t StartLine() const { return startLine_; }
    void SetStartLine(int32_t value);
    int32_t StartPage() const { return startPage_; }
    void SetStartPage(int32_t value);
    bool WordBreak() const { return wordBreak_; }
    void SetWordBreak(bool value) { wordBreak_ = value; }

    // Not published.
    std::unique_ptr<TStringsPrinterInfo> PrinterInfo;
    int32_t CurrentPageNumber = 0;  // what %p prints
    int32_t CurrentLineNumber = 0;
    // Whether page creation shows its progress dialog (off without a display).
    bool ShowProgressDialog = true;
    // What the job is (Shift_JIS), offered as the name of a PDF file.
    std::string DocumentName;
    // The folder the last PDF file went to (the system's path).
    std::string PdfFolder;

    // Lays lines out into pictures appended to pages; false when cancelled.
    virtual bool CreatePages(const toolkit::StringList& lines, TMetaFileList& pages, const std::string& caption);
    // The header or footer text with its % keywords replaced.
    virtual std::string ExpandHeaderText(const std::string& text);
    // Lays the lines out and prints the pages in range on the application's
    // printer; false when page creation or sending was cancelled (nothing is
    // printed then).
    virtual bool Print(const toolkit::StringList& lines);
    // Lays the lines out and shows every page in the modal preview window;
    // false when page creation was cancelled (no window then).
    virtual bool Preview(const toolkit::StringList& lines);

    // The font sizes pages are laid out at, in points: lines, with header and
    // footer in the same font, still fit an A4 page with the default margins
    // (above about 230 points only header and footer print).
    static constexpr int32_t kMinFontSize = 1;
    static constexpr int32_t kMaxFontSize = 200;
    // Font's size in points as pages are laid out: a height that stands for
    // no size in that range (0, or one far too large) is taken to the nearest
    // end of it, a positive (cell) height by its magnitude. Font keeps its height.
    int32_t LaidOutFontSize() const;

    double ScreenPrinterRatio();
    int32_t MmToPrinterPixels(double millimetres);
    toolkit::Rect GetPrintOffsets();
    // The layout of a job of lineCount source lines. Throws toolkit::Error when
    // the margins, columns or line numbers leave no room for text.
    TPageGeometry ComputePageGeometry(int lineCount);
    // The number printed on page index i (0-based).
    int32_t PageNumberOf(int index) const;

private:
    void CalcColumnRects(TPageGeometry& g, int lineCount);
    void DrawHeaderFooter(toolkit::PainterCanvas& canvas, TStringsPrinterHeaderAlign align, const std::string& text,
                          const toolkit::Rect& band);

    int32_t columnCount_ = 1;
    int32_t columnSpace_ = 4;
    std::string fileName_;
    int32_t firstLineNumber_ = 1;
    int32_t firstPageNumber_ = 1;
    std::unique_ptr<toolkit::Font> font_;
    std::string footer_;
    TStringsPrinterHeaderAlign footerAlign_ = haNone;
    std::string header_;
    TStringsPrinterHeaderAlign headerAlign_ = haNone;
    int32_t lastLine_ = 0;
    int32_t lastPage_ = 999999;
    bool lineNumber_ = false;
    TStringsPrinterRangeOption lineRangeOption_ = roWhole;
    int32_t marginBottom_ = 0;
    int32_t marginLeft_ = 0;
    int32_t marginLine_ = 0;
    int32_t marginRight_ = 0;
    int32_t marginTop_ = 0;
    TStringsPrinterPageOption pageOption_ = poBoth;
    TStringsPrinterRangeOption rangeOption_ = roWhole;
    int32_t startLine_ = 1;
    int32_t startPage_ = 1;
    bool wordBreak_ = true;
};
