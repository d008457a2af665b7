// Entries of the receivable and payable registers through their plain
// functions: the ledger rows with their running balances, the partner's
// balance and count, the accounts and the cash journal after each of a table
// of changes; refusals that write nothing; a failure at any statement leaving
// the books as they were; the register and ledger statements.
#include "core/dcomm.h"
#include "fixture.h"
#include "finance/engine/yskdj_posting.h"
#include "finance/engine/yskdj_query.h"
#include "testmain.h"

#include <QtTest>

#include "finance/engine/namespace.h"

namespace test_register_entries {

using namespace finance;

namespace {

template <class T>
T Must(const Outcome<T>& o)
{
    if (!o) qFatal("refused: %s", qPrintable(o.refusal()));
    return *o;
}

// Staff with a name, a second customer, accounts holding 1000 (现金) and 500 (工行帐号).
void SetUpBooks()
{
    ExecSql("update kzm_user set u_name='张三' where u_sn='100001'");
    ExecSql("insert into kzm_user (u_sn, u_name, u_tc, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
            "values ('100002', '李四', 0, 0, 0, 1, 1, 1)");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
            "values ('100002', '华东客户', 'HDKH', 0, 0, 0, 0)");
    ExecSql("update kzm_yhzh set yh_zje=1000 where yh_sn='100001'");
    ExecSql("update kzm_yhzh set yh_zje=500 where yh_sn='100002'");
    BooksPlanted(); // the accounts' openings
}

RegisterEntry Entry(const QString& partner, const QString& date, const QString& amount, const QString& account = {})
{
    return {partner, date, Money::fromString(amount), "100001", account, "  备注  "};
}

// The running balances of the partner's rows in date then id order.
QString Balances(const QString& kind, const QString& partner)
{
    return Rows("select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? order by k_rq, id", {kind, partner})
        .join(' ');
}

// The ledger's detail view: each line's cells as text.
QList<QStringList> DetailLines(const QString& kind, const LedgerPeriod& p)
{
    const SqlText s = LedgerDetailSql(kind, p);
    QList<QStringList> out;
    for (const QString& row : Rows(s.sql, s.params)) out << row.split('|');
    return out;
}

// Receivables entered in the order given: partner, date, amount.
void AddReceivables(const QList<QStringList>& entries)
{
    for (const QStringList& e : entries)
        Must(AddRegisterEntry(PostingContext::Current(), Register::Receivable, Entry(e[0], e[1], e[2])));
}

// The detail of every customer for March 2026, a line each: code, name,
// date, kind, opening, due, balance, line order.
QStringList MarchDetailText()
{
    QStringList lines;
    for (const QStringList& f : DetailLines("kh", {"2026-03-01", "2026-03-31", {}}))
        lines << QStringList{f[16], f[17], f[2], f[12], f[6], f[4], f[8], f[18]}.join(' ');
    return lines;
}

QString AccountBalances()
{
    return Rows("select yh_zje from kzm_yhzh order by id").join(' ');
}

// What must hold after every change, whatever it was: each running balance is
// the one a recomputation from scratch gives, the partner's balance is the
// last of them (0 without rows), every account holds its opening amount plus
// its journal, and each money entry has one journal row of its amount and
// account. Gives what is wrong, empty when nothing.
QString CheckBooks(const QString& kind, const QString& partner, const QMap<QString, Money>& openings)
{
    const QStringList rows = Rows("select id, k_qcje, k_yfje, k_sfje, k_ljje from kzm_ysyfk where k_type=? and "
                                  "k_ghskh=? order by k_rq, id",
                                  {kind, partner});
    Money running;
    for (const QString& r : rows) {
        const QStringList f = r.split('|');
        running += Money::fromString(f[1]) + Money::fromString(f[2]) - Money::fromString(f[3]);
        if (Money::fromString(f[4]) != running) return "row " + f[0] + " holds " + f[4] + ", not " + running.toString();
    }
    const QString column = kind == "kh" ? "select kh_lwje from kzm_khxx where kh_sn=?"
                                        : "select ghs_lwje from kzm_ghsxx where ghs_sn=?";
    if (Money::fromString(QueryScalar(column, {partner})) != running) return "partner balance " + QueryScalar(column, {partner});
    for (auto it = openings.begin(); it != openings.end(); ++it) {
        const Money journal = Money::fromString(
            QueryScalar("select coalesce(sum(xj_je), 0) from kzm_xjyh where xj_kmmc=?", {it.key()}));
        const Money balance = Money::fromString(QueryScalar("select yh_zje from kzm_yhzh where yh_name=?", {it.key()}));
        if (balance != it.value() + journal) return it.key() + " holds " + balance.toString();
    }
    const QStringList unmatched = Rows(
        "select y.gl_djh from kzm_ysyfk y where y.k_djlx in ('SK', 'FK') and 1<>(select count(*) from kzm_xjyh x "
        "where x.gl_djh=y.gl_djh and x.xj_kmmc=y.k_fkfs and x.xj_je=case when y.k_djlx='SK' then y.k_sfje "
        "else -y.k_sfje end)");
    if (!unmatched.isEmpty()) return "journal of " + unmatched.join(',');
    return {};
}

const QMap<QString, Money> kOpenings{{"现金", Money(1000)}, {"工行帐号", Money(500)}, {"建行帐号", Money(0)}};

} // namespace

