// The floor of a window program's start: a Qt Widgets application showing an
// empty window of the viewer's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(750, 550);
    window.show();
    return QApplication::exec();
}
