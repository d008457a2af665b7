/*
 * Keeps a transfer in work between the reserving of its number and its posting. Lines reach
 * kzm_dbsp by way of kzm_tempspxf, where the picker and the import stage them under a key;
 * CopyStagedToTransfer or ImportStagedRows then copies them onto the document and clears the key.
 * For the import the path is ReadTransferWorkbook, StageImportRows with ClassifyImportRow for each
 * row, then ImportStagedRows. The staging column ts_dzl carries the row status that decides what
 * the import copies.
 */
#include "inventory/engine/kcdb_rules.h"
#include "inventory/engine/documentkinds.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "core/textutil.h"

#include "core/xlswrite.h"

#include <QDate>
#include <QFileInfo>

#include "inventory/engine/namespace.h"

namespace inventory {

QString ReserveTransferNo(const QString& date)
{
    return ReserveDocNo(TransferKind(), date);
}

QString ChangeTransferDate(const QString& docNo, const QString& date)
{
    return RenumberDocument(TransferKind(), docNo, date);
}

void GiveUpTransferNo(const QString& docNo)
{
    GiveUpDocNo(docNo);
}

int TransferLineCount(const QString& docNo)
{
    return int(QueryInt(QStringLiteral("select count(*) from kzm_dbsp where gl_djh=?"), {docNo}));
}

void SetTransferLineQty(qint64 lineId, Money qty)
{
    ExecSql(QStringLiteral("update kzm_dbsp set db_sl=? where id=?"), {qty, lineId});
}

void DeleteTransferLine(qint64 lineId)
{
    ExecSql(QStringLiteral("delete from kzm_dbsp where id=?"), {lineId});
}

void ClearTransferLines(const QString& docNo)
{
    ExecSql(QStringLiteral("delete from kzm_dbsp where gl_djh=?"), {docNo});
}

// Works on the texts shown in the form, so the two warehouses are compared by their shown text
// here; PostStockTransfer compares the codes.
Outcome<> CheckTransferSave(const TransferSaveCheck& c)
{
    if (c.lineCount == 0) return Outcome<>::Refused(QStringLiteral("没有调拨商品，不能保存！"));
    if (c.handlerText.isEmpty() || c.handlerText == QStringLiteral("新增经办人....."))
        return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
    if (c.fromText.isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择调出仓库！"));
    if (c.toText.isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择调入仓库！"));
    if (c.fromText == c.toText) return Outcome<>::Refused(QStringLiteral("调出仓库与调入仓库不能相同！"));
    return Outcome<>::Ok();
}

Outcome<> CheckTransferQty(const QString& shownStock, Money qty)
{
    // Text that is not a number counts as 0, like an empty one, so a positive quantity is then
    // refused. With 5 shown, 6 fails here, 5 passes and 0 falls to the next check.
    const Money k = Money::parse(shownStock.trimmed()).value_or(Money());
    if (k < qty) return Outcome<>::Refused(QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
    if (qty <= Money()) return Outcome<>::Refused(QStringLiteral("数量必须大于0，重新输入！"));
    return Outcome<>::Ok();
}

qint64 StageTransferLine(const PostingContext& ctx, const QString& key, const QString& goods, Money qty)
{
    // The 0 in ts_dzl is also the status the import gives a correct row. Price and amounts stay 0
    // because the copy to the transfer takes only goods, quantity, operator and g_xlh.
    ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                           "values (?, 0, ?, 0, 0, ?, ?)"),
            {goods, qty, ctx.operatorName, key});
    return LastInsertId();
}

void SetStagedQty(const QString& key, qint64 id, Money qty)
{
    // Both id and key must match, so an id staged under another key changes nothing.
    ExecSql(QStringLiteral("update kzm_tempspxf set ts_sl=? where id=? and yl_djh=?"), {qty, id, key});
}

int StagedLineCount(const QString& key)
{
    return int(QueryInt(QStringLiteral("select count(*) from kzm_tempspxf where yl_djh=?"), {key}));
}

int CopyStagedToTransfer(const QString& key, const QString& docNo)
{
    return RunInTransaction([&] {
        // Staging order becomes the order of the new lines, which PostStockTransfer reads by id.
        // The count is kept before the staging is cleared, and a failing copy leaves the staging
        // in place.
        const int n = ExecSql(QStringLiteral("insert into kzm_dbsp (gl_djh, g_sn, db_sl, a_name, g_xlh) "
                                             "select ?, g_sn, ts_sl, a_name, g_xlh from kzm_tempspxf where yl_djh=? "
                                             "order by id"),
                              {docNo, key});
        ClearScratch(key);
        return n;
    });
}

TransferImportStatus ClassifyImportRow(const TransferImportRow& r)
{
    TransferImportStatus s{0, QStringLiteral("可顺利导入")};
    // The flag only rises while the note is overwritten. Checks of flag 1 stand before those of
    // flag 2, so the note belongs to the final flag: a wrong unit with quantity "abc" goes 0, 1, 2
    // and ends with 数量不是数字.
    auto fail = [&](int flag, const char* note) {
        s.note = QString::fromUtf8(note);
        s.flag = std::max(s.flag, flag);
    };
    if (r.code.isEmpty() || r.name.isEmpty()) {
        fail(2, r.code.isEmpty() ? "商品编号不能为空" : "商品名称不能为空");
        return s;
    }
    Query g(QStringLiteral("ImportGoods"));
    g.setSql(QStringLiteral("select g_name, dw_name, gg_name from kzm_goods where g_sn=? order by id limit 1"), {r.code});
    g.open();
    const bool found = !g.isEmpty();
    if (found && r.unit != g.text(0, 1).trimmed()) fail(1, "单位不一致");
    if (found && r.spec != g.text(0, 2).trimmed()) fail(1, "规格型号位不一致");
    if (r.name != (found ? g.text(0, 0).trimmed() : QString())) fail(1, "商品名称和编号不一致");
    if (!found) fail(2, "商品不存在");
    if (r.qty.isEmpty()) {
        fail(2, "数量不能为空");
    } else {
        const std::optional<Money> q = Money::parse(r.qty);
        if (!q) fail(2, "数量不是数字");
        else if (*q <= Money()) fail(2, "数量不能为零或负数");
    }
    return s;
}

TransferImportCounts StageImportRows(const PostingContext& ctx, const QString& key, const QList<TransferImportRow>& rows)
{
    return RunInTransaction([&] {
        // Rows left from an earlier import under the same key would otherwise be copied along.
        ClearScratch(key);
        TransferImportCounts c;
        for (const TransferImportRow& r : rows) {
            ++c.rows;
            const TransferImportStatus s = ClassifyImportRow(r);
            if (s.flag == 2) ++c.failures;
            const std::optional<Money> q = Money::parse(r.qty);
            // A quantity that cannot be read is stored as null; such a row has flag 2 and is not
            // copied by ImportStagedRows.
            ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_sl, ts_dzl, ts_note, a_name, yl_djh) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {r.code, q ? SqlValue(*q) : SqlValue::null(), s.flag, s.note, ctx.operatorName, key});
        }
        return c;
    });
}

