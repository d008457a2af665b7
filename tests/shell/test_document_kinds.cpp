// Every kind of document the program registers at start-up: a copy that was
// killed while entering one leaves its number and the lines under it; the
// next start gives both up, and the next copy gets that number with no lines
// of the killed one under it.
#include "admin/engine/maintenance.h"
#include "core/comm.h"
#include "testmain.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/schema.h"
#include "fixture.h"
#include "shell/subsystems.h"

#include <QProcess>
#include <QSysInfo>
#include <QtTest>

namespace test_document_kinds {

class TestDocumentKinds : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterSubsystems(); }

    void everyKindWithLinesIsKnown()
    {
        QStringList withLines;
        for (const DocumentKind* k : DocumentKinds())
            if (!k->lines.table.isEmpty()) withLines << k->prefix;
        withLines.sort();
        QCOMPARE(withLines, QStringList({"BS", "BY", "CF", "CJ", "CT", "DB", "JG", "JH", "KB", "LT", "LY", "SC", "ST", "XS", "XT"}));
    }

    // Every numbered document the program posts has its kind registered at
    // start-up, so its numbers are reserved, given up and renumbered alike.
    void everyNumberedKindIsKnown()
    {
        QStringList prefixes;
        for (const DocumentKind* k : DocumentKinds()) prefixes << k->prefix;
        prefixes.sort();
        QCOMPARE(prefixes, QStringList({"BS", "BY", "CF", "CJ", "CK", "CT", "DB", "DH", "FK", "GF", "HH", "JG", "JH", "KB",
                                        "KF", "LT", "LY", "RK", "SC", "SK", "ST", "WF", "WS", "WT", "XS", "XT", "YF", "YS"}));
    }

    // The start-up also hands the administration the sales' own deletion:
    // clearing a span of days takes the sales of those days with their lines.
    void clearingDatesDeletesTheSalesThroughTheirOwner()
    {
        TestDatabase db;
        for (const auto& [no, day] : {std::pair{"XS1", "2024-05-01 09:30:00"}, std::pair{"XS2", "2024-06-01"}}) {
            ExecSql("insert into kzm_lsxsd (gl_djh, ls_xsrq, ls_yfje, ls_qk) values (?, ?, 1, 0)", {no, day});
            ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_sl) values (?, 'g1', 1)", {no});
        }
        admin::ClearData(admin::ClearMode::DateRange, "2024-05-01", "2024-05-31");
        QCOMPARE(Rows("select gl_djh from kzm_lsxsd"), QStringList({"XS2"}));
        QCOMPARE(Rows("select gl_djh from kzm_lsxssp"), QStringList({"XS2"}));
    }

    void abandonedNumbersAndTheirLinesAreGivenUp()
    {
        TestDatabase db;
        CurrentOperatorName = "admin";
        // A process of this workstation that has ended.
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString deadHolder = QStringLiteral("%1:%2:dead").arg(QSysInfo::machineHostName()).arg(pid);

        // Each number, and a window's own key, with rows in every scratch
        // table; a live window's key keeps its rows.
        const auto scratch = [](const QString& key) {
            for (const QString& t : SchemaScratchTables())
                ExecSql(QStringLiteral("insert into %1 (yl_djh) values (?)").arg(t), {key});
        };
        const auto scratchOf = [](const QString& key) {
            qint64 n = 0;
            for (const QString& t : SchemaScratchTables())
                n += QueryInt(QStringLiteral("select count(*) from %1 where yl_djh=?").arg(t), {key});
            return n;
        };
        const QString live = ReserveScratchKey();
        scratch(live);
        const QString deadKey = ReserveScratchKey();
        scratch(deadKey);
        ExecSql("update kzm_djyl set yl_zj=? where yl_djh=?", {deadHolder, deadKey});
        QMap<QString, QString> numbers;
        for (const DocumentKind* k : DocumentKinds()) {
            const QString no = ReserveDocNo(*k, "2026-03-02");
            if (!k->lines.table.isEmpty())
                for (const NumberColumn& t : QList<NumberColumn>{k->lines} + k->moreLines)
                    ExecSql(QStringLiteral("insert into %1 (%2, g_sn) values (?, '10010001')").arg(t.table, t.column), {no});
            scratch(no);
            ExecSql("update kzm_djyl set yl_zj=? where yl_djh=?", {deadHolder, no});
            numbers.insert(k->prefix, no);
        }
        QCOMPARE(GiveUpAbandonedDocNos(), int(numbers.size()) + 1);
        QCOMPARE(scratchOf(deadKey), qint64(0));
        QCOMPARE(scratchOf(live), qint64(SchemaScratchTables().size()));
        for (const QString& no : std::as_const(numbers)) QCOMPARE(scratchOf(no), qint64(0));
        GiveUpDocNo(live);
        for (const DocumentKind* k : DocumentKinds()) {
            const QString no = numbers.value(k->prefix);
            if (!k->lines.table.isEmpty())
                for (const NumberColumn& t : QList<NumberColumn>{k->lines} + k->moreLines)
                    QCOMPARE(QueryInt(QStringLiteral("select count(*) from %1 where %2=?").arg(t.table, t.column), {no}),
                             qint64(0));
            QCOMPARE(ReserveDocNo(*k, "2026-03-02"), no);
        }
        QCOMPARE(QueryInt("select count(*) from kzm_djyl"), qint64(numbers.size()));
    }
};

KZM_TEST_GUILESS(TestDocumentKinds)

} // namespace test_document_kinds

#include "test_document_kinds.moc"
