/*
 * Lists the goods that the stock alarm query finds and, for the current one, its documents between
 * two dates; a small dialog sets a new minimum stock. A search always runs downwards: btnCxClick
 * fills the upper grid from the warehouse and the key text, then btnSearch1Click fills the lower
 * grid from the upper grid's current row. The warehouse box, the key field and a row change lead
 * into the same two methods. While FormActivate sets up the controls, activating_ silences the
 * signals that would start these searches too early.
 */
#include "inventory/kcbj.h"

#include "core/dcomm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/engine/kcbj_rules.h"
#include "inventory/kccx_jth.h"
#include "inventory/kccx_pc.h"
#include "inventory/kccx_sele.h"
#include "platform/combos.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

// A QPointer becomes null when its window is destroyed, so these globals do not keep pointing at a
// deleted form.
QPointer<TF_Kcbj_Modi> F_Kcbj_Modi;
QPointer<TF_Kcbj> F_Kcbj;


// ---- TF_Kcbj_Modi ----

TF_Kcbj_Modi::TF_Kcbj_Modi(QWidget* parent) : TForm(QStringLiteral("F_Kcbj_Modi"), QStringLiteral("修改商品库存下限"), parent)
{
    auto* g = new QGridLayout;
    gsn = AddInfo(g, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(g, 0, 1, QStringLiteral("商品名称："), QStringLiteral("gname"));
    ggname = AddInfo(g, 1, 0, QStringLiteral("规格型号："), QStringLiteral("ggname"));
    dwname = AddInfo(g, 1, 1, QStringLiteral("单位："), QStringLiteral("dwname"));
    colorname = AddInfo(g, 2, 0, QStringLiteral("颜色："), QStringLiteral("colorname"));
    gkc = AddInfo(g, 2, 1, QStringLiteral("当前库存："), QStringLiteral("gkc"));
    gbz = AddInfo(g, 3, 0, QStringLiteral("备注："), QStringLiteral("gbz"));
    gzdkc = AddInfo(g, 3, 1, QStringLiteral("库存下限："), QStringLiteral("gzdkc"));
    tsl = MakeEdit(this, QStringLiteral("tsl"), 5);
    // The validator limits what can be typed to 0 to 99999, but an empty field can still be
    // confirmed. The text goes to SetMinimumStock as it stands, and its refusal is what the user
    // sees.
    tsl->setValidator(new QIntValidator(0, 99999, tsl));
    AddField(g, 4, 0, QStringLiteral("新库存下限："), tsl);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(ButtonBar({btnOK, btnCancel}));
}

// Gives true only when btnOKClick stored a new minimum. load resets saved_ first, so a cancelled
// run does not report the success of an earlier run of the same window.
bool TF_Kcbj_Modi::run(const QString& goods)
{
    load(goods);
    exec();
    return saved_;
}

void TF_Kcbj_Modi::load(const QString& goods)
{
    goods_ = goods;
    saved_ = false;
    Query q(QStringLiteral("AlarmGoods"));
    q.setSql(QStringLiteral("select g_sn, g_name, gg_name, dw_name, color_name, g_kc, g_bz, g_zdkc from kzm_goods where g_sn=?"),
             {goods});
    q.open();
    // The labels stand in the order of the selected columns, eight of each, so a column added or
    // moved in the select must be added or moved here and in the loop bound. Goods without a row
    // leave the labels blank.
    QLabel* labels[] = {gsn, gname, ggname, dwname, colorname, gkc, gbz, gzdkc};
    for (int i = 0; i < 8; ++i) labels[i]->setText(q.isEmpty() ? QString() : q.text(0, i));
    // The proposal is 1 whatever the present minimum is; that one is shown in gzdkc.
    tsl->setText(QStringLiteral("1"));
}

void TF_Kcbj_Modi::btnOKClick()
{
    const Outcome<> ok = SetMinimumStock(goods_, tsl->text());
    if (!ok) {
        // A refusal leaves the dialog open with the input in place, so the user can correct it.
        ShowInfo(ok.refusal());
        return;
    }
    // Set before closing, because run reads it as soon as exec returns.
    saved_ = true;
    closeWithoutAsking();
}

// ---- TF_Kcbj ----

TF_Kcbj::TF_Kcbj(QWidget* parent) : TForm(QStringLiteral("F_Kcbj"), QStringLiteral("库存报警查询"), parent)
{
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    btnCx = KeyButton(this, QStringLiteral("btnCx"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnCxClick(); });
    connect(tkey, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnCxClick(); }); });
    // Filling the box and choosing its first entry also change the index; without the check a
    // search would run before the key and the dates are set.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!activating_) Guarded([this] { btnCxClick(); });
    });

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    // The first argument is a field name of the StockAlarmSql result. The print template and the
    // handlers below read the same names, so a renamed field must be changed in each of these
    // places.
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品合计："));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 80);
    cxGrid1View->addColumn(QStringLiteral("kc"), QStringLiteral("当前库存"), 70).quantity();
    cxGrid1View->addColumn(QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), 70);
    cxGrid1View->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 120);
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Goods5")));
    // Moving to another row reloads its documents. The check keeps the first search of an
    // activation from loading them twice, as btnCxClick already does so itself.
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, [this] {
        if (!activating_) Guarded([this] { btnSearch1Click(); });
    });
    cxGrid1View->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu can live on the stack because exec blocks until it closes. The position arrives in
    // the grid's coordinates and must be mapped to the screen. "j" stands for the purchase list
    // and "t" for the return list, the same codes the two reference buttons pass.
    connect(cxGrid1View, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m(this);
        m.addAction(QStringLiteral("添加到进货参考(&Y)"), this, [this] { Guarded([this] { addReference(QStringLiteral("j")); }); });
        m.addAction(QStringLiteral("添加到退货参考(&Z)"), this, [this] { Guarded([this] { addReference(QStringLiteral("t")); }); });
        m.exec(cxGrid1View->mapToGlobal(p));
    });

    khmsg = MakeLabel(this, {}, QStringLiteral("khmsg"));
    tdate1 = MakeDateEdit(this, QStringLiteral("tdate1"));
    tdate2 = MakeDateEdit(this, QStringLiteral("tdate2"));
    btnMenu = DatePopup(this, tdate1, tdate2, [this] { btnSearch1Click(); });
    btnSearch1 = MakeButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), [this] { Guarded([this] { btnSearch1Click(); }); });
    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("rq"), QStringLiteral("日期"), 90).count(QStringLiteral("单据合计："));
    cxGrid2View->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 120);
    cxGrid2View->addColumn(QStringLiteral("dnote"), QStringLiteral("说明"), 70);
    cxGrid2View->addColumn(QStringLiteral("ghskh"), QStringLiteral("供货商/客户"), 120);
    cxGrid2View->addColumn(QStringLiteral("rksl"), QStringLiteral("入库数"), 70).quantity().sum();
    cxGrid2View->addColumn(QStringLiteral("cksl"), QStringLiteral("出库数"), 70).quantity().sum();
    cxGrid2View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80);
    cxGrid2View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid2View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_Jhxsmx")));

    btnModi1 = MakeButton(this, QStringLiteral("btnModi1"), QStringLiteral("修改数量"), [this] { Guarded([this] { btnModi1Click(); }); });
    btn_Jhck = MakeButton(this, QStringLiteral("btn_Jhck"), QStringLiteral("进货参考"),
                          [] { Kept(F_Kccx_Jth)->open(QStringLiteral("j")); });
    btn_Thck = MakeButton(this, QStringLiteral("btn_Thck"), QStringLiteral("退货参考"),
                          [] { Kept(F_Kccx_Jth)->open(QStringLiteral("t")); });
    btn_Kcpc = MakeButton(this, QStringLiteral("btn_Kcpc"), QStringLiteral("库存批次"), [this] {
        Guarded([this] {
            if (!HasRow(cxGrid1View)) return;
            const QString goods = cxGrid1View->query()->str(QStringLiteral("g_sn"));
            if (!goods.isEmpty()) Kept(F_Kccx_Pc)->open({goods, comCk->currentText()});
        });
    });
    btn_Kcpc->hide(); // never offered
    btn_Prin = MakeButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { Guarded([this] { btn_PrinClick(); }); });
    btn_Export = MakeButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"),
                            [this] { Guarded([this] { ExportGridWithDialog(cxGrid1View, this); }); });
    btn_Exit = KeyButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* top = new QHBoxLayout;
    top->addWidget(MakeLabel(this, QStringLiteral("当前仓库：")));
    top->addWidget(comCk);
    top->addWidget(MakeLabel(this, QStringLiteral("输入商品相关信息进行查询：")));
    top->addWidget(tkey, 1);
    top->addWidget(btnCx);
    auto* mid = new QHBoxLayout;
    mid->addWidget(khmsg, 1);
    mid->addWidget(MakeLabel(this, QStringLiteral("查询日期：")));
    mid->addWidget(tdate1);
    mid->addWidget(MakeLabel(this, QStringLiteral("至")));
    mid->addWidget(tdate2);
    mid->addWidget(btnMenu);
    mid->addWidget(btnSearch1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(cxGrid1View, 3);
    l->addLayout(mid);
    l->addWidget(cxGrid2View, 2);
    l->addLayout(ButtonBar({btnModi1, btn_Jhck, btn_Thck, btn_Kcpc, btn_Prin, btn_Export, btn_Exit}));
    resize(1000, 640);
}

