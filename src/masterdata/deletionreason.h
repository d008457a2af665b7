#pragma once
// "删除原因": the dialog of the accounts windows that deletes a posted
// document with the reason the clerk gives for the operation log. Each side
// names its partner and amounts and gives its deletion.
#include "core/money.h"
#include "core/outcome.h"
#include "platform/forms.h"

#include <functional>

#include "masterdata/engine/namespace.h"

class QLabel;
class QPlainTextEdit;

namespace masterdata {

// What the dialog shows of the document and how it deletes it.
struct DocumentDeletion {
    QString docNo;
    QString partnerName;
    Money due;
    Money paid;
    QString title; // e.g. "即将删除零售销售单："
    QString note;  // what the deletion does to the stock
    // Deletes the document with the reason typed.
    std::function<Outcome<>(const QString& reason)> remove;
};

class TDeletionReasonDialog : public TForm {
    Q_OBJECT
public:
    // The partner's and the two amounts' captions of the side.
    TDeletionReasonDialog(const QString& formName, const QString& partnerCaption, const QString& dueCaption,
                          const QString& paidCaption, QWidget* parent);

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
    // Shows the dialog for the document; true when it was deleted.
    bool runDeletion(const DocumentDeletion& d);
    void FormActivate() override;

private:
    std::function<Outcome<>(const QString&)> remove_;
    bool deleted_ = false;
};

} // namespace masterdata
