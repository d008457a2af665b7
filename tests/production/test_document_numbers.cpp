// Lines left under a number nobody will save (given up on closing, left by a
// copy of the program that was killed, or whose reservation went) are never
// taken over by the next document of the kind: a given-up or abandoned
// number goes with its lines, and lines still there keep their number from
// being handed out again.
#include "core/document.h"
#include "inventory/engine/documentkinds.h"
#include "production/engine/documentkinds.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QSysInfo>
#include <QtTest>

#include "production/engine/namespace.h"

namespace test_document_numbers {

using namespace production;
using namespace production_test;

class TestDocumentNumbers : public QObject {
    Q_OBJECT
private slots:
    void abandonedLines_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("lines"); // the kind's line table
        QTest::addColumn<QString>("how");
        for (const auto& [prefix, table] : {std::pair{"DB", "kzm_dbsp"}, {"LY", "kzm_bmlysp"}, {"LT", "kzm_bmlysp"}})
            for (const char* how : {"given up", "copy killed", "reservation gone"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(prefix, how))) << prefix << table << how;
    }

    void abandonedLines()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, lines);
        QFETCH(QString, how);
        TestDatabase db;
        SeedGoods();
        inventory::RegisterDocumentKinds();
        production::RegisterDocumentKinds();
        const DocumentKind* kind = FindDocumentKind(prefix);
        QVERIFY(kind);
        const QString old = ReserveDocNo(*kind, kDate);
        AddDocumentLine(PostingContext::Current(), old, {"R1", M("2"), M("3")});
        QCOMPARE(Rows(QString("select * from %1 where gl_djh=?").arg(lines), {old}).size(), 1);

        if (how == "given up") {
            QVERIFY(GiveUpDocNo(old));
        } else if (how == "copy killed") {
            // A process of this workstation that no longer runs.
            ExecSql("update kzm_djyl set yl_zj=? where yl_djh=?",
                    {QSysInfo::machineHostName() + ":2147483646:dead", old});
            QCOMPARE(GiveUpAbandonedDocNos(), 1);
        } else {
            ExecSql("delete from kzm_djyl where yl_djh=?", {old});
        }

        const QString next = ReserveDocNo(*kind, kDate);
        QCOMPARE(Rows(QString("select * from %1 where gl_djh=?").arg(lines), {next}).size(), 0);
        if (how == "reservation gone") QVERIFY(next != old);
        else QCOMPARE(Rows(QString("select * from %1").arg(lines)).size(), 0);
    }
};

KZM_TEST_GUILESS(TestDocumentNumbers)

} // namespace test_document_numbers

#include "test_document_numbers.moc"