class TestRegisterEntries : public QObject {
    Q_OBJECT
private slots:
    // Three entries of customer 100001: YS 100 on 1 March, SK 50 into 现金 on
    // 10 March, YS 30 on 20 March (balances 100 50 80); then one change.
    void ledgerCases_data()
    {
        QTest::addColumn<QString>("op");      // add, change, delete
        QTest::addColumn<QString>("target");  // the entry changed or deleted: ys1, sk, ys2; or the register added to
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("account"); // code
        QTest::addColumn<QString>("balances");
        QTest::addColumn<QString>("accounts");
        QTest::newRow("entry before every row") << "add" << "YS" << "2026-02-01" << "10" << "" << "10 110 60 90"
                                                << "1050 500 0";
        QTest::newRow("entry between rows") << "add" << "YS" << "2026-03-15" << "5" << "" << "100 50 55 85"
                                            << "1050 500 0";
        QTest::newRow("receipt after every row") << "add" << "SK" << "2026-03-25" << "20" << "100002" << "100 50 80 60"
                                                 << "1050 520 0";
        QTest::newRow("receipt on the day of a row") << "add" << "SK" << "2026-03-10" << "5" << "100001"
                                                     << "100 50 45 75" << "1055 500 0";
        QTest::newRow("negative receipt") << "add" << "SK" << "2026-03-12" << "-20" << "100001" << "100 50 70 100"
                                          << "1030 500 0";
        QTest::newRow("amount changed") << "change" << "sk" << "2026-03-10" << "70" << "100001" << "100 30 60"
                                        << "1070 500 0";
        QTest::newRow("date moved earlier") << "change" << "ys2" << "2026-02-15" << "30" << "" << "30 130 80"
                                            << "1050 500 0";
        QTest::newRow("date moved later") << "change" << "ys1" << "2026-03-15" << "100" << "" << "-50 50 80"
                                          << "1050 500 0";
        QTest::newRow("receipt moved later") << "change" << "sk" << "2026-03-25" << "50" << "100001" << "100 130 80"
                                             << "1050 500 0";
        QTest::newRow("account changed") << "change" << "sk" << "2026-03-10" << "50" << "100003" << "100 50 80"
                                         << "1000 500 50";
        QTest::newRow("account and amount changed") << "change" << "sk" << "2026-03-10" << "60" << "100002"
                                                    << "100 40 70" << "1000 560 0";
        QTest::newRow("first row deleted") << "delete" << "ys1" << "" << "" << "" << "-50 -20" << "1050 500 0";
        QTest::newRow("middle row deleted") << "delete" << "sk" << "" << "" << "" << "100 130" << "1000 500 0";
        QTest::newRow("last row deleted") << "delete" << "ys2" << "" << "" << "" << "100 50" << "1050 500 0";
    }

