#pragma once
// Books for the quotation tests: the sales master data (customer 华南商贸,
// staff 张三, screws and washers), a second customer, a second named staff
// member and a supplier; quotations written as the entry saves them.
#include "../sales/salesfixture.h"
#include "daily/engine/bjgl_query.h"
#include "daily/engine/bjgl_rules.h"

#include "daily/engine/namespace.h"

namespace quote_test {

using namespace daily;
using namespace sales_test;

inline const QString kCustomer2 = QStringLiteral("100003");
inline const QString kStaff2 = QStringLiteral("100003");
inline const QString kSupplier = QStringLiteral("100002");

inline void SeedQuoteBooks()
{
    SeedMasterData();
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
            "values (?, '张记五金', 'ZJWJ', 0, 0, 0, 0)",
            {kCustomer2});
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values (?, '李四', 0, 0, 1, 1, 1)",
            {kStaff2});
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '宏达五金', 'HDWJ', 0, 0, 0, 0)",
            {kSupplier});
}

struct QuoteRow {
    QString partner, goods, price, date, staff;
    QString note = {};
};

inline void CustomerQuote(const QuoteRow& r)
{
    ExecSql("insert into kzm_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note) values (?, ?, ?, ?, ?, 'admin', ?)",
            {r.goods, Money::fromString(r.price), r.partner, r.date, r.staff, r.note});
}

inline void SupplierQuote(const QuoteRow& r)
{
    ExecSql("insert into kzm_ghsbj (g_sn, gb_bj, ghs_sn, gb_bjrq, u_sn, a_name, gb_note) values (?, ?, ?, ?, ?, 'admin', ?)",
            {r.goods, Money::fromString(r.price), r.partner, r.date, r.staff, r.note});
}

inline PostingContext As(const QString& operatorName)
{
    return PostingContext::OnBehalfOf(operatorName);
}

// The key the entry window's lines are staged under outside the window.
inline const QString kQuoteKey = QStringLiteral("K-BJ");

inline QuoteBatch CustomerBatch(const QString& date = QStringLiteral("2024-05-03"))
{
    return {QuoteSide::Customer, kCustomerName, kCustomer, kHandler, QStringLiteral(" 含税（13%） "), date, kQuoteKey};
}

} // namespace quote_test
