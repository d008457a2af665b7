#pragma once
// "删除原因": deletes a posted sale or customer return of the accounts with
// customers, with the reason the clerk gives for the operation log
// (DeleteCustomerDocument: everything the posting wrote is taken back).
#include "core/money.h"
#include "platform/forms.h"

#include <QPointer>

#include "sales/engine/namespace.h"

class QLabel;
class QPlainTextEdit;

namespace sales {

// The document the dialog is to delete, as the list shows it.
struct CustomerDocumentToDelete {
    QString docNo;
    QString customerName;
    Money due;
    Money received;
};

class TF_Wlzwkh_Dele : public TForm {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Dele(QWidget* parent = nullptr);

    // Shows the dialog for the document; true when it was deleted.
    bool run(const CustomerDocumentToDelete& doc);

    QLabel* lTitle;
    QLabel* lsm;
    QLabel* ldjh;
    QLabel* lghs;
    QLabel* lyfje;
    QLabel* lsfje;
    QPlainTextEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Deletes with the reason typed; refusals shown, the dialog then stays.
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    QString docNo_;
    bool deleted_ = false;
};

extern QPointer<TF_Wlzwkh_Dele> F_Wlzwkh_Dele;

} // namespace sales