    void ledgerCases()
    {
        QFETCH(QString, op);
        QFETCH(QString, target);
        QFETCH(QString, date);
        QFETCH(QString, amount);
        QFETCH(QString, account);
        QFETCH(QString, balances);
        QFETCH(QString, accounts);
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        QHash<QString, qint64> ids;
        ids["ys1"] = Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-03-01", "100"))).id;
        ids["sk"] = Must(AddRegisterEntry(ctx, Register::Receipt, Entry("100001", "2026-03-10", "50", "100001"))).id;
        ids["ys2"] = Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-03-20", "30"))).id;
        // Another customer's row between them stays as it is.
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100002", "2026-03-05", "7")));
        QCOMPARE(Balances("kh", "100001"), QString("100 50 80"));

        const auto reg = [](const QString& t) { return t.startsWith("sk", Qt::CaseInsensitive) ? Register::Receipt : Register::Receivable; };
        if (op == "add") {
            Must(AddRegisterEntry(ctx, reg(target), Entry("100001", date, amount, account)));
        } else if (op == "change") {
            const Outcome<RegisterPosted> changed = ChangeRegisterEntry(ctx, reg(target), ids[target],
                                                                        Entry("100002", date, amount, account));
            QVERIFY2(changed, qPrintable(changed.refusal()));
            QCOMPARE(changed->docNo, QueryScalar("select gl_djh from kzm_ysyfk where id=?", {ids[target]}));
            // The partner, number and kind stay.
            QCOMPARE(Rows("select k_ghskh, k_djlx, k_note, a_name from kzm_ysyfk where id=?", {ids[target]}),
                     QStringList{QString("100001|%1|备注|").arg(target == "sk" ? "SK" : "YS")});
        } else {
            Must(DeleteRegisterEntry(ctx, reg(target), ids[target]));
        }
        QCOMPARE(Balances("kh", "100001"), balances);
        QCOMPARE(AccountBalances(), accounts);
        QCOMPARE(CheckBooks("kh", "100001", kOpenings), QString());
        QCOMPARE(Balances("kh", "100002"), QString("7"));
        QCOMPARE(QueryScalar("select kh_lwje from kzm_khxx where kh_sn='100002'"), QString("7"));
        // Register entries do not count on the partner; rows keep their flag.
        QCOMPARE(Rows("select kh_pl from kzm_khxx order by id"), (QStringList{"0", "0"}));
        QCOMPARE(Rows("select count(*) from kzm_ysyfk where not ((k_djlx='SK' and k_flag=-1 and k_djtxt='收款') "
                      "or (k_djlx='YS' and k_flag=1 and k_djtxt='增加应收款'))"),
                 QStringList{"0"});
    }

    // A supplier's payable and payment mirror the customer's: the payment
    // takes the money out of the account and journals it negative.
    void supplierEntries()
    {
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        const RegisterPosted due = Must(AddRegisterEntry(ctx, Register::Payable, Entry("100001", "2026-04-02", "300")));
        QVERIFY(due.docNo.startsWith("YF"));
        const RegisterPosted paid =
            Must(AddRegisterEntry(ctx, Register::Payment, Entry("100001", "2026-04-03", "120", "100002")));
        QCOMPARE(paid.partnerBalance, Money(180));
        QCOMPARE(Rows("select xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note "
                      "from kzm_xjyh"),
                 QStringList{"2026-04-03|" + paid.docNo + "|付款单|-120|张三|普通供货商|100001||工行帐号|  备注  "});
        QCOMPARE(Rows("select k_fkfs, k_yfje, k_sfje, k_flag, k_djtxt, k_note from kzm_ysyfk order by id"),
                 (QStringList{"应付款|300|0|1|增加应付款|备注", "工行帐号|0|120|-1|付款|备注"}));
        QCOMPARE(AccountBalances(), QString("1000 380 0"));
        QCOMPARE(RegisterPartnerBalance(Register::Payment, "100001"), Money(180));
        QCOMPARE(CheckBooks("ghs", "100001", kOpenings), QString());
        Must(DeleteRegisterEntry(ctx, Register::Payment, paid.id));
        QCOMPARE(AccountBalances(), QString("1000 500 0"));
        QCOMPARE(Rows("select count(*) from kzm_xjyh"), QStringList{"0"});
        QCOMPARE(QueryScalar("select ghs_lwje from kzm_ghsxx where ghs_sn='100001'"), QString("300"));
    }

