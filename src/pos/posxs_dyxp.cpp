#include "pos/posxs_dyxp.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "pos/engine/posxs_held.h"
#include "pos/engine/posxs_receipt.h"
#include "pos/posxs_fk.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Dyxp> F_Posxs_Dyxp;

TF_Posxs_Dyxp::TF_Posxs_Dyxp(QWidget* parent)
    : TForm(QStringLiteral("F_Posxs_Dyxp"), QStringLiteral("补打当天小票"), parent)
{
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("销售单号"), 150).count(QStringLiteral("记录数："));
    cxGrid1View->addColumn(QStringLiteral("pos_xsrq"), QStringLiteral("销售时间"), 160);
    cxGrid1View->addColumn(QStringLiteral("hy_bh"), QStringLiteral("会员编号"), 100);
    cxGrid1View->addColumn(QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 100);
    cxGrid1View->addColumn(QStringLiteral("pos_yfje"), QStringLiteral("应付金额"), 110).money().sum();
    cxGrid1View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 100);
    for (const char* f : {"hy_sn", "kh_sn", "u_sn", "ck_sn", "pos_note", "id"})
        cxGrid1View->addColumn(QString::fromLatin1(f), QString::fromLatin1(f)).hidden();
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_PosDyxp")));
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { showLines(); }); });

    Label1 = MakeLabel(this, QString(), QStringLiteral("Label1"));
    SetRole(Label1, QStringLiteral("strong"));
    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).count(QStringLiteral("记录数："));
    cxGrid2View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    cxGrid2View->addColumn(QStringLiteral("pos_dj"), QStringLiteral("单价"), 90).money();
    cxGrid2View->addColumn(QStringLiteral("pos_dzl"), QStringLiteral("折扣"), 70).format(QStringLiteral("0.00"));
    cxGrid2View->addColumn(QStringLiteral("dhdj"), QStringLiteral("折后单价"), 90).money();
    cxGrid2View->addColumn(QStringLiteral("pos_sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGrid2View->addColumn(QStringLiteral("pos_zje"), QStringLiteral("金额"), 100).money().sum();
    cxGrid2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_PosDyxp2")));

    btnPrin = MakeButton(this, QStringLiteral("btnPrin"), QStringLiteral("打印F5"), [this] { btnPrinClick(); });
    bindKey(Qt::Key_F5, [this] { btnPrinClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出Esc"), [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });

    auto* lower = new QWidget(this);
    auto* lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(Label1);
    lv->addWidget(cxGrid2View, 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(cxGrid1View);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(ButtonBar({btnPrin, btnExit}));
    v->addWidget(split, 1);
    resize(860, 600);
}

void TF_Posxs_Dyxp::FormActivate()
{
    const SqlText s = DayReceiptsSql(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    OpenQuery(cxGrid1View->query(), s.sql, s.params);
    showLines();
}

void TF_Posxs_Dyxp::FormClose()
{
    cxGrid2View->query()->close();
    cxGrid1View->query()->close();
}

QString TF_Posxs_Dyxp::focusedNo() const
{
    return HasRow(cxGrid1View) ? cxGrid1View->query()->str(QStringLiteral("gl_djh")) : QString();
}

void TF_Posxs_Dyxp::showLines()
{
    const QString no = focusedNo();
    if (no.isEmpty()) {
        Label1->clear();
        cxGrid2View->query()->close();
        return;
    }
    Label1->setText(QStringLiteral("单据 ") + no + QStringLiteral(" 的详细信息"));
    const SqlText s = HeldLinesSql(no);
    OpenQuery(cxGrid2View->query(), s.sql, s.params);
}

// A held bill is not paid: it has no receipt to print again.
void TF_Posxs_Dyxp::btnPrinClick()
{
    const QString no = focusedNo();
    if (no.isEmpty()) return;
    if (IsHeldBill(no)) {
        ShowInfo(QStringLiteral("挂单还未付款，不能补打小票！"));
        return;
    }
    PrintPosReceipt(no, 1);
}

} // namespace pos
