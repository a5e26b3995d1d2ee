/*
 * Records source lines as page pictures, row by row. Layout::Run keeps one page open and wraps
 * each line in range into rows; a row that no longer fits moves on to the next column or, after
 * the last one, to a new page. The header is drawn as soon as a page opens and the footer just
 * before it closes. PageNumbers belongs to the caller and is updated along the way, so it shows
 * how far a cancelled run came.
 */
#include "page_layout.h"

#include <memory>

#include "canvas.h"
#include "wrap_line.h"

namespace {

// The canvas of the page being recorded.
struct OpenPage {
    OpenPage(toolkit::PagePicture& picture, const TPageGeometry& g)
        : canvas(&picture, toolkit::ToQFont(g.pageFont, -g.pageFont.Height)) {}
    toolkit::PainterCanvas canvas;
};

class Layout {
public:
    Layout(const PrintSettings& s, const TPageGeometry& g, TMetaFileList& pages, PageNumbers& numbers,
           const PageLayoutHooks& hooks)
        : s_(s), g_(g), pages_(pages), numbers_(numbers), hooks_(hooks) {}

    bool Run(const toolkit::StringList& lines);

private:
    std::unique_ptr<OpenPage> AddPage() {
        // The picture gets its size before OpenPage puts a canvas on it.
        toolkit::PagePicture& picture = pages_.AddMetafile();
        picture.SetSize(g_.pageWidth, g_.pageHeight);
        return std::make_unique<OpenPage>(picture, g_);
    }
    void DrawHeaderFooter(toolkit::PainterCanvas& canvas, TStringsPrinterHeaderAlign align, const std::string& text,
                          const toolkit::Rect& band) const {
        if (align == haNone || text.empty()) return;
        unsigned flags = toolkit::DT_SINGLELINE | toolkit::DT_NOPREFIX;
        if (align == haCenter) flags |= toolkit::DT_CENTER;
        if (align == haRight) flags |= toolkit::DT_RIGHT;
        // The hook gets the page number as it stands now, so a footer must be drawn before the
        // number moves on.
        canvas.DrawText(band, flags, hooks_.headerText ? hooks_.headerText(text, numbers_.page) : text);
    }

    const PrintSettings& s_;
    const TPageGeometry& g_;
    TMetaFileList& pages_;
    PageNumbers& numbers_;
    const PageLayoutHooks& hooks_;
};

bool Layout::Run(const toolkit::StringList& lines) {
    const int count = lines.Count();
    // Copies that shift by columnStride from column to column and return to the first column on a
    // new page. wrapRect stays put, because the columns are equally wide.
    toolkit::Rect numberCell = g_.numberCell;
    toolkit::Rect textCell = g_.textCell;
    toolkit::Rect wrapRect = textCell;
    if (g_.pageFont.Italic()) wrapRect.right -= g_.aveCharWidth;

    numbers_.line = s_.FirstLineNumber() - 1;
    // Gives page StartPage the number FirstPageNumber: with StartPage 3 and FirstPageNumber 1, the
    // first page laid out is -1 and the third is 1.
    numbers_.page = s_.RangeOption() == roWhole ? s_.FirstPageNumber() : s_.FirstPageNumber() - s_.StartPage() + 1;

    std::unique_ptr<OpenPage> page = AddPage();
    DrawHeaderFooter(page->canvas, s_.HeaderAlign(), s_.Header(), g_.headerBand);
    int column = 1;
    int32_t rowTop = g_.body.top;

    toolkit::StringList rows;
    const unsigned numberFlags = toolkit::DT_RIGHT | toolkit::DT_SINGLELINE | toolkit::DT_NOPREFIX;
    const unsigned rowFlags =
        toolkit::DT_SINGLELINE | toolkit::DT_EXPANDTABS | toolkit::DT_EXTERNALLEADING | toolkit::DT_NOPREFIX;
    for (int i = 0; i < count; ++i) {
        // Also called for lines the range skips. Cancelling leaves the open page without its
        // footer.
        if (hooks_.progress && !hooks_.progress(i, count - 1)) return false;
        if (s_.LineRangeOption() == roLimited && (i + 1 < s_.StartLine() || i + 1 > s_.LastLine())) continue;
        ++numbers_.line;
        rows.Clear();
        // Rows are drawn with their tabs expanded, so they are measured that way.
        toolkit::ExpandTabsCanvas drawn(page->canvas);
        WrapLine(drawn, lines.Get(i), wrapRect, s_.WordBreak(), rows);
        for (int r = 0; r < rows.Count(); ++r) {
            // The gap below the row must fit as well. The test runs once per row, so a row higher
            // than the body is still drawn after the move instead of opening pages without end.
            if (rowTop + g_.rowPitch > g_.footerBand.top) {
                if (column < s_.ColumnCount()) {
                    numberCell.left += g_.columnStride;
                    numberCell.right += g_.columnStride;
                    textCell.left += g_.columnStride;
                    textCell.right += g_.columnStride;
                    ++column;
                } else {
                    DrawHeaderFooter(page->canvas, s_.FooterAlign(), s_.Footer(), g_.footerBand);
                    // Closes the finished page before the next is added; assignment alone would
                    // create the new canvas while the old one still exists.
                    page.reset();
                    page = AddPage();
                    ++numbers_.page;
                    DrawHeaderFooter(page->canvas, s_.HeaderAlign(), s_.Header(), g_.headerBand);
                    numberCell = g_.numberCell;
                    textCell = g_.textCell;
                    column = 1;
                }
                rowTop = g_.body.top;
            }
            if (s_.LineNumber())
                page->canvas.DrawText({numberCell.left, rowTop, numberCell.right, g_.body.bottom}, numberFlags,
                                      std::to_string(numbers_.line) + ":");
            page->canvas.DrawText({textCell.left, rowTop, textCell.right, g_.body.bottom}, rowFlags, rows.Get(r));
            rowTop += g_.rowPitch;
        }
    }
    // The last page is still open here; with no lines at all it holds at most the header and
    // footer.
    DrawHeaderFooter(page->canvas, s_.FooterAlign(), s_.Footer(), g_.footerBand);
    page.reset();
    return true;
}

}  // namespace

bool LayOutPages(const PrintSettings& settings, const TPageGeometry& geometry, const toolkit::StringList& lines,
                 TMetaFileList& pages, PageNumbers& numbers, const PageLayoutHooks& hooks) {
    return Layout(settings, geometry, pages, numbers, hooks).Run(lines);
}