    // Each day's entries of a register are numbered from 010001, taken as
    // they are saved; the balance a dialog shows is the latest row's by date.
    void numbersAndShownBalance()
    {
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        const QString stem = "YS" + QDate::currentDate().toString("yyMMdd");
        QCOMPARE(NextRegisterNo(Register::Receivable), stem + "010001");
        const RegisterPosted a = Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-05-09", "40")));
        const RegisterPosted b = Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-05-01", "2")));
        QCOMPARE(a.docNo, stem + "010001");
        QCOMPARE(b.docNo, stem + "010002");
        QVERIFY(Must(AddRegisterEntry(ctx, Register::Receipt, Entry("100001", "2026-05-02", "1", "100001"))).docNo
                    .startsWith("SK"));
        // The row entered last is dated earlier: the latest by date is the 9th's.
        QCOMPARE(RegisterPartnerBalance(Register::Receivable, "100001"), Money(41));
        QCOMPARE(RegisterPartnerBalance(Register::Receivable, "100002"), Money(0));
    }

    // Refusals come before anything is written.
    void refusalsWriteNothing()
    {
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        const qint64 sk = Must(AddRegisterEntry(ctx, Register::Receipt, Entry("100001", "2026-03-10", "50", "100001"))).id;
        const qint64 ys = Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-03-11", "5"))).id;
        struct Case {
            const char* name;
            std::function<QString()> run;
            QString refusal;
        };
        auto add = [&](Register r, RegisterEntry e) { return AddRegisterEntry(ctx, r, e).refusal(); };
        auto change = [&](Register r, qint64 id, RegisterEntry e) { return ChangeRegisterEntry(ctx, r, id, e).refusal(); };
        RegisterEntry noHandler = Entry("100001", "2026-03-12", "5");
        noHandler.handlerCode.clear();
        RegisterEntry unknownHandler = noHandler;
        unknownHandler.handlerCode = "999999";
        // A staff member on the list without a name (as the books' first one starts).
        ExecSql("insert into kzm_user (u_sn, u_tc, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values ('100003', 0, 0, 0, 1, 1, 1)");
        ExecSql("insert into kzm_user (u_sn, u_name, u_tc, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
                "values ('100004', '  ', 0, 0, 0, 1, 1, 1)");
        RegisterEntry blankHandler = noHandler;
        blankHandler.handlerCode = "100003";
        RegisterEntry spacesHandler = noHandler;
        spacesHandler.handlerCode = "100004";
        const auto withAccount = [](RegisterEntry e) {
            e.accountCode = "100001";
            return e;
        };
        const QList<Case> cases{
            {"no customer", [&] { return add(Register::Receivable, Entry("", "2026-03-12", "5")); }, "请选择客户！"},
            {"no supplier", [&] { return add(Register::Payment, Entry("", "2026-03-12", "5", "100001")); }, "请选择供货商！"},
            {"customer gone", [&] { return add(Register::Receivable, Entry("777777", "2026-03-12", "5")); },
             "客户不存在，请重新选择客户！"},
            {"zero due", [&] { return add(Register::Receivable, Entry("100001", "2026-03-12", "0")); }, "应收款不能为0！"},
            {"zero payable", [&] { return add(Register::Payable, Entry("100001", "2026-03-12", "0")); }, "应付款不能为0！"},
            {"zero receipt", [&] { return add(Register::Receipt, Entry("100001", "2026-03-12", "0", "100001")); },
             "收款不能为0！"},
            {"zero payment", [&] { return add(Register::Payment, Entry("100001", "2026-03-12", "0", "100001")); },
             "付款不能为0！"},
            {"no handler", [&] { return add(Register::Receivable, noHandler); }, "经办人不能为空！"},
            {"handler gone", [&] { return add(Register::Receivable, unknownHandler); }, "经办人不能为空！"},
            {"receivable, blank handler", [&] { return add(Register::Receivable, blankHandler); }, "经办人不能为空！"},
            {"receipt, blank handler", [&] { return add(Register::Receipt, withAccount(blankHandler)); },
             "经办人不能为空！"},
            {"payable, blank handler", [&] { return add(Register::Payable, spacesHandler); }, "经办人不能为空！"},
            {"payment, blank handler", [&] { return add(Register::Payment, withAccount(spacesHandler)); },
             "经办人不能为空！"},
            {"changed to a blank handler", [&] { return change(Register::Receipt, sk, withAccount(blankHandler)); },
             "经办人不能为空！"},
            {"no account", [&] { return add(Register::Receipt, Entry("100001", "2026-03-12", "5")); }, "请选择收款账户！"},
            {"account gone", [&] { return add(Register::Payment, Entry("100001", "2026-03-12", "5", "999")); },
             "请选择付款账户！"},
            {"bad date", [&] { return add(Register::Receivable, Entry("100001", "2026-02-30", "5")); },
             "无效的日期：2026-02-30"},
            {"changed to zero", [&] { return change(Register::Receipt, sk, Entry("", "2026-03-12", "0", "100001")); },
             "收款不能为0！"},
            {"changed without handler", [&] { return change(Register::Receivable, ys, noHandler); }, "经办人不能为空！"},
            {"changed to no account", [&] { return change(Register::Receipt, sk, Entry("", "2026-03-12", "5", "")); },
             "请选择收款账户！"},
            {"changed to a bad date", [&] { return change(Register::Receivable, ys, Entry("", "2026-13-01", "5")); },
             "无效的日期：2026-13-01"},
            {"entry of another register", [&] { return change(Register::Receipt, ys, Entry("", "2026-03-12", "5", "100001")); },
             "该记录已经不存在，请重新查询！"},
            {"entry gone", [&] { return DeleteRegisterEntry(ctx, Register::Receivable, ys + 100).refusal(); },
             "该记录已经不存在，请重新查询！"},
        };
        const auto before = FullDump();
        for (const Case& c : cases) {
            QCOMPARE(c.run(), c.refusal);
            QVERIFY2(ChangedTables(before, FullDump()).isEmpty(), c.name);
        }
    }

