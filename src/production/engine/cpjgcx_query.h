#pragma once
// The statements of the production query "生产加工查询": posted processing
// orders by product, their materials, processing per department, production
// in and return, department requisitions and returns, each over a period of
// document dates (the end day taken whole), a keyword and a department.
//
// The lower lists of the production and requisition summaries show each
// line's own signed amount, so that their sums are the summary row's.
#include "core/dcomm.h"
#include "core/money.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

// What a list of the query is restricted to.
struct ProductionQuery {
    QString from, to;   // "yyyy-MM-dd", both days included
    QString keyword{};  // as typed; empty: everything
    QString dept{};     // department code; empty or "-1": every department
    QString kind{};     // production: "1" in, "-1" return; requisition: "LY", "LT"; empty: both
    bool scrapOnly = false; // the product lines with scrap only
};

// Processing orders by product.
// One row per product and unit cost (g_sn, jg_cb, jgsl, kcsl, zcb …); a
// product without any stock row is left out.
SqlText ProducedSummarySql(const ProductionQuery& q);
// The product lines of one product at one unit cost in the period.
SqlText ProducedLinesOfGoodsSql(const ProductionQuery& q, const QString& goods, Money unitCost);
// Every product line of the period (id, gl_djh, g_sn, jg_sl, jg_bfsl …).
SqlText ProducedLinesSql(const ProductionQuery& q);
// The material lines of one order that have a stock row in their warehouse.
SqlText OrderMaterialsSql(const QString& docNo);

// Materials consumed by processing.
// One row per material (as g_sn), price and warehouse; a group without a
// stock row in its warehouse is left out.
SqlText MaterialSummarySql(const ProductionQuery& q);
SqlText MaterialLinesOfGroupSql(const ProductionQuery& q, const QString& material, Money price,
                                const QString& warehouse);
SqlText MaterialLinesSql(const ProductionQuery& q);

// Processing per department: products and materials (as g_sn) per department.
SqlText DeptProductsSql(const ProductionQuery& q);
SqlText DeptProductLinesSql(const ProductionQuery& q, const QString& dept, const QString& goods);
SqlText DeptMaterialsSql(const ProductionQuery& q);
SqlText DeptMaterialLinesSql(const ProductionQuery& q, const QString& dept, const QString& material);

// Production in and return, or department requisitions and returns: their
// documents, a document's lines, the goods per department, the lines of one
// goods in one department's documents of the period (production: of either
// kind) and the movement journal.
// The documents list gives id, gl_djh, the date and note (sc_rq, sc_note or
// ly_rq, ly_note), a_name, zsl, zje, djlx and the names.
enum class DeptDocKind { Production, Requisition };
SqlText DeptDocumentsSql(DeptDocKind kind, const ProductionQuery& q);
SqlText DeptDocLinesSql(DeptDocKind kind, const QString& docNo);
SqlText DeptDocSummarySql(DeptDocKind kind, const ProductionQuery& q);
SqlText DeptDocLinesOfGoodsSql(DeptDocKind kind, const ProductionQuery& q, const QString& dept, const QString& goods);
SqlText DeptDocJournalSql(DeptDocKind kind, const ProductionQuery& q);

// The warehouse name, date and handler name of a posted JG, SC, ST, LY or LT
// document (ck_name, rq, u_name).
SqlText DocumentFactsSql(const QString& docNo);

} // namespace production
