/*
 * Runs a modal dialog that asks why a posted document is to be deleted and then has it deleted.
 * run() fills the labels and resets docNo_ and deleted_ before exec(); btnOKClick() passes the
 * number and the typed reason to the function given at construction and sets deleted_ only on
 * success. run() returns that flag, not the dialog's result code. The partner side picks the texts
 * and is set once, in the constructor.
 */
#include "masterdata/deletionreason.h"

#include "masterdata/accountswindow.h"

#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "platform/toast.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// The log keeps at most 200 characters of the reason.
constexpr int kDeletionReasonLength = 200;

} // namespace

TDeletionReasonDialog::TDeletionReasonDialog(PartnerSide side, PostedDocumentDeletion remove, QWidget* parent)
    : TForm(AccountsSideOf(side).deletion.formName, QStringLiteral("删除原因"), parent), side_(side), remove_(remove)
{
    const AccountsSide::Deletion& texts = AccountsSideOf(side).deletion;
    lTitle = MakeLabel(this, {}, QStringLiteral("lTitle"));
    SetRole(lTitle, QStringLiteral("caption"));
    ldjh = MakeLabel(this, {}, QStringLiteral("ldjh"));
    SetRole(ldjh, QStringLiteral("docno"));
    lsm = MakeLabel(this, {}, QStringLiteral("lsm"));
    SetRole(lsm, QStringLiteral("alert"));
    auto* facts = new QGridLayout;
    lghs = AddInfo(facts, 0, 0, texts.partnerCaption, QStringLiteral("lghs"), 3);
    lyfje = AddInfo(facts, 1, 0, texts.dueCaption, QStringLiteral("lyfje"));
    lsfje = AddInfo(facts, 1, 1, texts.paidCaption, QStringLiteral("lsfje"));
    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    // Cutting with setPlainText fires textChanged again, but the second pass sees exactly 200
    // characters and stops. A pasted reason of 230 characters loses its last 30.
    connect(tnote, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = tnote->toPlainText();
        if (t.size() > kDeletionReasonLength) tnote->setPlainText(t.left(kDeletionReasonLength));
    });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape,
                          [this] { closeWithoutAsking(QDialog::Rejected); });

    auto* title = new QHBoxLayout;
    title->addWidget(lTitle);
    title->addWidget(ldjh);
    title->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(title);
    l->addLayout(facts);
    l->addWidget(lsm);
    l->addWidget(new QLabel(QStringLiteral("请在下面输入删除原因（原因将存入系统日志）："), this));
    l->addWidget(tnote, 1);
    l->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(460, 300);
}

void TDeletionReasonDialog::FormActivate()
{
    // The dialog object can be run again for another document, so the reason typed for the last
    // one must not carry over.
    tnote->clear();
    tnote->setFocus();
}

bool TDeletionReasonDialog::run(const PartnerDocumentToDelete& doc)
{
    const AccountsSide& side = AccountsSideOf(side_);
    const AccountsSide::Deletion& texts = side.deletion;
    // A number that begins with the side's outKind takes the own-document title and note, any
    // other number the return ones.
    const bool own = doc.docNo.startsWith(side.settings.outKind);
    docNo_ = doc.docNo;
    deleted_ = false;
    ldjh->setText(doc.docNo);
    lghs->setText(doc.partnerName);
    lyfje->setText(FormatAmount(doc.due));
    lsfje->setText(FormatAmount(doc.paid));
    lTitle->setText(own ? texts.ownTitle : texts.returnTitle);
    lsm->setText(own ? texts.ownNote : texts.returnNote);
    exec();
    return deleted_;
}

void TDeletionReasonDialog::btnOKClick()
{
    // With no number the deletion function is not called, and the fixed refusal takes the same
    // path as one that the function returns.
    const Outcome<> done = docNo_.isEmpty() ? Outcome<>::Refused(QStringLiteral("没有可删除的单据！"))
                                            : remove_(PostingContext::Current(), docNo_, tnote->toPlainText());
    if (!done) {
        ShowInfo(done.refusal());
        return;
    }
    deleted_ = true;
    ShowToast(QStringLiteral("信息删除成功！"));
    closeWithoutAsking();
}

} // namespace masterdata
