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
class TPreviewImage : public QWidget {
public:
    explicit TPreviewImage(QWidget* parent);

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

class TFormStrPreview : public QDialog {
public:
    // Pages were laid out with metrics; they stay the caller's and must
    // outlive the window.
    TFormStrPreview(const DeviceMetrics& metrics, TMetaFileList& pages);
    ~TFormStrPreview() override;

    // Shows the pages modally, the first at actual size; returns when closed.
    static void ShowStringsPreview(const DeviceMetrics& metrics, TMetaFileList& pages);

    QFrame* Panel1;
    QFrame* Bevel1;
    QLabel* Label1;
    QToolButton* SpeedButton1;  // first page
    QToolButton* SpeedButton2;  // previous page
    QToolButton* SpeedButton3;  // next page
    QToolButton* SpeedButton4;  // last page
    QToolButton* SpeedButton5;  // Adjust Height
    QToolButton* SpeedButton6;  // Adjust Width
    QToolButton* SpeedButton7;  // 100%
    QToolButton* SpeedButton8;  // Close
    QStatusBar* StatusBar1;
    QFrame* Panel2;
    QScrollArea* ScrollBox1;
    TPreviewImage* Image1;

    DeviceMetrics Metrics;  // the sheet around the pages and the screen ratio
    TMetaFileList* Pages;
    int PageIndex = 0;
    uint8_t ZoomMode = 0;  // 0 actual size, 1 fit to width, 2 fit to height
    int VScrollWidth = 0;
    int HScrollHeight = 0;
    QPoint DragStart;  // image coordinates of the last button press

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

    // Event handlers: errors go to the error box and the window stays open.
    void FormShow();
    void FormResize();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void Image1MouseDown(QMouseEvent* event);
    void Image1MouseMove(QMouseEvent* event);
    void FormMouseWheel(int wheelDelta);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename F>
    void Guarded(F&& handler);
    bool PageDoesNotFit() const;

    QWidget* boxClient_;  // the scrolled area of ScrollBox1
    bool shown_ = false;
    bool wheelAttached_ = false;
};
