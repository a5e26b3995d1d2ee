// The find command's dialog: the text, where to look, and whether every match
// is selected or only the first becomes current.
#pragma once

#include <QDialog>

#include "mail_search.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

struct FindRequest {
    MailQuery query;
    bool selectAll = true;  // false: only the first match
};

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    void SetRequest(const FindRequest& request);
    FindRequest Request() const;

    // Shows the dialog modally with request filled in; on OK, request holds
    // the user's choice.
    static bool Execute(QWidget* parent, FindRequest& request);

private:
    // OK needs a text and a place to look.
    void UpdateOk();

    QLineEdit* textEdit_;
    QCheckBox* subjectBox_;
    QCheckBox* senderNameBox_;
    QCheckBox* addressBox_;
    QCheckBox* bodyBox_;
    QCheckBox* selectAllBox_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
