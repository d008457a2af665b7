/*
 * Shows the fixed asset totals above a list of movements for a period, and starts the dialogs that
 * change them. FormActivate sets the period and clears the kind filter, then loads both parts. The
 * totals come from showTotals and the rows from btnSearch1Click, which combines the two date
 * fields with kindFilter_. After a dialog has stored something both are read again, since a
 * movement affects the totals as well as the list. Printing reuses the grid's query and the label
 * texts.
 */
#include "finance/gdzc.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "finance/engine/gdzc_posting.h"
#include "finance/gdzc_qc.h"
#include "finance/gdzc_zj.h"
#include "finance/rowmenu.h"
#include "platform/datepopup.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

QPointer<TF_Gdzc> F_Gdzc;

TF_Gdzc::TF_Gdzc(QWidget* parent) : TForm(QStringLiteral("F_Gdzc"), QStringLiteral("财务报表管理--固定资产"), parent)
{
    btn_Zczj = MakeButton(this, QStringLiteral("btn_Zczj"), QStringLiteral("资产增加"), [this] { btn_ZczjClick(); });
    btn_Zcjs = MakeButton(this, QStringLiteral("btn_Zcjs"), QStringLiteral("资产减少"), [this] { btn_ZcjsClick(); });
    btn_Zcjz = MakeButton(this, QStringLiteral("btn_Zcjz"), QStringLiteral("期初建账"), [this] { btn_ZcjzClick(); });
    btn_Prin = MakeButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    gdzcze = MakeLabel(this, QStringLiteral("固定资产总额："), QStringLiteral("gdzcze"));
    qcje = MakeLabel(this, QStringLiteral("期初金额："), QStringLiteral("qcje"));
    SetRole(gdzcze, QStringLiteral("money"));

    tdate11 = MakeDateEdit(this, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(this, QStringLiteral("tdate12"));
    // The period menu is given the search as its callback, so a period taken from it needs no
    // separate press of the search button.
    btnMenu1 = DatePopup(this, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu1"));
    btnSearch1 = MakeButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); });
    fymx = MakeLabel(this, QStringLiteral("固定资产明细"), QStringLiteral("fymx"));
    SetRole(fymx, QStringLiteral("strong"));

    cxGrid1 = new DataGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->addColumn(QStringLiteral("zc_rq"), QStringLiteral("发生日期"), 100).count(QStringLiteral("记录数："));
    cxGrid1->addColumn(QStringLiteral("zc_lx"), QStringLiteral("类型"), 90);
    cxGrid1->addColumn(QStringLiteral("zc_je"), QStringLiteral("金额"), 120).money().sum();
    cxGrid1->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 90);
    cxGrid1->addColumn(QStringLiteral("zc_note"), QStringLiteral("附加说明"), 300);
    // The id and a_name columns are part of the grid but hidden from the user.
    cxGrid1->addColumn(QStringLiteral("id"), QStringLiteral("id")).hidden();
    cxGrid1->addColumn(QStringLiteral("a_name"), QStringLiteral("a_name")).hidden();
    cxGrid1->setQuery(F_DataModule->query(QStringLiteral("Q_Gdzc")));

    // The menu entries for a kind go through showKind, which stores the filter and searches at
    // once.
    PopupMenu_Kind = RowMenu(cxGrid1);
    AddMenuItem(PopupMenu_Kind, QStringLiteral("显示增加资产(&X)"), [this] { showKind(QStringLiteral("资产增加")); });
    AddMenuItem(PopupMenu_Kind, QStringLiteral("显示减少资产(&Y)"), [this] { showKind(QStringLiteral("资产减少")); });
    AddMenuItem(PopupMenu_Kind, QStringLiteral("显示所有(&Z)"), [this] { showKind(QString()); });
    PopupMenu_Kind->addSeparator();
    AddMenuItem(PopupMenu_Kind, QStringLiteral("导出(&E)"), [this] { ExportGridWithDialog(cxGrid1, this); });

    bindKey(Qt::Key_F2, [this] { btnSearch1Click(); });
    bindKey(Qt::Key_Escape, [this] { close(); });

    auto* totals = new QHBoxLayout;
    totals->addWidget(gdzcze);
    totals->addSpacing(40);
    totals->addWidget(qcje);
    totals->addStretch(1);
    auto* filter = new QHBoxLayout;
    filter->addWidget(fymx);
    filter->addSpacing(20);
    filter->addWidget(new QLabel(QStringLiteral("统计日期："), this));
    filter->addWidget(tdate11);
    filter->addWidget(new QLabel(QStringLiteral("至"), this));
    filter->addWidget(tdate12);
    filter->addWidget(btnMenu1);
    filter->addWidget(btnSearch1);
    filter->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(ButtonBar({btn_Zczj, btn_Zcjs, btn_Zcjz, btn_Prin, btn_Exit}, nullptr));
    v->addLayout(totals);
    v->addLayout(filter);
    v->addWidget(cxGrid1, 1);
    resize(900, 560);
}

