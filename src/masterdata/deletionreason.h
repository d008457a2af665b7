#pragma once
// "删除原因": the dialog of the accounts windows that deletes a posted
// document with the reason the clerk gives for the operation log. Each
// side's texts stand in the accounts windows' side table (AccountsSideOf);
// each side gives its deletion (everything the posting wrote is taken back).
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"
#include "masterdata/engine/partner_rules.h"
#include "platform/forms.h"

#include <functional>

#include "masterdata/engine/namespace.h"

class QLabel;
class QPlainTextEdit;

namespace masterdata {

// The document the dialog is to delete, as the accounts list shows it (a
// return's amounts negative, as stored).
struct PartnerDocumentToDelete {
    QString docNo;
    QString partnerName;
    Money due;
    Money paid;
};

// One side's deletion of a posted document with the reason typed
// (DeleteCustomerDocument, DeleteSupplierDocument).
using PostedDocumentDeletion = Outcome<> (*)(const PostingContext& ctx, const QString& docNo, const QString& reason);

class TDeletionReasonDialog : public TForm {
    Q_OBJECT
public:
    TDeletionReasonDialog(PartnerSide side, PostedDocumentDeletion remove, QWidget* parent);

    QLabel* lTitle;
    QLabel* lsm;
    QLabel* ldjh;
    QLabel* lghs;
    QLabel* lyfje;
    QLabel* lsfje;
    QPlainTextEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Shows the dialog for the document; true when it was deleted.
    bool run(const PartnerDocumentToDelete& doc);
    // Deletes with the reason typed; a refusal is shown and the dialog stays.
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    PartnerSide side_;
    PostedDocumentDeletion remove_;
    QString docNo_;
    bool deleted_ = false;
};

// One side's dialog, a type of its own for the side's kept instance.
template <PartnerSide Side, PostedDocumentDeletion Remove>
class PartnerDeletionDialog : public TDeletionReasonDialog {
public:
    explicit PartnerDeletionDialog(QWidget* parent = nullptr) : TDeletionReasonDialog(Side, Remove, parent) {}
};

} // namespace masterdata
