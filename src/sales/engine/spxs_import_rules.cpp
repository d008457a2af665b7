/*
 * Fills a sale with many lines at once, from a workbook or from a purchase receipt. Workbook rows
 * travel as text from ReadSaleWorkbook to StageSaleImportRows, which judges and stores each of
 * them; ImportStagedSaleRows then picks rows by the stored status, so both steps need the same
 * key. CopyReceiptLines uses no staging and writes straight to the document. Both routes refuse a
 * document number that is not held.
 */
#include "sales/engine/spxs_import_rules.h"
#include "sales/engine/documentkinds.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "masterdata/engine/goodslookup.h"
#include "masterdata/engine/import_rules.h"
#include "core/xlsread.h"

#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// Worksheet columns read, counted from 0.
constexpr int kCodeColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kPriceColumn = 5;
constexpr int kQuantityColumn = 7;

const QString kNoData = QStringLiteral("模板中没有数据，不能进行导入操作！");
const QString kNumberGone = QStringLiteral("当前单据号已失效，请重新打开单据后再导入！");

} // namespace

QString SaleTemplateFile()
{
    return QStringLiteral("商品销售单模板.xls");
}

QStringList SaleTemplateCaptions()
{
    // The position of a caption is its column index: 单价 is at 5 and 数量 at 7, matching kPriceColumn
    // and kQuantityColumn. Moving a caption means changing those constants too.
    return {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("规格型号"),
            QStringLiteral("颜色"),     QStringLiteral("单价"),     QStringLiteral("折扣"), QStringLiteral("数量")};
}

void WriteSaleTemplate(const QString& path)
{
    WriteTemplateWorkbook(path, SaleTemplateCaptions(), {14, 24, 8, 14, 8, 12, 8, 10}, {0, 1, 2, 3, 4});
}

Outcome<QList<SaleImportRow>> ReadSaleWorkbook(const QString& path)
{
    using R = Outcome<QList<SaleImportRow>>;
    // Covers opening the file, finding the sheet and reading its cells, so a DbError from any of
    // them becomes the one refusal. Other exception types pass through to the caller.
    try {
        const xls::Workbook book = xls::Workbook::open(path);
        const xls::Table t = xls::SheetTable(book.importSheet());
        QList<SaleImportRow> rows;
        rows.reserve(t.rows.size());
        for (int i = 0; i < t.rows.size(); ++i) {
            auto cell = [&](int c) { return t.text(i, c).trimmed(); };
            // Price and quantity stay text so that JudgeSaleImportRow can tell an empty cell from
            // one that is not a number.
            rows.append({GoodsCodeCell(t, i, kCodeColumn).trimmed(), cell(kNameColumn), cell(kPriceColumn), cell(kQuantityColumn)});
        }
        return rows;
    } catch (const DbError&) {
        return R::Refused(QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
    }
}

SaleImportVerdict JudgeSaleImportRow(const SaleImportRow& row)
{
    SaleImportVerdict v{0, QStringLiteral("可顺利导入")};
    // Overwrites both status and note, so the last failing check decides: a wrong name, quantity
    // "abc" and price "0" end as status 2 with the price note. Status 1 is set only by the first
    // check, so it never replaces a 2.
    auto mark = [&v](int status, const char* note) {
        v.status = status;
        v.note = QString::fromUtf8(note);
    };
    // Stays unset for an empty code, the discount goods and an unknown code alike. Goods with a
    // blank name still count as found, because the optional then holds empty text.
    std::optional<QString> goodsName;
    if (!row.code.isEmpty() && row.code != kDiscountGoodsSn) {
        Query g(QStringLiteral("SaleImportGoods"));
        g.setSql(QStringLiteral("select g_name from kzm_goods where g_sn=? order by id limit 1"), {row.code});
        g.open();
        if (!g.isEmpty()) goodsName = g.text(0, 0).trimmed();
    }
    // An exact comparison, letter case included. Without goods it compares with empty text, and
    // whatever it marks is replaced by the next check.
    if (row.name != goodsName.value_or(QString())) mark(1, "商品名称和编号不一致");
    if (!goodsName) mark(2, "商品不存在");
    const std::optional<Money> qty = Money::parse(row.quantity);
    // The order matters: empty text gets its own note, and qty is dereferenced only once it is
    // known to hold a number.
    if (row.quantity.isEmpty()) mark(2, "数量不能为空");
    else if (!qty) mark(2, "数量不是数字");
    else if (*qty <= Money()) mark(2, "数量不能为零或负数");
    const std::optional<Money> price = Money::parse(row.price);
    if (row.price.isEmpty()) mark(2, "单价不能为空");
    else if (!price) mark(2, "单价不是数字");
    else if (*price <= Money()) mark(2, "单价不能为零或负数");
    return v;
}

SaleImportCounts StageSaleImportRows(const PostingContext& ctx, const QString& key, const QList<SaleImportRow>& rows)
{
    return RunInTransaction([&] {
        // Makes a repeated read replace the earlier rows instead of adding to them.
        ClearScratch(key);
        SaleImportCounts c;
        for (const SaleImportRow& r : rows) {
            const SaleImportVerdict v = JudgeSaleImportRow(r);
            ++c.rows;
            // A differing name (status 1) counts as a failure too, even when price and quantity
            // are valid. Failed rows are still staged, together with their note.
            if (v.status != 0) ++c.failures;
            const std::optional<Money> price = r.price.isEmpty() ? std::nullopt : Money::parse(r.price);
            const std::optional<Money> qty = r.quantity.isEmpty() ? std::nullopt : Money::parse(r.quantity);
            // Text that is not a number is stored as null, not as 0. A zero or negative number is
            // stored as it stands, and only the status keeps that row out of the sale.
            auto value = [](const std::optional<Money>& m) { return m ? SqlValue(*m) : SqlValue::null(); };
            ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_dzl, ts_zje, ts_note, ghs_sn, a_name, "
                                   "yl_djh) values (?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                    {r.code, value(price), value(qty), price && qty ? SqlValue(*qty * *price) : SqlValue::null(), v.note,
                     QString::number(v.status), ctx.operatorName, key});
        }
        return c;
    });
}

