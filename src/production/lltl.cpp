/*
 * Fits the stock transfer window to picking and returning materials. The constructor hands the
 * base class its texts and options, and the three overrides lead its line picking, line editing
 * and posting to this module's own functions.
 */
#include "production/lltl.h"

#include "production/engine/lltl_posting.h"
#include "production/lltl_add.h"
#include "production/lltl_sele.h"

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Lltl> F_Lltl;

namespace {

inventory::TransferWindowTexts PickTexts()
{
    inventory::TransferWindowTexts t;
    t.instance = QStringLiteral("F_Lltl");
    t.caption = QStringLiteral("领料退料");
    t.entryTab = QStringLiteral("领料退料单");
    t.queryTab = QStringLiteral("领料退料情况");
    t.out = QStringLiteral("领出仓库");
    t.in = QStringLiteral("领入仓库");
    t.note = QStringLiteral("备注：");
    t.number = QStringLiteral("领退单号");
    t.date = QStringLiteral("领退日期");
    t.qty = QStringLiteral("领退数量");
    t.form = QStringLiteral("lltld.fr3");
    t.importOffered = true;
    t.summaryMaker = true;
    return t;
}

} // namespace

TF_Lltl::TF_Lltl(QWidget* parent) : TF_Kcdb(PickTexts(), parent)
{
}

std::optional<PickedLines> TF_Lltl::pickLines(const inventory::TransferPickRequest& r)
{
    return PickMaterialLines(r, this);
}

std::optional<Money> TF_Lltl::editLine(const inventory::TransferLineRequest& r)
{
    return EditPickLine(r, this);
}

Outcome<int> TF_Lltl::post(const inventory::StockTransfer& t)
{
    // The document is filled by position, leaving warehouse before receiving one; swapping the two
    // would turn the movement round. The posting context is fetched at the moment of posting.
    return PostMaterialPick(PostingContext::Current(), {t.docNo, t.fromWarehouse, t.toWarehouse, t.date, t.handlerCode, t.note});
}

} // namespace production
