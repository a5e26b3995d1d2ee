// The application's current hint: the status tip of the widget under the
// pointer or of its nearest ancestor that has one, or of the highlighted menu
// item. Hints show only where the program puts them, never as pop-ups.
#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QPoint;
class QWidget;

namespace toolkit {

class HintTracker : public QObject {
    Q_OBJECT
public:
    explicit HintTracker(QObject* parent = nullptr);
    ~HintTracker() override;

    const QString& CurrentHint() const { return hint_; }
    // The hint a widget gives: its own status tip or its nearest ancestor's.
    static QString HintOf(const QWidget* widget);
    // The hint of what lies at a point of the screen in the window; empty outside it.
    static QString HintAt(const QWidget& window, const QPoint& global);
    void SetCurrentHint(const QString& hint);
    // Highlighted items of the menu give their status tips as the hint.
    void TrackMenu(QMenu* menu);

signals:
    void hintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString hint_;
};

}  // namespace toolkit
