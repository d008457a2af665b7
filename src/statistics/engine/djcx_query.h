#pragma once
// The document query: every posted document and partner payment row of the
// books in one list, and the goods lines of one of them.
//
// A list row: djh number, rq date as stored, yfje amount due, sfje amount
// paid, zflx kind text, dnote note, a_name operator, ghskh partner or
// department, u_name handler, ck_name warehouse, djh2 original number, dsort
// the kind's sort key. The kinds in their order (key, prefix):
//   1 CJ 采购进货单, 2 CT 采购退货单, 3 GF supplier payments (the payment
//   method as kind; an opening or registered debt, stored negative, shows as
//   due, a payment as paid), 4 XS 商品销售单, 5 XT 顾客退货单, 6 KF customer
//   receipts (as GF), 7 DB 库存调拨单 (under its sending warehouse), 8 BS,
//   9 BY, 10 CF, 11 KB, 12 JG, 13 WF (the processor as partner), 14 SC and ST,
//   15 LY and LT.
// Returns keep their stored negative amounts. The names are read with left
// joins: a document whose handler, warehouse, partner or department is gone
// is listed with that name empty. Rows are ordered by the kind's key only
// (sorting within the kinds as well costs more than reading the rows).
#include "core/dcomm.h"

#include <QList>
#include <QString>
#include <optional>

#include "statistics/engine/namespace.h"

namespace statistics {

// One kind of the list: its key, the prefix of its numbers, and its select
// of the twelve columns.
struct DocumentQueryKind {
    int dsort;
    QString prefix;
    QString select;
};
// The seventeen kinds in their order.
const QList<DocumentQueryKind>& DocumentQueryKinds();

// The whole list: the kinds' selects in the kinds' order, to be run in turn
// (Query::setSqlInTurn), each kind's rows in the order its select reads them.
// Run apart, they spare the engine sorting the whole history by a key each
// select holds constant.
QList<SqlText> DocumentListSql();

// The goods lines of a listed document by its number's prefix: sl the line's
// quantity, g_sn, g_name, dw_name, gg_name, color_name, in line order (an
// outsourcing order gives its one product). Nothing for payment rows and for
// a prefix of no kind.
std::optional<SqlText> DocumentLinesSql(const QString& docNo);

// The list's heading over the lines: "单据" + number + "的详细内容：", empty
// without a number.
QString DocumentDetailCaption(const QString& docNo);

} // namespace statistics
