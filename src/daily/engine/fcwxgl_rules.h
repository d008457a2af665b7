#pragma once
// The register of customers' goods sent back to their maker for repair
// (kzm_fcwxd, "返厂维修管理"): rows at the factory (wx_zt 0) and rows taken
// back (wx_zt 1). A record only: nothing else is written, nothing is logged,
// rows have no number but their id. Each write is one transaction that reads
// the row it changes again inside it.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "daily/engine/namespace.h"

namespace daily {

// The conditions of either list.
struct RepairFilter {
    bool takenBack = false; // the second list (wx_zt 1)
    QString from, to;       // the sending day wx_rq, the whole end day counted
    QString keyword;        // contained in the customer's code, name or short code
};

// Rows of a list, newest first: id, wx_rq, wx_backrq, kh_sn, kh_name, g_sn,
// g_name, dw_name, gg_name, color_name, wx_sl, wx_zt, a_name, wx_note. A row
// whose goods or customer is gone is listed with empty names.
SqlText RepairListSql(const RepairFilter& f);
// The goods the add dialog offers (not disabled, not the discount item) in
// id order: g_sn, g_name, g_jm, dw_name, gg_name, g_sccs, g_bz.
SqlText RepairGoodsSql();

struct RepairInput {
    QString goods;    // g_sn (add only)
    QString customer; // kh_sn
    Money qty;
    QString note;     // trimmed, SanitizeText, at most 50 characters kept
};

// A new row at the factory sent today, in the operator's name: its id.
// Refused, nothing written: a quantity not above 0 "数量必须大于0！", no
// customer (or one that is not there) "请选择客户！", no goods (or one that
// is not there) "请选择商品！".
Outcome<qint64> AddRepair(const PostingContext& ctx, const RepairInput& in);
// New customer, quantity and note of a row still at the factory; refused as
// the add, and "该返厂记录已取回或已删除！" for a row no longer at the factory.
Outcome<> ModifyRepair(qint64 id, const RepairInput& in);
// Takes back `qty` of a row at the factory today: all of it turns the row
// into a taken-back row (its operator kept); a part lowers the row and adds a
// taken-back row of the part with the row's goods, sending day, customer and
// note, in the operator's name. Refused: a quantity not above 0
// "数量必须大于0！", above the row's quantity "取回数量不能大于返厂数量！",
// a row no longer at the factory as for the modify.
Outcome<> TakeBackRepair(const PostingContext& ctx, qint64 id, Money qty);
// Removes a row at the factory; false when there was none.
bool DeleteRepair(qint64 id);

} // namespace daily
