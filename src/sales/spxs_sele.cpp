#include "sales/spxs_sele.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "masterdata/spxxgl_price.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/openers.h"
#include "sales/engine/spxs_kh_rules.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Spxs_Sele> F_Spxs_Sele;

TF_Spxs_Sele::TF_Spxs_Sele(QWidget* parent)
    : TForm(QStringLiteral("F_Spxs_Sele"), QStringLiteral("商品信息(商品销售)"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    gsn = AddInfo(g, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(g, 0, 1, QStringLiteral("商品名称："), QStringLiteral("gname"));
    ggname = AddInfo(g, 1, 0, QStringLiteral("规格型号："), QStringLiteral("ggname"));
    dwname = AddInfo(g, 1, 1, QStringLiteral("单        位："), QStringLiteral("dwname"));
    colorname = AddInfo(g, 2, 0, QStringLiteral("颜        色："), QStringLiteral("colorname"));
    gsccs = AddInfo(g, 2, 1, QStringLiteral("生产厂商："), QStringLiteral("gsccs"));
    gbz = AddInfo(g, 3, 0, QStringLiteral("备        注："), QStringLiteral("gbz"), 3);
    gkc = AddInfo(g, 4, 0, QStringLiteral("当前库存："), QStringLiteral("gkc"));
    SetRole(gkc, QStringLiteral("alert"));

    tgsj = new CurrencyEdit(info, QStringLiteral("tgsj"));
    tgsj->setMaxLength(9);
    btnSpsj = PickerButton(info, QStringLiteral("btnSpsj"), [this] { btnSpsjClick(); });
    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(FieldWithButton(tgsj, btnSpsj), 1);
    priceRow->addWidget(new QLabel(QStringLiteral("元"), info));
    auto* priceBox = new QWidget(info);
    priceRow->setContentsMargins(0, 0, 0, 0);
    priceBox->setLayout(priceRow);
    tdzl = new CurrencyEdit(info, QStringLiteral("tdzl"));
    tdzl->setMaxLength(4);
    tdzl->installEventFilter(this);
    lHint = MakeLabel(info, QStringLiteral("1为不打折,0.8为打8折"), QStringLiteral("lHint"));
    auto* rateRow = new QHBoxLayout;
    rateRow->setContentsMargins(0, 0, 0, 0);
    rateRow->addWidget(tdzl, 1);
    rateRow->addWidget(lHint);
    auto* rateBox = new QWidget(info);
    rateBox->setLayout(rateRow);
    tsl = new CurrencyEdit(info, QStringLiteral("tsl"));
    tsl->setMaxLength(9);
    lzhj = MakeLabel(info, {}, QStringLiteral("lzhj"));
    lzje = MakeLabel(info, {}, QStringLiteral("lzje"));
    SetRole(lzje, QStringLiteral("money"));
    tph = MakeEdit(info, QStringLiteral("tph"), 32);
    AddField(g, 5, 0, QStringLiteral("参考售价："), priceBox);
    AddField(g, 5, 1, QStringLiteral("打折率："), rateBox);
    AddField(g, 6, 0, QStringLiteral("数量："), tsl);
    AddField(g, 6, 1, QStringLiteral("折后单价："), lzhj);
    AddField(g, 7, 0, QStringLiteral("订单号码："), tph);
    AddField(g, 7, 1, QStringLiteral("总计："), lzje);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    for (CurrencyEdit* e : {tgsj, tdzl, tsl})
        connect(e, &CurrencyEdit::valueChanged, this, [this] { recompute(); });

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGridView = new DataGrid(this, QStringLiteral("cxGridView"));
    cxGridView->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("销售日期"), 90);
    cxGridView->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    cxGridView->addColumn(QStringLiteral("ls_dj"), QStringLiteral("销售单价"), 80).money();
    cxGridView->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGridView->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 90).money();
    cxGridView->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_XsLs")));
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("kb_bjrq"), QStringLiteral("报价日期"), 90);
    cxGrid1View->addColumn(QStringLiteral("kb_bj"), QStringLiteral("报价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("u_name"), QStringLiteral("报价人"), 70);
    cxGrid1View->addColumn(QStringLiteral("kb_note"), QStringLiteral("备注"), 140);
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Khbj")));
    cxPage->addTab(cxGridView, QStringLiteral("客户消费该商品记录"));
    cxPage->addTab(cxGrid1View, QStringLiteral("报价记录"));
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { takeHistoryRow(); }); });
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { takeQuotationRow(); }); });
    PopupXsLs = new QMenu(this);
    PopupXsLs->setObjectName(QStringLiteral("PopupXsLs"));
    PopupXsLs->addAction(QStringLiteral("确定(&Y)"), this, [this] { Guarded([this] { takeHistoryRow(); }); });
    AddOpenerAction<SaleLineSearchRequest>(PopupXsLs, QStringLiteral("查询(&Z)"), [this] {
        return SaleLineSearchRequest{target.goodsCode, [this](Money price, Money quantity) {
                                         tgsj->setValue(price);
                                         tsl->setValue(quantity);
                                         recompute();
                                     }};
    });
    cxGridView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGridView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupXsLs->exec(cxGridView->mapToGlobal(pos)); });
    cxGrid1View->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* takeBj = new QAction(QStringLiteral("确定(&Z)"), cxGrid1View);
    connect(takeBj, &QAction::triggered, this, [this] { Guarded([this] { takeQuotationRow(); }); });
    cxGrid1View->addAction(takeBj);

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    ConfirmOnEnter(this, btnOK);
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(cxPage, 1);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(600, 520);
}

