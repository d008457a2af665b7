// Master codes, document numbers, goods class codes and goods codes.
#include "core/codes.h"
#include "core/document.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/schema.h"
#include "fixture.h"
#include "testmain.h"

#include <QSqlDriver>
#include <QtTest>
#include <sqlite3.h>

namespace test_codes {

namespace {

// Without sn the code is stored as null, which is how a class stands before NextGoodsClassCode has
// been asked for it.
void AddClass(int cid, int pid, const QString& sn = {})
{
    ExecSql("insert into kzm_goodsclass (gc_sn, gc_name, gc_pid, gc_cid) values (?, ?, ?, ?)",
            {sn.isEmpty() ? SqlValue::null() : SqlValue(sn), QString("类别%1").arg(cid), pid, cid});
}

// Goods get class 0 unless told otherwise, so the tests of goods codes show that the search goes
// by the digits of g_sn, not by gc_cid.
void AddGoods(const QString& sn, int cid = 0)
{
    ExecSql("insert into kzm_goods (g_sn, g_name, gc_cid) values (?, ?, ?)", {sn, "商品" + sn, cid});
}

// The kinds the tests number, as the subsystems define them.
DocumentKind KindOf(const QString& prefix)
{
    // In order: prefix, header table, lines table, and further tables where a number of the kind
    // may already stand. NextDocNo has to look into all of them.
    if (prefix == "CJ") return {"CJ", {"kzm_jhd", "j_sn"}, {"kzm_jhsp", "j_sn"}, {{"kzm_shdj", "gl_djh"}}};
    if (prefix == "XS")
        return {"XS",
                {"kzm_lsxsd", "gl_djh"},
                {"kzm_lsxssp", "gl_djh"},
                {{"kzm_shdj", "gl_djh"}, {"kzm_posxsd", "gl_djh"}, {"kzm_lsxssptemp", "gl_djh"}}};
    if (prefix == "CT") return {"CT", {"kzm_thd", "gl_djh"}, {"kzm_thsp", "gl_djh"}};
    // The lines are left empty for this kind; its unaudited orders are a further number table.
    if (prefix == "JG") return {"JG", {"kzm_scjgd", "gl_djh"}, {}, {{"kzm_scjgdwsh", "gl_djh"}}};
    if (prefix == "BS") return {"BS", {"kzm_bsd", "gl_djh"}, {"kzm_bssp", "gl_djh"}};
    if (prefix == "DB") return {"DB", {"kzm_kcdbd", "gl_djh"}, {"kzm_dbsp", "gl_djh"}};
    // A prefix missing above ends the whole run at once, so a new data row with a new prefix needs
    // its kind added here.
    qFatal("no kind %s in the test", qPrintable(prefix));
}

// How many times the engine has prepared again the statements the main
// connection keeps.
int PreparedAgain()
{
    // The driver hands out its sqlite3 pointer inside a QVariant. constData points at that stored
    // pointer, hence the extra dereference below. This holds for the embedded engine only, so
    // callers must skip on a server.
    const QVariant h = QSqlDatabase::database(QString::fromLatin1(kMainConnection)).driver()->handle();
    sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
    int n = 0;
    // A null statement starts the walk, and each further call gives the next statement the
    // connection still has prepared. Statements already finalized are not counted.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        n += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
    return n;
}

} // namespace

class TestCodes : public QObject {
    Q_OBJECT
private slots:
    void masterCodes()
    {
        TestDatabase db;
        // An empty table starts at 100001.
        QCOMPARE(NextMasterCode("kzm_djbz", "dj_sn"), QString("100001"));
        // The next code follows the largest, 100010, not the number of rows, and the empty code is
        // passed over.
        ExecSql("insert into kzm_djbz (dj_sn, dj_name) values ('100009', 'a'), ('100010', 'b'), ('', 'c')");
        QCOMPARE(NextMasterCode("kzm_djbz", "dj_sn"), QString("100011"));
        // Seeded tables count from their seed rows.
        QCOMPARE(NextMasterCode("kzm_ckxx", "ck_sn"), QString("100003"));
        // As text this code sorts above 100010, but it is no number to count on from; an error is
        // raised instead of a guess.
        ExecSql("insert into kzm_djbz (dj_sn, dj_name) values ('10001x', 'typed by hand')");
        QVERIFY_THROWS_EXCEPTION(DbError, NextMasterCode("kzm_djbz", "dj_sn"));
        // The table name becomes part of the statement's text and cannot be bound as a value, so
        // anything but a plain name has to be refused.
        QVERIFY_THROWS_EXCEPTION(DbError, NextMasterCode("kzm_djbz; drop table kzm_log", "dj_sn"));
    }

