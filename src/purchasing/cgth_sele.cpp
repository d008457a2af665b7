#include "purchasing/cgth_sele.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "purchasing/cgjh_sele.h"
#include "purchasing/engine/cgth_rules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgth_Sele> F_Cgth_Sele;

namespace {

Query* ReturnHistory()
{
    return F_DataModule->query(QStringLiteral("Q_JhLs"));
}

} // namespace

TF_Cgth_Sele::TF_Cgth_Sele(QWidget* parent)
    : TForm(QStringLiteral("F_Cgth_Sele"), QStringLiteral("商品信息(采购退货)"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    gsn = AddInfo(g, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(g, 0, 1, QStringLiteral("商品名称："), QStringLiteral("gname"));
    ggname = AddInfo(g, 1, 0, QStringLiteral("规格型号："), QStringLiteral("ggname"));
    dwname = AddInfo(g, 1, 1, QStringLiteral("单        位："), QStringLiteral("dwname"));
    colorname = AddInfo(g, 2, 0, QStringLiteral("颜        色："), QStringLiteral("colorname"));
    gsccs = AddInfo(g, 2, 1, QStringLiteral("生产厂商："), QStringLiteral("gsccs"));
    gkc = AddInfo(g, 3, 0, QStringLiteral("当前库存："), QStringLiteral("gkc"));
    gbz = AddInfo(g, 3, 1, QStringLiteral("备        注："), QStringLiteral("gbz"));
    SetRole(gkc, QStringLiteral("alert"));
    tgpjjj = new CurrencyEdit(info, QStringLiteral("tgpjjj"));
    tgpjjj->setMaxLength(9);
    tgpjjj->setDisplayFormat(YuanPattern());
    tsl = new CurrencyEdit(info, QStringLiteral("tsl"));
    tsl->setMaxLength(9);
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    AddField(g, 4, 0, QStringLiteral("退货单价："), tgpjjj);
    AddField(g, 4, 1, QStringLiteral("数量："), tsl);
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
    cxGridJh->setQuery(ReturnHistory());
    cxGridBj = new DataGrid(this, QStringLiteral("cxGridBj"));
    cxGridBj->addColumn(QStringLiteral("gb_bjrq"), QStringLiteral("报价日期"), 90);
    cxGridBj->addColumn(QStringLiteral("gb_bj"), QStringLiteral("报价"), 80).money();
    cxGridBj->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80).money();
    cxGridBj->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).money();
    cxGridBj->addColumn(QStringLiteral("u_name"), QStringLiteral("报价人"), 70);
    cxGridBj->addColumn(QStringLiteral("gb_note"), QStringLiteral("备注"), 140);
    cxGridBj->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Zjbj")));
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

void TF_Cgth_Sele::FormActivate()
{
    const QString& goods = request.goodsCode;
    Query g(QStringLiteral("ReturnSeleGoods"));
    g.setSql(QStringLiteral("select * from kzm_goods where g_sn=? order by id limit 1"), {goods});
    g.open();
    auto text = [&](const char* column) { return g.isEmpty() ? QString() : g.str(QString::fromLatin1(column)); };
    gsn->setText(text("g_sn"));
    gname->setText(text("g_name"));
    ggname->setText(text("gg_name"));
    dwname->setText(text("dw_name"));
    colorname->setText(text("color_name"));
    gsccs->setText(text("g_sccs"));
    gbz->setText(text("g_bz"));
    gkc->setText((g.isEmpty() ? Money() : g.money(QStringLiteral("g_kc"))).toString());
    tgpjjj->setValue(DefaultReturnPrice(goods));
    if (!quantitySet_) {
        tsl->setValue(Money(1));
        quantitySet_ = true;
    }

    OpenQuery(ReturnHistory(),
              QStringLiteral("select l.id, h.j_jhrq, l.j_sn, l.jh_dj, l.jh_sl, l.jh_zje from kzm_jhsp l "
                             "join kzm_jhd h on h.j_sn=l.j_sn where l.g_sn=? order by l.id desc limit 10"),
              {goods});
    OpenQuery(cxGridBj->query(),
              QStringLiteral("select b.id, b.gb_bjrq, b.gb_bj, g.g_jj, g.g_sj, u.u_name, b.gb_note from kzm_ghsbj b "
                             "join kzm_goods g on g.g_sn=b.g_sn left join kzm_user u on u.u_sn=b.u_sn "
                             "where b.g_sn=? and b.ghs_sn=? order by b.id limit 10"),
              {goods, request.supplierCode});
    cxPage->setTabVisible(cxPage->indexOf(cxGridBj), !cxGridBj->query()->isEmpty());
    cxPage->setCurrentIndex(0);

    if (request.mode == ReturnLineRequest::Mode::Modify) {
        tgpjjj->setValue(request.price);
        tsl->setValue(request.quantity);
    }
    tsl->setFocus();
    ApplyAmountDecimals(tgpjjj);
    ApplyQtyDecimals(tsl);
}

void TF_Cgth_Sele::FormClose()
{
    ReturnHistory()->close();
    cxGridBj->query()->close();
}

void TF_Cgth_Sele::btnOKClick()
{
    const Money price = tgpjjj->value();
    const Money qty = tsl->value();
    if (const auto ok = CheckReturnLineValues(price, qty); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    result = ReturnLineResult{price, qty};
    closeWithoutAsking();
}

void TF_Cgth_Sele::takeHistoryRow()
{
    Query* q = ReturnHistory();
    if (!q->active() || q->isEmpty()) return;
    tgpjjj->setValue(q->money(QStringLiteral("jh_dj")));
    tsl->setValue(q->money(QStringLiteral("jh_sl")));
}

void TF_Cgth_Sele::takeQuotationRow()
{
    Query* q = cxGridBj->query();
    if (!q->active() || q->isEmpty()) return;
    tgpjjj->setValue(q->money(QStringLiteral("gb_bj")));
}

void TF_Cgth_Sele::openSearch()
{
    auto* s = Kept(F_Cgjh_Sele_Search);
    s->setSource(ReturnHistory(), [this](Money price, Money qty) {
        tgpjjj->setValue(price);
        tsl->setValue(qty);
    });
    s->exec();
}

std::optional<ReturnLineResult> EditReturnLine(const ReturnLineRequest& request, QWidget*)
{
    TF_Cgth_Sele* w = Kept(F_Cgth_Sele);
    w->request = request;
    w->result.reset();
    w->exec();
    return std::exchange(w->result, std::nullopt);
}

} // namespace purchasing
