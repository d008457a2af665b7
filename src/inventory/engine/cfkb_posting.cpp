#include "inventory/engine/cfkb_posting.h"

#include "core/codes.h"
#include "core/document.h"
#include "inventory/engine/cfkb_rules.h"
#include "inventory/engine/documentkinds.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/stockbook.h"

#include <QMap>

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

enum class Kind { Split, Bundle };

// What differs between the two postings.
struct KindText {
    QString header;      // the header table
    QString lines;       // the lines table
    QString prefix;      // column prefix of header and lines ("cf", "kb")
    QString dateColumn;  // the header's date
    QString expenseType; // kzm_yyfy.fy_lx
    QString docName;     // "拆分单", "捆绑单"
    StockKind head;      // how the head goods moves
    StockKind line;      // how the lines' goods move
};

const KindText& TextOf(Kind k)
{
    static const KindText split{QStringLiteral("kzm_cfd"), QStringLiteral("kzm_cfsp"), QStringLiteral("cf"),
                                QStringLiteral("cf_cfrq"), QStringLiteral("拆分成本差额"), QStringLiteral("拆分单"),
                                StockKind::StockOut, StockKind::StockIn};
    static const KindText bundle{QStringLiteral("kzm_kbd"), QStringLiteral("kzm_kbsp"), QStringLiteral("kb"),
                                 QStringLiteral("kb_kbrq"), QStringLiteral("捆绑成本差额"), QStringLiteral("捆绑单"),
                                 StockKind::StockIn, StockKind::StockOut};
    return k == Kind::Split ? split : bundle;
}

// The document's lines by warehouse, each warehouse's lines in entry order;
// the warehouses in the order they first appear.
struct Lines {
    QStringList warehouses;
    QMap<QString, QList<StockLine>> byWarehouse;
    int count = 0;
    Money amount; // Σ line amounts
};

Lines ReadLines(const KindText& t, const QString& docNo)
{
    Query q(QStringLiteral("SplitBundleLines"));
    q.setSql(QStringLiteral("select g_sn, ck_sn, %1_sl, %1_dj, %1_zje from %2 where gl_djh=? order by id")
                 .arg(t.prefix, t.lines),
             {docNo});
    q.open();
    Lines out;
    for (int i = 0; i < q.recordCount(); ++i) {
        const QString w = q.text(i, 1);
        if (!out.byWarehouse.contains(w)) out.warehouses << w;
        const StockLine l{q.text(i, 0), Money::fromVariant(q.value(i, 2)), Money::fromVariant(q.value(i, 3)),
                          Money::fromVariant(q.value(i, 4))};
        out.byWarehouse[w].append(l);
        out.amount += l.amount;
        ++out.count;
    }
    return out;
}

Outcome<SplitBundleResult> Post(const PostingContext& ctx, Kind kind, const SplitBundle& d)
{
    using Result = Outcome<SplitBundleResult>;
    const KindText& t = TextOf(kind);
    DocumentToCheck doc{.docNo = d.docNo,
                        .date = d.date,
                        .warehouseCode = d.warehouseCode,
                        .handlerCode = d.handlerCode};
    doc.checkFirst = [&](const DocumentParties& parties) {
        if (d.handlerCode.isEmpty() || !parties.handler) return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
        if (d.warehouseCode.isEmpty() || !parties.warehouse) return Outcome<>::Refused(QStringLiteral("请选择仓库！"));
        return Outcome<>::Ok();
    };
    return RunPosting<SplitBundleResult>(DocumentKindOf(kind == Kind::Bundle ? CfkbKind::Bundle : CfkbKind::Split), doc,
                                         [&](const DocumentParties&) -> Result {
    const Lines lines = ReadLines(t, d.docNo);
    // What goes out (the split goods from the head warehouse, a bundle's parts
    // from theirs) must be there, unless the books allow selling without stock.
    if (const Outcome<> ok = CheckStockOut(t.head, d.warehouseCode, {{d.goodsCode, d.qty, d.cost, Money()}}); !ok)
        return Result::Refused(ok.refusal());
    for (const QString& w : lines.warehouses)
        if (const Outcome<> ok = CheckStockOut(t.line, w, lines.byWarehouse.value(w)); !ok)
            return Result::Refused(ok.refusal());
    ExecSql(QStringLiteral("insert into %1 (gl_djh, ck_sn, %2, g_sn, %3_cbj, %3_sl, %3_note, u_sn, a_name) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(t.header, t.dateColumn, t.prefix),
            {d.docNo, d.warehouseCode, d.date, d.goodsCode, d.cost, d.qty, d.note.trimmed(), d.handlerCode,
             ctx.operatorName});

    const Money value = d.qty * d.cost;

    // The month rows first, so that a month opened by this document starts
    // from the stock before it.
    AddStockFigures(ctx, t.head, d.date, d.warehouseCode, {d.qty, value, Money()});
    for (const QString& w : lines.warehouses) {
        KindFigures f;
        for (const StockLine& l : lines.byWarehouse.value(w)) {
            f.qty += l.qty;
            f.value += l.amount;
        }
        AddStockFigures(ctx, t.line, d.date, w, f);
    }

    // A row the head warehouse lacks is made at the head's cost, a line's
    // warehouse at the line's unit cost; existing rows keep their cost.
    MoveStock(t.head, d.warehouseCode, {{d.goodsCode, d.qty, d.cost, value}});
    for (const QString& w : lines.warehouses) MoveStock(t.line, w, lines.byWarehouse.value(w));

    SplitBundleResult r;
    r.lineCount = lines.count;
    r.difference = value - lines.amount;
    AddExpenseEntry(ctx, {d.date, t.expenseType, r.difference, d.handlerCode,
                          t.docName + d.docNo + QStringLiteral("成本差额"), QStringLiteral("费用")});
    LogPosting(ctx, QStringLiteral("增加") + t.docName + d.docNo + QStringLiteral("，共") +
                        QString::number(lines.count) + QStringLiteral("种商品"));
    return r;
    });
}

} // namespace

Outcome<SplitBundleResult> PostSplit(const PostingContext& ctx, const SplitBundle& s)
{
    return Post(ctx, Kind::Split, s);
}

Outcome<SplitBundleResult> PostBundle(const PostingContext& ctx, const SplitBundle& b)
{
    return Post(ctx, Kind::Bundle, b);
}

} // namespace inventory
