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

// The amounts of the day and month figures. Each names the rows of one
// figure row that a posting moves it by:
//
//   cost     sales cost (yy_xscb, js_xscb) = Σ (gl_zje − gl_lr) of the sale
//            and customer return journal rows: a sale's rows carry the cost at
//            the goods' average as gl_zje − gl_lr, a return's it negative;
//   sales    the sales amount (yy_xsje, js_xsje) = what the sales owe as
//            posted (ls_yfje with what settlements wrote off since, which
//            lowers the header but never the figures) + the returns' th_yfje
//            (negative): by paid, a counter sale and a line discount make the
//            amount other than Σ gl_zje, so the headers say it;
//   profit   the month's js_xslr = js_xsje − js_xscb; the day's yy_xslr the
//            same less what automatic customer receipts of the day wrote off
//            (their ledger row's k_yfje, negative), which lowers the day's
//            profit only;
//   purchases the purchase amount (yy_cgje, js_cgje) = the receipts' j_yfje
//            (a single-document write-off lowers it with the figures, an
//            automatic one lowers it alone, so that is added back) + the
//            returns' th_sfje (what the supplier paid back, negative); the
//            month's also the opening stock's value (its journal row of no
//            number, gl_zje).
//
// The stock quantity and value (js_sl, js_zje) are left out: the month row
// opens with the stock as it stood when the row was made, not with a sum of
// rows. So are the produced and outsourced columns (js_jgsl … js_wfcb): their
// documents write them apart from the journal (a scrapped order's adjustment,
// a taking back dated today) and no journal row sums them.
void FigureAmounts(QStringList* faults)
{
    const struct {
        const char *name, *table, *keys, *cost, *sales, *profit, *purchases;
        const char *journalOf, *headerOf, *openingOf, *writtenOffProfit;
    } figures[] = {
        {"day (yy_rq", "kzm_tempyyfx", "f.yy_rq", "yy_xscb", "yy_xsje", "yy_xslr", "yy_cgje",
         "substr(gl_kdrq, 1, 10)=f.yy_rq and coalesce(gl_djh, '')<>''", "substr(h.%1, 1, 10)=f.yy_rq", "1=0",
         "coalesce((select sum(y.k_yfje) from kzm_ysyfk y where y.k_type='kh' and y.k_djlx='KF' and "
         "substr(y.k_rq, 1, 10)=f.yy_rq and exists (select 1 from kzm_khfk r where r.kf_sn=y.gl_djh and "
         "coalesce(r.gl_djh, '')='')), 0)"},
        {"month (js_rq|ck_sn", "kzm_kcjs", "f.js_rq, f.ck_sn", "js_xscb", "js_xsje", "js_xslr", "js_cgje",
         "ck_sn=f.ck_sn and substr(gl_kdrq, 1, 7)=f.js_rq", "h.ck_sn=f.ck_sn and substr(h.%1, 1, 7)=f.js_rq",
         "ck_sn=f.ck_sn and substr(gl_kdrq, 1, 7)=f.js_rq and coalesce(gl_djh, '')=''", "0"},
    };
    for (const auto& f : figures) {
        const QString name = QString::fromUtf8(f.name), table = QLatin1String(f.table);
        const QString order = QString::fromLatin1(f.keys).remove(QStringLiteral("f."));
        const QString headerOf = QString::fromUtf8(f.headerOf);
        const auto rule = [&](const QString& label, const QString& figure, const QString& expected) {
            Rule(faults, name + QLatin1Char('|') + label + QLatin1Char(')'),
                 QStringLiteral("select * from (select %2, round(%3-(%4), 4) as off from %1 f) x where off<>0 "
                                "order by %5")
                     .arg(table, QLatin1String(f.keys), figure, expected, order));
        };
        const QString cost = QStringLiteral("coalesce((select sum(coalesce(gl_zje, 0)-coalesce(gl_lr, 0)) from "
                                            "kzm_goodslist where gl_flag in ('xs', 'xt') and %1), 0)")
                                 .arg(QString::fromUtf8(f.journalOf));
        rule(QStringLiteral("%1 less Σ gl_zje−gl_lr of xs/xt").arg(QLatin1String(f.cost)),
             QStringLiteral("coalesce(f.%1, 0)").arg(QLatin1String(f.cost)), cost);

        const QString sales =
            QStringLiteral("coalesce((select sum(coalesce(h.ls_yfje, 0)+coalesce((select sum(a.fk_je) from kzm_fkmx a "
                           "where a.gl_djh=h.gl_djh and a.fk_lx=0), 0)) from kzm_lsxsd h where %1), 0)"
                           "+coalesce((select sum(h.th_yfje) from kzm_xsthd h where %2), 0)")
                .arg(headerOf.arg(QStringLiteral("ls_xsrq")), headerOf.arg(QStringLiteral("th_xsrq")));
        rule(QStringLiteral("%1 less the sales' ls_yfje and written off, returns' th_yfje").arg(QLatin1String(f.sales)),
             QStringLiteral("coalesce(f.%1, 0)").arg(QLatin1String(f.sales)), sales);

        rule(QStringLiteral("%1 less %2−%3, written off").arg(QLatin1String(f.profit), QLatin1String(f.sales),
                                                             QLatin1String(f.cost)),
             QStringLiteral("coalesce(f.%1, 0)").arg(QLatin1String(f.profit)),
             QStringLiteral("coalesce(f.%1, 0)-coalesce(f.%2, 0)+%3")
                 .arg(QLatin1String(f.sales), QLatin1String(f.cost), QString::fromUtf8(f.writtenOffProfit)));

        const QString purchases =
            QStringLiteral("coalesce((select sum(coalesce(h.j_yfje, 0)+coalesce((select sum(a.fk_je) from kzm_fkmx a "
                           "where a.gl_djh=h.j_sn and a.fk_lx=0 and exists (select 1 from kzm_ghsfk r where "
                           "r.gf_sn=a.fk_sn and coalesce(r.gl_djh, '')='')), 0)) from kzm_jhd h where %1), 0)"
                           "+coalesce((select sum(h.th_sfje) from kzm_thd h where %2), 0)"
                           "+coalesce((select sum(gl_zje) from kzm_goodslist where gl_flag='cj' and %3), 0)")
                .arg(headerOf.arg(QStringLiteral("j_jhrq")), headerOf.arg(QStringLiteral("th_thrq")),
                     QString::fromUtf8(f.openingOf));
        rule(QStringLiteral("%1 less the receipts' j_yfje and written off, returns' th_sfje, opening gl_zje")
                 .arg(QLatin1String(f.purchases)),
             QStringLiteral("coalesce(f.%1, 0)").arg(QLatin1String(f.purchases)), purchases);
    }
}

