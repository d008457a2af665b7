#include "sales/wlzwkh_dele.h"

#include "core/posting.h"
#include "platform/msgbox.h"
#include "platform/decimals.h"
#include "platform/toast.h"
#include "sales/engine/wlzwkh_dele_posting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Wlzwkh_Dele> F_Wlzwkh_Dele;

namespace {
constexpr int kReasonLength = 200;
}

TF_Wlzwkh_Dele::TF_Wlzwkh_Dele(QWidget* parent) : TForm(QStringLiteral("F_Wlzwkh_Dele"), QStringLiteral("删除原因"), parent)
{
    lTitle = MakeLabel(this, {}, QStringLiteral("lTitle"));
    SetRole(lTitle, QStringLiteral("caption"));
    ldjh = MakeLabel(this, {}, QStringLiteral("ldjh"));
    SetRole(ldjh, QStringLiteral("docno"));
    lsm = MakeLabel(this, {}, QStringLiteral("lsm"));
    SetRole(lsm, QStringLiteral("alert"));
    auto* facts = new QGridLayout;
    lghs = AddInfo(facts, 0, 0, QStringLiteral("客户名称："), QStringLiteral("lghs"), 3);
    lyfje = AddInfo(facts, 1, 0, QStringLiteral("应收金额："), QStringLiteral("lyfje"));
    lsfje = AddInfo(facts, 1, 1, QStringLiteral("实收金额："), QStringLiteral("lsfje"));
    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    connect(tnote, &QPlainTextEdit::textChanged, this, [this] {
        // The log keeps at most 200 characters of the reason.
        const QString t = tnote->toPlainText();
        if (t.size() > kReasonLength) tnote->setPlainText(t.left(kReasonLength));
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

void TF_Wlzwkh_Dele::FormActivate()
{
    tnote->clear();
    tnote->setFocus();
}

bool TF_Wlzwkh_Dele::run(const CustomerDocumentToDelete& doc)
{
    const bool sale = doc.docNo.startsWith(QLatin1String("XS"));
    docNo_ = doc.docNo;
    deleted_ = false;
    ldjh->setText(doc.docNo);
    lghs->setText(doc.customerName);
    lyfje->setText(FormatAmount(doc.due));
    lsfje->setText(FormatAmount(doc.received));
    lTitle->setText(sale ? QStringLiteral("即将删除零售销售单：") : QStringLiteral("即将删除销售退货单："));
    lsm->setText(sale ? QStringLiteral("(说明：删除该单后，库存将增加，原销售业务将撤销！)")
                      : QStringLiteral("(说明：删除该单后库存将减少，原退货业务将撤销！)"));
    exec();
    return deleted_;
}

void TF_Wlzwkh_Dele::btnOKClick()
{
    const Outcome<> done = DeleteCustomerDocument(PostingContext::Current(), docNo_, tnote->toPlainText());
    if (!done) {
        ShowInfo(done.refusal());
        return;
    }
    deleted_ = true;
    ShowToast(QStringLiteral("信息删除成功！"));
    closeWithoutAsking();
}

} // namespace sales