QString SaleImportSummary(const SaleImportCounts& c)
{
    // The arguments fill %1 to %3 in turn: 10 rows with 3 failures read 10, 7 and 3.
    return QStringLiteral("导入完毕\n\n共%1条记录\n\n成功导入%2条\n\n失败%3条")
        .arg(c.rows)
        .arg(c.rows - c.failures)
        .arg(c.failures);
}

Outcome<int> ImportStagedSaleRows(const QString& key, const QString& docNo, const SaleImportCounts& counts)
{
    // Looks at the rows read, not the rows that passed: 5 rows with 5 failures get past this test
    // and end with 0 lines added.
    if (counts.rows == 0) return Outcome<int>::Refused(kNoData);
    if (docNo.isEmpty() || !HoldsDocNo(docNo)) return Outcome<int>::Refused(kNumberGone);
    return RunInTransaction([&]() -> Outcome<int> {
        // The rows that passed the checks (ghs_sn holds each row's status).
        LineSource rows = StagedLines();
        rows.from = QStringLiteral("kzm_tempspxf where yl_djh=? and ghs_sn=? order by id");
        rows.params = {key, QStringLiteral("0")};
        const int n = CopySaleLines(docNo, rows);
        // Removes the rejected rows along with the copied ones, so their notes are gone after the
        // import.
        ClearScratch(key);
        return n;
    });
}

Outcome<int> CopyReceiptLines(const PostingContext& ctx, const QString& receiptNo, const QString& docNo, ReceiptCopyTarget target)
{
    if (docNo.isEmpty() || !HoldsDocNo(docNo)) return Outcome<int>::Refused(kNumberGone);
    // A transfer line's supplier is one of the supplier list (a line without
    // one is neither shown nor posted): the goods' own, else the receipt's.
    const QString receiptSupplier =
        QueryScalar(QStringLiteral("select s.ghs_sn from kzm_jhd d join kzm_ghsxx s on s.ghs_sn=d.ghs_sn "
                                   "where d.j_sn=? order by d.id limit 1"),
                    {receiptNo});
    Query q(QStringLiteral("ReceiptCopyLines"));
    q.setSql(QStringLiteral("select s.g_sn, s.jh_dj, s.jh_sl, g.g_sj, "
                            "(select x.ghs_sn from kzm_ghsxx x where x.ghs_sn=g.ghs_sn order by x.id limit 1) "
                            "from kzm_jhsp s join kzm_goods g on g.g_sn=s.g_sn where s.j_sn=? and s.g_sn<>? order by s.id"),
             {receiptNo, kDiscountGoodsSn});
    q.open();
    const bool transfer = target == ReceiptCopyTarget::TransferSale;
    return RunInTransaction([&]() -> Outcome<int> {
        // Values are taken by their position in the select: 0 goods code, 1 receipt price, 2
        // quantity, 3 sale price, 4 the goods' supplier. Reordering the select means changing
        // these indexes.
        for (int i = 0; i < q.recordCount(); ++i) {
            const Money price = Money::fromVariant(q.value(i, 3));
            const Money qty = Money::fromVariant(q.value(i, 2));
            // The receipt's price has no part in the amount: sale price 20, receipt price 12 and
            // quantity 3 give 60, and a transfer sale keeps the 12 as unitPrice.
            const Money amount = price * qty;
            const QString supplier = q.text(i, 4).isEmpty() ? receiptSupplier : q.text(i, 4);
            LineRow line = FullPriceLine(docNo, q.text(i, 0), price, qty, amount, ctx.operatorName);
            line.unitPrice = transfer ? Money::fromVariant(q.value(i, 1)) : Money();
            line.transfer = transfer ? 1 : 0;
            // With no supplier from the goods or the receipt, the field stays as FullPriceLine
            // left it.
            if (transfer && !supplier.isEmpty()) line.supplier = supplier;
            WriteSaleLineRow(line);
        }
        return q.recordCount();
    });
}

} // namespace sales
