/*
 * Turns worksheet rows into lines of a purchase receipt in two steps. ReviewPurchaseRows checks
 * each row against the stored goods and gives it a state and a hint without writing anything;
 * AddPurchaseRows then writes the rows judged correct in one transaction. The rows carry their
 * parsed price and quantity from the first step to the second, so nothing is parsed again.
 */
#include "purchasing/engine/cgjh_import_rules.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "masterdata/engine/import_rules.h"
#include "purchasing/engine/cgjh_rules.h"

#include <QHash>

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

// Worksheet columns read, counted from 0.
constexpr int kCodeColumn = 0;
// These positions must match PurchaseTemplateCaptions: unit, specification and colour at 2 to 4
// are in the template but not read.
constexpr int kNameColumn = 1;
constexpr int kPriceColumn = 5;
constexpr int kQuantityColumn = 6;

struct StoredGoods {
    QString name, unit, spec;
};

} // namespace

QString PurchaseTemplateFile()
{
    return QStringLiteral("采购进货单模板.xls");
}

QStringList PurchaseTemplateCaptions()
{
    return {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("规格型号"),
            QStringLiteral("颜色"),     QStringLiteral("单价"),     QStringLiteral("数量")};
}

void WritePurchaseTemplate(const QString& path)
{
    WriteTemplateWorkbook(path, PurchaseTemplateCaptions(), {14, 24, 8, 14, 8, 12, 10}, {0, 1, 2, 3, 4});
}

xls::Table ReadPurchaseSheet(const QString& path)
{
    return ReadImportSheet(path);
}

QList<PurchaseImportRow> ReviewPurchaseRows(const xls::Table& t)
{
    // Misses are remembered too, as an empty optional, so a code repeated over many rows costs one
    // query whether or not it exists.
    QHash<QString, std::optional<StoredGoods>> known;
    Query goods(QStringLiteral("ImportGoods"));
    auto lookUp = [&](const QString& code) -> std::optional<StoredGoods> {
        const auto it = known.constFind(code);
        if (it != known.constEnd()) return *it;
        goods.setSql(QStringLiteral("select g_name, dw_name, gg_name from kzm_goods where g_sn=? order by id limit 1"), {code});
        goods.open();
        std::optional<StoredGoods> g;
        if (goods.recordCount() > 0) g = StoredGoods{goods.text(0, 0), goods.text(0, 1), goods.text(0, 2)};
        known.insert(code, g);
        return g;
    };

    QList<PurchaseImportRow> rows;
    rows.reserve(t.rows.size());
    for (int r = 0; r < t.rows.size(); ++r) {
        PurchaseImportRow row;
        row.code = GoodsCodeCell(t, r, kCodeColumn).trimmed();
        row.name = t.text(r, kNameColumn).trimmed();
        row.price = t.text(r, kPriceColumn).trimmed();
        row.quantity = t.text(r, kQuantityColumn).trimmed();
        const std::optional<StoredGoods> g = row.code.isEmpty() ? std::nullopt : lookUp(row.code);
        if (g) {
            row.goodsName = g->name;
            row.unit = g->unit;
            row.spec = g->spec;
        }
        // Each call overwrites the one before, so the last failed check decides the hint. An
        // unknown code with quantity 0 and price -1 passes through three refusals and ends with
        // "单价不能为负数".
        auto mark = [&row](PurchaseRowState s, const QString& hint) {
            row.state = s;
            row.hint = hint;
        };
        mark(PurchaseRowState::Correct, QStringLiteral("可顺利导入"));
        // Doubtful is set before the refusals, so a refusal can replace it but never the other way
        // round.
        if (row.goodsName != row.name) mark(PurchaseRowState::Doubtful, QStringLiteral("商品名称和编号不一致"));
        if (!g || row.goodsName.isEmpty()) mark(PurchaseRowState::Refused, QStringLiteral("商品不存在"));
        const std::optional<Money> qty = Money::parse(row.quantity);
        if (row.quantity.isEmpty()) mark(PurchaseRowState::Refused, QStringLiteral("数量不能为空"));
        else if (!qty) mark(PurchaseRowState::Refused, QStringLiteral("数量不是数字"));
        else if (*qty <= Money()) mark(PurchaseRowState::Refused, QStringLiteral("数量不能为零或负数"));
        if (qty) row.qty = *qty;
        // A missing price is allowed and leaves unitPrice empty; AddPurchaseRows then enters the
        // line at price zero.
        if (!row.price.isEmpty()) {
            row.unitPrice = Money::parse(row.price);
            if (!row.unitPrice) mark(PurchaseRowState::Refused, QStringLiteral("单价不是数字"));
            else if (*row.unitPrice < Money()) mark(PurchaseRowState::Refused, QStringLiteral("单价不能为负数"));
        }
        rows.append(row);
    }
    return rows;
}

QString PurchaseImportSummaryText(const PurchaseImportResult& r)
{
    return QStringLiteral("导入完毕\n\n共%1条记录\n\n成功导入%2条\n\n失败%3条").arg(r.total).arg(r.added).arg(r.refused());
}

Outcome<PurchaseImportResult> AddPurchaseRows(const PostingContext& ctx, const QString& docNo, const QList<PurchaseImportRow>& rows)
{
    if (rows.isEmpty()) return Outcome<PurchaseImportResult>::Refused(QStringLiteral("模板中没有数据，不能进行导入操作！"));
    // The number has to be still held by this program, otherwise the lines could land under a
    // number no longer its own.
    if (docNo.isEmpty() || !HoldsDocNo(docNo))
        return Outcome<PurchaseImportResult>::Refused(QStringLiteral("当前单据号已失效，请重新打开采购进货单后再导入！"));
    PurchaseImportResult result;
    result.total = int(rows.size());
    RunInTransaction([&] {
        for (const PurchaseImportRow& row : rows) {
            // Doubtful rows are skipped like refused ones and count as failed: of 5 rows with 3
            // correct, 1 doubtful and 1 refused, added is 3 and refused() gives 2.
            if (row.state != PurchaseRowState::Correct) continue;
            AddReceiptLine(ctx, docNo, row.code, row.unitPrice.value_or(Money()), row.qty);
            ++result.added;
        }
    });
    return result;
}

} // namespace purchasing
