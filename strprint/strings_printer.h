// The strings printer: the stored component that lays a list of Shift_JIS
// lines out into pages (margins, columns, line numbers, header and footer)
// and prints or previews them on the printer it is handed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "device_metrics.h"
#include "page_geometry.h"
#include "page_list.h"
#include "paper_info.h"
#include "print_settings.h"
#include "store_component.h"
#include "string_list.h"

namespace toolkit {
class PrinterDevice;
}

// Its published properties are those of the settings value it is.
class TStringsPrinter : public TStoreComponent, public PrintSettings {
public:
    explicit TStringsPrinter(std::string name = {});
    ~TStringsPrinter() override;

    const char* ClassName() const override { return "TStringsPrinter"; }
    // From another TStringsPrinter every published property is copied as it
    // is, without clamping; any other source throws EConvertError.
    void Assign(const TStoreComponent& source) override;
    // The published properties as the settings stream stores them.
    const TPropertyTable& Properties() const override;

    PrintSettings& Settings() { return *this; }
    const PrintSettings& Settings() const { return *this; }

    // Not published.
    std::unique_ptr<TStringsPrinterInfo> PrinterInfo;
    int32_t CurrentPageNumber = 0;  // what %p prints
    int32_t CurrentLineNumber = 0;
    // Whether page creation and sending show their progress dialog (off without a display).
    bool ShowProgressDialog = true;
    // What the job is (Shift_JIS), offered as the name of a PDF file.
    std::string DocumentName;
    // The folder the last PDF file went to (the system's path).
    std::string PdfFolder;

    // The metrics pages are laid out with on printer and this screen.
    DeviceMetrics MetricsOf(toolkit::PrinterDevice& printer);
    // Lays lines out into pictures appended to pages; false when cancelled.
    virtual bool CreatePages(const toolkit::StringList& lines, const DeviceMetrics& metrics, TMetaFileList& pages,
                             const std::string& caption);
    // The header or footer text with its % keywords replaced.
    virtual std::string ExpandHeaderText(const std::string& text);
    // Lays the lines out and prints the pages in range on printer; false when
    // page creation or sending was cancelled (nothing is printed then).
    virtual bool Print(const toolkit::StringList& lines, toolkit::PrinterDevice& printer);
    // Lays the lines out for printer and shows every page in the modal
    // preview window; false when page creation was cancelled (no window then).
    virtual bool Preview(const toolkit::StringList& lines, toolkit::PrinterDevice& printer);
};
