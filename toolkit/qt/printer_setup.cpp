#include "printer_setup.h"

#include <QAbstractPrintDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

namespace toolkit {

bool ShowPrinterSetup(QPrinter& printer, QWidget* parent) {
    // Only the choices a setup offers: no page range, copies or selection.
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setWindowTitle(QString::fromUtf8("プリンタの設定"));
    // Each print to a PDF file asks for its name then: none is given here.
    // (The dialog shows the name's field again as it opens.)
    QTimer::singleShot(0, &dialog, [&dialog] {
        for (const char* name : {"filename", "fileBrowser", "lOutput"})
            if (auto* w = dialog.findChild<QWidget*>(QLatin1String(name))) w->hide();
    });
    // Confirming a setup prints nothing, so its button must not say so.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace toolkit
