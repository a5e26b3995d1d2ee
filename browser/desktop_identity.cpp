#include "desktop_identity.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>

namespace {

// Waits for the first paint of any widget, and gives the icon once that
// frame is drawn.
class IconAfterFirstFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            qApp->removeEventFilter(this);  // no later event reaches it
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QApplication::setWindowIcon(QIcon(QStringLiteral(":/qibv/qibv.svg")));
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

void SetDesktopIdentity() {
    QGuiApplication::setDesktopFileName(QStringLiteral("qibv"));
    qApp->installEventFilter(new IconAfterFirstFrame);
}
