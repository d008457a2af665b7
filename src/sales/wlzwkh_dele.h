#pragma once
// "删除原因": deletes a posted sale or customer return of the accounts with
// customers, with the reason the clerk gives for the operation log
// (DeleteCustomerDocument: everything the posting wrote is taken back).
#include "core/money.h"
#include "masterdata/deletionreason.h"

#include <QPointer>

#include "sales/engine/namespace.h"

namespace sales {

// The document the dialog is to delete, as the list shows it.
struct CustomerDocumentToDelete {
    QString docNo;
    QString customerName;
    Money due;
    Money received;
};

class TF_Wlzwkh_Dele : public masterdata::TDeletionReasonDialog {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Dele(QWidget* parent = nullptr);

    // Shows the dialog for the document; true when it was deleted.
    bool run(const CustomerDocumentToDelete& doc);
};

extern QPointer<TF_Wlzwkh_Dele> F_Wlzwkh_Dele;

} // namespace sales
