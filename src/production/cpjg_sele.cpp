/*
 * Asks for the quantity of one product, previews the materials it needs and writes the line where
 * the request's mode says. EditProcessingLine passes the request to the kept dialog; activation
 * fills in product, stock and quantity and loads the preview, which each edit of the quantity
 * loads again. On confirming, checkLine() tests the quantity and takeLine() writes it and sets the
 * result for the caller. The preview query is closed with the form.
 */
#include "production/cpjg_sele.h"

#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/query.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "production/engine/cpjg_rules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Cpjg_Sele> F_Cpjg_Sele;

TF_Cpjg_Sele::TF_Cpjg_Sele(QWidget* parent) : TLineDialog(QStringLiteral("F_Cpjg_Sele"), QStringLiteral("添加产品"), parent)
{
    Q_CpjgPl = F_DataModule->ownQuery(this, QStringLiteral("Q_CpjgPl"));
    auto* box = new QGroupBox(QStringLiteral("产品信息"), this);
    auto* grid = new QGridLayout(box);
    placeGoods(grid, GoodsInPairs({{GoodsInfo::Stock, 3, 0, 1, QStringLiteral("当前库存：")}, {GoodsInfo::Note, 3, 1}}));
    makeQuantity(box);
    setRefusalFocus(tsl);
    AddField(grid, 4, 0, QStringLiteral("生产数量："), tsl);
    // textEdited fires for the user's typing only, not for a value set by code, which is why
    // FormActivate() calls setPlxx() itself.
    connect(tsl, &QLineEdit::textEdited, this, [this] { Guarded([this] { setPlxx(); }); });

    auto* plBox = new QGroupBox(QStringLiteral("该产品包含的配料信息"), this);
    cxGridPl = new DataGrid(plBox, QStringLiteral("cxGridPl"));
    cxGridPl->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 80).count(QStringLiteral("数量："));
    cxGridPl->addColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 130);
    cxGridPl->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    cxGridPl->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGridPl->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGridPl->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80);
    cxGridPl->addColumn(QStringLiteral("g_jj"), QStringLiteral("成本"), 70).money().sum();
    cxGridPl->addColumn(QStringLiteral("pl_sl"), QStringLiteral("配料数量"), 65).quantity();
    cxGridPl->addColumn(QStringLiteral("xql"), QStringLiteral("需求量"), 65).quantity();
    cxGridPl->addColumn(QStringLiteral("xqcb"), QStringLiteral("需求成本"), 80).money().sum();
    cxGridPl->addColumn(QStringLiteral("kcl"), QStringLiteral("库存量"), 65).quantity();
    // A material short in its warehouse, or without stock there, reads red.
    cxGridPl->addRowTone(GridTone::Red, [](const GridRow& r) {
        // A null stock counts as short without a comparison. Otherwise only a need above the stock
        // does: 10 needed with 10 in stock stays plain, with 9.5 it turns red.
        return r.value(QStringLiteral("kcl")).isNull() ||
               Money::fromVariant(r.value(QStringLiteral("xql"))) > Money::fromVariant(r.value(QStringLiteral("kcl")));
    });
    cxGridPl->setQuery(Q_CpjgPl);
    auto* pl = new QVBoxLayout(plBox);
    pl->addWidget(cxGridPl, 1);
    addPart(box);
    addPart(plBox, 1);
    finishLayout();
    resize(960, 500);
}

void TF_Cpjg_Sele::FormActivate()
{
    showGoods(request.product);
    gkc->setText(StockQtyTextOrAll(QString(), request.product, QStringLiteral("all")));
    ApplyQtyDecimals(tsl);
    // The quantity must be in the box before setPlxx(), which reads it from there and not from the
    // request.
    tsl->setValue(request.qty);
    setPlxx();
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Cpjg_Sele::FormClose()
{
    Q_CpjgPl->close();
}

void TF_Cpjg_Sele::setPlxx()
{
    // A quantity not above 0 leaves the list as it was; "确定" refuses it.
    if (tsl->value() <= Money()) return;
    const SqlText s = MaterialPreviewSql(request.product, tsl->value());
    OpenQuery(Q_CpjgPl, s.sql, s.params);
}

Outcome<> TF_Cpjg_Sele::checkLine()
{
    // Tests the number in the box, the one takeLine() writes, not the quantity the request came
    // with.
    return CheckProcessingQuantity(request.product, tsl->value());
}

Outcome<> TF_Cpjg_Sele::takeLine()
{
    const PostingContext ctx = PostingContext::Current();
    const Money qty = tsl->value();
    using M = ProcessingLineRequest::Mode;
    // Starts as success and is replaced by the case that runs. A mode added without a case here
    // would report success with nothing written, so each new mode needs its own.
    Outcome<> done = Outcome<>::Ok();
    switch (request.mode) {
    case M::Stage:
        // Staging is the one mode that adds a line; its outcome carries a number the dialog has no
        // use for, so only a refusal is carried over. The other three change an existing line and
        // differ just in the target.
        if (const Outcome<qint64> staged = StageProcessingProduct(ctx, request.docNo, request.product, qty); !staged)
            done = Outcome<>::Refused(staged.refusal());
        break;
    case M::ChangeStaged:
        done = ChangeProcessingQuantity(ctx, ProcessingTarget::Staged, request.docNo, request.product, qty);
        break;
    case M::ChangeEntry:
        done = ChangeProcessingQuantity(ctx, ProcessingTarget::Entry, request.docNo, request.product, qty);
        break;
    case M::ChangePending:
        done = ChangeProcessingQuantity(ctx, ProcessingTarget::Pending, request.docNo, request.product, qty);
        break;
    }
    // Set only after a successful write, so a refused quantity is not reported to the caller.
    if (done) result = qty;
    return done;
}

std::optional<Money> EditProcessingLine(const ProcessingLineRequest& request, QWidget*)
{
    return ExecLineDialog(Kept(F_Cpjg_Sele), request);
}

} // namespace production
