#include "books.h"

#include "fixture.h"

#include "core/document.h"

#include <QSet>

namespace {

// The rows a statement gives, each under the rule's name.
void Rule(QStringList* faults, const QString& rule, const QString& sql, const SqlParams& params = {})
{
    for (const QString& row : Rows(sql, params)) faults->append(rule + QStringLiteral(": ") + row);
}

// A condition on `column` that holds for the numbers of the prefix: the
// prefix followed by a digit (so "XS" leaves "XST…" alone).
QString OfPrefix(const QString& column, const QString& prefix)
{
    const int n = int(prefix.size());
    return QStringLiteral("substr(%1, 1, %2)='%3' and substr(%1, %4, 1) between '0' and '9'")
        .arg(column)
        .arg(n)
        .arg(prefix)
        .arg(n + 1);
}

// Numbers a kind still knows: its headers, the further tables it keeps
// numbers in and the reservations.
QString KnownNumber(const DocumentKind& k, const QString& column)
{
    QStringList known;
    known << QStringLiteral("exists (select 1 from %1 h where h.%2=%3)").arg(k.header.table, k.header.column, column);
    for (const NumberColumn& o : k.otherNumbers)
        known << QStringLiteral("exists (select 1 from %1 h where h.%2=%3)").arg(o.table, o.column, column);
    known << QStringLiteral("exists (select 1 from kzm_djyl h where h.yl_djh=%1)").arg(column);
    return QStringLiteral("(") + known.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

// The tables whose rows stand under another document's number: the movement,
// cash and ledger journals, and each kind's lines.
void Orphans(QStringList* faults)
{
    const QList<NumberColumn> journals{{QStringLiteral("kzm_goodslist"), QStringLiteral("gl_djh")},
                                       {QStringLiteral("kzm_xjyh"), QStringLiteral("gl_djh")},
                                       {QStringLiteral("kzm_ysyfk"), QStringLiteral("gl_djh")}};
    for (const DocumentKind* k : DocumentKinds()) {
        if (k->prefix.isEmpty() || k->header.table.isEmpty()) continue;
        QList<NumberColumn> tables = journals;
        QSet<QString> headerTables{k->header.table};
        for (const NumberColumn& o : k->otherNumbers) headerTables << o.table;
        if (!k->lines.table.isEmpty()) tables << k->lines;
        tables << k->moreLines;
        for (const NumberColumn& t : tables) {
            if (headerTables.contains(t.table)) continue; // a header kept with its lines
            Rule(faults,
                 QStringLiteral("orphans (%1 under a %2 number whose header %3 is gone)")
                     .arg(t.table, k->prefix, k->header.table),
                 QStringLiteral("select distinct l.%2 from %1 l where %3 and not %4 order by l.%2")
                     .arg(t.table, t.column, OfPrefix(QStringLiteral("l.") + t.column, k->prefix),
                          KnownNumber(*k, QStringLiteral("l.") + t.column)));
        }
    }
}

} // namespace

// Each rule gives a row's difference between the figure and what it sums
// up, so books planted off by an amount stay off by that amount while
// postings keep them in step.
QStringList BooksFaults()
{
    QStringList faults;
    Rule(&faults, QStringLiteral("stock (g_sn|g_kc less Σ kc_sl)"),
         QStringLiteral("select g_sn, off from (select g.g_sn, round(coalesce(g.g_kc, 0)-coalesce(s.qty, 0), 4) as off "
                        "from kzm_goods g left join (select g_sn, sum(kc_sl) as qty from kzm_kcsp group by g_sn) s "
                        "on s.g_sn=g.g_sn) x where off<>0 order by g_sn"));

    // A partner's balance is its last ledger row's; partners without rows
    // keep the balance they were given.
    const struct {
        const char *kind, *table, *code, *balance;
    } partners[] = {{"kh", "kzm_khxx", "kh_sn", "kh_lwje"}, {"ghs", "kzm_ghsxx", "ghs_sn", "ghs_lwje"}};
    for (const auto& p : partners)
        Rule(&faults,
             QStringLiteral("partners (%1|%2 less the last k_ljje)").arg(QLatin1String(p.code), QLatin1String(p.balance)),
             QStringLiteral("select code, round(coalesce(balance, 0)-last, 4) from (select p.%2 as code, p.%3 as balance, "
                            "(select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=p.%2 "
                            "order by k_rq desc, id desc limit 1) as last from %1 p) x "
                            "where last is not null and round(coalesce(balance, 0)-last, 4)<>0 order by code")
                 .arg(QLatin1String(p.table), QLatin1String(p.code), QLatin1String(p.balance)),
             {QString::fromLatin1(p.kind)});

    // Accounts open at nothing: an opening a test gives is planted (fixture.h).
    Rule(&faults, QStringLiteral("accounts (yh_sn|yh_zje less Σ xj_je)"),
         QStringLiteral("select yh_sn, off from (select a.yh_sn, round(coalesce(a.yh_zje, 0)-"
                        "coalesce((select sum(j.xj_je) from kzm_xjyh j where j.xj_kmmc=a.yh_name and "
                        "a.id=(select min(b.id) from kzm_yhzh b where b.yh_name=a.yh_name)), 0), 4) as off "
                        "from kzm_yhzh a) x where off<>0 order by yh_sn"));

    // Purchases and their returns, sales and customer returns: the journal
    // rows carry the quantities signed as the figures count them. Opening
    // stock enters the month's purchases with a journal row of no number,
    // but no day's.
    const struct {
        const char *name, *table, *keys, *purchased, *sold, *journalOf;
    } figures[] = {
        {"day (yy_rq", "kzm_tempyyfx", "f.yy_rq", "yy_cgsl", "yy_xssl",
         "substr(gl_kdrq, 1, 10)=f.yy_rq and coalesce(gl_djh, '')<>''"},
        {"month (js_rq|ck_sn", "kzm_kcjs", "f.js_rq, f.ck_sn", "js_cgsl", "js_xssl",
         "ck_sn=f.ck_sn and substr(gl_kdrq, 1, 7)=f.js_rq"},
    };
    const QString journal = QStringLiteral("coalesce((select sum(gl_sl) from kzm_goodslist where gl_flag in (%1) "
                                           "and %2), 0)");
    for (const auto& f : figures) {
        const QString of = QString::fromUtf8(f.journalOf);
        Rule(&faults,
             QStringLiteral("%1|%2 less Σ gl_sl of cj/ct|%3 less Σ gl_sl of xs/xt)")
                 .arg(QString::fromUtf8(f.name), QLatin1String(f.purchased), QLatin1String(f.sold)),
             QStringLiteral("select * from (select %2, round(coalesce(f.%3, 0)-%5, 4) as cg, "
                            "round(coalesce(f.%4, 0)-%6, 4) as xs from %1 f) x where cg<>0 or xs<>0 order by %7")
                 .arg(QLatin1String(f.table), QLatin1String(f.keys), QLatin1String(f.purchased),
                      QLatin1String(f.sold), journal.arg(QStringLiteral("'cj', 'ct'"), of),
                      journal.arg(QStringLiteral("'xs', 'xt'"), of),
                      QString::fromLatin1(f.keys).remove(QStringLiteral("f."))));
    }

    Orphans(&faults);
    return faults;
}
