// The floor of a window program's start: a Qt Widgets application showing an
// empty window of the viewer's size. With --text the window shows one line of
// Japanese in the viewer's font: the floor of any window that draws text
// (fonts looked up, loaded and drawn). With --like ROWS BODY it shows what the
// viewer's first frame shows, and nothing else: the lines of ROWS (UTF-8, as
// `qibtool list` prints them) in a list, BODY in a text view and the viewer's
// buttons, in its fonts; Qt's own cost of that content, without reading mails.
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

namespace {

QFont Font(const char* family, int pixels) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    return font;
}

QString FileText(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void BuildLikeTheViewer(QWidget& window, const char* rowsFile, const char* bodyFile) {
    window.setFont(Font("IPAGothic", 15));
    // Margins and bars as tight as the viewer's, so the list shows as many rows.
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* panes = new QHBoxLayout;
    panes->setSpacing(2);
    layout->addLayout(panes, 1);
    auto* model = new QStandardItemModel(&window);
    const QStringList rows = FileText(rowsFile).split(u'\n', Qt::SkipEmptyParts);
    model->setColumnCount(4);
    for (const QString& row : rows) {
        // The subject may hold the separator: the other three fields are split off its end.
        QList<QStandardItem*> cells;
        qsizetype end = row.size();
        for (int field = 0; field < 3; ++field) {
            const qsizetype at = row.lastIndexOf(u';', end - 1);
            if (at < 0) break;
            cells.prepend(new QStandardItem(row.mid(at + 1, end - at - 1)));
            end = at;
        }
        cells.prepend(new QStandardItem(row.left(end)));
        model->appendRow(cells);
    }
    model->setHorizontalHeaderLabels({QString::fromUtf8("題目"), QString::fromUtf8("日付"), QString::fromUtf8("送者"),
                                      QString::fromUtf8("番地")});
    auto* list = new QTableView(&window);
    list->setModel(model);
    list->verticalHeader()->hide();
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setDefaultSectionSize(16);
    list->setShowGrid(false);
    list->setColumnWidth(0, 600);
    panes->addWidget(list, 3);
    auto* body = new QPlainTextEdit(FileText(bodyFile), &window);
    body->setReadOnly(true);
    panes->addWidget(body, 1);
    auto* layoutButtons = new QHBoxLayout;
    for (const char* caption : {"題目表示", "最初の表示", "本文表示"}) {
        auto* button = new QPushButton(QString::fromUtf8(caption), &window);
        button->setFont(Font("IPAPGothic", 13));
        button->setFixedHeight(16);
        layoutButtons->addWidget(button);
    }
    layout->addLayout(layoutButtons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QPushButton(QString::fromUtf8("印刷"), &window));
    auto* help = new QLabel(QString::fromUtf8("メールの表題を表示します。\nダブルクリックで最大幅で表示します"), &window);
    help->setFont(Font("IPAPGothic", 13));
    bottom->addWidget(help, 1);
    bottom->addWidget(new QPushButton(QString::fromUtf8("閉じる(&C)"), &window));
    layout->addLayout(bottom);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(750, 550);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(QString::fromUtf8("議事録（下書き）営業会議 Meeting room booking"), &window);
        label->setFont(Font("IPAGothic", 15));
        layout->addWidget(label);
    } else if (argc > 3 && std::strcmp(argv[1], "--like") == 0) {
        BuildLikeTheViewer(window, argv[2], argv[3]);
    }
    window.show();
    return QApplication::exec();
}