    // Rows are "table:number"; "@" in a number or the result stands for the
    // prefix and today's yymmdd.
    void documentNumbers_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("expected");
        // A number is the prefix, six digits of date and a six-digit counter that starts the day
        // at 010001.
        QTest::newRow("empty table") << "kzm_jhd" << "j_sn" << "CJ" << "" << QStringList{} << "@010001";
        QTest::newRow("next of the day")
            << "kzm_jhd" << "j_sn" << "CJ" << "" << QStringList{"kzm_jhd:@010001", "kzm_jhd:@010002"} << "@010003";
        // The largest number in any of the kind's tables counts: 7 in the pending table beats 2 in
        // the headers.
        QTest::newRow("higher number only in the pending table")
            << "kzm_jhd" << "j_sn" << "CJ" << "" << QStringList{"kzm_jhd:@010002", "kzm_shdj:@010007"} << "@010008";
        // kzm_shdj holds pending documents of several kinds, so the prefix must be matched there
        // as well.
        QTest::newRow("pending sale numbers do not count for receipts")
            << "kzm_jhd" << "j_sn" << "CJ" << "" << QStringList{"kzm_jhd:@010002", "kzm_shdj:XS999999010007"}
            << "@010003";
        QTest::newRow("sales look at pending, POS and parked numbers")
            << "kzm_lsxsd" << "gl_djh" << "XS" << ""
            << QStringList{"kzm_lsxsd:@010001", "kzm_shdj:@010003", "kzm_posxsd:@010005", "kzm_lsxssptemp:@010004"}
            << "@010006";
        // This kind lists no further tables in KindOf, so the pending row plays no part.
        QTest::newRow("returns look at their own table only")
            << "kzm_thd" << "gl_djh" << "CT" << "" << QStringList{"kzm_thd:@010004", "kzm_shdj:CT999999010009"}
            << "@010005";
        QTest::newRow("processing looks at unaudited orders")
            << "kzm_scjgd" << "gl_djh" << "JG" << "" << QStringList{"kzm_scjgdwsh:@010011"} << "@010012";
        QTest::newRow("numbers of other days do not count")
            << "kzm_jhd" << "j_sn" << "CJ" << "" << QStringList{"kzm_jhd:CJ000101010044"} << "@010001";
        // Both odd numbers would sort above @010003 as text; only numbers of the full length may
        // be counted on.
        QTest::newRow("hand-edited numbers of another length are passed over")
            << "kzm_jhd" << "j_sn" << "CJ" << "" << QStringList{"kzm_jhd:@010003", "kzm_jhd:@09", "kzm_jhd:@0100099"}
            << "@010004";
        // The day is bounded on both sides: the 20 of the next day and the 30 of today are left
        // out, and the pending 9 gives 10.
        QTest::newRow("another date")
            << "kzm_jhd" << "j_sn" << "CJ" << "2013-05-03"
            << QStringList{"kzm_jhd:CJ130503010003", "kzm_shdj:CJ130503010009", "kzm_jhd:CJ130504010020",
                           "kzm_jhd:@010030"}
            << "CJ130503010010";
        // The date is parsed, not cut by position, so a single-digit month and day give the same
        // 130503.
        QTest::newRow("another date without leading zeros")
            << "kzm_jhd" << "j_sn" << "CJ" << "2013-5-3" << QStringList{"kzm_jhd:CJ130503010003"}
            << "CJ130503010004";
        // The reservation of 5 is the largest of the three, so the result is 6.
        QTest::newRow("reserved numbers and lines being entered count")
            << "kzm_jhd" << "j_sn" << "CJ" << "" << QStringList{"kzm_jhd:@010002", "kzm_djyl:@010005", "kzm_jhsp:@010004"}
            << "@010006";
        // Handing out 3 to 9 could end on a number that already has lines, so the counter goes
        // past them.
        QTest::newRow("lines left under a number are passed over")
            << "kzm_jhd" << "j_sn" << "CJ" << "" << QStringList{"kzm_jhd:@010002", "kzm_jhsp:@010009"} << "@010010";
        // The six digits are one counter: 099999 is followed by 100000 and the length stays the
        // same.
        QTest::newRow("past the ten-thousandth of a day")
            << "kzm_bsd" << "gl_djh" << "BS" << "2013-05-03" << QStringList{"kzm_bsd:BS130503099999"}
            << "BS130503100000";
    }
    void documentNumbers()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, prefix);
        QFETCH(QString, date);
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        TestDatabase db;
        // Numbers without a given date are expected to carry today's, so the stem is worked out
        // when the case runs.
        const QString stem = prefix + QDate::currentDate().toString("yyMMdd");
        for (const QString& r : rows) {
            const QString t = r.section(':', 0, 0);
            const QString number = r.section(':', 1).replace('@', stem);
            // The column of the number differs by table: j_sn for receipts and their lines, yl_djh
            // for reservations, gl_djh elsewhere.
            const QString col = t == "kzm_jhd" || t == "kzm_jhsp" ? "j_sn" : t == "kzm_djyl" ? "yl_djh" : "gl_djh";
            ExecSql(QString("insert into %1 (%2) values (?)").arg(t, col), {number});
        }
        const DocumentKind kind = KindOf(prefix);
        // Keeps the data rows honest: the table and column they name must be those of the kind
        // really used.
        QCOMPARE(kind.header.table, table);
        QCOMPARE(kind.header.column, column);
        // Every table the number may be in, read in one round trip.
        QStringList ran;
        // The hook holds a reference to ran and must be taken off before the first comparison
        // below, since a failing QCOMPARE returns from the function at once and would leave it
        // set.
        SetStatementHook([&](const QString& sql) { ran << sql; });
        const QString got = NextDocNo(kind, date);
        SetStatementHook(nullptr);
        QCOMPARE(got, QString(expected).replace('@', stem));
        // One statement covers all tables of the kind.
        QCOMPARE(ran.size(), 1);
    }

    // The look-up of the next number is prepared once: the bounds and the
    // pattern of other days bound to it make the engine prepare nothing again.
    void numberLookUpIsPreparedOnce()
    {
        // PreparedAgain reads SQLite's own counters, which a server connection does not have.
        if (engine::IsServer()) QSKIP("how the embedded engine keeps its statements");
        TestDatabase db;
        const DocumentKind kind = KindOf("XS");
        ExecSql("insert into kzm_lsxsd (gl_djh) values ('XS130503010007')");
        // This first call prepares the statement; the count is taken only after it.
        QCOMPARE(NextDocNo(kind, "2013-05-03"), QString("XS130503010008"));
        const int before = PreparedAgain();
        // SQLite may prepare a statement again when a newly bound value could change its plan.
        // Days before, after and equal to the first one are bound to show that this does not
        // happen here.
        for (const char* day : {"2013-05-04", "2013-05-03", "2014-01-01"}) NextDocNo(kind, day);
        // Asking does not reserve, so the answer is the same 8 as before, which also shows that
        // the reused statement still finds the right row.
        QCOMPARE(NextDocNo(kind, "2013-05-03"), QString("XS130503010008"));
        QCOMPARE(PreparedAgain(), before);
    }

    // A reserved number is handed out once; only its holder gives it up (with
    // the lines under it) or saves it; another holder's number and lines stay.
    void reservations()
    {
        TestDatabase db;
        const QString a = ReserveDocNo(KindOf("CJ"), "2013-05-03");
        // The second call must see the reservation of the first, as no header has been saved yet.
        const QString b = ReserveDocNo(KindOf("CJ"), "2013-05-03");
        QCOMPARE(a, QString("CJ130503010001"));
        QCOMPARE(b, QString("CJ130503010002"));
        QVERIFY(HoldsDocNo(a));
        // A holder key that is not this program's stands for another copy at work.
        ExecSql("insert into kzm_djyl (yl_djh, yl_zj) values ('CJ130503010003', 'elsewhere:1:0')");
        // All three numbers get a line, to tell apart which lines each call removes and which it
        // keeps.
        for (const QString& no : {a, b, QString("CJ130503010003")})
            ExecSql("insert into kzm_jhsp (j_sn, g_sn) values (?, '1')", {no});
        QVERIFY(!HoldsDocNo("CJ130503010003"));
        QVERIFY(!GiveUpDocNo("CJ130503010003"));
        // Giving up a number held elsewhere only returns false; trying to save it raises an error,
        // as the document would take another's number.
        QVERIFY_THROWS_EXCEPTION(DbError, ConsumeDocNo("CJ130503010003"));
        QVERIFY(GiveUpDocNo(a));
        // The second time there is nothing left to give up, which is false and not an error.
        QVERIFY(!GiveUpDocNo(a));
        // Saving ends the reservation but keeps the lines, which now belong to a document.
        ConsumeDocNo(b);
        // Consuming a number nobody reserved is allowed and does nothing here.
        ConsumeDocNo("CJ130503010009"); // never reserved
        // The line under a went with its number. The inner select sorts the rows so that the
        // joined text can be compared.
        QCOMPARE(QueryScalar("select group_concat(j_sn) from (select j_sn from kzm_jhsp order by j_sn) r"),
                 QString("CJ130503010002,CJ130503010003"));
        // Only the other holder's reservation is left: a was given up and b consumed.
        QCOMPARE(QueryScalar("select group_concat(yl_djh) from kzm_djyl"), QString("CJ130503010003"));
        // The next number follows the largest reserved one or one with lines.
        QCOMPARE(ReserveDocNo(KindOf("CJ"), "2013-05-03"), QString("CJ130503010004"));
        QVERIFY_THROWS_EXCEPTION(DbError, ReserveDocNo(KindOf("CJ"), "2013-13-03"));
    }

    // A new date gives the document a number of that day: the lines move to
    // it and the old number is given up; a number of the day stays; lines of
    // a number another copy holds never move.
    void renumbering()
    {
        TestDatabase db;
        const DocumentKind kind = KindOf("DB");
        const QString a = ReserveDocNo(kind, "2013-05-03");
        ExecSql("insert into kzm_dbsp (gl_djh, g_sn, db_sl) values (?, 'G1', 2), (?, 'G2', 3)", {a, a});
        // The number already belongs to that day, so it comes back unchanged and no new one is
        // used up.
        QCOMPARE(RenumberDocument(kind, a, "2013-05-03"), a);
        const QString b = RenumberDocument(kind, a, "2013-05-04");
        QCOMPARE(b, QString("DB130504010001"));
        QVERIFY(HoldsDocNo(b));
        QVERIFY(!HoldsDocNo(a));
        // Both lines moved together, so one distinct number is left, the new one.
        QCOMPARE(QueryScalar("select group_concat(gl_djh) from (select distinct gl_djh from kzm_dbsp) r"), b);
        QCOMPARE(QueryInt("select count(*) from kzm_dbsp where gl_djh=?", {b}), qint64(2));

        ExecSql("insert into kzm_djyl (yl_djh, yl_zj) values ('DB130503010009', 'elsewhere:1:0')");
        ExecSql("insert into kzm_dbsp (gl_djh, g_sn, db_sl) values ('DB130503010009', 'G3', 1)");
        // This copy still gets a fresh number, the one after b, but the lines and the reservation
        // stay with their holder, as the two counts below show.
        const QString c = RenumberDocument(kind, "DB130503010009", "2013-05-04");
        QCOMPARE(c, QString("DB130504010002"));
        QCOMPARE(QueryInt("select count(*) from kzm_dbsp where gl_djh='DB130503010009'"), qint64(1));
        QCOMPARE(QueryInt("select count(*) from kzm_djyl where yl_djh='DB130503010009'"), qint64(1));
    }

    // Giving a number up deletes the lines of its registered kind, whatever
    // its prefix (a transfer's lines were once left behind).
    void givingUpDeletesTheKindsLines()
    {
        TestDatabase db;
        const QString no = ReserveDocNo(KindOf("DB"), "2013-05-03");
        // The kind is found among the registered ones by the number's prefix; KindOf of this file
        // registers nothing.
        QVERIFY(FindDocumentKind(no));
        QCOMPARE(FindDocumentKind(no)->lines.table, QString("kzm_dbsp"));
        ExecSql("insert into kzm_dbsp (gl_djh, g_sn, db_sl) values (?, 'G1', 2)", {no});
        QVERIFY(GiveUpDocNo(no));
        QCOMPARE(QueryInt("select count(*) from kzm_dbsp"), qint64(0));
        // With reservation and lines both gone the number is free and is handed out again.
        QCOMPARE(NextDocNo(KindOf("DB"), "2013-05-03"), no);
    }

    // Scratch rows belong to the window whose key they carry, whoever the
    // operator: clearing, giving up and renumbering one key touch every
    // scratch table's rows of that key and no other's; a window without a
    // number of its own reserves a key that is never a document's number.
    void scratchRowsFollowTheirKey()
    {
        TestDatabase db;
        // Pins the full list and its order; a new scratch table has to be added here, and the
        // loops below then cover it too.
        QCOMPARE(SchemaScratchTables(), QString("kzm_goodstmp kzm_bjtemp kzm_tempspxf kzm_lsxssptemp kzm_cfsptmp "
                                                "kzm_kcpdtemp kzm_scjgdpltmp")
                                            .split(' '));
        // All rows are made under one operator, so only the key can keep them apart.
        CurrentOperatorName = "admin";
        const QString mine = ReserveDocNo(KindOf("DB"), "2013-05-03");
        const QString other = ReserveDocNo(KindOf("DB"), "2013-05-03");
        const QString key = ReserveScratchKey();
        QVERIFY(key.startsWith("ZC"));
        // No kind has this prefix, so the key cannot be taken for a document, though it is
        // reserved in the same way.
        QVERIFY(!FindDocumentKind(key));
        QVERIFY(HoldsDocNo(key));
        QCOMPARE(NextDocNo(KindOf("DB"), "2013-05-03"), QString("DB130503010003"));
        // Only the key is given, so every scratch table has to accept a row with its other columns
        // left out.
        const auto fill = [](const QString& k) {
            for (const QString& t : SchemaScratchTables())
                ExecSql(QStringLiteral("insert into %1 (yl_djh) values (?)").arg(t), {k});
        };
        // The keys are sorted as text, so the expected lists below must be in that order: numbers
        // of 3 May, then of 4 May, then ZC keys.
        const auto owners = [](const QString& t) {
            return QueryScalar(QStringLiteral("select group_concat(yl_djh) from (select yl_djh from %1 order by yl_djh) r").arg(t));
        };
        for (const QString& k : {mine, other, key}) fill(k);

        // Clearing empties the tables but keeps the reservation, so the window can go on using its
        // key.
        ClearScratch(key);
        for (const QString& t : SchemaScratchTables()) QCOMPARE(owners(t), mine + "," + other);
        QVERIFY(HoldsDocNo(key));
        fill(key);
        const QString moved = RenumberDocument(KindOf("DB"), mine, "2013-05-04");
        // The rows of mine moved along to the new number, which sorts after other because its date
        // is later.
        for (const QString& t : SchemaScratchTables()) QCOMPARE(owners(t), other + "," + moved + "," + key);
        QVERIFY(GiveUpDocNo(moved));
        ScratchKey window;
        const QString own = window.get();
        // The key is reserved on the first get; further calls return the same one.
        QCOMPARE(window.get(), own);
        QVERIFY(own != key);
        fill(own);
        // Release gives the key up and takes its rows with it, while the rows of other and key
        // stay, as the loop below checks.
        window.release();
        QVERIFY(!window.held());
        QVERIFY(!HoldsDocNo(own));
        for (const QString& t : SchemaScratchTables()) QCOMPARE(owners(t), other + "," + key);
    }

    void documentNumberOfABadDate()
    {
        TestDatabase db;
        // A well-formed date that is not in the calendar is refused as well.
        QVERIFY_THROWS_EXCEPTION(DbError, NextDocNo(KindOf("CJ"), "2013-02-30"));
        QVERIFY_THROWS_EXCEPTION(DbError, NextDocNo(KindOf("CJ"), "abc"));
        // A time of day after the date is ignored.
        QCOMPARE(NextDocNo(KindOf("CJ"), "2013-05-03 10:20:00"), QString("CJ130503010001"));
    }

    void goodsClassCodes()
    {
        TestDatabase db;
        AddClass(2, 1);
        QCOMPARE(NextGoodsClassCode(2), QString("1000"));              // first top-level class
        // NextGoodsClassCode only works a code out and stores nothing, so the test saves it before
        // asking for the next.
        ExecSql("update kzm_goodsclass set gc_sn='1000' where gc_cid=2");
        AddClass(3, 1);
        QCOMPARE(NextGoodsClassCode(3), QString("1001"));
        AddClass(4, 2);
        // A child's code is its parent's with three digits added, starting at 100.
        QCOMPARE(NextGoodsClassCode(4), QString("1000100"));           // first child
        ExecSql("update kzm_goodsclass set gc_sn='1000101' where gc_cid=4");
        AddClass(5, 2);
        QCOMPARE(NextGoodsClassCode(5), QString("1000102"));           // after the suffix 101
        // Deeper codes and codes of other parents do not count among the children.
        AddClass(6, 4, "1000101100");
        AddClass(7, 3, "1001555");
        QCOMPARE(NextGoodsClassCode(5), QString("1000102"));
        // Three levels below the top: 1000, 101 and 100 from the parent's code, then 100 for the
        // first child.
        AddClass(8, 6);
        QCOMPARE(NextGoodsClassCode(8), QString("1000101100100"));
    }

    void goodsClassCodeLimits()
    {
        TestDatabase db;
        // 9999 is the last code of four digits, so no further top-level class can be numbered.
        AddClass(2, 1, "9999");
        AddClass(3, 1);
        QVERIFY_THROWS_EXCEPTION(DbError, NextGoodsClassCode(3)); // never "10000" twice
        // Likewise 999 is the last suffix of three digits under one parent.
        AddClass(4, 2, "9999999");
        AddClass(5, 2);
        QVERIFY_THROWS_EXCEPTION(DbError, NextGoodsClassCode(5));
        QVERIFY_THROWS_EXCEPTION(DbError, NextGoodsClassCode(1));  // the root has no code
        QVERIFY_THROWS_EXCEPTION(DbError, NextGoodsClassCode(99)); // no such class
    }

    void goodsCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");
        // A code has eight digits: those of the key, then a counter filled with zeros that starts
        // at 1.
        QTest::newRow("one-digit key, no goods") << 2 << QStringList{} << "20000001";
        QTest::newRow("one-digit key with goods") << 2 << QStringList{"20000001", "20000005"} << "20000006";
        QTest::newRow("two-digit key") << 12 << QStringList{} << "12000001";
        QTest::newRow("keys sharing digits share the search") << 12 << QStringList{"12000003"} << "12000004";
        // 12000003 also begins with 120, so it counts here even though key 12 gave it out;
        // starting at 12000001 could run into it later.
        QTest::newRow("longer key finds the shorter key's codes") << 120 << QStringList{"12000003"} << "12000004";
        QTest::newRow("other classes do not count") << 3 << QStringList{"20000009", "40000001"} << "30000001";
        QTest::newRow("codes of another length or with letters are passed over")
            << 2 << QStringList{"2000000099", "2A000009", "2000009"} << "20000001";
        // Seven digits of key leave one digit for the counter.
        QTest::newRow("seven-digit key") << 1234567 << QStringList{} << "12345671";
        // 29999999 + 1 would be 30000000, a code of another prefix, so the search turns to the
        // first gap, which is 3.
        QTest::newRow("the last code of a prefix: first free one")
            << 2 << QStringList{"20000001", "20000002", "29999999"} << "20000003";
        // An eighth digit would leave no room for a counter, so the key is cut to 1234567, and 1
        // is followed by 2.
        QTest::newRow("eight-digit key searches by seven digits")
            << 12345678 << QStringList{"12345671"} << "12345672";
    }
    void goodsCodes()
    {
        QFETCH(int, key);
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        TestDatabase db;
        for (const QString& sn : stored) AddGoods(sn);
        QCOMPARE(NextGoodsCode(key), expected);
    }

    void goodsCodesOfAFullClass()
    {
        TestDatabase db;
        // Makes 12345671 to 12345679, every code a seven-digit key can have, since the counter
        // starts at 1.
        for (int i = 1; i <= 9; ++i) AddGoods(QString("123456%1").arg(i + 70));
        // With no gap left either, an error is raised; 12345670 is not handed out.
        QVERIFY_THROWS_EXCEPTION(DbError, NextGoodsCode(1234567));
    }

    void finishAndRenameClass()
    {
        TestDatabase db;
        Query* tree = db.dataModule()->ADOQueryGoodsClass;
        tree->open();
        // The flat list is opened while the table is still empty, so that a later count of 1 can
        // only come from a reload.
        Query* flat = db.dataModule()->ADOQueryGoodsClass2;
        flat->open();
        QCOMPARE(flat->recordCount(), 0);

        // The row is posted without a code or short form; FinishNewGoodsClass adds both afterwards
        // to the row the query stands on.
        tree->append();
        tree->setValue("gc_name", "服装 鞋帽");
        tree->setValue("gc_pid", 1);
        tree->setValue("gc_cid", 2);
        tree->post();
        FinishNewGoodsClass(tree);
        QCOMPARE(QueryScalar("select gc_sn from kzm_goodsclass where gc_cid=2"), QString("1000"));
        // The short form is the pinyin initials of the name, with the space left out.
        QCOMPARE(QueryScalar("select gc_jm from kzm_goodsclass where gc_cid=2"), QString("FZXM"));
        // The open query shows the new code too, not only the table.
        QCOMPARE(tree->str("gc_sn"), QString("1000"));
        QVERIFY(flat->active());
        QCOMPARE(flat->recordCount(), 1);                 // the flat list was reloaded

        // A new name changes the short form, where the digit is kept as it is, but never the code,
        // on which the codes of the children are built.
        RenameGoodsClass(tree, "女装2");
        QCOMPARE(QueryScalar("select gc_name||'/'||gc_jm||'/'||gc_sn from kzm_goodsclass where gc_cid=2"),
                 QString("女装2/NZ2/1000"));
        // The flat list has been read again here as well, and the class is still found by its
        // gc_cid.
        QVERIFY(flat->locate("gc_cid", 2));
        QCOMPARE(flat->str("gc_name"), QString("女装2"));
    }
};

KZM_TEST_GUILESS(TestCodes)

} // namespace test_codes

#include "test_codes.moc"
