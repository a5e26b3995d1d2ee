#include "desktop_identity.h"

#include <QApplication>
#include <QIcon>

void SetDesktopIdentity() {
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/qibv/qibv.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("qibv"));
}
