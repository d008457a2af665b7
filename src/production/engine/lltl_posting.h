#pragma once
// Material pick and return: goods moved between two warehouses, typically
// materials from a store into production and back. The document is a stock
// transfer ("DB", kzm_kcdbd and kzm_dbsp) posted as one; its note begins
// with the pair of warehouses, "(“out”领入“in”)", followed by the first 30
// characters of the operator's note, which marks it among the transfers.
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

struct MaterialPick {
    QString docNo;         // the "DB" number the lines are under
    QString fromWarehouse; // 领出仓库
    QString toWarehouse;   // 领入仓库
    QString date;          // "yyyy-MM-dd"
    QString handlerCode;
    QString note;          // the operator's note
};

// The note's mark: "(“" + leaving warehouse + "”领入“" + entering + "”)".
QString PickNotePrefix(const QString& fromName, const QString& toName);

// Posts the pick or return as a stock transfer; gives the number of lines.
Outcome<int> PostMaterialPick(const PostingContext& ctx, const MaterialPick& p);

} // namespace production
