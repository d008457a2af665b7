// The engines alone: this program links the engine libraries and the
// GUI-free test support only, so it builds only while no engine needs a
// widget. It checks the lines each kind of document writes through
// AddDocumentLine, and the day's next number, found by one seek.
#include "core/dcomm.h"
#include "core/document.h"
#include "core/engine.h"
#include "core/posting.h"
#include "core/query.h"
#include "daily/engine/documentkinds.h"
#include "finance/engine/documentkinds.h"
#include "fixture.h"
#include "inventory/engine/bsby_posting.h"
#include "inventory/engine/documentkinds.h"
#include "inventory/engine/kcdb_rules.h"
#include "production/engine/documentkinds.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/engine/documentkinds.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/spxs_rules.h"
#include "sales/engine/xsth_rules.h"
#include "testmain.h"

#include <QtTest>

namespace test_document_lines {

using namespace sales;

class TestDocumentLines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        purchasing::RegisterDocumentKinds();
        inventory::RegisterDocumentKinds();
        sales::RegisterDocumentKinds();
        finance::RegisterDocumentKinds();
        production::RegisterDocumentKinds();
        daily::RegisterDocumentKinds();
    }

    // The next number is one statement; each table it reads, it reads
    // through an index on the number, from the day's end down, without a sort.
    void eachKindsNumberIsASeek()
    {
        TestDatabase db;
        const QList<const DocumentKind*> kinds = DocumentKinds();
        QVERIFY(kinds.size() >= 20);
        for (const DocumentKind* kind : kinds) {
            QStringList statements;
            SetStatementHook([&](const QString& sql) { statements << sql; });
            NextDocNo(*kind, "2024-03-15");
            SetStatementHook(nullptr);
            QVERIFY2(statements.size() == 1, qPrintable(kind->prefix));
            QStringList tableReads;
            for (const QString& part : statements[0].split(" union all "))
                tableReads << part.section("select (", 1).section(") as n", 0, 0);
            for (const QString& sql : std::as_const(tableReads)) {
                const QString table = sql.section(" from ", 1).section(' ', 0, 0);
                const QString column = sql.section("select ", 1).section(' ', 0, 0);
                QVERIFY2(sql.contains("order by " + column + " desc limit 1"), qPrintable(sql));
                if (engine::IsServer()) {
                    // The server picks its plan from its statistics; the index it
                    // needs is there.
                    QVERIFY2(RowExists("select 1 from pg_indexes where schemaname='kzm' and tablename=? "
                                       "and indexdef like ?",
                                       {table, "%(" + column + "%"}),
                             qPrintable(kind->prefix + ": " + table + "." + column));
                    continue;
                }
                Query plan("Plan");
                plan.setSql("explain query plan " + sql, {"a", "b", "c"});
                plan.open();
                QStringList details;
                for (int i = 0; i < plan.recordCount(); ++i) details << plan.text(i, plan.fieldIndex("detail"));
                const QString shown = kind->prefix + ": " + details.join("; ");
                QVERIFY2(details.size() == 1 && details[0].startsWith("SEARCH " + table) &&
                             details[0].contains("INDEX"),
                         qPrintable(shown));
            }
        }
    }

    // The largest number of the day counts, found among posted headers,
    // lines entered under a number and reservations alike; numbers of other
    // days and hand-edited ones of another form do not.
    void nextNumberAfterTheDaysLargest()
    {
        TestDatabase db;
        const DocumentKind& kind = *FindDocumentKind("CJ");
        QCOMPARE(NextDocNo(kind, "2024-03-15"), QString("CJ240315010001"));
        ExecSql("insert into kzm_jhd (j_sn, j_qk) values ('CJ240315010007', 0), ('CJ240316010099', 0), "
                "('CJ24031501000X', 0), ('CJ240315010008A', 0)");
        QCOMPARE(NextDocNo(kind, "2024-03-15"), QString("CJ240315010008"));
        ExecSql("insert into kzm_jhsp (j_sn) values ('CJ240315010011'), ('CJ240315010011')");
        QCOMPARE(NextDocNo(kind, "2024-03-15"), QString("CJ240315010012"));
        ExecSql("insert into kzm_djyl (yl_djh, yl_zj) values ('CJ240315010020', 'x')");
        QCOMPARE(NextDocNo(kind, "2024-03-15"), QString("CJ240315010021"));
        QCOMPARE(NextDocNo(kind, "2024-03-16"), QString("CJ240316010100"));
    }

    // Each kind writes its own line table: amount = quantity × price, the
    // context's operator, the values the kind keeps and nothing else.
    void eachKindWritesItsLines_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("row");
        QTest::newRow("receipt") << "CJ"
                                 << "select g_sn, jh_dj, jh_sl, jh_zje, a_name, g_xlh from kzm_jhsp where j_sn=?"
                                 << "G1|2.5|4|10|clerk|S1";
        QTest::newRow("purchase return") << "CT"
                                         << "select g_sn, th_dj, th_sl, th_zje, a_name, j_sn from kzm_thsp where gl_djh=?"
                                         << "G1|2.5|4|10|clerk|CJ1";
        QTest::newRow("sale") << "XS"
                              << "select g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, t_ph, g_xlh, ls_dhbz "
                                 "from kzm_lsxssp where gl_djh=?"
                              << "G1|2.5|4|10|1|10|clerk|B1|S1|";
        QTest::newRow("transfer sale") << "XS*"
                                       << "select g_sn, ls_dj, ls_sl, ls_zje, ls_dhdj, ls_dhbz, ghs_sn, a_name "
                                          "from kzm_lsxssp where gl_djh=?"
                                       << "G1|2.5|4|10|1.5|1|P1|clerk";
        QTest::newRow("customer return") << "XT"
                                         << "select g_sn, th_dj, th_sl, th_zje, th_dzl, th_zhje, a_name, t_ph "
                                            "from kzm_xsthsp where gl_djh=?"
                                         << "G1|2.5|4|10|1|10|clerk|B1";
        QTest::newRow("transfer") << "DB"
                                  << "select g_sn, db_sl, a_name, g_xlh from kzm_dbsp where gl_djh=?"
                                  << "G1|4|clerk|S1";
        QTest::newRow("loss") << "BS"
                              << "select g_sn, bs_sl, bs_dj, bs_zje, bs_note, a_name from kzm_bssp where gl_djh=?"
                              << "G1|4|2.5|10|破损|clerk";
        QTest::newRow("overflow") << "BY"
                                  << "select g_sn, by_sl, by_dj, by_zje, by_note, a_name from kzm_bysp where gl_djh=?"
                                  << "G1|4|2.5|10|破损|clerk";
        QTest::newRow("production in") << "SC"
                                       << "select g_sn, sc_dj, sc_sl, sc_zje, sc_flag, a_name from kzm_scrksp where gl_djh=?"
                                       << "G1|2.5|4|10|1|clerk";
        QTest::newRow("production return") << "ST"
                                           << "select g_sn, sc_dj, sc_sl, sc_zje, sc_flag, a_name from kzm_scrksp "
                                              "where gl_djh=?"
                                           << "G1|2.5|4|10|-1|clerk";
        // A processing line costs what its formula's materials cost (none here).
        QTest::newRow("processing order") << "JG"
                                          << "select g_sn, jg_sl, jg_bfsl, jg_cb, jg_zcb, a_name from kzm_scjgdlb "
                                             "where gl_djh=?"
                                          << "G1|4|0|0|0|clerk";
    }
    void eachKindWritesItsLines()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sql);
        QFETCH(QString, row);
        TestDatabase db;
        const QString date = QStringLiteral("2024-03-15");
        QString no;
        if (kind == "CJ") no = purchasing::ReserveReceiptNo(date);
        else if (kind == "CT") no = purchasing::ReserveReturnNo(date);
        else if (kind.startsWith("XS")) no = ReserveSaleNo(date);
        else if (kind == "XT") no = ReserveCustomerReturnNo(date);
        else if (kind == "DB") no = inventory::ReserveTransferNo(date);
        else if (kind == "SC") no = ReserveDocNo(production::ProductionInKind(), date);
        else if (kind == "ST") no = ReserveDocNo(production::ProductionReturnKind(), date);
        else if (kind == "JG") no = ReserveDocNo(production::ProcessingOrderKind(), date);
        else no = inventory::ReserveLossNo(kind == "BS" ? inventory::LossKind::Loss : inventory::LossKind::Overflow, date);
        DocumentLine line{.goods = "G1", .qty = Money(4), .price = Money::fromString("2.5"), .serials = "S1",
                          .batch = "B1", .note = "破损", .sourceNo = "CJ1"};
        if (kind == "XS*") {
            line.supplier = "P1";
            line.transferPrice = Money::fromString("1.5");
        }
        const qint64 id = AddDocumentLine(PostingContext::OnBehalfOf("clerk"), no, line);
        QVERIFY(id > 0);
        QCOMPARE(Rows(sql, {no}), QStringList{row});
        // Giving the number up takes the line with it: it was written under the kind.
        QVERIFY(GiveUpDocNo(no));
        QCOMPARE(Rows(sql, {no}), QStringList{});
    }

    // A number of no kind, or of a kind whose lines are not written this way,
    // is refused before anything is written.
    void unknownKindsAreRefused()
    {
        TestDatabase db;
        const auto before = FullDump();
        QVERIFY_THROWS_EXCEPTION(DbError, AddDocumentLine(PostingContext::Current(), "ZZ240315010001", {.goods = "G1", .qty = Money(1), .price = Money(1)}));
        QVERIFY_THROWS_EXCEPTION(DbError, AddDocumentLine(PostingContext::Current(), "KF240315010001", {.goods = "G1", .qty = Money(1), .price = Money(1)}));
        QCOMPARE(FullDump(), before);
    }
};

KZM_TEST_GUILESS(TestDocumentLines)

} // namespace test_document_lines

#include "test_document_lines.moc"
