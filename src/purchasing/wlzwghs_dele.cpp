#include "purchasing/wlzwghs_dele.h"

#include "core/posting.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "platform/toast.h"
#include "purchasing/engine/wlzwghs_dele_posting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_WlzwGhs_Dele> F_WlzwGhs_Dele;

namespace {
constexpr int kSupplierReasonLength = 200;
}

TF_WlzwGhs_Dele::TF_WlzwGhs_Dele(QWidget* parent)
    : TForm(QStringLiteral("F_WlzwGhs_Dele"), QStringLiteral("删除原因"), parent)
{
    lTitle = MakeLabel(this, {}, QStringLiteral("lTitle"));
    SetRole(lTitle, QStringLiteral("caption"));
    ldjh = MakeLabel(this, {}, QStringLiteral("ldjh"));
    SetRole(ldjh, QStringLiteral("docno"));
    lsm = MakeLabel(this, {}, QStringLiteral("lsm"));
    SetRole(lsm, QStringLiteral("alert"));
    auto* facts = new QGridLayout;
    lghs = AddInfo(facts, 0, 0, QStringLiteral("供货商名称："), QStringLiteral("lghs"), 3);
    lyfje = AddInfo(facts, 1, 0, QStringLiteral("应付金额："), QStringLiteral("lyfje"));
    lsfje = AddInfo(facts, 1, 1, QStringLiteral("实付金额："), QStringLiteral("lsfje"));
    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    connect(tnote, &QPlainTextEdit::textChanged, this, [this] {
        // The log keeps at most 200 characters of the reason.
        const QString t = tnote->toPlainText();
        if (t.size() > kSupplierReasonLength) tnote->setPlainText(t.left(kSupplierReasonLength));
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

void TF_WlzwGhs_Dele::FormActivate()
{
    tnote->clear();
    tnote->setFocus();
}

bool TF_WlzwGhs_Dele::run(const SupplierDocumentToDelete& doc)
{
    const bool receipt = doc.docNo.startsWith(QLatin1String("CJ"));
    docNo_ = doc.docNo;
    deleted_ = false;
    ldjh->setText(doc.docNo);
    lghs->setText(doc.supplierName);
    lyfje->setText(FormatAmount(doc.payable));
    lsfje->setText(FormatAmount(doc.paid));
    lTitle->setText(receipt ? QStringLiteral("即将删除采购进货单：") : QStringLiteral("即将删除采购退货单："));
    lsm->setText(receipt ? QStringLiteral("(说明：删除该单后，库存将减少，原进货操作将撤销！)")
                         : QStringLiteral("(说明：删除该单后库存将增加，原退货操作将撤销！)"));
    exec();
    return deleted_;
}

void TF_WlzwGhs_Dele::btnOKClick()
{
    const Outcome<> done = DeleteSupplierDocument(PostingContext::Current(), docNo_, tnote->toPlainText());
    if (!done) {
        ShowInfo(done.refusal());
        return;
    }
    deleted_ = true;
    ShowToast(QStringLiteral("信息删除成功！"));
    closeWithoutAsking();
}

} // namespace purchasing
