/*
 * Edits the price, quantity and order number of one returned goods item, with earlier sales and
 * quotations listed for comparison. EditCustomerReturnLine passes the request to a kept window,
 * FormActivate fills the fields from it, checkLine tests the quantity and takeLine puts the
 * entries into result. Because the window is reused, FormActivate has to reset whatever an earlier
 * showing left behind. Nothing is written to the database here; the caller stores the result.
 */
#include "sales/xsth_sele.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/textutil.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "sales/engine/spxs_lines.h"
#include "sales/engine/xsth_rules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Xsth_Sele> F_Xsth_Sele;

TF_Xsth_Sele::TF_Xsth_Sele(QWidget* parent)
    : TLineDialog(QStringLiteral("F_Xsth_Sele"), QStringLiteral("商品信息(销售退货)"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    placeGoods(g, GoodsInPairs());
    SetRole(gkc, QStringLiteral("alert"));
    tgsj = new CurrencyEdit(info, QStringLiteral("tgsj"));
    tgsj->setAmount(true);
    makeQuantity(info);
    // The part after the semicolon formats negative values, so -2 reads -2.00.
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    tph = MakeEdit(info, QStringLiteral("tph"), 32);
    AddField(g, 4, 0, QStringLiteral("退货单价："), tgsj);
    AddField(g, 4, 1, QStringLiteral("数量："), tsl);
    AddField(g, 5, 0, QStringLiteral("订单号码："), tph);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGridXs = new DataGrid(this, QStringLiteral("cxGridXs"));
    cxGridXs->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("销售日期"), 90);
    cxGridXs->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    // The price each sale charged (after its discount), so that it times the
    // quantity gives the amount beside it.
    cxGridXs->addColumn(QStringLiteral("sj"), QStringLiteral("销售单价"), 80).money();
    cxGridXs->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGridXs->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 90).money();
    // Both grids get queries owned by this dialog; FormActivate opens them for the current goods
    // and FormClose closes them.
    cxGridXs->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_XsLs")));
    cxGridBj = new DataGrid(this, QStringLiteral("cxGridBj"));
    cxGridBj->addColumn(QStringLiteral("kb_bjrq"), QStringLiteral("报价日期"), 90);
    cxGridBj->addColumn(QStringLiteral("kb_bj"), QStringLiteral("报价"), 80).money();
    cxGridBj->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80).money();
    cxGridBj->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).money();
    cxGridBj->addColumn(QStringLiteral("u_name"), QStringLiteral("报价人"), 70);
    cxGridBj->addColumn(QStringLiteral("kb_note"), QStringLiteral("备注"), 140);
    cxGridBj->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Khbj")));
    cxPage->addTab(cxGridXs, QStringLiteral("客户消费该商品记录"));
    cxPage->addTab(cxGridBj, QStringLiteral("报价记录"));

    addPart(info);
    addPart(cxPage, 1);
    finishLayout();
    resize(560, 480);
}

void TF_Xsth_Sele::FormActivate()
{
    const QString& goods = request.goodsCode;
    // The goods are shown before goodsMoney is used below, which is given a field name but no
    // goods code.
    showGoods(goods);
    gkc->setText(StockQtyText(request.warehouseCode, goods));
    tph->clear();
    tgsj->setValue(goodsMoney(QStringLiteral("g_sj")));
    tsl->setValue(Money(1));
    // The starting price is settled in steps, later ones overriding earlier ones. With a preset
    // price of 100 and a last price of 95, Add starts at 95 when the setting is "1" and at 100
    // otherwise. An empty last price leaves the preset in place.
    if (request.mode == CustomerReturnLineEdit::Mode::Add && UseLastSalesPrice == QLatin1String("1")) {
        const QString last = LastRetailPrice(goods);
        if (!last.isEmpty()) tgsj->setValue(Money::fromString(last));
    }
    // This must follow the defaults above, since it replaces them: a line stored at 90 opens at
    // 90, whatever the preset price is.
    if (request.mode == CustomerReturnLineEdit::Mode::Modify) {
        tgsj->setValue(request.price);
        tsl->setValue(request.quantity);
        tph->setText(request.orderNo);
    }
    // Disabling the field only stops typing. Its value is still read by takeLine, so a locked
    // price goes into the result as filled in above.
    tgsj->setEnabled(FlagOn(AllowEditSalesPrice));

    // The unit price is list price times discount factor, to four places: 80 with 0.9 gives 72,
    // and a null factor counts as 1. The newest ten lines are chosen by line id, not by sale date.
    OpenQuery(cxGridXs->query(),
              QStringLiteral("select l.id, h.ls_xsrq, l.gl_djh, l.ls_dj, round(l.ls_dj*coalesce(l.ls_dzl, 1), 4) as sj, "
                             "l.ls_sl, l.ls_zje from kzm_lsxssp l "
                             "join kzm_lsxsd h on h.gl_djh=l.gl_djh where l.g_sn=? order by l.id desc limit 10"),
              {goods});
    OpenQuery(cxGridBj->query(),
              QStringLiteral("select b.id, b.kb_bjrq, b.kb_bj, g.g_jj, g.g_sj, u.u_name, b.kb_note from kzm_khbj b "
                             "join kzm_goods g on g.g_sn=b.g_sn left join kzm_user u on u.u_sn=b.u_sn "
                             "where b.g_sn=? and b.kh_sn=? order by b.id limit 10"),
              {goods, request.customerCode});
    // The quotation query has to be open by now, as its result decides whether the tab is shown at
    // all.
    cxPage->setTabVisible(cxPage->indexOf(cxGridBj), !cxGridBj->query()->isEmpty());
    // The kept window may have been left on the quotations tab, so each showing goes back to the
    // sales.
    cxPage->setCurrentIndex(0);
    tsl->setFocus();
    ApplyAmountDecimals(tgsj);
    ApplyQtyDecimals(tsl);
}

void TF_Xsth_Sele::FormClose()
{
    cxGridXs->query()->close();
    cxGridBj->query()->close();
}

Outcome<> TF_Xsth_Sele::checkLine()
{
    // Only the quantity is checked; price and order number pass through without a test here.
    return CheckCustomerReturnLineValues(tsl->value());
}

Outcome<> TF_Xsth_Sele::takeLine()
{
    // Outer spaces are trimmed before the order number is sanitized. This step has no refusal of
    // its own, so a bad quantity must be stopped in checkLine.
    result = CustomerReturnLineValues{tgsj->value(), tsl->value(), SanitizeName(tph->text().trimmed())};
    return Outcome<>::Ok();
}

std::optional<CustomerReturnLineValues> EditCustomerReturnLine(const CustomerReturnLineEdit& request, QWidget*)
{
    // The parent argument is not used; the window comes from Kept.
    return ExecLineDialog(Kept(F_Xsth_Sele), request);
}

} // namespace sales
