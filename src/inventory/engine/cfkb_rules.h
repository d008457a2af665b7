#pragma once
// A split or bundle while it is entered: its reserved number and the lines
// under it (kzm_cfsp, kzm_kbsp), the goods lists of its head, the stock row
// of the head goods in a warehouse, the checks of "下一步(&N)" and the
// preview rows (kzm_cfsptmp); and the list of posted documents.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>
#include <optional>

#include "inventory/engine/namespace.h"

namespace inventory {

enum class CfkbKind { Split, Bundle };

// Tables and names of a kind.
struct CfkbKindInfo {
    QString header;     // kzm_cfd / kzm_kbd
    QString lines;      // kzm_cfsp / kzm_kbsp
    QString col;        // "cf" / "kb"
    QString dateColumn; // cf_cfrq / kb_kbrq
    QString prefix;     // "CF" / "KB"
};
const CfkbKindInfo& InfoOf(CfkbKind kind);

// The next number of the kind for the date ("yyyy-MM-dd"), reserved for this
// copy of the program.
QString ReserveSplitBundleNo(CfkbKind kind, const QString& date);
// The date changed: the number of the new day (the held number stays when it
// is of that day); the lines move to it and the old number is given up, in
// one transaction. Lines of a number this copy does not hold never move.
QString RenumberSplitBundle(CfkbKind kind, const QString& docNo, const QString& date);
// Gives up the number with the lines entered under it (only when held).
void GiveUpSplitBundleNo(const QString& docNo);

int SplitBundleLineCount(CfkbKind kind, const QString& docNo);
// Deletes a line of the document by its id.
void DeleteSplitBundleLine(CfkbKind kind, const QString& docNo, qint64 lineId);
// Changes a line of the document: unit cost, quantity, amount = quantity ×
// cost, and its warehouse.
void ChangeSplitBundleLine(CfkbKind kind, const QString& docNo, qint64 lineId, Money cost, Money qty,
                           const QString& warehouseCode);

// The document's lines with their goods (name, unit, specification, colour)
// and warehouse name, in entry order; the amount columns are <col>_dj, _sl,
// _zje.
SqlText SplitBundleLinesSql(CfkbKind kind, const QString& docNo);
// The goods the head may take, neither forbidden nor the discount goods nor
// among the document's lines, by goods code: for a split the goods with a
// stock row in the warehouse (kc = its quantity, kc_cbj its cost); for a
// bundle every goods item (kc = its total g_kc).
SqlText HeadGoodsSql(CfkbKind kind, const QString& warehouseCode, const QString& docNo);

// The stock row of goods in a warehouse (the first by id) with the goods'
// name, unit, specification and colour.
struct HeadStock {
    QString name, unit, spec, colour;
    Money qty;  // kc_sl
    Money cost; // kc_cbj
};
std::optional<HeadStock> StockRowOf(const QString& goodsCode, const QString& warehouseCode);

// What "下一步(&N)" sees of the head.
struct PreviewHead {
    bool haveWarehouses = false;
    QString warehouseCode;
    QString goodsCode; // the chosen goods (empty: none)
    QString goodsName; // the name label
    Money qty;
    Money cost;        // the cost price label
    Money stock;       // the stock label
};
// The checks in order: "请添加仓库信息！", the goods chosen, quantity > 0; a
// split also within the stock of the warehouse and within the goods total
// ("拆分数量不允许大于库存数量！").
Outcome<> CheckPreview(CfkbKind kind, const PreviewHead& h);
// Fills kzm_cfsptmp under the document's number (its earlier preview rows
// deleted first) with the head row and one row per line in entry order, stock
// before and after (a line whose goods has no row in its warehouse shows the
// goods total), in one transaction.
void FillPreview(CfkbKind kind, const QString& docNo, const PreviewHead& h);

// The posted documents of a period (dates "yyyy-MM-dd", the end day
// included), newest first: with the goods keyword (KeywordCondition:
// contained in name, short code, code or specification), the warehouse and
// handler codes when not empty. Fields: the header's, g_name, g_jm, dw_name,
// gg_name, color_name, ck_name, u_name, zje = quantity × cost price.
struct CfkbQuery {
    CfkbKind kind = CfkbKind::Split;
    QString from, to;
    QString keyword;
    QString warehouseCode;
    QString handlerCode;
};
SqlText PostedSplitBundleSql(const CfkbQuery& q);

// ---- Line entry ----

// The cost a new line starts with, by PurchasePriceRule: "1" the last
// purchase price g_scjj, "2" the preset purchase price g_jj, otherwise the
// average purchase price g_pjjj.
Money DefaultLineCost(const QString& goodsCode);
// A quantity of exactly 0 is refused ("数量不能为0！"); costs, negative
// quantities and quantities beyond the stock are accepted.
Outcome<> CheckLineQty(Money qty);

// The pickers' lines staged under the key (kzm_tempspxf; the key: the number
// of the window that opened the picker; ghs_sn holds the line's warehouse,
// not a supplier).
void StageSplitBundleLine(const PostingContext& ctx, const QString& key, const QString& goodsCode, Money cost, Money qty,
                          const QString& warehouseCode);
void ChangeStagedSplitBundleLine(const QString& key, qint64 id, Money cost, Money qty, const QString& warehouseCode);
// Copies the lines staged under the key, in staging order, onto the document
// and clears the key's staging, in one transaction; the number of lines added.
int CopyStagedSplitBundleLines(const QString& key, CfkbKind kind, const QString& docNo);

} // namespace inventory
