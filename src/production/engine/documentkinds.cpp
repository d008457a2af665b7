/*
 * Describes each production document kind to the core: number prefix, the table that holds its
 * numbers and, where it has them, its line and waiting tables and a function that writes one line.
 * Each accessor registers its kind on the first call and returns the same reference from then on.
 * RegisterDocumentKinds calls them all, so that the kinds are known before any document of theirs
 * is touched.
 */
#include "production/engine/documentkinds.h"
#include "core/dcomm.h"
#include "core/document.h"

#include "production/engine/bmly_rules.h"
#include "production/engine/cpjg_rules.h"
#include "production/engine/scrk_rules.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

NumberColumn GlNumber(const char* table)
{
    // The tables used here all keep the document number in gl_djh, so a table name is enough to
    // describe the column.
    return {QString::fromLatin1(table), QStringLiteral("gl_djh")};
}

// A product line (with its material lines from the formula) as imports and
// tests add it; the price is the product's unit cost of the moment.
qint64 WriteProcessingLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& l)
{
    const Outcome<qint64> id = AddProcessingProduct(ctx, docNo, l.goods, l.qty);
    // A line writer returns only a row id and has no way to hand back a refusal, so the refusal
    // text travels as an exception. The price in the line is not used.
    if (!id) throw DbError(id.refusal(), {});
    return *id;
}

DocumentLineWriter ProductionLineWriter(int flag)
{
    // The flag is captured by value because the returned function is kept in the registered kind
    // and called long after this one has returned.
    return [flag](const PostingContext& ctx, const QString& docNo, const DocumentLine& l) {
        return InsertProductionLine(ctx, docNo, l.goods, l.price, l.qty, flag);
    };
}

DocumentLineWriter DepartmentLineWriter(int flag)
{
    // Same pattern as ProductionLineWriter, with 1 for a requisition and -1 for a department
    // return.
    return [flag](const PostingContext& ctx, const QString& docNo, const DocumentLine& l) {
        return InsertDepartmentLine(ctx, docNo, l.goods, l.price, l.qty, flag);
    };
}

} // namespace

const DocumentKind& ProcessingOrderKind()
{
    // The members are given by position: the two empty braces leave the sixth and seventh at their
    // defaults so that kzm_scjgdpl, the second set of lines, lands in the eighth. A member added
    // or moved in DocumentKind shifts these values.
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("JG"),
                                                         GlNumber("kzm_scjgd"),
                                                         GlNumber("kzm_scjgdlb"),
                                                         {GlNumber("kzm_scjgdwsh")},
                                                         WriteProcessingLine,
                                                         {},
                                                         {},
                                                         {GlNumber("kzm_scjgdpl")}});
    return k;
}

const DocumentKind& ProductionInKind()
{
    // Shares its header and line tables with ProductionReturnKind; the prefix, the waiting table
    // and the flag of the line writer tell the two apart.
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("SC"), GlNumber("kzm_scrkd"),
                                                         GlNumber("kzm_scrksp"), {GlNumber("kzm_scrkdwsh")},
                                                         ProductionLineWriter(1)});
    return k;
}

const DocumentKind& ProductionReturnKind()
{
    // The empty braces stand for the waiting tables, which a return does not have.
    static const DocumentKind& k = RegisterDocumentKind(
        {QStringLiteral("ST"), GlNumber("kzm_scrkd"), GlNumber("kzm_scrksp"), {}, ProductionLineWriter(-1)});
    return k;
}

const DocumentKind& RequisitionKind()
{
    // Requisitions and department returns share both tables too, and neither has a waiting table.
    static const DocumentKind& k = RegisterDocumentKind(
        {QStringLiteral("LY"), GlNumber("kzm_bmlyd"), GlNumber("kzm_bmlysp"), {}, DepartmentLineWriter(1)});
    return k;
}

const DocumentKind& DepartmentReturnKind()
{
    static const DocumentKind& k = RegisterDocumentKind(
        {QStringLiteral("LT"), GlNumber("kzm_bmlyd"), GlNumber("kzm_bmlysp"), {}, DepartmentLineWriter(-1)});
    return k;
}

const DocumentKind& OutsourcedOrderKind()
{
    // Only prefix and number column are given; with no line table and no writer, lines cannot be
    // added through the kind.
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("WF"), GlNumber("kzm_wfjgd")});
    return k;
}

const DocumentKind& OutsourcingReceiptKind()
{
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("WS"), GlNumber("kzm_wfshd")});
    return k;
}

const DocumentKind& MaterialAdjustmentKind()
{
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("WT"), GlNumber("kzm_wftzd")});
    return k;
}

void RegisterDocumentKinds()
{
    // The returned references are dropped, as only the registration matters here. Calling this
    // again registers nothing twice, because each accessor keeps its result in a static.
    ProcessingOrderKind();
    ProductionInKind();
    ProductionReturnKind();
    RequisitionKind();
    DepartmentReturnKind();
    OutsourcedOrderKind();
    OutsourcingReceiptKind();
    MaterialAdjustmentKind();
}

} // namespace production
