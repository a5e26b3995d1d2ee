// The preview window's parts for its tests and benchmarks, which page and
// zoom it, drag its image and read where it stands.
#pragma once

#include "preview_window.h"

// Opens the private state of a PreviewWindow, which names this struct as a friend, to code outside
// the class. It holds no state of its own: each function is static and takes the window to look
// into. The getters read the members as they stand at the call, while GotoPage and DrawPage hand
// their arguments to the window's own methods.
struct PreviewWindowProbe {
    static QFrame* ToolPanel(const PreviewWindow& w) { return w.toolPanel_; }
    static QLabel* PageNumberLabel(const PreviewWindow& w) { return w.pageNumberLabel_; }
    static QToolButton* FirstPageButton(const PreviewWindow& w) { return w.firstPageButton_; }
    static QToolButton* PreviousPageButton(const PreviewWindow& w) { return w.previousPageButton_; }
    static QToolButton* NextPageButton(const PreviewWindow& w) { return w.nextPageButton_; }
    static QToolButton* LastPageButton(const PreviewWindow& w) { return w.lastPageButton_; }
    static QToolButton* FitHeightButton(const PreviewWindow& w) { return w.fitHeightButton_; }
    static QToolButton* FitWidthButton(const PreviewWindow& w) { return w.fitWidthButton_; }
    static QToolButton* ActualSizeButton(const PreviewWindow& w) { return w.actualSizeButton_; }
    static QToolButton* CloseButton(const PreviewWindow& w) { return w.closeButton_; }
    static QStatusBar* StatusBar(const PreviewWindow& w) { return w.statusBar_; }
    static QScrollArea* PageScrollArea(const PreviewWindow& w) { return w.pageScrollArea_; }
    static PageImage* Image(const PreviewWindow& w) { return w.pageImage_; }

    // Gives the caller's own list, not a copy, so it is usable only while that list lives. A const
    // window still yields a list that can be changed.
    static TMetaFileList& Pages(const PreviewWindow& w) { return *w.pages_; }
    static int PageIndex(const PreviewWindow& w) { return w.pageIndex_; }
    static uint8_t ZoomMode(const PreviewWindow& w) { return w.zoomMode_; }
    static int VerticalBarWidth(const PreviewWindow& w) { return w.verticalBarWidth_; }
    static int HorizontalBarHeight(const PreviewWindow& w) { return w.horizontalBarHeight_; }
    static QPoint DragStart(const PreviewWindow& w) { return w.dragStart_; }

    // Paging and drawing as the window does them, without a click.
    static void GotoPage(PreviewWindow& w, int index) { w.GotoPage(index); }
    // Takes no page index: the page drawn is the one the window is on.
    static void DrawPage(PreviewWindow& w, uint8_t zoomMode) { w.DrawPage(zoomMode); }
};
