#include "sales/spxs_check.h"

#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Spxs_Check> F_Spxs_Check;

TF_Spxs_Check::TF_Spxs_Check(QWidget* parent) : TForm(QStringLiteral("F_Spxs_Check"), QStringLiteral("单据审核确认"), parent)
{
    auto* group = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    auto* g = new QGridLayout(group);
    lDjh = AddInfo(g, 0, 0, QStringLiteral("单据编号："), QStringLiteral("lDjh"));
    lRq = AddInfo(g, 0, 1, QStringLiteral("开单日期："), QStringLiteral("lRq"));
    lKh = AddInfo(g, 1, 0, QStringLiteral("客户名称："), QStringLiteral("lKh"), 3);
    lCk = AddInfo(g, 2, 0, QStringLiteral("仓库名称："), QStringLiteral("lCk"));
    lUser = AddInfo(g, 2, 1, QStringLiteral("经  办  人："), QStringLiteral("lUser"));
    lCzy = AddInfo(g, 3, 0, QStringLiteral("操  作  员："), QStringLiteral("lCzy"));
    lYsje = AddInfo(g, 3, 1, QStringLiteral("应收金额："), QStringLiteral("lYsje"));
    lSn2 = AddInfo(g, 4, 0, QStringLiteral("原始单号："), QStringLiteral("lSn2"), 3);
    tsfje = new CurrencyEdit(group, QStringLiteral("tsfje"));
    tsfje->setDecimalPlaces(2);
    tsfje->setAmount(true);
    tsfje->setMaxLength(10);
    auto* paid = new QHBoxLayout;
    paid->setContentsMargins(0, 0, 0, 0);
    paid->addWidget(tsfje, 1);
    paid->addWidget(new QLabel(QStringLiteral("元"), group));
    auto* paidWidget = new QWidget(group);
    paidWidget->setLayout(paid);
    comJsfs = MakeCombo(group, QStringLiteral("comJsfs"));
    tnote = new QTextEdit(group);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaximumHeight(70);
    AddField(g, 5, 0, QStringLiteral("实收金额："), paidWidget);
    AddField(g, 5, 1, QStringLiteral("结算方式："), comJsfs);
    AddField(g, 6, 0, QStringLiteral("单据备注："), tnote, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("审核通过"), Qt::Key_F5, [this] { saveCheckedValueTab2(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(520, 320);
}

void TF_Spxs_Check::FormActivate()
{
    audited = false;
    tnote->clear();
    FillSettleModeCombo(comJsfs, QStringLiteral("xs"));
    lDjh->setText(request.docNo);
    lKh->setText(request.customerName);
    lRq->setText(request.date);
    lCk->setText(request.warehouseName);
    lUser->setText(request.handlerName);
    lCzy->setText(request.operatorName);
    lYsje->setText(FormatAmount(request.due));
    tsfje->setValue(request.paid);
    lSn2->setText(request.originalNo);
    tnote->setPlainText(request.note);
    comJsfs->setCurrentIndex(qBound(0, request.settleMode, comJsfs->count() - 1));
    tsfje->setFocus();
}

void TF_Spxs_Check::saveCheckedValueTab2()
{
    const SaleAudit a{request.docNo, tsfje->value(),
                      comJsfs->currentIndex() == 1 ? SaleRestReceivable : SaleSettleByPaid, tnote->toPlainText()};
    // One transaction: a refusal or a failure (shown by the key's guard)
    // leaves the sale waiting as it was.
    if (const auto posted = AuditPendingSale(PostingContext::Current(), a); !posted) {
        ShowInfo(posted.refusal());
        return;
    }
    audited = true;
    closeWithoutAsking();
}

bool AuditPendingSaleInDialog(const PendingSaleAuditRequest& request)
{
    const QPointer<TF_Spxs_Check> w = Kept(F_Spxs_Check);
    w->request = request;
    w->exec();
    return w && std::exchange(w->audited, false);
}

} // namespace sales
