// A vertical bar the user drags to change the width of the pane on its left.
#pragma once

#include <QWidget>

namespace toolkit {

class SplitterBar : public QWidget {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget* parent = nullptr);

signals:
    // The pointer moved dx pixels horizontally since the last report while dragging.
    void dragged(int dx);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    int lastX_ = 0;
};

}  // namespace toolkit