// The code "-1" becomes an empty string, meaning that no single warehouse is chosen; btnModi1Click
// depends on this.
QString TF_Kcbj::warehouseCode() const
{
    const QString code = CxComboItemCode(comCk, comCk->currentIndex());
    return code == QStringLiteral("-1") ? QString() : code;
}

// Resets the window on activation: first warehouse entry, no key text, and the dates from the
// first of the month to today, so 2024-05-17 gives 2024-05-01 to 2024-05-17. Conditions set
// earlier are lost.
void TF_Kcbj::FormActivate()
{
    activating_ = true;
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                  QStringLiteral("所有仓库"));
    comCk->setCurrentIndex(0);
    tkey->clear();
    const QDate today = QDate::currentDate();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    btnCxClick();
    // Cleared only after the search, so that the row change caused by opening the upper query is
    // still ignored.
    activating_ = false;
}

void TF_Kcbj::btnCxClick()
{
    const SqlText t = StockAlarmSql(warehouseCode(), tkey->text());
    Query* q = cxGrid1View->query();
    q->setSql(t.sql, t.params);
    q->open();
    // Called directly, since the row signal is muted during activation and the lower grid must
    // also be emptied when the search finds nothing.
    btnSearch1Click();
}

// Shows the documents of the current goods item for the chosen dates and warehouse. Without a
// current row the name is cleared and the query closed, or the documents of the previous goods
// item would stay on screen.
void TF_Kcbj::btnSearch1Click()
{
    Query* d = cxGrid2View->query();
    if (!HasRow(cxGrid1View)) {
        khmsg->clear();
        d->close();
        return;
    }
    khmsg->setText(cxGrid1View->query()->str(QStringLiteral("g_name")));
    const SqlText t = AlarmDetailSql(cxGrid1View->query()->str(QStringLiteral("g_sn")),
                                     tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
                                     tdate2->date().toString(QStringLiteral("yyyy-MM-dd")), warehouseCode());
    d->setSql(t.sql, t.params);
    d->open();
}

