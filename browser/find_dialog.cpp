#include "find_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "design_window.h"
#include "messages.h"
#include "qt_text.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, const char* hint) {
    auto* box = new QCheckBox(Text(caption), parent);
    box->setObjectName(Text(name));
    box->setStatusTip(Text(hint));
    return box;
}

}  // namespace

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(toolkit::SjisToQString(messages::FindCaption()));
    setFont(toolkit::DesignFont("ＭＳ Ｐゴシック", 13));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Text("検索する文字列(&T):"), this);
    EdtFind = new QLineEdit(this);
    EdtFind->setObjectName(QStringLiteral("EdtFind"));
    EdtFind->setMinimumWidth(280);
    label->setBuddy(EdtFind);
    layout->addWidget(label);
    layout->addWidget(EdtFind);

    auto* where = new QGroupBox(Text("検索する場所"), this);
    auto* whereLayout = new QHBoxLayout(where);
    ChkSubject = Check(where, "ChkSubject", "題目(&S)", "題目から探します");
    ChkFromName = Check(where, "ChkFromName", "送者(&N)", "送者の名前から探します");
    ChkFromAddress = Check(where, "ChkFromAddress", "番地(&A)", "送者のメールアドレスから探します");
    ChkBody = Check(where, "ChkBody", "本文(&B)", "本文からも探します。メールを全部読むので時間がかかります");
    for (QCheckBox* box : {ChkSubject, ChkFromName, ChkFromAddress, ChkBody}) {
        whereLayout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &TFindDialog::UpdateOk);
    }
    layout->addWidget(where);

    ChkSelectAll = Check(this, "ChkSelectAll", "一致するメールをすべて選択する(&L)",
                         "一致したメールをすべて選択します。外すと最初の一通だけを選びます");
    layout->addWidget(ChkSelectAll);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOk = new QPushButton(Text("検索(&F)"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(Text("キャンセル"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EdtFind, &QLineEdit::textChanged, this, &TFindDialog::UpdateOk);

    SetRequest(FindRequest{});
}

void TFindDialog::SetRequest(const FindRequest& request) {
    EdtFind->setText(toolkit::SjisToQString(request.query.text));
    EdtFind->selectAll();
    ChkSubject->setChecked(request.query.subject);
    ChkFromName->setChecked(request.query.fromName);
    ChkFromAddress->setChecked(request.query.fromAddress);
    ChkBody->setChecked(request.query.body);
    ChkSelectAll->setChecked(request.selectAll);
    UpdateOk();
}

FindRequest TFindDialog::Request() const {
    FindRequest request;
    request.query.text = toolkit::QStringToSjis(EdtFind->text());
    request.query.subject = ChkSubject->isChecked();
    request.query.fromName = ChkFromName->isChecked();
    request.query.fromAddress = ChkFromAddress->isChecked();
    request.query.body = ChkBody->isChecked();
    request.selectAll = ChkSelectAll->isChecked();
    return request;
}

void TFindDialog::UpdateOk() {
    const bool anyField = ChkSubject->isChecked() || ChkFromName->isChecked() || ChkFromAddress->isChecked() ||
                          ChkBody->isChecked();
    BtnOk->setEnabled(!EdtFind->text().isEmpty() && anyField);
}

bool TFindDialog::Execute(QWidget* parent, FindRequest& request) {
    TFindDialog dialog(parent);
    dialog.SetRequest(request);
    if (dialog.exec() != QDialog::Accepted) return false;
    request = dialog.Request();
    return true;
}
