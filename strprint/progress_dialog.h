// The small dialog that shows how far page creation or sending has come and
// offers to cancel it.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "print_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

class PrintProgressDialog : public QDialog {
public:
    explicit PrintProgressDialog(QWidget* parent = nullptr);

    // Shows the caption and Index / Total as a percentage, repaints at once and
    // lets pending events through, so a click on Cancel gets in.
    void UpdateProgress(const std::string& caption, int total, int index);
    // Whether Cancel was clicked.
    bool Canceled() const { return canceled_; }

private:
    friend struct PrintProgressDialogProbe;
    friend std::unique_ptr<PrintProgressDialog> ShowProgress(const std::string&);

    QLabel* captionLabel_;
    QProgressBar* progressBar_;
    QPushButton* cancelButton_;
    bool canceled_ = false;
    std::string shownCaption_;  // what captionLabel_ shows, to skip repainting it
};

// Creates the dialog with the caption and the bar at 0 and shows it. While a
// modal dialog runs, the progress belongs to it and is modal to it: Qt takes
// every input from a window outside the modal one, Cancel included. Otherwise
// it is not modal and belongs to the active window, if any.
std::unique_ptr<PrintProgressDialog> ShowProgress(const std::string& caption);

// The dialog as a job step's progress, captioned by caption(done, total): shown
// at the first report, closed as soon as Cancel is seen or when the last copy
// of the callback goes.
PrintProgress ProgressDialogFor(std::function<std::string(int done, int total)> caption);