    // Every posting is one transaction: a failure at any of its statements
    // leaves every table as it was; an entry added and deleted again leaves
    // the books as they were but for the log.
    void failuresLeaveNothing()
    {
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-03-20", "30")));
        const qint64 sk = Must(AddRegisterEntry(ctx, Register::Receipt, Entry("100001", "2026-03-25", "50", "100001"))).id;
        const QList<QPair<const char*, std::function<void()>>> postings{
            {"due entry", [&] { Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-03-01", "9"))); }},
            {"receipt", [&] { Must(AddRegisterEntry(ctx, Register::Receipt, Entry("100001", "2026-03-01", "9", "100002"))); }},
            {"change", [&] { Must(ChangeRegisterEntry(ctx, Register::Receipt, sk, Entry("", "2026-03-02", "8", "100002"))); }},
            {"deletion", [&] { Must(DeleteRegisterEntry(ctx, Register::Receipt, sk)); }},
        };
        for (const auto& [name, post] : postings) {
            int statements = 0;
            QCOMPARE(CheckFailureAtEveryStatement(post, &statements), QString());
            QVERIFY2(statements > 3, name);
        }

        const auto before = FullDump();
        const RegisterPosted added =
            Must(AddRegisterEntry(ctx, Register::Receipt, Entry("100001", "2026-03-01", "12.34", "100002")));
        Must(DeleteRegisterEntry(ctx, Register::Receipt, added.id));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList{"kzm_log"});
    }

    // A change of a money entry whose journal row is missing writes it anew,
    // giving the old amount back to the account the entry named.
    void missingJournalRowWrittenAnew()
    {
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        const RegisterPosted sk =
            Must(AddRegisterEntry(ctx, Register::Receipt, Entry("100001", "2026-03-10", "50", "100001")));
        ExecSql("delete from kzm_xjyh");
        ExecSql("update kzm_yhzh set yh_zje=1050 where yh_sn='100001'");
        Must(ChangeRegisterEntry(ctx, Register::Receipt, sk.id, Entry("", "2026-03-11", "40", "100002")));
        QCOMPARE(Rows("select gl_djh, xj_rq, xj_dlx, xj_je, xj_kmmc from kzm_xjyh"),
                 QStringList{sk.docNo + "|2026-03-11|收款单|40|工行帐号"});
        QCOMPARE(AccountBalances(), QString("1000 540 0"));
    }

    // The register's list: its own kind, the period with its whole last day,
    // the partner when one is chosen, entries whose names are gone still
    // listed, newest first.
    void registerList()
    {
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-03-01", "1")));
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100002", "2026-03-31", "2")));
        Must(AddRegisterEntry(ctx, Register::Receipt, Entry("100001", "2026-03-15", "3", "100001")));
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-04-01", "4")));
        ExecSql("update kzm_ysyfk set k_rq='2026-03-31 18:00:00' where k_yfje=2");
        ExecSql("delete from kzm_khxx where kh_sn='100002'");
        ExecSql("update kzm_ysyfk set u_sn='999999' where k_yfje=1");
        auto list = [](Register r, const QString& partner) {
            const SqlText s = RegisterEntriesSql(r, {"2026-03-01", "2026-03-31", partner});
            QStringList out;
            for (const QString& row : Rows(s.sql, s.params)) {
                const QStringList f = row.split('|');
                out << f[4] + "/" + f[5] + "/" + f[17] + "/" + f[18];
            }
            return out;
        };
        QCOMPARE(list(Register::Receivable, {}), (QStringList{"2/0/张三/", "1/0//普通客户"}));
        QCOMPARE(list(Register::Receivable, "100001"), QStringList{"1/0//普通客户"});
        QCOMPARE(list(Register::Receipt, {}), QStringList{"0/3/张三/普通客户"});
    }

    // The ledger's detail view: one opening line per partner from its latest
    // row before the period by date, then id; the period's rows; the summary.
    void ledgerViews()
    {
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        // Customer 100001: 500 before the period, the row entered last dated
        // earlier; a sale of 200 and a receipt of 300 in it.
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-02-20", "500")));
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-02-10", "-100")));
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100001", "2026-03-05", "200")));
        Must(AddRegisterEntry(ctx, Register::Receipt, Entry("100001", "2026-03-31", "300", "100001")));
        // Customer 100002: a row on the first day entered before the row its
        // opening line comes from (its opening line still comes first); a
        // supplier's row.
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100002", "2026-03-01", "1")));
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100002", "2026-01-02", "8")));
        Must(AddRegisterEntry(ctx, Register::Payable, Entry("100001", "2026-03-03", "6")));
        ExecSql("update kzm_ysyfk set k_rq='2026-03-31 09:30:00' where k_sfje=300");

        auto detail = [](const LedgerPeriod& p) {
            const SqlText s = LedgerDetailSql("kh", p);
            QStringList out;
            for (const QString& row : Rows(s.sql, s.params)) {
                const QStringList f = row.split('|');
                // code, name, date, kind text, opening, due, paid, balance
                out << QStringList{f[16], f[17], f[2].left(10), f[12], f[6], f[4], f[5], f[8]}.join(' ');
            }
            return out;
        };
        QCOMPARE(detail({"2026-03-01", "2026-03-31", {}}),
                 (QStringList{"100001 普通客户 2026-03-01 期初应收 400 0 0 400",
                              "100001 普通客户 2026-03-05 增加应收款 0 200 0 600",
                              "100001 普通客户 2026-03-31 收款 0 0 300 300",
                              "100002 华东客户 2026-03-01 期初应收 8 0 0 8",
                              "100002 华东客户 2026-03-01 增加应收款 0 1 0 9"}));
        QCOMPARE(detail({"2026-03-01", "2026-03-31", "100002"}),
                 (QStringList{"100002 华东客户 2026-03-01 期初应收 8 0 0 8", "100002 华东客户 2026-03-01 增加应收款 0 1 0 9"}));
        QCOMPARE(detail({"2026-02-01", "2026-02-28", "100002"}), QStringList{"100002 华东客户 2026-02-01 期初应收 8 0 0 8"});
        QCOMPARE(detail({"2026-01-01", "2026-01-31", "100001"}), QStringList{});

        const SqlText sum = LedgerSummarySql("kh", {"2026-03-01", "2026-03-31", {}});
        QCOMPARE(Rows(sum.sql, sum.params), (QStringList{"100001|普通客户|200|300|-100", "100002|华东客户|1|0|1"}));
        const SqlText suppliers = LedgerSummarySql("ghs", {"2026-03-01", "2026-03-31", "100001"});
        QCOMPARE(Rows(suppliers.sql, suppliers.params), QStringList{"100001|普通供货商|6|0|6"});
    }
    // The opening line of each partner is its latest row before the period by
    // date, then id, whatever order the rows were entered in; a partner with
    // no row before the period has none; a partner whose row is gone keeps its
    // lines, unnamed; partners in code order.
    void ledgerDetailOpenings()
    {
        TestDatabase db;
        SetUpBooks();
        const PostingContext ctx = PostingContext::Current();
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) values "
                "('A00001', '甲客户', 'J', 0, 0, 0, 0), ('b00001', '乙客户', 'Y', 0, 0, 0, 0), "
                "('100009', '已删客户', 'S', 0, 0, 0, 0)");
        // In the order entered: 100001 two rows on the period's eve (the
        // later one first) and an earlier one last; 100002 rows only in the
        // period; A00001 and b00001 rows before and in it; 100009 is deleted
        // afterwards.
        const QList<QStringList> entries = {
            {"100001", "2026-02-28", "7"},  {"100001", "2026-02-28", "5"},  {"100001", "2026-02-01", "100"},
            {"100001", "2026-03-02", "1"},  {"100002", "2026-03-09", "2"},  {"100002", "2026-03-01", "3"},
            {"b00001", "2026-03-03", "4"},  {"b00001", "2026-01-03", "40"}, {"A00001", "2026-03-04", "6"},
            {"A00001", "2026-01-04", "60"}, {"100009", "2026-02-27", "9"},  {"100009", "2026-03-05", "10"}};
        AddReceivables(entries);
        ExecSql("delete from kzm_khxx where kh_sn='100009'");
        // A row of the period's last moment and one of the day after.
        ExecSql("update kzm_ysyfk set k_rq='2026-03-31 23:59:59' where k_yfje=2");
        Must(AddRegisterEntry(ctx, Register::Receivable, Entry("100002", "2026-04-01", "11")));
        const QString lastOnEve =
            QueryScalar("select max(id) from kzm_ysyfk where k_ghskh='100001' and k_rq<'2026-03-01' and k_yfje=5");

