/*
 * Enters or changes one sales line in a modal dialog. EditSaleLine hands the customer to the kept
 * window and starts it; activation turns the request into a proposal, fills the fields from it and
 * opens the history and quotation lists. The price picker, the lists and the number search then
 * only overwrite fields, and the amounts are shown again. On confirmation the fields are reviewed
 * against the proposal, the review's questions are asked and the line goes to WriteSaleLine. The
 * check stores the review that the questions are read from, so it has to run before them.
 */
#include "sales/spxs_sele.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "masterdata/spxxgl_price.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "sales/spxs_sele_search.h"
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

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Spxs_Sele> F_Spxs_Sele;

// Builds the widgets and wires the lists. Nothing here may read request or customerCode:
// EditSaleLine sets the customer only once the window exists, so values that depend on a line go
// in at activation.
TF_Spxs_Sele::TF_Spxs_Sele(QWidget* parent)
    : TLineDialog(QStringLiteral("F_Spxs_Sele"), QStringLiteral("商品信息(商品销售)"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    placeGoods(g, GoodsInPairs({{GoodsInfo::Note, 3, 0, 3}, {GoodsInfo::Stock, 4, 0}}));
    SetRole(gkc, QStringLiteral("alert"));

    tgsj = new CurrencyEdit(info, QStringLiteral("tgsj"));
    btnSpsj = PickerButton(info, QStringLiteral("btnSpsj"), [this] { btnSpsjClick(); });
    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(FieldWithButton(tgsj, btnSpsj), 1);
    priceRow->addWidget(new QLabel(QStringLiteral("元"), info));
    auto* priceBox = new QWidget(info);
    priceRow->setContentsMargins(0, 0, 0, 0);
    priceBox->setLayout(priceRow);
    tdzl = new CurrencyEdit(info, QStringLiteral("tdzl"));
    tdzl->setTypedLength(4);
    // The dialog watches the rate field's focus through eventFilter(). Without this the hint,
    // hidden at activation, would not come back.
    tdzl->installEventFilter(this);
    lHint = MakeLabel(info, QStringLiteral("1为不打折,0.8为打8折"), QStringLiteral("lHint"));
    auto* rateRow = new QHBoxLayout;
    rateRow->setContentsMargins(0, 0, 0, 0);
    rateRow->addWidget(tdzl, 1);
    rateRow->addWidget(lHint);
    auto* rateBox = new QWidget(info);
    rateBox->setLayout(rateRow);
    makeQuantity(info);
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
    // Needs all four widgets to exist already, because the pointers themselves are handed over.
    // Code that sets a price or quantity calls showAmount() afterwards.
    setAmountFields(tgsj, tdzl, lzhj, lzje);

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGridView = new DataGrid(this, QStringLiteral("cxGridView"));
    cxGridView->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("销售日期"), 90);
    cxGridView->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    cxGridView->addColumn(QStringLiteral("ls_dj"), QStringLiteral("销售单价"), 80).money();
    cxGridView->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGridView->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 90).money();
    // The query gets no SQL here; FormActivate opens it for the goods of the current request and
    // FormClose closes it.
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
    PopupXsLs->addAction(QStringLiteral("查询(&Z)"), this, [this] { Guarded([this] { searchHistory(); }); });
    cxGridView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGridView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupXsLs->exec(cxGridView->mapToGlobal(pos)); });
    // With this policy Qt builds the right-click menu from the grid's own actions, so adding
    // takeBj is enough and no menu object is needed.
    cxGrid1View->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* takeBj = new QAction(QStringLiteral("确定(&Z)"), cxGrid1View);
    connect(takeBj, &QAction::triggered, this, [this] { Guarded([this] { takeQuotationRow(); }); });
    cxGrid1View->addAction(takeBj);

    addPart(info);
    addPart(cxPage, 1);
    finishLayout();
    resize(600, 520);
}

// The one place where the fields are read; the check and the write both use it. The braces fill
// price, rate, quantity and order number by position, so a changed member order in SaleLineFigures
// could swap values unnoticed.
SaleLineFigures TF_Spxs_Sele::figures() const
{
    return {tgsj->value(), tdzl->value(), tsl->value(), tph->text()};
}

