#pragma once
// Lent goods given back: a return row (kzm_jhgl, jh_flag "h", number "HH")
// against one lent line, the line's outstanding quantity lowered and the
// goods back into the warehouse they left. Nothing else is posted.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>
#include <optional>

#include "daily/engine/namespace.h"

namespace daily {

// A saved lent line (jh_flag "j" with its customer and warehouse).
struct LentLine {
    qint64 id = 0;
    QString docNo;     // its "JH" number
    QString customer;  // kh_sn
    QString warehouse; // ck_sn
    QString goods;
    Money outstanding; // jh_sl
};
// The saved lent line with the id; nullopt for none (or a line of a document never saved).
std::optional<LentLine> ReadLentLine(qint64 id);

struct LentReturn {
    qint64 lentId = 0;
    QString handlerCode;
    QString date; // "yyyy-MM-dd"
    Money qty;
    QString note;
    QString docNo{}; // the number the window reserved; empty: the next of the date
};

// Books the return, one transaction under the books' lock: the number the
// window reserved (its reservation ends here; one already booked is refused
// "单据号…已经保存过了") or, given none, the next "HH" number of the date taken
// inside it; it is given back. Refused, nothing written:
// a line that is not a saved lent line "没有找到借货记录！"; a quantity not
// above 0 "数量不能为0，重新输入！" or above the outstanding quantity (read
// inside the transaction) "还货数量不能大于借货数量！"; no handler
// "请选择经办人！" or one that is not there; a date that is not a date.
// The goods come back to the lent line's warehouse (a missing stock row is
// made at the goods' g_jj); the log "增加还货单<HH>，共1种商品".
Outcome<QString> PostLentReturn(const PostingContext& ctx, const LentReturn& r);

// The first checks of a return or conversion: the lent line, the handler and
// the date (shared by both postings; inside their transaction).
Outcome<LentLine> CheckLentLine(qint64 lentId, const QString& handlerCode, const QString& date);

} // namespace daily
