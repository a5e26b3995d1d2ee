// The print preview window: one page at a time on its sheet, at actual size
// or fitted to the window's width or height.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <functional>

#include "device_metrics.h"

class QFrame;
class QLabel;
class QMouseEvent;
class QScrollArea;
class QStatusBar;
class QToolButton;
class TMetaFileList;

// The page image: shows one bitmap at its own size and reports the mouse in
// its own coordinates.
class PageImage : public QWidget {
public:
    explicit PageImage(QWidget* parent);

    // The bitmap shown; the widget takes its size.
    const QImage& Picture() const { return picture_; }
    QImage& Picture() { return picture_; }
    // Drops the old bitmap before a white one of the new size is made, so only
    // one lives at a time.
    void NewPicture(int width, int height);

    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

class PreviewWindow : public QDialog {
public:
    // Pages were laid out with metrics; they stay the caller's and must
    // outlive the window.
    PreviewWindow(const DeviceMetrics& metrics, TMetaFileList& pages);
    ~PreviewWindow() override;

    // Shows the pages modally, the first at actual size; returns when closed.
    static void ShowStringsPreview(const DeviceMetrics& metrics, TMetaFileList& pages);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct PreviewWindowProbe;

    // Shows page index (clamped to the list) with the current zoom mode.
    void GotoPage(int index);
    // Sizes the image for the zoom mode and draws the current page into it.
    void DrawPage(uint8_t zoomMode);
    // The page's picture in a zoom mode, in this window.
    QSize PictureSize(uint8_t zoomMode) const;
    // To the next larger (Ctrl++) or smaller (Ctrl+-) of the three sizes.
    void Zoom(bool larger);
    // Scrolls to the top left and centres an image smaller than the view.
    void CenterImage();
    bool PageDoesNotFit() const;

    // Runs an event handler: an error goes to the error box and the window stays open.
    template <typename F>
    void Guarded(F&& handler);

    // The event handlers.
    // Sizes and places the window for the first page once it is shown.
    void FitToScreen();
    void StartDrag(QMouseEvent* event);
    void DragPage(QMouseEvent* event);
    void ScrollByWheel(int wheelDelta);
    void ShowFirstPage();
    void ShowPreviousPage();
    void ShowNextPage();
    void ShowLastPage();
    void FitHeight();
    void FitWidth();
    void ShowActualSize();
    void CloseWindow();

    QFrame* toolPanel_;
    QFrame* pageNumberBevel_;
    QLabel* pageNumberLabel_;
    QToolButton* firstPageButton_;
    QToolButton* previousPageButton_;
    QToolButton* nextPageButton_;
    QToolButton* lastPageButton_;
    QToolButton* fitHeightButton_;
    QToolButton* fitWidthButton_;
    QToolButton* actualSizeButton_;
    QToolButton* closeButton_;
    QStatusBar* statusBar_;
    QFrame* pagePanel_;
    QScrollArea* pageScrollArea_;
    QWidget* scrolledArea_;  // what pageScrollArea_ scrolls, the image on it
    PageImage* pageImage_;

    DeviceMetrics metrics_;  // the sheet around the pages and the screen ratio
    TMetaFileList* pages_;
    int pageIndex_ = 0;
    uint8_t zoomMode_ = 0;  // 0 actual size, 1 fit to width, 2 fit to height
    int verticalBarWidth_ = 0;
    int horizontalBarHeight_ = 0;
    QPoint dragStart_;  // image coordinates of the last button press
    bool shown_ = false;
    bool wheelAttached_ = false;
};
