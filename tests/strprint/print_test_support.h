// A printer of our own and a paint device that logs the text drawn on it, so
// layout tests can check positions and texts without pixels.
#pragma once

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app_printer.h"
#include "device_metrics.h"
#include "page_picture.h"
#include "paper_info.h"
#include "qt_text.h"

// One piece of text as the paint engine receives it: its baseline origin,
// advance and text. Qt splits a drawn string into items by script and at tabs.
struct TextItemLog {
    int sheet = 0;
    double x = 0;
    double y = 0;  // baseline
    double width = 0;
    std::string text;  // Shift_JIS
    double Right() const { return x + width; }
};

class TextLogEngine : public QPaintEngine {
public:
    TextLogEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        // Positions in device dots, whatever transform the replay set up.
        const QTransform t = state ? state->transform() : QTransform();
        const QPointF at = t.map(p);
        items.push_back({sheet, at.x(), at.y(), ti.width() * t.m11(), toolkit::QStringToSjis(ti.text())});
    }
    Type type() const override { return User; }

    int sheet = 0;
    std::vector<TextItemLog> items;
};

class TextLogDevice : public QPaintDevice {
public:
    explicit TextLogDevice(int dpi = 96, int width = 10000, int height = 10000)
        : dpi_(dpi), width_(width), height_(height) {}
    ~TextLogDevice() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<TextItemLog>& Items() { return engine_.items; }
    void NextSheet() { ++engine_.sheet; }
    int Sheet() const { return engine_.sheet; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return width_;
            case PdmHeight: return height_;
            case PdmWidthMM: return static_cast<int>(width_ * 25.4 / dpi_);
            case PdmHeightMM: return static_cast<int>(height_ * 25.4 / dpi_);
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return dpi_;
            case PdmDepth: return 32;
            case PdmNumColors: return 0x7fffffff;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    int dpi_;
    int width_;
    int height_;
    mutable TextLogEngine engine_;
};

// The text items of one page picture played on a device, in the page's dots.
inline std::vector<TextItemLog> ReplayPage(const toolkit::PagePicture& page) {
    TextLogDevice device;
    QPainter painter(&device);
    page.Play(painter);
    painter.end();
    return device.Items();
}

// A printer with settings chosen by the test. Without `usable` it behaves as
// no printer at all.
class FakePrinter : public toolkit::PrinterDevice {
public:
    bool usable = true;
    std::vector<std::string> names{"Fake"};
    int index = 0;
    std::vector<toolkit::DriverPaper> papers;
    int32_t paperCode = 9;
    int32_t dpi = 600;
    int32_t pageWidth = 4800;
    int32_t pageHeight = 6600;
    bool landscape = false;
    mutable int paperReads = 0;
    int begun = 0;
    int newPages = 0;
    int ended = 0;
    int aborted = 0;
    std::function<void()> onNewPage;  // runs as each new sheet starts
    TextLogDevice sheets{600, 4800, 6600};
    // PDF files instead of the queues: the files named, one per job.
    bool pdf = false;
    int defaultIndex = -1;
    std::vector<std::string> pdfFiles;
    // The printer's font list; empty: the screen's.
    std::vector<std::string> fonts;
    // The printer setup the user goes through; none: nothing to set up.
    std::function<bool()> setup;

    bool PrintsToPdfFile() const override { return pdf; }
    void UsePdfFile() override { pdf = true; }
    void SetPdfFileName(const std::string& path) override { pdfFiles.push_back(path); }
    int DefaultPrinterIndex() const override { return defaultIndex; }
    std::vector<std::string> FontNames() const override {
        Check();
        return fonts.empty() ? PrinterDevice::FontNames() : fonts;
    }
    bool RunSetup(QWidget*) override { return setup ? setup() : false; }

    std::vector<std::string> Printers() const override { return usable ? names : std::vector<std::string>{}; }
    int PrinterIndex() const override { return usable && !pdf ? index : -1; }
    void SetPrinterIndex(int i) override {
        index = i;
        pdf = false;
    }
    std::vector<toolkit::DriverPaper> Papers() const override {
        Check();
        ++paperReads;
        return papers;
    }
    int32_t PaperCode() const override { return Check(), paperCode; }
    int32_t DpiX() const override { return Check(), dpi; }
    int32_t PageWidth() const override { return Check(), pageWidth; }
    int32_t PageHeight() const override { return Check(), pageHeight; }
    bool Landscape() const override { return Check(), landscape; }
    QPainter& BeginDoc(const std::string&) override {
        Check();
        ++begun;
        sheets.Items().clear();
        painter_ = std::make_unique<QPainter>(&sheets);
        return *painter_;
    }
    void NewPage() override {
        ++newPages;
        sheets.NextSheet();
        if (onNewPage) onNewPage();
    }
    void EndDoc() override {
        ++ended;
        painter_.reset();
    }
    void Abort() override {
        ++aborted;
        painter_.reset();
    }

private:
    void Check() const {
        if (!usable) throw toolkit::PrinterError("no printer");
    }
    std::unique_ptr<QPainter> painter_;
};

// What a job is laid out with on printer, for a screen of screenDpi.
inline DeviceMetrics MetricsOf(toolkit::PrinterDevice& printer, int32_t screenDpi = 96) {
    TStringsPrinterInfo info;
    return ReadDeviceMetrics(printer, info, screenDpi);
}

// The items on one baseline, left to right, joined; for checking rows.
inline std::string JoinedText(const std::vector<TextItemLog>& items) {
    std::string s;
    for (const auto& item : items) s += item.text;
    return s;
}
