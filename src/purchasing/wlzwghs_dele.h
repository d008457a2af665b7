#pragma once
// "删除原因": deletes a posted purchase receipt or purchase return of the
// accounts with suppliers, with the reason the clerk gives for the operation
// log (DeleteSupplierDocument: everything the posting wrote is taken back).
#include "core/money.h"
#include "masterdata/deletionreason.h"

#include <QPointer>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// The document the dialog is to delete, as the list shows it (a return's
// amounts negative, as stored).
struct SupplierDocumentToDelete {
    QString docNo;
    QString supplierName;
    Money payable;
    Money paid;
};

class TF_WlzwGhs_Dele : public masterdata::TDeletionReasonDialog {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_Dele(QWidget* parent = nullptr);

    // Shows the dialog for the document; true when it was deleted.
    bool run(const SupplierDocumentToDelete& doc);
};

extern QPointer<TF_WlzwGhs_Dele> F_WlzwGhs_Dele;

} // namespace purchasing
