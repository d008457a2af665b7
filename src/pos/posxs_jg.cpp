/*
 * Lists the held bills of a period in the upper grid and the focused bill's lines below, and lets
 * the user recall, delete or print them. A search fills the upper query; each change of row there,
 * and the end of each search, runs setDjList, which loads the lines for the number focusedNo
 * returns. Recalling and deleting work by that same number, not by the grid's row. A recalled bill
 * travels through recalled_: btnSaveClick fills it and closes the window, and recall() hands it to
 * the caller.
 */
#include "pos/posxs_jg.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "core/textutil.h"
#include "pos/engine/posxs_payment.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "pos/poslinepanel.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Jg> F_Posxs_Jg;

TF_Posxs_Jg::TF_Posxs_Jg(QWidget* parent) : TForm(QStringLiteral("F_Posxs_Jg"), QStringLiteral("解挂"), parent)
{
    tdate1 = MakeDateEdit(this, QStringLiteral("tdate1"));
    tdate2 = MakeDateEdit(this, QStringLiteral("tdate2"));
    btnMenu = DatePopup(this, tdate1, tdate2, [this] { btnSearch2Click(); });
    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    btnSearch2 = KeyButton(this, QStringLiteral("btnSearch2"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnSearch2Click(); });

    btnSave = MakeButton(this, QStringLiteral("btnSave"), QStringLiteral("解挂F5"), [this] { btnSaveClick(); });
    bindKey(Qt::Key_F5, [this] { btnSaveClick(); });
    PopupMenu_Prin = new QMenu(this);
    PopupMenu_Prin->setObjectName(QStringLiteral("PopupMenu_Prin"));
    btnPrinHz = PopupMenu_Prin->addAction(QStringLiteral("汇总表(&Y)"), this, [this] { Guarded([this] { btnPrinHzClick(); }); });
    btnPrinHz->setObjectName(QStringLiteral("btnPrinHz"));
    btnPrinMx = PopupMenu_Prin->addAction(QStringLiteral("明细表(&Z)"), this, [this] { Guarded([this] { btnPrinMxClick(); }); });
    btnPrinMx->setObjectName(QStringLiteral("btnPrinMx"));
    btn_Modi = MenuButton(this, QStringLiteral("btn_Modi"), QStringLiteral("打印"), PopupMenu_Prin);
    btnDel = MakeButton(this, QStringLiteral("btnDel"), QStringLiteral("删除F3"), [this] { btnDelClick(); });
    bindKey(Qt::Key_F3, [this] { btnDelClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出Esc"), [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });

    cxGridView = new DataGrid(this, QStringLiteral("cxGridView"));
    cxGridView->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 150).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("pos_xsrq"), QStringLiteral("挂单日期"), 160);
    cxGridView->addColumn(QStringLiteral("pos_yfje"), QStringLiteral("应付金额"), 110).money().sum();
    cxGridView->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 100);
    // Hidden from the user but still read into the query: the summary list prints hyname and hybh
    // from here.
    for (const char* f : {"hyname", "hybh", "hy_sn", "kh_sn", "u_sn", "ck_sn", "pos_note", "id"})
        cxGridView->addColumn(QString::fromLatin1(f), QString::fromLatin1(f)).hidden();
    cxGridView->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_PosJg")));
    // The detail grid follows the focus. The handler takes no row from the signal; setDjList asks
    // the query for its current record.
    connect(cxGridView, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setDjList(); }); });

    Label1 = MakeLabel(this, QString(), QStringLiteral("Label1"));
    SetRole(Label1, QStringLiteral("strong"));
    cxGrid1View = MakePosBillLinesGrid(this, QStringLiteral("cxGrid1View"), QStringLiteral("Q_PosJg2"));

    auto* filter = new QHBoxLayout;
    AddPeriodFields(filter, tdate1, tdate2, btnMenu, QStringLiteral("挂单日期："));
    filter->addSpacing(16);
    filter->addWidget(new QLabel(QStringLiteral("按会员编号或姓名查询："), this));
    filter->addWidget(tkey, 1);
    filter->addWidget(btnSearch2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(ButtonBar({btnSave, btn_Modi, btnDel, btnExit}));
    v->addLayout(filter);
    v->addWidget(PosListOverDetail(this, cxGridView, Label1, cxGrid1View), 1);
    resize(860, 600);
}

std::optional<RecalledBill> TF_Posxs_Jg::recall()
{
    // Cleared before the window opens, so that leaving by Esc returns nothing rather than the bill
    // of an earlier call on the same form.
    recalled_.reset();
    exec();
    return recalled_;
}

void TF_Posxs_Jg::FormActivate()
{
    // The fields must be set before the search, which reads them. The list therefore opens on
    // today's bills with no keyword, dropping whatever period was left from the last use.
    tdate1->setDate(QDate::currentDate());
    tdate2->setDate(QDate::currentDate());
    tkey->clear();
    btnSearch2Click();
}

