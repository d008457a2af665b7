#pragma once
// Posting of splits (one goods item taken apart into others) and bundles
// (several goods combined into one).
//
// The lines were stored under the document's number while they were entered
// (kzm_cfsp, kzm_kbsp); the posting reads them and leaves them as they are.
// It writes the header, moves the head goods and every line's goods through
// the stock book, keeps the month rows of every warehouse touched, books the
// difference between the value leaving stock and the value entering it in the
// expense and income journal, and logs; all in one transaction. No journal
// of goods movements, no daily figures; no cost price ever changes.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "inventory/engine/namespace.h"

namespace inventory {

// The head of a split or a bundle as the window shows it.
struct SplitBundle {
    QString docNo;         // "CF…" or "KB…"; the lines are under it
    QString date;          // "yyyy-MM-dd"
    QString warehouseCode; // split: where the source leaves; bundle: where the bundle enters
    QString handlerCode;
    QString goodsCode;     // split: the source; bundle: the bundle goods
    Money cost;            // the head goods' cost price in the warehouse (0 when it has no row there)
    Money qty;
    QString note;
};

struct SplitBundleResult {
    int lineCount = 0;
    Money difference; // head value − Σ line amounts, as booked (0: no row)
};

// Refused before anything is written, in this order: "请选择经办人！" (no or
// an unknown handler), "请选择仓库！" (no or an unknown warehouse), a date that
// is not one, a number posted before or held by another copy.
Outcome<SplitBundleResult> PostSplit(const PostingContext& ctx, const SplitBundle& s);
Outcome<SplitBundleResult> PostBundle(const PostingContext& ctx, const SplitBundle& b);

} // namespace inventory
