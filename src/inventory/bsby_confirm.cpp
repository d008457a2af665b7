/*
 * Shows what posting a loss or overflow document would do and returns the operator's yes or no.
 * The constructor builds one panel per kind, and run stores the request, clears the answer and
 * blocks in exec. FormActivate then fills the preview for the document number and loads the
 * matching panel from kzm_cfsptmp. Only the F5 button sets confirmed_, so leaving in another way
 * answers no.
 */
#include "inventory/bsby_confirm.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/numfmt.h"

#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Bsby_Confirm> F_Bsby_Confirm;

TF_Bsby_Confirm::TF_Bsby_Confirm(QWidget* parent)
    : TForm(QStringLiteral("F_Bsby_Confirm"), QStringLiteral("报损确认"), parent)
{
    panels = new QStackedWidget(this);
    panels->setObjectName(QStringLiteral("panels"));
    // Index 0 is loss and 1 is overflow, for the arrays as well as the stacked pages. FormActivate
    // relies on the same numbering when it picks k.
    for (int k = 0; k < 2; ++k) {
        const QString word = k == 0 ? QStringLiteral("报损") : QStringLiteral("报溢");
        auto* panel = new QGroupBox(QStringLiteral("请确认您的%1信息：").arg(word), panels);
        panel->setObjectName(k == 0 ? QStringLiteral("RzPanel_Bs") : QStringLiteral("RzPanel_By"));
        auto* g = new QGridLayout;
        ckname[k] = AddInfo(g, 0, 0, word + QStringLiteral("仓库："), k == 0 ? QStringLiteral("ckname") : QStringLiteral("ckname1"));
        zje[k] = AddInfo(g, 0, 1, QStringLiteral("总金额："), k == 0 ? QStringLiteral("zje") : QStringLiteral("zje1"));
        SetRole(zje[k], QStringLiteral("money"));
        cxGrid[k] = new DataGrid(panel, k == 0 ? QStringLiteral("cxGrid") : QStringLiteral("cxGrid1"));
        cxGrid[k]->addColumn(QStringLiteral("g_name"), word + QStringLiteral("商品名称"), 150).count(QStringLiteral("合计："));
        cxGrid[k]->addColumn(QStringLiteral("tmp_ckje"), QStringLiteral("成本价"), 80).money();
        cxGrid[k]->addColumn(QStringLiteral("tmp_cksl"), word + QStringLiteral("数量"), 80).quantity().sum();
        cxGrid[k]->addColumn(QStringLiteral("tmp_currkc"), QStringLiteral("当前库存数量"), 90).quantity();
        cxGrid[k]->addColumn(QStringLiteral("tmp_kc"), word + QStringLiteral("后库存数量"), 90).quantity();
        cxGrid[k]->setQuery(F_DataModule->ownQuery(this, k == 0 ? QStringLiteral("Q_CfspTmp") : QStringLiteral("Q_CfspTmp1")));
        auto* l = new QVBoxLayout(panel);
        l->addLayout(g);
        l->addWidget(new QLabel(word + QStringLiteral("商品信息："), panel));
        l->addWidget(cxGrid[k], 1);
        panels->addWidget(panel);
    }
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("确定"), Qt::Key_F5, [this] {
        // The answer has to be set before closing, since run reads it as soon as exec returns.
        confirmed_ = true;
        closeWithoutAsking();
    });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels, 1);
    layout->addLayout(ButtonBar({btnSave, btnExit}));
    resize(640, 420);
}

void TF_Bsby_Confirm::FormActivate()
{
    const int k = request_.kind == LossKind::Overflow ? 1 : 0;
    setWindowTitle(k == 0 ? QStringLiteral("报损确认") : QStringLiteral("报溢确认"));
    panels->setCurrentIndex(k);
    ckname[k]->setText(request_.warehouseName);
    // The preview is filled before the row check and the grid query, because both read kzm_cfsptmp
    // under this document number.
    const Money total = FillLossPreview(request_.kind, request_.docNo);
    const bool lines = RowExists(QStringLiteral("select 1 from kzm_cfsptmp where yl_djh=?"), {request_.docNo});
    // A document without preview rows shows a blank amount rather than a formatted zero.
    zje[k]->setText(lines ? FormatAmount(total) : QString());
    OpenQuery(cxGrid[k]->query(), QStringLiteral("select * from kzm_cfsptmp where yl_djh=? order by id"), {request_.docNo});
    if (GridColumn* c = cxGrid[k]->column(QStringLiteral("tmp_cksl"))) ApplyQtySummaryFormat(c);
}

void TF_Bsby_Confirm::FormClose()
{
    // Both queries are closed, though a showing opens only the one for its kind.
    for (DataGrid* g : cxGrid) g->query()->close();
}

// The window is reused, so the answer is cleared before exec; a yes from an earlier showing must
// not carry over. The exchange hands the answer out and leaves false behind.
bool TF_Bsby_Confirm::run(const LossConfirmRequest& request)
{
    request_ = request;
    confirmed_ = false;
    exec();
    return std::exchange(confirmed_, false);
}

bool ConfirmLossDocument(const LossConfirmRequest& request, QWidget*)
{
    return Kept(F_Bsby_Confirm)->run(request);
}

} // namespace inventory
