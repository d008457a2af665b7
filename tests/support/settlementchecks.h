#pragma once
// What must hold after every receipt or payment: the partner's balance column
// is the last running balance of its ledger and equals the ledger summed from
// scratch; every account holds its opening plus its cash journal.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/query.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace settlement_test {

// Empty when the books agree, else what disagrees.
inline QString BooksDisagree(const QString& kind, const QString& partnerCode, Money accountOpening)
{
    const bool customer = kind == QLatin1String("kh");
    const Money column = QueryMoney(customer ? QStringLiteral("select coalesce(kh_lwje, 0) from kzm_khxx where kh_sn=?")
                                             : QStringLiteral("select coalesce(ghs_lwje, 0) from kzm_ghsxx where ghs_sn=?"),
                                    {partnerCode});
    const Money scratch = QueryMoney(QStringLiteral("select coalesce(sum(coalesce(k_qcje, 0)+coalesce(k_yfje, 0)-"
                                                    "coalesce(k_sfje, 0)), 0) from kzm_ysyfk where k_type=? and k_ghskh=?"),
                                     {kind, partnerCode});
    const Money last = QueryMoney(QStringLiteral("select coalesce(k_ljje, 0) from kzm_ysyfk where k_type=? and k_ghskh=? "
                                                 "order by k_rq desc, id desc limit 1"),
                                  {kind, partnerCode});
    if (column != scratch || column != last)
        return QStringLiteral("balance %1, from scratch %2, last running %3")
            .arg(column.toString(), scratch.toString(), last.toString());
    Query q(QStringLiteral("AccountsAgainstJournal"));
    q.setSql(QStringLiteral("select a.yh_name, coalesce(a.yh_zje, 0), (select coalesce(sum(xj_je), 0) from kzm_xjyh j "
                            "where j.xj_kmmc=a.yh_name) from kzm_yhzh a order by a.id"));
    q.open();
    for (int i = 0; i < q.recordCount(); ++i) {
        const Money held = Money::fromVariant(q.value(i, 1));
        const Money expected = accountOpening + Money::fromVariant(q.value(i, 2));
        if (held != expected)
            return QStringLiteral("account %1 holds %2, opening and journal %3")
                .arg(q.text(i, 0), held.toString(), expected.toString());
    }
    return {};
}

// The rows of a statement, "a|b|c", the money columns in their shortest
// form and an allocation's fk_lx as 1 or 0 (the same on both engines).
inline QStringList MoneyRows(const QString& sql, const SqlParams& params, const QList<int>& moneyColumns)
{
    Query q(QStringLiteral("SettlementRows"));
    q.setSql(sql, params);
    q.open();
    QStringList rows;
    for (int i = 0; i < q.recordCount(); ++i) {
        QStringList f;
        for (int c = 0; c < q.fieldCount(); ++c)
            f << (moneyColumns.contains(c)            ? Money::fromVariant(q.value(i, c)).toString()
                  : q.fieldName(c) == QLatin1String("fk_lx") ? QString::number(int(q.value(i, c).toBool()))
                                                              : q.text(i, c));
        rows << f.join(QLatin1Char('|'));
    }
    return rows;
}

// The documents' numbers in place of #1, #2, #3 in expected rows.
inline QStringList Named(QStringList rows, const QStringList& docs)
{
    for (QString& r : rows)
        for (int i = 0; i < docs.size(); ++i) r.replace(QStringLiteral("#%1").arg(i + 1), docs[i]);
    return rows;
}

// "sfje|yfje|yhje" of a document, in their shortest form.
inline QString DocumentAmounts(const QString& sql, const QString& docNo)
{
    return MoneyRows(sql, {docNo}, {0, 1, 2}).value(0);
}

} // namespace settlement_test