// A day or month with purchase or sale journal rows has its figure row: the
// posting that wrote the rows made it. (A figure row without journal rows is
// no fault by itself: a month opens a row for every warehouse, and a receipt
// whose handler or supplier is gone posts its figures without journal rows;
// its figures are held to their rows above.)
void MissingFigureRows(QStringList* faults)
{
    Rule(faults, QStringLiteral("day row missing (yy_rq of purchase and sale journal rows)"),
         QStringLiteral("select distinct substr(j.gl_kdrq, 1, 10) as d from kzm_goodslist j "
                        "where j.gl_flag in ('cj', 'ct', 'xs', 'xt') and coalesce(j.gl_djh, '')<>'' and not exists "
                        "(select 1 from kzm_tempyyfx f where f.yy_rq=substr(j.gl_kdrq, 1, 10)) order by d"));
    Rule(faults, QStringLiteral("month row missing (js_rq|ck_sn of purchase and sale journal rows)"),
         QStringLiteral("select distinct substr(j.gl_kdrq, 1, 7) as m, j.ck_sn from kzm_goodslist j "
                        "where j.gl_flag in ('cj', 'ct', 'xs', 'xt') and not exists (select 1 from kzm_kcjs f "
                        "where f.js_rq=substr(j.gl_kdrq, 1, 7) and f.ck_sn=j.ck_sn) order by m, j.ck_sn"));
}

// Money moves an account: every cash row names an account that is there, by
// the name the account bears (the journal and the balance sheet go by it).
// Rows of a transfer name each its own account.
void CashRowsNameAccounts(QStringList* faults)
{
    Rule(faults, QStringLiteral("cash rows (id|gl_djh|xj_dlx|xj_kmmc naming no account)"),
         QStringLiteral("select j.id, j.gl_djh, j.xj_dlx, j.xj_kmmc from kzm_xjyh j where not exists "
                        "(select 1 from kzm_yhzh a where a.yh_name=j.xj_kmmc) order by j.id"));
}

