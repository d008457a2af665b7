/*
 * Describes five kinds of stock document to the document core: number prefix, header table, lines
 * table and, for transfers, losses and overflows, a function that inserts one line. Each accessor
 * registers its kind on the first call and returns the same object afterwards.
 * RegisterDocumentKinds calls them all, so that code going through the registered kinds finds them
 * before any has been used.
 */
#include "inventory/engine/documentkinds.h"
#include "core/dcomm.h"
#include "core/document.h"

#include "inventory/engine/bsby_posting.h"
#include "inventory/engine/cfkb_rules.h"

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

SqlValue StockLineText(const QString& text)
{
    // Lines without serials store null in g_xlh, not an empty text.
    return text.isEmpty() ? SqlValue::null() : SqlValue(text);
}

qint64 WriteTransferLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& l)
{
    ExecSql(QStringLiteral("insert into kzm_dbsp (gl_djh, g_sn, db_sl, a_name, g_xlh) values (?, ?, ?, ?, ?)"),
            {docNo, l.goods, l.qty, ctx.operatorName, StockLineText(l.serials)});
    // Has to follow the insert directly; another insert in between would make this the id of a
    // different row.
    return LastInsertId();
}

// Lines of losses (kzm_bssp, bs_…) and overflows (kzm_bysp, by_…).
DocumentLineWriter LossLineWriter(const QString& table, const QString& col)
{
    // Table and prefix are captured by copy, because the writer is kept with the registered kind
    // and runs long after this call has ended.
    return [table, col](const PostingContext& ctx, const QString& docNo, const DocumentLine& l) {
        // The prefix completes four column names; "bs" gives bs_sl, bs_dj, bs_zje and bs_note. The
        // amount is stored with the line, 4 pieces at 2.50 as 10.00, and the loss queries read it
        // back without recalculating.
        ExecSql(QStringLiteral("insert into %1 (gl_djh, g_sn, %2_sl, %2_dj, %2_zje, %2_note, a_name, g_xlh) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(table, col),
                {docNo, l.goods, l.qty, l.price, l.price * l.qty, l.note, ctx.operatorName, StockLineText(l.serials)});
        return LastInsertId();
    };
}

// A kind whose headers and lines both number by gl_djh.
const DocumentKind& GlKind(const char* prefix, const char* header, const char* lines, DocumentLineWriter addLine = {})
{
    return RegisterDocumentKind({QString::fromLatin1(prefix),
                                 {QString::fromLatin1(header), QStringLiteral("gl_djh")},
                                 {QString::fromLatin1(lines), QStringLiteral("gl_djh")},
                                 {},
                                 std::move(addLine)});
}

} // namespace

const DocumentKind& TransferKind()
{
    // A function's static is initialised once, so repeated calls do not register the kind again.
    static const DocumentKind& k = GlKind("DB", "kzm_kcdbd", "kzm_dbsp", WriteTransferLine);
    return k;
}

const DocumentKind& LossDocumentKind()
{
    static const DocumentKind& k = GlKind("BS", "kzm_bsd", "kzm_bssp", LossLineWriter(QStringLiteral("kzm_bssp"), QStringLiteral("bs")));
    return k;
}

const DocumentKind& OverflowDocumentKind()
{
    static const DocumentKind& k = GlKind("BY", "kzm_byd", "kzm_bysp", LossLineWriter(QStringLiteral("kzm_bysp"), QStringLiteral("by")));
    return k;
}

const DocumentKind& SplitDocumentKind()
{
    // No line writer is passed here or for bundles, so addLine is empty for both and must not be
    // called through these kinds.
    static const DocumentKind& k = GlKind("CF", "kzm_cfd", "kzm_cfsp");
    return k;
}

const DocumentKind& BundleDocumentKind()
{
    static const DocumentKind& k = GlKind("KB", "kzm_kbd", "kzm_kbsp");
    return k;
}

const DocumentKind& DocumentKindOf(LossKind kind)
{
    // Any value other than Overflow is treated as a loss.
    return kind == LossKind::Overflow ? OverflowDocumentKind() : LossDocumentKind();
}

const DocumentKind& DocumentKindOf(CfkbKind kind)
{
    return kind == CfkbKind::Bundle ? BundleDocumentKind() : SplitDocumentKind();
}

void RegisterDocumentKinds()
{
    // Called for the registration alone; the results are dropped. A new kind needs a line here, or
    // it stays unregistered until something first asks for it.
    TransferKind();
    LossDocumentKind();
    OverflowDocumentKind();
    SplitDocumentKind();
    BundleDocumentKind();
}

} // namespace inventory