void TF_Gdzc::FormActivate()
{
    const QDate today = QDate::currentDate();
    // The period starts as the current month up to today: on 17 May it runs from 1 May to 17 May.
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    // Cleared before the search below, so a filter chosen in an earlier showing does not hide rows
    // now.
    kindFilter_.clear();
    showTotals();
    btnSearch1Click();
}

void TF_Gdzc::showTotals()
{
    // Read without a period or kind, so the totals do not change when the user narrows the list.
    const FixedAssetTotals t = ReadFixedAssetTotals();
    gdzcze->setText(QStringLiteral("固定资产总额：") + FormatAmountYuan(t.total));
    qcje->setText(QStringLiteral("期初金额：") + FormatAmountYuan(t.opening));
}

void TF_Gdzc::btnSearch1Click()
{
    // Dates go in as text with year first and padded month and day, such as 2024-05-01. An empty
    // kindFilter_ asks for movements of both kinds.
    const SqlText s = AssetMovementsSql(tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                                        tdate12->date().toString(QStringLiteral("yyyy-MM-dd")), kindFilter_);
    OpenQuery(cxGrid1->query(), s.sql, s.params);
}

void TF_Gdzc::showKind(const QString& kind)
{
    // The filter stays in force for later searches with other dates, until another menu entry is
    // chosen or the form is activated again.
    kindFilter_ = kind;
    btnSearch1Click();
}

void TF_Gdzc::moveAssets(bool increase)
{
    // No result means the dialog was left without storing a movement, so neither the totals nor
    // the list needs reading again.
    if (!EnterAssetMovement({increase ? AssetMove::Increase : AssetMove::Decrease})) return;
    showTotals();
    btnSearch1Click();
}

void TF_Gdzc::btn_ZczjClick()
{
    moveAssets(true);
}

void TF_Gdzc::btn_ZcjsClick()
{
    moveAssets(false);
}

void TF_Gdzc::btn_ZcjzClick()
{
    // Checked before the dialog opens, so the user does not type an amount that can no longer be
    // accepted. OpenFixedAssets can still refuse when the amount is posted.
    if (!FixedAssetOpeningAllowed()) {
        ShowInfo(QStringLiteral("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！"));
        return;
    }
    // The result is not looked at; reading the totals and list again after a cancelled dialog
    // merely repeats the same queries.
    EnterAssetOpening({});
    showTotals();
    btnSearch1Click();
}

void TF_Gdzc::btn_PrinClick()
{
    // The names in double braces are placeholders. The footer adds up zc_je over the printed rows
    // and formats the sum as money.
    ListReport lr{.title = QStringLiteral("固定资产明细表"),
                  .columns = {{QStringLiteral("zc_rq"), QStringLiteral("日期")},
                              {QStringLiteral("zc_lx"), QStringLiteral("类型")},
                              {QStringLiteral("zc_je"), QStringLiteral("金额"), QStringLiteral("money")},
                              {QStringLiteral("u_name"), QStringLiteral("经办人")},
                              {QStringLiteral("zc_note"), QStringLiteral("附加说明")}},
                  .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}<br/>{{gdzcze}}　　{{qcje}}"),
                  .footer = QStringLiteral("金额合计：{{@sum zc_je|money}}"),
                  .printDate = QStringLiteral("打印时间：{{@time}}")};
    lr.setPeriod(tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                 tdate12->date().toString(QStringLiteral("yyyy-MM-dd")));
    // The label texts already carry their captions, which is why the heading has the two
    // placeholders without any wording of its own.
    lr.setVariable(QStringLiteral("gdzcze"), gdzcze->text());
    lr.setVariable(QStringLiteral("qcje"), qcje->text());
    // The rows are those of the grid's query, so the kind filter of the last search applies to the
    // printed list too.
    lr.preview(cxGrid1->query(), this);
}

} // namespace finance
