#pragma once
// "删除原因": deletes a posted purchase receipt or purchase return of the
// accounts with suppliers, with the reason the clerk gives for the operation
// log (DeleteSupplierDocument: everything the posting wrote is taken back).
#include "core/money.h"
#include "platform/forms.h"

#include <QPointer>

#include "purchasing/engine/namespace.h"

class QLabel;
class QPlainTextEdit;

namespace purchasing {

// The document the dialog is to delete, as the list shows it (a return's
// amounts negative, as stored).
struct SupplierDocumentToDelete {
    QString docNo;
    QString supplierName;
    Money payable;
    Money paid;
};

class TF_WlzwGhs_Dele : public TForm {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_Dele(QWidget* parent = nullptr);

    // Shows the dialog for the document; true when it was deleted.
    bool run(const SupplierDocumentToDelete& doc);

    QLabel* lTitle;
    QLabel* lsm;
    QLabel* ldjh;
    QLabel* lghs;
    QLabel* lyfje;
    QLabel* lsfje;
    QPlainTextEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Deletes with the reason typed; a refusal is shown and the dialog stays.
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    QString docNo_;
    bool deleted_ = false;
};

extern QPointer<TF_WlzwGhs_Dele> F_WlzwGhs_Dele;

} // namespace purchasing
