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

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);

    void SetRequest(const FindRequest& request);
    FindRequest Request() const;

    // Shows the dialog modally with request filled in; on OK, request holds
    // the user's choice.
    static bool Execute(QWidget* parent, FindRequest& request);

    QLineEdit* EdtFind;
    QCheckBox* ChkSubject;
    QCheckBox* ChkFromName;
    QCheckBox* ChkFromAddress;
    QCheckBox* ChkBody;
    QCheckBox* ChkSelectAll;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

private:
    // OK needs a text and a place to look.
    void UpdateOk();
};
