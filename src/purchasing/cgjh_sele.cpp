#include "purchasing/cgjh_sele.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "purchasing/engine/cgjh_rules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgjh_Sele> F_Cgjh_Sele;
QPointer<TF_Cgjh_Sele_Search> F_Cgjh_Sele_Search;

namespace {

Query* History()
{
    return F_DataModule->query(QStringLiteral("Q_CgjhSeleJh"));
}

Query* Quotations()
{
    return F_DataModule->query(QStringLiteral("Q_CgjhSeleBj"));
}

} // namespace

TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget* parent)
    : TForm(QStringLiteral("F_Cgjh_Sele"), QStringLiteral("商品信息(采购进货)"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    lSpbh = MakeLabel(info, {}, QStringLiteral("lSpbh"));
    lSpmc = MakeLabel(info, {}, QStringLiteral("lSpmc"));
    lGgxh = MakeLabel(info, {}, QStringLiteral("lGgxh"));
    lDw = MakeLabel(info, {}, QStringLiteral("lDw"));
    lColor = MakeLabel(info, {}, QStringLiteral("lColor"));
    lSccs = MakeLabel(info, {}, QStringLiteral("lSccs"));
    lBz = MakeLabel(info, {}, QStringLiteral("lBz"));
    lKc = MakeLabel(info, {}, QStringLiteral("lKc"));
    lScjj = MakeLabel(info, {}, QStringLiteral("lScjj"));
    SetRole(lKc, QStringLiteral("alert"));
    AddField(g, 0, 0, QStringLiteral("商品编号："), lSpbh);
    AddField(g, 0, 1, QStringLiteral("商品名称："), lSpmc);
    AddField(g, 1, 0, QStringLiteral("规格型号："), lGgxh);
    AddField(g, 1, 1, QStringLiteral("单        位："), lDw);
    AddField(g, 2, 0, QStringLiteral("颜        色："), lColor);
    AddField(g, 2, 1, QStringLiteral("生产厂商："), lSccs);
    AddField(g, 3, 0, QStringLiteral("备        注："), lBz, 2);
    AddField(g, 4, 0, QStringLiteral("当前库存："), lKc);
    AddField(g, 4, 1, QStringLiteral("上次进价："), lScjj);
    tdj = new CurrencyEdit(info, QStringLiteral("tdj"));
    tdj->setMaxLength(9);
    tsl = new CurrencyEdit(info, QStringLiteral("tsl"));
    tsl->setMaxLength(9);
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    // A quantity is never negative: the minus key does nothing.
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), tsl));
    AddField(g, 5, 0, QStringLiteral("参考进价："), tdj);
    AddField(g, 5, 1, QStringLiteral("数量："), tsl);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGridJh = new DataGrid(this, QStringLiteral("cxGridJh"));
    cxGridJh->addColumn(QStringLiteral("j_jhrq"), QStringLiteral("供货日期"), 90);
    cxGridJh->addColumn(QStringLiteral("j_sn"), QStringLiteral("单据号"), 130);
    cxGridJh->addColumn(QStringLiteral("jh_dj"), QStringLiteral("采购单价"), 80).money();
    cxGridJh->addColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGridJh->addColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90).money();
    cxGridJh->setQuery(History());
    cxGridBj = new DataGrid(this, QStringLiteral("cxGridBj"));
    cxGridBj->addColumn(QStringLiteral("gb_bjrq"), QStringLiteral("报价日期"), 90);
    cxGridBj->addColumn(QStringLiteral("gb_bj"), QStringLiteral("报价"), 80).money();
    cxGridBj->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80).money();
    cxGridBj->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).money();
    cxGridBj->addColumn(QStringLiteral("u_name"), QStringLiteral("报价人"), 70);
    cxGridBj->addColumn(QStringLiteral("gb_note"), QStringLiteral("备注"), 140);
    cxGridBj->setQuery(Quotations());
    tabBj = cxGridBj;
    cxPage->addTab(cxGridJh, QStringLiteral("该商品进货记录"));
    cxPage->addTab(cxGridBj, QStringLiteral("报价记录"));
    connect(cxGridJh, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { takeHistoryRow(); }); });
    connect(cxGridBj, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { takeQuotationRow(); }); });
    cxGridJh->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* take = new QAction(QStringLiteral("确定(&Y)"), cxGridJh);
    connect(take, &QAction::triggered, this, [this] { Guarded([this] { takeHistoryRow(); }); });
    auto* search = new QAction(QStringLiteral("查询(&Z)"), cxGridJh);
    connect(search, &QAction::triggered, this, [this] { Guarded([this] { openSearch(); }); });
    cxGridJh->addActions({take, search});
    cxGridBj->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* takeBj = new QAction(QStringLiteral("确定(&Z)"), cxGridBj);
    connect(takeBj, &QAction::triggered, this, [this] { Guarded([this] { takeQuotationRow(); }); });
    cxGridBj->addAction(takeBj);

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    ConfirmOnEnter(this, btnOK);
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(cxPage, 1);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(560, 480);
}

