// The progress dialog's parts for its tests, which read its caption and bar
// and press Cancel.
#pragma once

#include "progress_dialog.h"

struct PrintProgressDialogProbe {
    static QLabel* CaptionLabel(const PrintProgressDialog& d) { return d.captionLabel_; }
    static QProgressBar* ProgressBar(const PrintProgressDialog& d) { return d.progressBar_; }
    static QPushButton* CancelButton(const PrintProgressDialog& d) { return d.cancelButton_; }
};