void TF_Kcbj::btnModi1Click()
{
    // The minimum is a field of the goods row, not of a warehouse's stock, so it can be changed
    // only while no single warehouse is chosen. Otherwise the click does nothing and gives no
    // message.
    if (!warehouseCode().isEmpty() || !HasRow(cxGrid1View)) return;
    Kept(F_Kcbj_Modi)->run(cxGrid1View->query()->str(QStringLiteral("g_sn")));
    // The result of run is not looked at, so the list is read again after a cancel too. The
    // current row may differ afterwards, hence the reload of the documents.
    cxGrid1View->query()->refresh();
    btnSearch1Click();
}

// Puts the current goods item on the purchase ("j") or return ("t") reference list. The lookup
// uses goods and kind together, so an entry on one list does not count as present on the other. If
// the item is already there, the user either agrees to change its quantity, which sets modify, or
// nothing happens.
void TF_Kcbj::addReference(const QString& kind)
{
    if (!HasRow(cxGrid1View)) return;
    ReferenceEntryRequest r{kind, cxGrid1View->query()->str(QStringLiteral("g_sn")), false};
    if (RowExists(QStringLiteral("select id from kzm_ckjth where g_sn=? and jt_flag=? limit 1"), {r.goods, kind})) {
        if (!AskYesNo(QStringLiteral("参考中已存在该商品，是否修改数量？"))) return;
        r.modify = true;
    }
    EnterReferenceQuantity(r, this);
}

void TF_Kcbj::btn_PrinClick()
{
    Query* q = cxGrid1View->query();
    // Only a query that was never opened or was closed stops the print; a search without hits
    // still goes to the preview.
    if (!q->active()) return;
    Report r;
    // The part between the rows marks repeats for each record of the dataset, and its names are
    // fields of the alarm query. ckName is not a field and has to be set as a variable below.
    r.setTemplate(QStringLiteral(
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold\">库存报警商品</p>"
        "<p>当前仓库：{{ckName}}　打印日期：{{@date}}</p>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">"
        "<thead><tr><th>商品名称</th><th>商品编号</th><th>单位</th><th>商品规格</th><th>生产厂商</th><th>库存下限</th>"
        "<th>当前库存</th></tr></thead>{{#rows}}<tr><td>{{g_name}}</td><td>{{g_sn}}</td><td>{{dw_name}}</td>"
        "<td>{{gg_name}}</td><td>{{g_sccs}}</td><td align=\"right\">{{g_zdkc}}</td><td align=\"right\">{{kc|qty}}</td></tr>"
        "{{/rows}}</table><p>第{{@page}}页</p>"));
    r.setVariable(QStringLiteral("ckName"), comCk->currentText());
    // This is the grid's own query, so the print holds the rows of the last search; key text typed
    // since then has no effect on it.
    r.setDataset(q);
    r.preview(this);
}

} // namespace inventory
