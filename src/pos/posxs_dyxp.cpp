/*
 * Lists the day's counter bills above the lines of the focused one and prints a receipt again on
 * request. FormActivate loads the list, and from then on a change of row runs showLines, which
 * shows caption and detail for the number focusedNo gives. Printing takes its number from the same
 * place, so it concerns the bill focused in the list.
 */
#include "pos/posxs_dyxp.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "pos/engine/posxs_held.h"
#include "pos/poslinepanel.h"
#include "pos/engine/posxs_receipt.h"
#include "pos/posxs_fk.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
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
    cxGrid2View = MakePosBillLinesGrid(this, QStringLiteral("cxGrid2View"), QStringLiteral("Q_PosDyxp2"));

    btnPrin = MakeButton(this, QStringLiteral("btnPrin"), QStringLiteral("打印F5"), [this] { btnPrinClick(); });
    bindKey(Qt::Key_F5, [this] { btnPrinClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出Esc"), [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });

    auto* v = new QVBoxLayout(this);
    v->addLayout(ButtonBar({btnPrin, btnExit}));
    v->addWidget(PosListOverDetail(this, cxGrid1View, Label1, cxGrid2View), 1);
    resize(860, 600);
}

void TF_Posxs_Dyxp::FormActivate()
{
    // The date is read at each activation, so a form opened again on another day lists that day's
    // bills.
    const SqlText s = DayReceiptsSql(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    OpenQuery(cxGrid1View->query(), s.sql, s.params);
    // Called outright so that caption and lines are also set when the list is empty and no row can
    // be focused.
    showLines();
}

void TF_Posxs_Dyxp::FormClose()
{
    // The rows are not kept between uses; FormActivate opens the list afresh, which picks up bills
    // rung up since.
    cxGrid2View->query()->close();
    cxGrid1View->query()->close();
}

QString TF_Posxs_Dyxp::focusedNo() const
{
    // An empty string stands for no focused row; btnPrinClick then does nothing, and showLines
    // passes it on.
    return HasRow(cxGrid1View) ? cxGrid1View->query()->str(QStringLiteral("gl_djh")) : QString();
}

void TF_Posxs_Dyxp::showLines()
{
    ShowPosBillLines(Label1, cxGrid2View, focusedNo());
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
    // One copy, whatever number of copies the payment dialog would offer.
    PrintPosReceipt(no, 1);
}

} // namespace pos
