#pragma once
// "单据审核确认": the audit of a document saved to wait for audit. It shows the
// document, lets the auditor confirm the paid amount, the settlement mode
// and the note, and "审核通过(F5)" posts it through the owner's posting. A
// refusal or failure of the posting changes nothing; the dialog says so and
// stays open.
//
// Each window's dialog is a kept window of its own class deriving from this
// one with its Spec (names, captions, layout, posting):
//
//   TF_Spxs_Check::TF_Spxs_Check(QWidget* p) : PendingAuditDialog(SaleCheckSpec(), p) {}
//   std::optional<AuditValues> posted = RunPendingAudit(Kept(F_Spxs_Check), request);
#include "core/documentread.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"
#include "platform/forms.h"

#include <QList>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

// What the dialog shows of the waiting document.
struct PendingAuditRequest {
    QString docNo;      // gl_djh
    QString originalNo; // gl_djh2
    QString date;
    QString partnerName;
    QString warehouseName;
    QString handlerName;
    QString operatorName;
    Money due;          // sh_yfje
    Money paid;
    int settleMode = 0; // sh_th: the settlement combo's index
    QString note;
    Money quantity{}; // a document of goods only: its total quantity
};

class PendingAuditDialog : public TForm {
    Q_OBJECT
public:
    // The information shown above the paid amount.
    enum class Info { DocNo, Date, Partner, Warehouse, Handler, Operator, Due, OriginalNo, Note, Quantity };

    struct Spec {
        QString instanceName;   // "F_Cgjh_Check"
        QString partnerCaption; // "供  货  商："
        QString partnerName;    // "lGhs"
        QString dueCaption;     // "应付金额："
        QString dueName;        // "lYfje"
        QString paidCaption;    // "实付金额："
        QString settleKind;     // the settlement modes' list ("cg", "xs")
        // The rows of information, one or two each; one alone spans the row.
        QList<QList<Info>> rows;
        int noteSpan = 2;       // the columns the note spans
        QSize size{520, 300};
        // The paid amount, the settlement and the note to confirm; without
        // them the dialog only shows the document (its note as Info::Note).
        bool paidFields = true;
        QString dueUnit{};      // after the due amount ("元")
        QString caption = QStringLiteral("单据审核确认");
        // Posts the document with the auditor's values.
        std::function<Outcome<>(const AuditValues&)> post{};
    };

    PendingAuditDialog(const Spec& spec, QWidget* parent);

    QLabel* lDjh = nullptr;
    QLabel* lRq = nullptr;
    QLabel* lPartner = nullptr;
    QLabel* lCk = nullptr;
    QLabel* lUser = nullptr;
    QLabel* lCzy = nullptr;
    QLabel* lDue = nullptr;
    QLabel* lSn2 = nullptr;
    CurrencyEdit* tsfje;
    QComboBox* comJsfs;
    QTextEdit* tnote;
    QLabel* lNote = nullptr;
    QLabel* lZsl = nullptr;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // "审核通过": posts with the dialog's values; closes when it was posted.
    void saveCheckedValueTab2();

    PendingAuditRequest request;          // set by the opener
    std::optional<AuditValues> posted;    // set by a posting that went through

protected:
    void FormActivate() override;

private:
    Spec spec_;
};

// The dialog's posting from a posting of the audit (AuditPendingSale …), run
// in the current operator's name.
template <class R>
std::function<Outcome<>(const AuditValues&)> AuditPosting(Outcome<R> (*post)(const PostingContext&, const AuditValues&))
{
    return [post](const AuditValues& a) {
        const Outcome<R> done = post(PostingContext::Current(), a);
        return done ? Outcome<>::Ok() : Outcome<>::Refused(done.refusal());
    };
}

// Shows the dialog on the request; the values it posted, nothing when it was
// cancelled (or went meanwhile).
std::optional<AuditValues> RunPendingAudit(QPointer<PendingAuditDialog> dialog, const PendingAuditRequest& request);
