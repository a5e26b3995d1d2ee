// The platform's printer setup on the application's printer: the printer, its
// paper and orientation. What is chosen there applies to the whole program.
#pragma once

#include <functional>

class QWidget;

namespace toolkit {

class PrinterSetupDialog {
public:
    // Shows the setup modally; true when the user confirmed it.
    bool Execute(QWidget* parent = nullptr);
};

// Replaces the setup while it lives (tests: a modal dialog would block them).
class ScopedPrinterSetupHook {
public:
    explicit ScopedPrinterSetupHook(std::function<bool()> hook);
    ~ScopedPrinterSetupHook();
    ScopedPrinterSetupHook(const ScopedPrinterSetupHook&) = delete;
    ScopedPrinterSetupHook& operator=(const ScopedPrinterSetupHook&) = delete;

private:
    std::function<bool()> previous_;
};

}  // namespace toolkit