void TF_Cgjh_Sele::FormActivate()
{
    const QString& goods = request.goodsCode;
    const QString& warehouse = request.warehouseCode;
    Query g(QStringLiteral("SeleGoods"));
    g.setSql(QStringLiteral("select * from kzm_goods where g_sn=? order by id limit 1"), {goods});
    g.open();
    lSpbh->setText(g.isEmpty() ? QString() : g.str(QStringLiteral("g_sn")));
    lSpmc->setText(g.isEmpty() ? QString() : g.str(QStringLiteral("g_name")));
    lGgxh->setText(g.isEmpty() ? QString() : g.str(QStringLiteral("gg_name")));
    lDw->setText(g.isEmpty() ? QString() : g.str(QStringLiteral("dw_name")));
    lColor->setText(g.isEmpty() ? QString() : g.str(QStringLiteral("color_name")));
    lSccs->setText(g.isEmpty() ? QString() : g.str(QStringLiteral("g_sccs")));
    lBz->setText(g.isEmpty() ? QString() : g.str(QStringLiteral("g_bz")));
    lScjj->setText(FormatYuan(g.isEmpty() ? Money() : g.money(QStringLiteral("g_scjj"))));
    switch (request.stock) {
    case PurchaseLineRequest::Stock::Warehouse: lKc->setText(StockQtyText(warehouse, goods)); break;
    case PurchaseLineRequest::Stock::WarehouseOnly: lKc->setText(StockQtyTextOrAll(warehouse, goods, {})); break;
    case PurchaseLineRequest::Stock::AllWarehouses:
        lKc->setText(StockQtyTextOrAll(warehouse, goods, QStringLiteral("all")));
        break;
    }
    tdj->setValue(DefaultPurchasePrice(goods));
    if (!quantitySet_) {
        tsl->setValue(Money(1));
        quantitySet_ = true;
    }

    OpenQuery(History(),
              QStringLiteral("select l.id, h.j_jhrq, l.j_sn, l.jh_dj, l.jh_sl, l.jh_zje from kzm_jhsp l "
                             "join kzm_jhd h on h.j_sn=l.j_sn where l.g_sn=? order by l.id desc limit 10"),
              {goods});
    OpenQuery(Quotations(),
              QStringLiteral("select b.id, b.gb_bjrq, b.gb_bj, g.g_jj, g.g_sj, u.u_name, b.gb_note from kzm_ghsbj b "
                             "join kzm_goods g on g.g_sn=b.g_sn left join kzm_user u on u.u_sn=b.u_sn "
                             "where b.g_sn=? and b.ghs_sn=? order by b.id limit 10"),
              {goods, request.supplierCode});
    const int bj = cxPage->indexOf(tabBj);
    cxPage->setTabVisible(bj, !Quotations()->isEmpty());
    cxPage->setCurrentIndex(0);

    if (request.mode == PurchaseLineRequest::Mode::Modify) {
        tdj->setValue(request.price.value_or(Money()));
        tsl->setValue(request.quantity);
    } else if (request.price) {
        tdj->setValue(*request.price);
    }
    tsl->setFocus();
    ApplyAmountDecimals(tdj);
    ApplyQtyDecimals(tsl);
}

void TF_Cgjh_Sele::FormClose()
{
    History()->close();
    Quotations()->close();
}

void TF_Cgjh_Sele::btnOKClick()
{
    const Money price = tdj->value();
    const Money qty = tsl->value();
    if (qty.isZero()) {
        ShowInfo(QStringLiteral("数量不能为0！"));
        return;
    }
    result = PurchaseLineResult{price, qty};
    closeWithoutAsking();
}

void TF_Cgjh_Sele::takeHistoryRow()
{
    Query* q = History();
    if (!q->active() || q->isEmpty()) return;
    tdj->setValue(q->money(QStringLiteral("jh_dj")));
    tsl->setValue(q->money(QStringLiteral("jh_sl")));
}

void TF_Cgjh_Sele::takeQuotationRow()
{
    Query* q = Quotations();
    if (!q->active() || q->isEmpty()) return;
    tdj->setValue(q->money(QStringLiteral("gb_bj")));
}

void TF_Cgjh_Sele::openSearch()
{
    auto* s = Kept(F_Cgjh_Sele_Search);
    s->setSource(History(), [this](Money price, Money qty) {
        tdj->setValue(price);
        tsl->setValue(qty);
    });
    s->exec();
}

TF_Cgjh_Sele_Search::TF_Cgjh_Sele_Search(QWidget* parent)
    : TForm(QStringLiteral("F_Cgjh_Sele_Search"), QStringLiteral("选择单据"), parent)
{
    tdjh = MakeEdit(this, QStringLiteral("tdjh"), 16);
    RefusePunctuation(tdjh);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    ConfirmOnEnter(this, btnOK);
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* grid = new QGridLayout;
    AddField(grid, 0, 0, QStringLiteral("单据号："), tdjh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(320, 100);
}

void TF_Cgjh_Sele_Search::setSource(Query* purchases, std::function<void(Money, Money)> apply)
{
    source_ = purchases;
    apply_ = std::move(apply);
}

void TF_Cgjh_Sele_Search::FormActivate()
{
    tdjh->clear();
    tdjh->setFocus();
}

void TF_Cgjh_Sele_Search::btnOKClick()
{
    const QString no = tdjh->text().trimmed();
    if (!source_ || !source_->active() || no.isEmpty() || !source_->locate(QStringLiteral("j_sn"), no)) {
        ShowInfo(QStringLiteral("列表中没有该数据,请重新输入！"));
        return;
    }
    if (apply_) apply_(source_->money(QStringLiteral("jh_dj")), source_->money(QStringLiteral("jh_sl")));
    closeWithoutAsking();
}

std::optional<PurchaseLineResult> EditPurchaseLine(const PurchaseLineRequest& request, QWidget*)
{
    TF_Cgjh_Sele* w = Kept(F_Cgjh_Sele);
    w->request = request;
    w->result.reset();
    w->exec();
    return std::exchange(w->result, std::nullopt);
}

} // namespace purchasing
