#pragma once
// The statements of the outsourcing lists: the order picker and the five
// tabs of the outsourcing query — orders with the materials they sent,
// receipts, material adjustments, and statistics per sending department and
// per processor — each over a period of document dates (the end day taken
// whole), a goods keyword and the processor picked (none: every processor).
//
// Wherever an order's own material lines and the adjustment lines naming
// orders are summed together, every line counts (union all): two equal lines
// are two lines.
#include "core/dcomm.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

struct OutsourcingQuery {
    QString from, to;     // "yyyy-MM-dd", both days included
    QString keyword{};    // as typed; empty: everything
    QString processor{};  // ghs_sn picked; empty: every processor
};

// Orders of the period (wf_fdrq) whose product's name, short code or code
// (and specification, `withSpec`) holds the keyword, newest first: every
// column of kzm_wfjgd with the product's g_name, gg_name, dw_name,
// color_name, ghs_name, de_name, u_name and wfsh ("已收货"/"未收货"); orders
// whose product, processor, department or handler is gone are left out.
SqlText OutsourcedOrdersSql(const OutsourcingQuery& q, bool withSpec);
// One order with its product, processor (name, contact, phone, address,
// settlement), department and handler: the values its printed form shows.
SqlText OutsourcedOrderFactsSql(const QString& orderNo);
// The materials of an order: its own lines (dsort 1, djlx "原始配料") then
// the adjustment lines naming it (dsort 2, "调整配料"), each group in line
// order, with the material's g_name, dw_name, gg_name, color_name.
SqlText OutsourcedMaterialsSql(const QString& orderNo);
// The order's own material lines only (djlx "原始配料"), with the material's names.
SqlText OutsourcedOwnMaterialsSql(const QString& orderNo);

// Per material over the order lines of orders of the period and the
// adjustment lines of adjustments of the period (each of the processor):
// pl_gsn, zsl, zcb, the material's names and gkc (its g_kc).
SqlText OutsourcedMaterialSummarySql(const OutsourcingQuery& q);
// The material's order lines then its adjustment lines of the period (no
// processor condition): gl_djh, fdrq, pl_gsn, pl_zsl, pl_zcb, u_name,
// ck_name, a_name, djlx.
SqlText OutsourcedMaterialLinesSql(const OutsourcingQuery& q, const QString& material);
// Every order line of the period, newest first.
SqlText OutsourcedOrderLinesSql(const OutsourcingQuery& q);

// Receipts of the period (ws_shrq) whose order's product holds the keyword
// and whose order is of the processor, newest first.
SqlText OutsourcingReceiptsSql(const OutsourcingQuery& q);
// One receipt with its order, warehouse, handler, department, product and
// processor: the values its printed form shows.
SqlText OutsourcingReceiptFactsSql(const QString& receiptNo);

// The material lines an adjustment may name: the lines of the processor's
// orders of the period (received ones too) whose material's name, short code
// or code, or whose order's number, holds the keyword, newest first, with
// the order's product name (gname), the material's g_name (plname), the
// department and the state wfsh.
SqlText AdjustableOrderLinesSql(const OutsourcingQuery& q);

// Adjustment headers of the period (wt_rq) of the processor, in id order.
SqlText AdjustmentHeadersSql(const OutsourcingQuery& q);
// One adjustment's lines with the material's and product's names (gname).
SqlText AdjustmentLinesSql(const QString& adjustmentNo);
// One adjustment with its warehouse, processor and handler.
SqlText AdjustmentFactsSql(const QString& adjustmentNo);
// Per product and material over the adjustment lines of the period.
SqlText AdjustmentSummarySql(const OutsourcingQuery& q);
// Every adjustment line of the material in the period, in id order.
SqlText AdjustmentLinesOfMaterialSql(const OutsourcingQuery& q, const QString& material);
// Every adjustment line of the period, newest first.
SqlText AdjustmentDetailSql(const OutsourcingQuery& q);

// The statistics per sending department (de_sn) or per processor (ghs_sn).
enum class OutsourcingGroup { Department, Processor };
// Per product and group over the orders of the period: zsl, yfje, sfje, shsl.
SqlText OutsourcedProductStatsSql(OutsourcingGroup by, const OutsourcingQuery& q);
// The orders of one product and group in the period (no processor condition
// for the department's), newest first.
SqlText OutsourcedProductOrdersSql(OutsourcingGroup by, const OutsourcingQuery& q, const QString& group,
                                   const QString& product);
// Per group and material over the order lines of the period and the
// adjustment lines of the period, each counted for its order's group.
SqlText OutsourcedMaterialStatsSql(OutsourcingGroup by, const OutsourcingQuery& q);
// The lines behind one group and material, order lines first.
SqlText OutsourcedMaterialStatLinesSql(OutsourcingGroup by, const OutsourcingQuery& q, const QString& group,
                                       const QString& material);

} // namespace production