void TF_Posxs_Jg::FormClose()
{
    cxGrid1View->query()->close();
    cxGridView->query()->close();
}

void TF_Posxs_Jg::btnSearch2Click()
{
    // Both ends go in as yyyy-MM-dd text, so one day is asked for by giving the same date twice.
    // The keyword is trimmed and sanitised first.
    const SqlText s = HeldBillsSql(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
                                   tdate2->date().toString(QStringLiteral("yyyy-MM-dd")),
                                   SanitizeText(tkey->text().trimmed()), PaymentDecimals(PosPaymentDecimals));
    OpenQuery(cxGridView->query(), s.sql, s.params);
    // Called directly as well as from currentRowChanged, so the lines match the new result even if
    // opening it raises no row change.
    setDjList();
}

QString TF_Posxs_Jg::focusedNo() const
{
    // An empty string stands for "no bill focused". Saving and deleting stop on it, while
    // setDjList passes it on to ShowPosBillLines.
    return HasRow(cxGridView) ? cxGridView->query()->str(QStringLiteral("gl_djh")) : QString();
}

void TF_Posxs_Jg::setDjList()
{
    ShowPosBillLines(Label1, cxGrid1View, focusedNo());
}

void TF_Posxs_Jg::btnSaveClick()
{
    const QString no = focusedNo();
    if (no.isEmpty()) return;
    // The list may be out of date by the time the button is pressed, so RecallHeldBill has the
    // last word. On a refusal the reason is shown, the list is read again and the window stays
    // open for another choice.
    const Outcome<RecalledBill> r = RecallHeldBill(no);
    if (!r) {
        ShowInfo(r.refusal());
        btnSearch2Click();
        return;
    }
    // Must be stored before the window closes, because recall() returns this field as soon as
    // exec() ends.
    recalled_ = *r;
    ShowInfo(QStringLiteral("解挂成功！"));
    closeWithoutAsking();
}

void TF_Posxs_Jg::btnDelClick()
{
    const QString no = focusedNo();
    if (no.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除单据信息吗？"))) return;
    // The list is read again after a refusal too, so it shows what is held now in either case.
    const Outcome<> r = DeleteHeldBill(no);
    if (!r) ShowInfo(r.refusal());
    btnSearch2Click();
}

// A list from its template in the folder "report"; without one, the plain
// list `lr` describes.
void TF_Posxs_Jg::preview(const QString& file, Query* rows, ListReport lr)
{
    // A query that is not open has nothing to list, so the call ends without a preview. lr is
    // taken by value, and setting the period changes this copy alone.
    if (!rows->active()) return;
    lr.setPeriod(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    Report r;
    // With a template, the title and the variables are handed over one by one under the names it
    // may use; without one, lr builds the layout itself, using its columns and footer.
    if (r.loadFromFileOrEmpty(Report::templatePath(file))) {
        r.setVariable(QStringLiteral("bTitle"), lr.title);
        for (const auto& v : lr.variables) r.setVariable(v.first, v.second);
        r.setDataset(rows);
    } else {
        lr.load(r, rows);
    }
    r.preview(this);
}

void TF_Posxs_Jg::btnPrinHzClick()
{
    // The columns are written out because the list differs from the grid: it adds the member's
    // name and card number, which are hidden there, and has its own order. The footer sums
    // pos_yfje over the bills listed.
    preview(QStringLiteral("posjghzb.fr3"), cxGridView->query(),
            {.title = QStringLiteral("解挂单据汇总表"),
             .columns = {{QStringLiteral("gl_djh"), QStringLiteral("单据编号")},
                         {QStringLiteral("pos_xsrq"), QStringLiteral("挂单日期")},
                         {QStringLiteral("hyname"), QStringLiteral("会员名称")},
                         {QStringLiteral("a_name"), QStringLiteral("操作员")},
                         {QStringLiteral("pos_yfje"), QStringLiteral("应付金额"), QStringLiteral("money")},
                         {QStringLiteral("hybh"), QStringLiteral("会员卡号")}},
             .footer = QStringLiteral("应付金额合计：{{@sum pos_yfje|money}}　记录数：{{@count}}")});
}

void TF_Posxs_Jg::btnPrinMxClick()
{
    // Prints the lines now in the lower grid, that is, those of one bill. The columns come from
    // the grid, so a change to its columns carries over to the plain list.
    preview(QStringLiteral("posjgmxb.fr3"), cxGrid1View->query(),
            {.title = QStringLiteral("解挂单据明细表"),
             .columns = GridReportColumns(cxGrid1View),
             .footer = QStringLiteral("金额合计：{{@sum pos_zje|money}}　记录数：{{@count}}")});
}

} // namespace pos
