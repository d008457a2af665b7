/*
 * Asks for supplier, prices, quantity and serial text of one transfer line and writes them through
 * the transfer line functions. EditTransferSaleLine picks one of two dialogs by the line id, load
 * fills it from the request, and takeLine writes back to the place that same stored request names.
 * The dialogs are reused, so load has to run before each showing; otherwise the fields and the
 * request would still be those of the previous line.
 */
#include "sales/thxs_sele.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "sales/engine/thxs_lines.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "sales/engine/namespace.h"

namespace sales {

// A QPointer turns null by itself when its dialog is destroyed, so neither can be left pointing at
// a deleted window.
QPointer<TF_Thxs_Sele> F_Thxs_Sele;
QPointer<TF_Thxs_Modi> F_Thxs_Modi;

TF_Thxs_Sele::TF_Thxs_Sele(QWidget* parent) : TF_Thxs_Sele(QStringLiteral("F_Thxs_Sele"), QStringLiteral("调货商品"), parent)
{
}

TF_Thxs_Sele::TF_Thxs_Sele(const QString& instanceName, const QString& caption, QWidget* parent)
    : TLineDialog(instanceName, caption, parent)
{
    build();
}

// Differs from the base only in instance name and caption; build, load and takeLine are shared, so
// a change to them affects adding and changing alike.
TF_Thxs_Modi::TF_Thxs_Modi(QWidget* parent)
    : TF_Thxs_Sele(QStringLiteral("F_Thxs_Modi"), QStringLiteral("修改调货商品"), parent)
{
}

void TF_Thxs_Sele::build()
{
    auto* grid = new QGridLayout;
    placeGoods(grid, {{GoodsInfo::Name, 0, 0, 1, {}, QStringLiteral("lName")},
                      {GoodsInfo::Stock, 1, 0, 1, {}, QStringLiteral("lKc")}});
    lName = gname;
    lKc = gkc;
    comGhs = MakeCombo(this, QStringLiteral("comGhs"));
    tdhdj = new CurrencyEdit(this, QStringLiteral("tdhdj"));
    tdj = new CurrencyEdit(this, QStringLiteral("tdj"));
    tdhdj->setAmount(true);
    tdj->setAmount(true);
    makeQuantity(this, 0);
    txlh = MakeEdit(this, QStringLiteral("txlh"), 200);
    AddField(grid, 2, 0, QStringLiteral("供  货  商："), comGhs);
    AddField(grid, 3, 0, QStringLiteral("调货单价："), tdhdj);
    AddField(grid, 4, 0, QStringLiteral("销售单价："), tdj);
    AddField(grid, 5, 0, QStringLiteral("数      量："), tsl);
    AddField(grid, 6, 0, QStringLiteral("序  列  号："), txlh);
    addPart(grid);
    finishLayout(QStringLiteral("取消"));
    resize(420, 300);
}

bool TF_Thxs_Sele::load(const TransferSaleLineRequest& r)
{
    request = r;
    // The list is read again on each load, and before any code is selected below, because a
    // selection can only find entries already in the combo.
    FillCodeCombo(comGhs, QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_name"), QStringLiteral("ghs_sn"),
                  QStringLiteral("id"));
    showGoods(r.goodsCode);
    lKc->setText(r.stockText);
    ApplyAmountDecimals(tdhdj);
    ApplyAmountDecimals(tdj);
    ApplyQtyDecimals(tsl);
    if (r.lineId > 0) {
        Query q(QStringLiteral("TransferLine"));
        // Both selects return supplier, transfer price, sale price, quantity and serial text in
        // the same order, since the code below reads by position; the staging table keeps the
        // transfer price in ts_dzl. The document key in the condition makes an id from another
        // document count as gone.
        if (r.target == TransferSaleLineRequest::Target::Staging)
            q.setSql(QStringLiteral("select ghs_sn, ts_dzl, ts_dj, ts_sl, g_xlh from kzm_tempspxf where id=? and yl_djh=?"),
                     {r.lineId, r.docNo});
        else
            q.setSql(QStringLiteral("select ghs_sn, ls_dhdj, ls_dj, ls_sl, g_xlh from kzm_lsxssp where id=? and gl_djh=?"),
                     {r.lineId, r.docNo});
        q.open();
        if (q.isEmpty()) return false;
        SelectComboCode(comGhs, q.text(0, 0));
        tdhdj->setValue(Money::fromVariant(q.value(0, 1)));
        tdj->setValue(Money::fromVariant(q.value(0, 2)));
        tsl->setValue(Money::fromVariant(q.value(0, 3)));
        txlh->setText(q.text(0, 4));
    } else {
        // After a line entered with supplier S2, the next new line starts at S2. With no supplier
        // remembered, or S2 no longer listed, it starts at the first entry; an empty list gives
        // index -1, nothing selected.
        if (lastSupplier_.isEmpty() || !SelectComboCode(comGhs, lastSupplier_))
            comGhs->setCurrentIndex(comGhs->count() > 0 ? 0 : -1);
        tdhdj->setValue(DefaultTransferPrice(r.goodsCode));
        // Should several rows carry the same goods code, the one with the lowest id supplies the
        // price.
        tdj->setValue(QueryMoney(QStringLiteral("select g_sj from kzm_goods where g_sn=? order by id limit 1"),
                                 {r.goodsCode}));
        tsl->setValue(Money(1));
        txlh->clear();
    }
    return true;
}

// The refusal text of whichever of the four write functions ran is handed back, and result is set
// only after a write that was not refused.
Outcome<> TF_Thxs_Sele::takeLine()
{
    const TransferLineValues v{request.goodsCode, CurrentComboCode(comGhs), tdhdj->value(), tdj->value(), tsl->value(),
                               txlh->text().trimmed()};
    const bool staging = request.target == TransferSaleLineRequest::Target::Staging;
    QString refusal;
    if (request.lineId > 0) {
        const Outcome<> ok = staging ? ChangeStagedTransferLine(request.docNo, request.lineId, v)
                                     : ChangeTransferLine(request.docNo, request.lineId, v);
        if (!ok) refusal = ok.refusal();
    } else {
        const Outcome<qint64> added = staging ? StageTransferLine(PostingContext::Current(), request.docNo, v) : AddTransferLine(PostingContext::Current(), request.docNo, v);
        if (!added) refusal = added.refusal();
    }
    if (!refusal.isEmpty()) return Outcome<>::Refused(refusal);
    // Only a new line updates the remembered supplier; changing an existing line leaves it alone.
    if (request.lineId == 0) lastSupplier_ = v.supplierCode;
    result = v;
    return Outcome<>::Ok();
}

std::optional<TransferLineValues> EditTransferSaleLine(const TransferSaleLineRequest& request, QWidget*)
{
    TF_Thxs_Sele* w = request.lineId > 0 ? Kept(F_Thxs_Modi) : Kept(F_Thxs_Sele);
    if (!w->load(request)) return std::nullopt;
    return ExecLineDialog(w, request);
}

} // namespace sales
