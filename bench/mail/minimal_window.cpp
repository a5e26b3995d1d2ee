// The floor of a window program's start: a Qt Widgets application showing an
// empty window of the viewer's size. With --text the window shows one line of
// Japanese in the viewer's font: the floor of any window that draws text
// (fonts looked up, loaded and drawn).
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(750, 550);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(QString::fromUtf8("議事録（下書き）営業会議 Meeting room booking"), &window);
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(15);
        label->setFont(font);
        layout->addWidget(label);
    }
    window.show();
    return QApplication::exec();
}
