#pragma once
// The statements of the registers and the ledgers over the partner ledger
// (kzm_ysyfk): the list of a register's entries, the ledger's detail view
// with one opening line per partner and its summary view. A period takes in
// the whole of its end day. Names are left-joined: an entry whose partner or
// handler row is gone is still listed, with an empty name. Every value is
// bound.
#include "core/dcomm.h"
#include "finance/engine/yskdj_posting.h"

#include "finance/engine/namespace.h"

namespace finance {

struct LedgerPeriod {
    QString dateFrom;    // "yyyy-MM-dd"
    QString dateTo;      // "yyyy-MM-dd", the whole day included
    QString partnerCode; // empty: every partner of the kind
};

// A register's entries of the period, newest first: every ledger column,
// u_name of the handler and the partner's name as kh_name (customers) or
// ghs_name (suppliers).
SqlText RegisterEntriesSql(Register r, const LedgerPeriod& p);

// The ledger of a kind ("kh" customers, "ghs" suppliers).
// "明细表": per partner an opening line carried from before the period (the
// running balance of its latest row dated before the start, by date then id,
// as k_qcje and k_ljje; k_fkfs, k_djlx and k_djtxt "期初应收" / "期初应付",
// dated the start, id the row's) for every partner that has such a row, then
// the period's rows; by partner code, date, id. Columns: the ledger's with the
// partner's name as partner_name.
SqlText LedgerDetailSql(const QString& kind, const LedgerPeriod& p);
// "汇总表": per partner with rows in the period k_ghskh, partner_name, yfje
// (Σ k_yfje), sfje (Σ k_sfje), wfje (yfje − sfje); by partner code.
SqlText LedgerSummarySql(const QString& kind, const LedgerPeriod& p);

} // namespace finance
