/*
 * Edits one FindRequest in a modal dialog. Execute makes the round trip: SetRequest fills the
 * widgets, exec blocks until the user decides, and Request reads the widgets back after OK.
 * Outside the dialog the search text is Shift_JIS, in the widgets it is Unicode, and those two
 * methods convert it. The text field and the four place boxes report their changes to UpdateOk,
 * which decides whether OK can be pressed.
 */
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

// For this file's own UTF-8 literals; texts from messages are Shift_JIS and need SjisToQString
// instead.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, const char* hint) {
    auto* box = new QCheckBox(Text(caption), parent);
    box->setObjectName(Text(name));
    box->setStatusTip(Text(hint));
    return box;
}

}  // namespace

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(toolkit::SjisToQString(messages::FindCaption()));
    setFont(toolkit::DesignFont("ＭＳ Ｐゴシック", 13));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Text("検索する文字列(&T):"), this);
    textEdit_ = new QLineEdit(this);
    textEdit_->setObjectName(QStringLiteral("textEdit"));
    textEdit_->setMinimumWidth(280);
    // The buddy makes the label's Alt+T move the focus to the text field.
    label->setBuddy(textEdit_);
    layout->addWidget(label);
    layout->addWidget(textEdit_);

    auto* where = new QGroupBox(Text("検索する場所"), this);
    auto* whereLayout = new QHBoxLayout(where);
    subjectBox_ = Check(where, "subjectBox", "題目(&S)", "題目から探します");
    senderNameBox_ = Check(where, "senderNameBox", "送者(&N)", "送者の名前から探します");
    addressBox_ = Check(where, "addressBox", "番地(&A)", "送者のメールアドレスから探します");
    bodyBox_ = Check(where, "bodyBox", "本文(&B)", "本文からも探します。メールを全部読むので時間がかかります");
    // selectAllBox_ is not in this loop, because it has no part in whether a search can run. From
    // here on a toggled box calls UpdateOk, which uses okButton_, so no box may change state
    // before that button is made below.
    for (QCheckBox* box : {subjectBox_, senderNameBox_, addressBox_, bodyBox_}) {
        whereLayout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &FindDialog::UpdateOk);
    }
    layout->addWidget(where);

    selectAllBox_ = Check(this, "selectAllBox", "一致するメールをすべて選択する(&L)",
                         "一致したメールをすべて選択します。外すと最初の一通だけを選びます");
    layout->addWidget(selectAllBox_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okButton_ = new QPushButton(Text("検索(&F)"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(Text("キャンセル"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(textEdit_, &QLineEdit::textChanged, this, &FindDialog::UpdateOk);

    // Must stay last: SetRequest and the UpdateOk it calls touch every input widget and the OK
    // button.
    SetRequest(FindRequest{});
}

void FindDialog::SetRequest(const FindRequest& request) {
    textEdit_->setText(toolkit::SjisToQString(request.query.text));
    // With the old text selected, typing replaces it at once.
    textEdit_->selectAll();
    subjectBox_->setChecked(request.query.subject);
    senderNameBox_->setChecked(request.query.fromName);
    addressBox_->setChecked(request.query.fromAddress);
    bodyBox_->setChecked(request.query.body);
    selectAllBox_->setChecked(request.selectAll);
    // The widgets signal only real changes. A request equal to what they already hold would not
    // reach UpdateOk, and a new button starts enabled, so an empty request could otherwise leave
    // OK enabled.
    UpdateOk();
}

FindRequest FindDialog::Request() const {
    FindRequest request;
    request.query.text = toolkit::QStringToSjis(textEdit_->text());
    request.query.subject = subjectBox_->isChecked();
    request.query.fromName = senderNameBox_->isChecked();
    request.query.fromAddress = addressBox_->isChecked();
    request.query.body = bodyBox_->isChecked();
    request.selectAll = selectAllBox_->isChecked();
    return request;
}

// The text is not trimmed: a single space with one place ticked enables OK, while "abc" with no
// place ticked does not.
void FindDialog::UpdateOk() {
    const bool anyField = subjectBox_->isChecked() || senderNameBox_->isChecked() || addressBox_->isChecked() ||
                          bodyBox_->isChecked();
    okButton_->setEnabled(!textEdit_->text().isEmpty() && anyField);
}

bool FindDialog::Execute(QWidget* parent, FindRequest& request) {
    FindDialog dialog(parent);
    dialog.SetRequest(request);
    // On cancel the caller's request stays exactly as it was.
    if (dialog.exec() != QDialog::Accepted) return false;
    request = dialog.Request();
    return true;
}
