/*
 * Shows a supplier's contact data, account figures and quotations in a modal window and gives back
 * the quotation the user double-clicks. ShowSupplierCard calls run(), which stores the code and
 * opens the window; FormActivate loads the data for that code, and takeQuotation records the
 * choice and closes. supplierCode_ and choice_ carry input and result across the modal call, so
 * the code has to be set before exec().
 */
#include "purchasing/cgjh_ghs.h"
#include "masterdata/partnerpanel.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/query.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgjh_Ghs> F_Cgjh_Ghs;

// The labels start empty and the grid's query has no statement yet; FormActivate supplies both for
// the supplier at hand.
TF_Cgjh_Ghs::TF_Cgjh_Ghs(QWidget* parent) : TForm(QStringLiteral("F_Cgjh_Ghs"), QStringLiteral("往来单位管理"), parent)
{
    auto* basic = new QGroupBox(QStringLiteral("基本信息"), this);
    auto* g = new QGridLayout(basic);
    lName = MakeLabel(basic, {}, QStringLiteral("lName"));
    lLxr = MakeLabel(basic, {}, QStringLiteral("lLxr"));
    lTele = MakeLabel(basic, {}, QStringLiteral("lTele"));
    lAddress = MakeLabel(basic, {}, QStringLiteral("lAddress"));
    lNote = MakeLabel(basic, {}, QStringLiteral("lNote"));
    lNote->setWordWrap(true);
    lYf = MakeLabel(basic, {}, QStringLiteral("lYf"));
    lSf = MakeLabel(basic, {}, QStringLiteral("lSf"));
    lWf = MakeLabel(basic, {}, QStringLiteral("lWf"));
    SetRole(lWf, QStringLiteral("alert"));
    // Each row has three places, 0 to 2. A last argument above 1 widens a field: the name takes
    // places 0 and 1 and leaves 2 for the payable figure.
    AddField(g, 0, 0, QStringLiteral("单位名称："), lName, 2);
    const masterdata::PartnerFigureCaptions figures = masterdata::PartnerFigureCaptionsOf(masterdata::PartnerSide::Supplier);
    AddField(g, 0, 2, figures.payable, lYf);
    AddField(g, 1, 0, QStringLiteral("联  系  人："), lLxr);
    AddField(g, 1, 1, QStringLiteral("联系电话："), lTele);
    AddField(g, 1, 2, figures.paid, lSf);
    AddField(g, 2, 0, QStringLiteral("联系地址："), lAddress, 2);
    AddField(g, 2, 2, figures.balance, lWf);
    AddField(g, 3, 0, QStringLiteral("备        注："), lNote, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto* quotes = new QGroupBox(QStringLiteral("报价信息"), this);
    cxGridBj = new DataGrid(quotes, QStringLiteral("cxGridBj"));
    cxGridBj->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("合计："));
    cxGridBj->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130).count();
    cxGridBj->addColumn(QStringLiteral("gb_bjrq"), QStringLiteral("报价日期"), 85);
    cxGridBj->addColumn(QStringLiteral("gb_bj"), QStringLiteral("报价"), 70).money();
    cxGridBj->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 70).money();
    cxGridBj->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 70).money();
    cxGridBj->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridBj->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGridBj->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGridBj->addColumn(QStringLiteral("gb_note"), QStringLiteral("备注"), 120);
    cxGridBj->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Zjbj")));
    connect(cxGridBj, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { takeQuotation(); }); });
    (new QVBoxLayout(quotes))->addWidget(cxGridBj);

    // Leaving this way does not touch choice_, so run() gives back nothing.
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(quotes, 1);
    layout->addLayout(ButtonBar({btnCancel}));
    resize(760, 480);
}

void TF_Cgjh_Ghs::FormActivate()
{
    Query s(QStringLiteral("Card"));
    // If several rows share the code, the one with the lowest id is shown.
    s.setSql(QStringLiteral("select ghs_name, ghs_lxr, ghs_tele, ghs_address, ghs_note from kzm_ghsxx where ghs_sn=? "
                            "order by id limit 1"),
             {supplierCode_});
    s.open();
    // Without a matching row the contact labels are cleared, so the data of the supplier shown
    // before does not remain.
    const bool found = !s.isEmpty();
    lName->setText(found ? s.str(QStringLiteral("ghs_name")) : QString());
    lLxr->setText(found ? s.str(QStringLiteral("ghs_lxr")) : QString());
    lTele->setText(found ? s.str(QStringLiteral("ghs_tele")) : QString());
    lAddress->setText(found ? s.str(QStringLiteral("ghs_address")) : QString());
    lNote->setText(found ? s.str(QStringLiteral("ghs_note")) : QString());
    // A code that matches no supplier leaves the amounts shown as they were.
    if (const auto b = PartnerBalanceOf(QStringLiteral("ghs"), supplierCode_)) {
        lYf->setText(FormatAmountYuan(b->payable));
        lSf->setText(FormatAmountYuan(b->paid));
        lWf->setText(FormatAmountYuan(b->unpaid));
    }
    // The inner join leaves out quotations whose goods are not in kzm_goods. b.* supplies the g_sn
    // and gb_bj that takeQuotation reads.
    OpenQuery(cxGridBj->query(),
              QStringLiteral("select b.*, g.g_name, g.g_jj, g.g_sj, g.dw_name, g.gg_name, g.color_name from kzm_ghsbj b "
                             "join kzm_goods g on g.g_sn=b.g_sn where b.ghs_sn=? order by b.id"),
              {supplierCode_});
}

// Closing the query drops this supplier's rows. takeQuotation has copied its values by then.
void TF_Cgjh_Ghs::FormClose()
{
    cxGridBj->query()->close();
}

void TF_Cgjh_Ghs::takeQuotation()
{
    Query* q = cxGridBj->query();
    // A double-click counts only with an open query and a current row. The open state is tested
    // first, before the query is asked about its rows.
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    // The code and price are copied into choice_ before the window closes, because FormClose
    // closes the query they come from.
    choice_ = SupplierQuote{q->str(QStringLiteral("g_sn")), q->money(QStringLiteral("gb_bj"))};
    closeWithoutAsking();
}

// choice_ is emptied before exec(), so a quotation taken in an earlier showing cannot be returned
// again. exchange also empties it on the way out; a plain move would leave the optional holding a
// moved-from quotation.
std::optional<SupplierQuote> TF_Cgjh_Ghs::run(const QString& supplierCode)
{
    supplierCode_ = supplierCode;
    choice_.reset();
    exec();
    return std::exchange(choice_, std::nullopt);
}

std::optional<SupplierQuote> ShowSupplierCard(const QString& supplierCode, QWidget*)
{
    return Kept(F_Cgjh_Ghs)->run(supplierCode);
}

} // namespace purchasing