// An outsourcing order sends its product's formula times its quantity: each
// material line names the order's product, takes a formula line's quantity
// per unit (of that material from that warehouse) and needs that times the
// order's quantity. (The material dialog sets a line's need by hand before
// the order is saved; a test that saves such a line says so.)
void OutsourcedMaterials(QStringList* faults)
{
    Rule(faults,
         QStringLiteral("outsourcing materials (gl_djh|pl_gsn|ck_sn|pl_zsl less pl_sl × wf_sl|"
                        "of another product|pl_sl off the formula)"),
         QStringLiteral("select gl_djh, pl_gsn, ck_sn, off, other, formula from (select l.gl_djh, l.pl_gsn, l.ck_sn, "
                        "round(coalesce(l.pl_zsl, 0)-coalesce(l.pl_sl, 0)*coalesce(h.wf_sl, 0), 4) as off, "
                        "case when coalesce(l.g_sn, '')=coalesce(h.g_sn, '') then 0 else 1 end as other, "
                        "case when exists (select 1 from kzm_plxx f where f.g_sn=h.g_sn and f.pl_gsn=l.pl_gsn and "
                        "f.ck_sn=l.ck_sn and round(coalesce(f.pl_sl, 0)-coalesce(l.pl_sl, 0), 4)=0) then 0 else 1 end "
                        "as formula, l.id from kzm_wfjgdpl l join kzm_wfjgd h on h.gl_djh=l.gl_djh) x "
                        "where off<>0 or other<>0 or formula<>0 order by id"));
}