        QCOMPARE(MarchDetailText(), (QStringList{"100001 普通客户 2026-03-01 期初应收 112 0 112 0",
                                     "100001 普通客户 2026-03-02 增加应收款 0 1 113 1",
                                     "100002 华东客户 2026-03-01 增加应收款 0 3 3 1",
                                     "100002 华东客户 2026-03-31 23:59:59 增加应收款 0 2 5 1",
                                     "100009  2026-03-01 期初应收 9 0 9 0",
                                     "100009  2026-03-05 增加应收款 0 10 19 1",
                                     "A00001 甲客户 2026-03-01 期初应收 60 0 60 0",
                                     "A00001 甲客户 2026-03-04 增加应收款 0 6 66 1",
                                     "b00001 乙客户 2026-03-01 期初应收 40 0 40 0",
                                     "b00001 乙客户 2026-03-03 增加应收款 0 4 44 1"}));
        // The opening line carries the id of the row it comes from.
        QCOMPARE(DetailLines("kh", {"2026-03-01", "2026-03-31", "100001"}).first().first(), lastOnEve);
        QCOMPARE(DetailLines("kh", {"2026-03-01", "2026-03-31", "100009"}).size(), 2);
        // Suppliers' lines are their own.
        QCOMPARE(DetailLines("ghs", {"2026-03-01", "2026-03-31", {}}).size(), 0);
    }
    // Partners whose partner row is gone, in the detail of every partner: one
    // opening line each, before its first row of the period by date, then id,
    // only for a partner with a row before the period and rows in it; codes
    // ordered without regard to case among the partners still listed.
    void ledgerDetailMissingPartners()
    {
        TestDatabase db;
        SetUpBooks();
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) values "
                "('c00001', '丁客户', 'D', 0, 0, 0, 0), ('C00002', '丙客户', 'B', 0, 0, 0, 0), "
                "('100007', '己客户', 'J', 0, 0, 0, 0), ('100008', '戊客户', 'W', 0, 0, 0, 0)");
        // In the order entered: c00001 a row before the period, its last row
        // of the period first, then two rows of one day; C00002 a row before
        // and one in it; 100007 a row in the period only; 100008 a row before
        // it only.
        const QList<QStringList> entries = {
            {"c00001", "2026-02-10", "5"},  {"c00001", "2026-03-07", "1"}, {"c00001", "2026-03-02", "2"},
            {"c00001", "2026-03-02", "3"},  {"C00002", "2026-01-05", "40"}, {"C00002", "2026-03-04", "4"},
            {"100007", "2026-03-06", "7"},  {"100008", "2026-02-01", "8"}};
        AddReceivables(entries);
        ExecSql("delete from kzm_khxx where kh_sn in ('c00001', '100007', '100008')");
        const QString openingRow = QueryScalar("select id from kzm_ysyfk where k_ghskh='c00001' and k_yfje=5");

        QCOMPARE(MarchDetailText(), (QStringList{"100007  2026-03-06 增加应收款 0 7 7 1",
                                     "c00001  2026-03-01 期初应收 5 0 5 0",
                                     "c00001  2026-03-02 增加应收款 0 2 7 1",
                                     "c00001  2026-03-02 增加应收款 0 3 10 1",
                                     "c00001  2026-03-07 增加应收款 0 1 11 1",
                                     "C00002 丙客户 2026-03-01 期初应收 40 0 40 0",
                                     "C00002 丙客户 2026-03-04 增加应收款 0 4 44 1"}));
        const QList<QStringList> detail = DetailLines("kh", {"2026-03-01", "2026-03-31", {}});
        QCOMPARE(detail[1].first(), openingRow);
        // A period without rows of the missing partners: no line of theirs.
        QCOMPARE(DetailLines("kh", {"2026-04-01", "2026-04-30", {}}).size(), 1);
    }
};

KZM_TEST_GUILESS(TestRegisterEntries)

} // namespace test_register_entries

#include "test_register_entries.moc"