// Loads all that depends on the request, so figures left from an earlier line are replaced before
// the operator sees the dialog.
void TF_Spxs_Sele::FormActivate()
{
    cxPage->setCurrentIndex(0);
    // Kept as a member because checkLine() later reviews the entered figures against this same
    // proposal.
    proposal_ = ProposeSaleLine(request);
    showGoods(request.goodsCode);
    gkc->setText(proposal_.stockText);

    ApplyAmountDecimals(tgsj);
    ApplyQtyDecimals(tsl);
    const SaleLineFigures& f = proposal_.figures;
    tgsj->setValue(f.price);
    tdzl->setValue(f.rate);
    tsl->setValue(f.quantity);
    tph->setText(f.orderNo);
    // One flag governs the price field and its picker together, since the picker fills the same
    // field. Rate, quantity and order number do not depend on it.
    const bool editable = FlagOn(AllowEditSalesPrice);
    tgsj->setEnabled(editable);
    btnSpsj->setEnabled(editable);
    showAmount();

    const SqlText recent = RecentSaleLinesSql(request.goodsCode);
    OpenQuery(cxGridView->query(), recent.sql, recent.params);
    // The two parameters follow the order of the question marks: goods, then customer. The user is
    // left joined, so a quotation without a user row still appears with an empty name; one without
    // a goods row does not.
    OpenQuery(cxGrid1View->query(),
              QStringLiteral("select b.id, b.kb_bjrq, b.kb_bj, g.g_jj, g.g_sj, u.u_name, b.kb_note from kzm_khbj b "
                             "join kzm_goods g on g.g_sn=b.g_sn left join kzm_user u on u.u_sn=b.u_sn "
                             "where b.g_sn=? and b.kh_sn=? order by b.id limit 10"),
              {request.goodsCode, customerCode});
    // Can be decided only after the query above is open. Without quotations the second tab
    // disappears; the history tab stays, even when empty.
    cxPage->setTabVisible(1, !cxGrid1View->query()->isEmpty());
    lHint->hide();
    tsl->setFocus();
    ApplyDecimalFormats(cxGridView);
    ApplyDecimalFormats(cxGrid1View);
}

// Releases both result sets; the next activation opens them again with its own goods and customer.
void TF_Spxs_Sele::FormClose()
{
    cxGridView->query()->close();
    cxGrid1View->query()->close();
}

// Shows the hint while the rate field has the focus. The event is passed on rather than consumed,
// so the field still handles its own focus change.
bool TF_Spxs_Sele::eventFilter(QObject* o, QEvent* e)
{
    if (o == tdzl && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        lHint->setVisible(e->type() == QEvent::FocusIn);
    return TForm::eventFilter(o, e);
}

// An empty refusal text means the line may go on. The review stays in review_ because
// confirmLine() takes its questions from there.
Outcome<> TF_Spxs_Sele::checkLine()
{
    review_ = ReviewSaleLine(request, proposal_, figures());
    return review_.refusal.isEmpty() ? Outcome<>::Ok() : Outcome<>::Refused(review_.refusal);
}

// The first "no" ends the confirmation and the remaining questions are not asked. A review without
// questions confirms at once.
bool TF_Spxs_Sele::confirmLine()
{
    for (const QString& question : review_.questions)
        if (!AskYesNo(question)) return false;
    return true;
}

Outcome<> TF_Spxs_Sele::takeLine()
{
    const SaleLineFigures f = figures();
    if (const auto done = WriteSaleLine(PostingContext::Current(), request, f); !done)
        return Outcome<>::Refused(done.refusal());
    // Set only after the write has succeeded, so a refused line never counts as a result.
    result = f;
    return Outcome<>::Ok();
}

void TF_Spxs_Sele::btnSpsjClick()
{
    // A picker left without a choice gives an empty optional, and the price stays as it was.
    if (const auto price = PickGoodsPrice(request.goodsCode, this)) {
        tgsj->setValue(*price);
        showAmount();
    }
}

// Takes price and quantity from the selected history row; rate and order number stay as entered.
// An empty list changes nothing.
void TF_Spxs_Sele::takeHistoryRow()
{
    if (!HasRow(cxGridView->query())) return;
    tgsj->setValue(cxGridView->query()->money(QStringLiteral("ls_dj")));
    tsl->setValue(cxGridView->query()->money(QStringLiteral("ls_sl")));
    showAmount();
}

void TF_Spxs_Sele::searchHistory()
{
    const auto line = SearchRecentSaleLine(request.goodsCode, this);
    if (!line) return;
    tgsj->setValue(line->price);
    tsl->setValue(line->quantity);
    showAmount();
}

// A quotation carries no quantity, so only the price is replaced.
void TF_Spxs_Sele::takeQuotationRow()
{
    if (!HasRow(cxGrid1View->query())) return;
    tgsj->setValue(cxGrid1View->query()->money(QStringLiteral("kb_bj")));
    showAmount();
}

std::optional<SaleLineFigures> EditSaleLine(const SaleLineTarget& target, const QString& customerCode, QWidget*)
{
    TF_Spxs_Sele* w = Kept(F_Spxs_Sele);
    // Must be set before the dialog runs, as activation uses it to select the quotations.
    w->customerCode = customerCode;
    return ExecLineDialog(w, target);
}

} // namespace sales