int ImportStagedRows(const PostingContext& ctx, const QString& key, const QString& docNo)
{
    return RunInTransaction([&] {
        // Flag 0 or 1 means the goods were found and the quantity is above 0; a differing name,
        // unit or specification alone does not hold a row back.
        const int n = ExecSql(QStringLiteral("insert into kzm_dbsp (gl_djh, g_sn, db_sl, a_name) "
                                             "select ?, g_sn, ts_sl, ? from kzm_tempspxf where yl_djh=? and ts_dzl in (0, 1) "
                                             "order by id"),
                              {docNo, ctx.operatorName, key});
        ClearScratch(key);
        return n;
    });
}

QString TransferImportSummary(const TransferImportCounts& c)
{
    return QStringLiteral("导入完毕\n\n共%1条记录\n\n成功导入%2条\n\n失败%3条")
        .arg(c.rows)
        .arg(c.rows - c.failures)
        .arg(c.failures);
}

Outcome<QList<TransferImportRow>> ReadTransferWorkbook(const QString& path)
{
    using R = Outcome<QList<TransferImportRow>>;
    const QString refusal = QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
    try {
        const xls::Workbook book = xls::Workbook::open(path);
        const xls::Table t = xls::SheetTable(book.importSheet());
        QList<TransferImportRow> rows;
        for (int i = 0; i < t.rows.size(); ++i) {
            auto cell = [&](int c) { return t.text(i, c).trimmed(); };
            const QString code = xls::CodeText(t.rows.value(i).value(0), kGoodsCodeDigits).trimmed();
            // Cell 4, the colour column of the template, is passed over; the quantity is cell 5.
            rows.append({code, cell(1), cell(2), cell(3), cell(5)});
        }
        return rows;
    } catch (const DbError&) {
        return R::Refused(refusal);
    }
}

void WriteTransferTemplate(const QString& path)
{
    xls::WorkbookWriter w;
    // The sheet takes the file name without its last extension, as a.b.xls gives a.b, since the
    // import looks for a sheet named after the file.
    const int s = w.addSheet(QFileInfo(path).completeBaseName());
    w.appendRow(s, {QStringLiteral("商品编号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("规格型号"),
                    QStringLiteral("颜色"), QStringLiteral("数量")},
                xls::CellStyle::Bold);
    for (int c = 0; c < 6; ++c) w.setColumnWidth(s, c, c == 1 ? 24 : 12);
    // Text format keeps a typed code such as 00123 with its zeros; the quantity column is left
    // out.
    for (int c = 0; c < 5; ++c) w.setColumnText(s, c); // code, name, unit, specification, colour
    w.save(path);
}

QHash<QString, QString> StockTransferReportVariables(const QString& docNo, const QString& date, const QString& handler,
                                                     const QString& from, const QString& to)
{
    // Each line is rounded to 4 places before summing. The inner join drops lines whose goods
    // record is gone, and a transfer without lines gives 0.
    const Money amount = QueryMoney(QStringLiteral("select coalesce(sum(round(l.db_sl*g.g_sj, 4)), 0) from kzm_dbsp l "
                                                   "join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=?"),
                                    {docNo});
    return {{QStringLiteral("gl_djh"), docNo},      {QStringLiteral("jhDate"), date},
            {QStringLiteral("uName"), handler},      {QStringLiteral("ckOut"), from},
            {QStringLiteral("ckIn"), to},            {QStringLiteral("yf"), AmountInCapitalsOnForm(amount)}};
}

} // namespace inventory
