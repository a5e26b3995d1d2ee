// The strings printer's published settings as a value: what is stored in
// print.ini, with the ranges its setters keep them in.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit_font.h"

enum TStringsPrinterHeaderAlign { haNone, haLeft, haCenter, haRight };
enum TStringsPrinterPageOption { poBoth, poOdd, poEven };
enum TStringsPrinterRangeOption { roWhole, roLimited };

class PrintSettings {
public:
    // Clamping setters store nothing when given the value already held;
    // copying copies every value as it is.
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
    toolkit::Font& Font() { return font_; }
    const toolkit::Font& Font() const { return font_; }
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

    // The font sizes pages are laid out at, in points: lines, with header and
    // footer in the same font, still fit an A4 page with the default margins
    // (above about 230 points only header and footer print).
    static constexpr int32_t kMinFontSize = 1;
    static constexpr int32_t kMaxFontSize = 200;
    // Font's size in points as pages are laid out: a height that stands for
    // no size in that range (0, or one far too large) is taken to the nearest
    // end of it, a positive (cell) height by its magnitude. Font keeps its height.
    int32_t LaidOutFontSize() const;

    // The number printed on page index i (0-based).
    int32_t PageNumberOf(int index) const;
    // Whether page index i (0-based) is sent to the printer: inside the page
    // range, numbered 1 or more, and odd or even as asked.
    bool SendsPage(int index) const;

private:
    int32_t columnCount_ = 1;
    int32_t columnSpace_ = 4;
    std::string fileName_;
    int32_t firstLineNumber_ = 1;
    int32_t firstPageNumber_ = 1;
    toolkit::Font font_;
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