SaleLineFigures TF_Spxs_Sele::figures() const
{
    return {tgsj->value(), tdzl->value(), tsl->value(), tph->text()};
}

void TF_Spxs_Sele::recompute()
{
    const SaleLineFigures f = figures();
    // The products as computed (four places), not rounded to cents.
    lzhj->setText(SaleDiscountedPrice(f).toString());
    lzje->setText(SaleLineTotal(f).toString());
}

void TF_Spxs_Sele::FormActivate()
{
    written = false;
    cxPage->setCurrentIndex(0);
    proposal_ = ProposeSaleLine(PostingContext::Current(), target);
    Query q(QStringLiteral("SaleLineGoods"));
    q.setSql(QStringLiteral("select * from kzm_goods where g_sn=? order by id limit 1"), {target.goodsCode});
    q.open();
    auto text = [&](const char* column) { return q.isEmpty() ? QString() : q.str(QString::fromLatin1(column)); };
    gsn->setText(text("g_sn"));
    gname->setText(text("g_name"));
    ggname->setText(text("gg_name"));
    dwname->setText(text("dw_name"));
    colorname->setText(text("color_name"));
    gsccs->setText(text("g_sccs"));
    gbz->setText(text("g_bz"));
    gkc->setText(proposal_.stockText);

    ApplyAmountDecimals(tgsj);
    ApplyQtyDecimals(tsl);
    const SaleLineFigures& f = proposal_.figures;
    tgsj->setValue(f.price);
    tdzl->setValue(f.rate);
    tsl->setValue(f.quantity);
    tph->setText(f.orderNo);
    const bool editable = FlagOn(AllowEditSalesPrice);
    tgsj->setEnabled(editable);
    btnSpsj->setEnabled(editable);
    recompute();

    const SqlText recent = RecentSaleLinesSql(target.goodsCode);
    OpenQuery(cxGridView->query(), recent.sql, recent.params);
    OpenQuery(cxGrid1View->query(),
              QStringLiteral("select b.id, b.kb_bjrq, b.kb_bj, g.g_jj, g.g_sj, u.u_name, b.kb_note from kzm_khbj b "
                             "join kzm_goods g on g.g_sn=b.g_sn left join kzm_user u on u.u_sn=b.u_sn "
                             "where b.g_sn=? and b.kh_sn=? order by b.id limit 10"),
              {target.goodsCode, customerCode});
    cxPage->setTabVisible(1, !cxGrid1View->query()->isEmpty());
    lHint->hide();
    tsl->setFocus();
    ApplyDecimalFormats(cxGridView);
    ApplyDecimalFormats(cxGrid1View);
}

void TF_Spxs_Sele::FormClose()
{
    cxGridView->query()->close();
    cxGrid1View->query()->close();
}

bool TF_Spxs_Sele::eventFilter(QObject* o, QEvent* e)
{
    if (o == tdzl && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        lHint->setVisible(e->type() == QEvent::FocusIn);
    return TForm::eventFilter(o, e);
}

void TF_Spxs_Sele::btnOKClick()
{
    const SaleLineFigures f = figures();
    const SaleLineReview review = ReviewSaleLine(target, proposal_, f);
    if (!review.refusal.isEmpty()) {
        ShowInfo(review.refusal);
        return;
    }
    for (const QString& question : review.questions)
        if (!AskYesNo(question)) return;
    if (const auto done = WriteSaleLine(PostingContext::Current(), target, f); !done) {
        ShowInfo(done.refusal());
        return;
    }
    written = true;
    closeWithoutAsking();
}

void TF_Spxs_Sele::btnSpsjClick()
{
    if (const auto price = PickGoodsPrice(target.goodsCode, this)) {
        tgsj->setValue(*price);
        recompute();
    }
}

void TF_Spxs_Sele::takeHistoryRow()
{
    if (!HasRow(cxGridView->query())) return;
    tgsj->setValue(cxGridView->query()->money(QStringLiteral("ls_dj")));
    tsl->setValue(cxGridView->query()->money(QStringLiteral("ls_sl")));
    recompute();
}

void TF_Spxs_Sele::takeQuotationRow()
{
    if (!HasRow(cxGrid1View->query())) return;
    tgsj->setValue(cxGrid1View->query()->money(QStringLiteral("kb_bj")));
    recompute();
}

bool EditSaleLine(const SaleLineTarget& target, const QString& customerCode, QWidget*)
{
    TF_Spxs_Sele* w = Kept(F_Spxs_Sele);
    w->target = target;
    w->customerCode = customerCode;
    w->written = false;
    w->exec();
    return std::exchange(w->written, false);
}

} // namespace sales