// A document's header says what its ledger rows and its lines say.
//
//   ledger   paid (j_sfje, ls_sfje, th_sfje) = the paid of the document's
//            ledger rows of its kind + what receipts or payments credited to
//            it since (kzm_fkmx, fk_lx 1) + a transfer sale's draw on the
//            prepayment (its "预存款支付" row); due = the rows' due less what
//            they wrote off (fk_lx 0). A till bill's rows count its round-off
//            on both sides, its header on neither. Documents without ledger
//            rows (the receipts a transfer sale makes) have none to agree with.
//   lines    a purchase receipt's and a sale's due + discount = Σ of its lines
//            but the discount goods; a purchase return's due back = Σ of its
//            lines. (A transfer sale's due may be what was paid, a firm's gain
//            above its lines; a customer return owes back its sale's
//            receivable when the whole sale comes back.)
void HeadersAgree(QStringList* faults)
{
    const struct {
        const char *name, *table, *no, *due, *paid, *kind, *docKind, *extraPaid, *roundOff;
    } docs[] = {
        {"purchase receipts", "kzm_jhd", "j_sn", "j_yfje", "j_sfje", "ghs", "CJ", "0", "0"},
        {"purchase returns", "kzm_thd", "gl_djh", "th_yfje", "th_sfje", "ghs", "CT", "0", "0"},
        {"sales", "kzm_lsxsd", "gl_djh", "ls_yfje", "ls_sfje", "kh", "XS",
         "coalesce((select sum(-coalesce(r.kf_fkje, 0)) from kzm_khfk r where r.gl_djh=h.gl_djh and "
         "r.kf_fkfs='预存款支付'), 0)",
         "case when exists (select 1 from kzm_posxsd t where t.gl_djh=h.gl_djh) then coalesce(h.ls_yhje, 0) else 0 end"},
        {"customer returns", "kzm_xsthd", "gl_djh", "th_yfje", "th_sfje", "kh", "XT", "0", "0"},
    };
    for (const auto& d : docs) {
        const QString no = QStringLiteral("h.") + QLatin1String(d.no);
        const QString allocated =
            QStringLiteral("coalesce((select sum(a.fk_je) from kzm_fkmx a where a.gl_djh=%1 and a.fk_lx=%2), 0)");
        Rule(faults,
             QStringLiteral("%1 (%2|%3 less the ledger's due and written off|%4 less the ledger's paid and credited)")
                 .arg(QString::fromUtf8(d.name), QLatin1String(d.no), QLatin1String(d.due), QLatin1String(d.paid)),
             QStringLiteral("select * from (select %2 as no, "
                            "round(coalesce(h.%3, 0)-(l.due-%5-%7), 4) as due, "
                            "round(coalesce(h.%4, 0)-(l.paid+%6+%8-%7), 4) as paid from %1 h join "
                            "(select gl_djh, sum(coalesce(k_yfje, 0)) as due, sum(coalesce(k_sfje, 0)) as paid "
                            "from kzm_ysyfk where k_type=? and k_djlx=? group by gl_djh) l on l.gl_djh=%2) x "
                            "where due<>0 or paid<>0 order by no")
                 .arg(QLatin1String(d.table), no, QLatin1String(d.due), QLatin1String(d.paid),
                      allocated.arg(no, QStringLiteral("0")), allocated.arg(no, QStringLiteral("1")),
                      QString::fromUtf8(d.roundOff), QString::fromUtf8(d.extraPaid)),
             {QString::fromLatin1(d.kind), QString::fromLatin1(d.docKind)});
    }

    // A till bill's total is its lines' amounts rounded to cents.
    const struct {
        const char *name, *table, *no, *amount, *lines, *lineNo, *which, *total;
    } lines[] = {
        {"purchase receipts", "kzm_jhd", "j_sn", "coalesce(h.j_yfje, 0)+coalesce(h.j_yhje, 0)", "kzm_jhsp", "j_sn", "1=1",
         "sum(coalesce(s.jh_zje, 0))"},
        {"purchase returns", "kzm_thd", "gl_djh", "-coalesce(h.th_yfje, 0)", "kzm_thsp", "gl_djh", "1=1",
         "sum(coalesce(s.th_zje, 0))"},
        {"sales", "kzm_lsxsd", "gl_djh", "coalesce(h.ls_yfje, 0)+coalesce(h.ls_yhje, 0)", "kzm_lsxssp", "gl_djh",
         "coalesce(h.ls_dhbz, 0)<>1",
         "case when exists (select 1 from kzm_posxsd t where t.gl_djh=h.gl_djh) then round(sum(coalesce(s.ls_zje, 0)), 2) "
         "else sum(coalesce(s.ls_zje, 0)) end"},
    };
    for (const auto& l : lines)
        Rule(faults,
             QStringLiteral("%1 (%2|the header's amount less Σ of its lines)")
                 .arg(QString::fromUtf8(l.name), QLatin1String(l.no)),
             QStringLiteral("select * from (select h.%2 as no, round(%3-coalesce((select %6 "
                            "from %4 s where s.%5=h.%2 and coalesce(s.g_sn, '')<>'00000000'), 0), 4) as off "
                            "from %1 h where %7) x where off<>0 order by no")
                 .arg(QLatin1String(l.table), QLatin1String(l.no), QLatin1String(l.amount), QLatin1String(l.lines),
                      QLatin1String(l.lineNo), QString::fromUtf8(l.total), QLatin1String(l.which)));
}

// What a receipt or payment wrote off its documents (kzm_fkmx, fk_lx 0, under
// its number) is what its ledger row wrote off (its negative k_yfje): the
// documents lose no more and no less than the partner's balance. With the
// headers' rules above (a document's due is its ledger row's less these
// write-offs, its due and discount its lines) a document's discount is what
// its posting gave it and what the ledger wrote off for it.
void WriteOffsAgree(QStringList* faults)
{
    Rule(faults, QStringLiteral("write-offs (fk_sn|written off its documents less by its ledger row)"),
         QStringLiteral("select no, off from (select s.no, round("
                        "coalesce((select sum(a.fk_je) from kzm_fkmx a where a.fk_sn=s.no and a.fk_lx=0), 0)+"
                        "coalesce((select sum(y.k_yfje) from kzm_ysyfk y where y.gl_djh=s.no and "
                        "y.k_djlx in ('KF', 'GF')), 0), 4) as off from (select fk_sn as no from kzm_fkmx where fk_lx=0 "
                        "union select gl_djh from kzm_ysyfk where k_djlx in ('KF', 'GF')) s) x where off<>0 "
                        "order by no"));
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

    CashRowsNameAccounts(&faults);
    FigureAmounts(&faults);
    MissingFigureRows(&faults);
    Orphans(&faults);
    OutsourcedMaterials(&faults);
    HeadersAgree(&faults);
    WriteOffsAgree(&faults);
    return faults;
}
