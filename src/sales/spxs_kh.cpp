/*
 * Runs a modal card that shows one customer's data and hands back at most one quotation. run()
 * stores the code, exec() shows the form, FormActivate fills labels and grid from that code, and
 * takeQuote puts the chosen row into chosen_, which run() returns and empties. The form object is
 * kept between showings, so customerCode_ and chosen_ have to be set anew before each exec().
 * OpenSaleCustomerCard carries a returned quotation on to the line dialog as a new sale line.
 */
#include "sales/spxs_kh.h"
#include "masterdata/partnerpanel.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "masterdata/engine/partner_rules.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "sales/engine/spxs_kh_rules.h"
#include "sales/spxs_openers.h"
#include "sales/spxs_sele.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Spxs_Kh> F_Spxs_Kh;

TF_Spxs_Kh::TF_Spxs_Kh(QWidget* parent) : TForm(QStringLiteral("F_Spxs_Kh"), QStringLiteral("往来单位管理"), parent)
{
    auto* box = new QGroupBox(QStringLiteral("基本信息"), this);
    box->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* g = new QGridLayout(box);
    const masterdata::PartnerFigureCaptions figures = masterdata::PartnerFigureCaptionsOf(masterdata::PartnerSide::Customer);
    // values, names and captions are parallel arrays: the same index in all three describes one
    // label, so an entry added or moved in one must be matched in the others and in the loop
    // bound.
    QLabel** values[] = {&lblName, &lblLxr, &lblTele, &lblAddress, &lblNote, &lblYfk, &lblSfk, &lblQk};
    const char* names[] = {"lblName", "lblLxr", "lblTele", "lblAddress", "lblNote", "lblYfk", "lblSfk", "lblQk"};
    const QString captions[] = {QStringLiteral("单位名称："), QStringLiteral("联  系  人："),
                                QStringLiteral("联系电话："), QStringLiteral("联系地址："),
                                QStringLiteral("备        注："), figures.payable, figures.paid, figures.balance};
    // Contact data in the left column, the three totals in the right one.
    for (int i = 0; i < 8; ++i) {
        *values[i] = MakeLabel(box, QString(), QString::fromLatin1(names[i]));
        (*values[i])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Indexes 5 to 7 are the totals and restart at row 0 of the right column: i = 4 gives row
        // 4, column 0, while i = 5 gives row 0, column 1.
        const bool total = i >= 5;
        AddField(g, total ? i - 5 : i, total ? 1 : 0, captions[i], *values[i]);
    }
    SetRole(lblQk, QStringLiteral("alert"));
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto* quotes = new QGroupBox(QStringLiteral("报价信息"), this);
    quotes->setObjectName(QStringLiteral("RzGroupBox2"));
    cxGrid1View = new DataGrid(quotes, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80)
        .footerText(QStringLiteral("品种合计:"));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130).count();
    cxGrid1View->addColumn(QStringLiteral("kb_bjrq"), QStringLiteral("报价日期"), 90);
    cxGrid1View->addColumn(QStringLiteral("kb_bj"), QStringLiteral("报价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid1View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid1View->addColumn(QStringLiteral("kb_note"), QStringLiteral("备注"), 140);
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Khbj")));
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this](int row) { takeQuote(row); });
    auto* quoteLayout = new QVBoxLayout(quotes);
    quoteLayout->addWidget(cxGrid1View);

    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(quotes, 1);
    layout->addLayout(ButtonBar({btnExit}));
    resize(760, 480);
}

// Relies on customerCode_ having been set by run(). Every label is written on each showing, and
// the quotations are queried again.
void TF_Spxs_Kh::FormActivate()
{
    const PartnerInfo info = LoadPartnerInfo(QStringLiteral("kh"), customerCode_);
    lblName->setText(info.name);
    lblLxr->setText(info.contact);
    lblTele->setText(info.phone);
    lblAddress->setText(info.address);
    lblNote->setText(info.note);
    // The card is kept: nothing of the customer shown before stays.
    lblYfk->setText(info.balance ? FormatAmountYuan(info.balance->payable) : QString());
    // Without a balance the totals are left blank, not shown as zero, so a missing figure can be
    // told from a real 0.
    lblSfk->setText(info.balance ? FormatAmountYuan(info.balance->paid) : QString());
    lblQk->setText(info.balance ? FormatAmountYuan(info.balance->unpaid) : QString());
    const SqlText s = CustomerQuotesSql(customerCode_);
    OpenQuery(cxGrid1View->query(), s.sql, s.params);
    ApplyDecimalFormats(cxGrid1View);
}

void TF_Spxs_Kh::FormClose()
{
    cxGrid1View->query()->close();
}

// Choosing ends the dialog. With no open query, no rows or no current record the method returns
// early, and the card stays open with chosen_ unchanged.
void TF_Spxs_Kh::takeQuote(int gridRow)
{
    Query* q = cxGrid1View->query();
    if (!q->active() || q->isEmpty()) return;
    // A grid row is translated to its query record by queryRow() before the query is moved. A
    // negative gridRow skips the move and takes the record the query already stands on.
    if (gridRow >= 0) q->setRecNo(cxGrid1View->queryRow(gridRow));
    if (q->recNo() < 0) return;
    // Goods code and price are read out before closing, because FormClose closes the query they
    // come from.
    chosen_ = CustomerQuotePick{q->str(QStringLiteral("g_sn")), q->money(QStringLiteral("kb_bj"))};
    closeWithoutAsking();
}

std::optional<CustomerQuotePick> TF_Spxs_Kh::run(const QString& customerCode)
{
    customerCode_ = customerCode;
    // Clearing first makes leaving by the exit button return nothing, since only takeQuote fills
    // chosen_.
    chosen_.reset();
    exec();
    // The exchange empties the member as it returns the value, so no pick lingers in the kept
    // form.
    return std::exchange(chosen_, std::nullopt);
}

std::optional<CustomerQuotePick> ShowCustomerCard(const QString& customerCode, QWidget*)
{
    return Kept(F_Spxs_Kh)->run(customerCode);
}

void OpenSaleCustomerCard(const SaleCustomerCardRequest& r, QWidget* parent)
{
    const auto quote = ShowCustomerCard(r.customerCode, parent);
    if (!quote) return;
    SaleLineTarget t;
    t.mode = SaleLineMode::AddLive;
    t.goodsCode = quote->goodsCode;
    t.docNo = r.docNo;
    t.warehouseCode = r.warehouseCode;
    // The quoted price goes along with the goods code, so the line dialog receives kb_bj from the
    // chosen row.
    t.price = quote->price;
    EditSaleLine(t, r.customerCode, parent);
}

} // namespace sales
