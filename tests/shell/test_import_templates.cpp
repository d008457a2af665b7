// The shipped import templates filled through LibreOffice the way a clerk
// types into them, saved under names of the clerk's own, and read back by
// the imports: codes and phone numbers that begin with 0 arrive unchanged.
// Needs LibreOffice (soffice) and its Python bridge (python3-uno), which
// scripts/install-deps installs; without them the test is skipped.
#include "core/comm.h"
#include "testmain.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "inventory/engine/kcdb_rules.h"
#include "masterdata/engine/import_rules.h"
#include "purchasing/engine/cgjh_import_rules.h"
#include "sales/engine/spxs_import_rules.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "masterdata/engine/namespace.h"
#include "inventory/engine/namespace.h"
#include "purchasing/engine/namespace.h"
#include "sales/engine/namespace.h"

namespace test_import_templates {

using namespace masterdata;
using namespace inventory;
using namespace purchasing;
using namespace sales;

namespace {

// The Python that has LibreOffice's bridge (the system's, whatever python3
// comes first on the path).
QString BridgePython()
{
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (python.isEmpty() || !QFile::exists(python)) continue;
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral("import uno")});
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return python;
    }
    return {};
}

QString Template(const QString& file)
{
    return QStringLiteral(KZM_RESOURCES_DIR "/模板文件/") + file;
}

// Imports a master-data workbook the way the wizard does.
void ImportMaster(ImportMember m, const QString& path, const GoodsImportOptions& goods = {})
{
    const xls::Table t = ReadImportSheet(path);
    const QList<ImportColumn> columns = MatchImportColumns(m, t.fields);
    QList<ImportRow> rows = ListImportRows(m, t, columns, true, goods);
    QCOMPARE(rows.size(), 1);
    const auto done = ImportRows(m, t, columns, rows, goods);
    QVERIFY(done);
    QVERIFY2(done->imported == 1, qPrintable(rows.first().status));
}

} // namespace

class TestImportTemplates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() || BridgePython().isEmpty())
            QSKIP("LibreOffice (soffice with python3-uno) is not installed: the shipped templates are not filled through it");
    }

    void codesKeepTheirLeadingZeros()
    {
        TestDatabase db;
        CurrentOperatorName = QStringLiteral("admin");
        ExecSql("insert into kzm_goodsclass (gc_pid, gc_cid, gc_name, gc_sn, gc_jm) values (1, 10, '五金', '0012', 'WJ')");
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_jy, g_sptm, dw_name, "
                "gg_name, color_name, gc_cid, gc_sn) values ('00120001', '扳手', 'BS', 9, 12, 0, 0, 0, 0, 0, '', '把', '', '', 10, '0012')");

        QTemporaryDir dir;
        auto out = [&](const char* file) { return dir.filePath(QString::fromUtf8(file)); };
        // LibreOffice opens a copy: it leaves lock files beside what it opens,
        // and the shipped folder is copied by other tests meanwhile.
        auto shipped = [&](const char* file) {
            const QString copy = dir.filePath(QStringLiteral("模板_") + QString::fromUtf8(file));
            QFile::copy(Template(QString::fromUtf8(file)), copy);
            return copy;
        };
        const QString phone = QStringLiteral("057188886666");
        const QString code = QStringLiteral("00120001");
        // Row 1 of each template as the clerk types it: column = text.
        const QList<QStringList> jobs = {
            {shipped("客户模板.xls"), out("客户_2024年3月.xls"), "1:0=远大建材", "1:2=" + phone},
            {shipped("供货商模板.xls"), out("供货商_三月.xls"), "1:0=华联五金", "1:2=" + phone},
            {shipped("商品信息模板.xls"), out("新品_2024年3月.xls"), "1:0=00120002", "1:1=套筒扳手", "1:3=套", "1:6=9.5",
             "1:7=15"},
            {shipped("采购进货单模板.xls"), out("采购进货单_2024年3月.xls"), "1:0=" + code, "1:1=扳手", "1:5=9", "1:6=2"},
            {shipped("商品销售单模板.xls"), out("销售单_2024年3月.xls"), "1:0=" + code, "1:1=扳手", "1:5=12", "1:7=1"},
            {shipped("库存调拨单模板.xls"), out("调拨_2024年3月.xls"), "1:0=" + code, "1:1=扳手", "1:2=把", "1:5=3"},
        };
        QStringList args{QStringLiteral(KZM_RESOURCES_DIR "/../tests/support/fill_workbook.py")};
        for (const QStringList& job : jobs) args << job << QStringLiteral("--");
        QProcess fill;
        fill.setProcessChannelMode(QProcess::MergedChannels);
        fill.start(BridgePython(), args);
        QVERIFY(fill.waitForFinished(300000));
        QVERIFY2(fill.exitStatus() == QProcess::NormalExit && fill.exitCode() == 0, fill.readAll().constData());

        ImportMaster(ImportMember::Customers, jobs[0][1]);
        QCOMPARE(QueryScalar("select kh_tele from kzm_khxx where kh_name='远大建材'"), phone);
        ImportMaster(ImportMember::Suppliers, jobs[1][1]);
        QCOMPARE(QueryScalar("select ghs_tele from kzm_ghsxx where ghs_name='华联五金'"), phone);
        ImportMaster(ImportMember::Goods, jobs[2][1], GoodsImportOptions{10, QStringLiteral("0012"), false, false});
        QCOMPARE(QueryScalar("select g_name from kzm_goods where g_sn='00120002'"), QStringLiteral("套筒扳手"));

        const QList<PurchaseImportRow> bought = ReviewPurchaseRows(ReadPurchaseSheet(jobs[3][1]));
        QCOMPARE(bought.size(), 1);
        QCOMPARE(bought[0].code, code);
        QCOMPARE(int(bought[0].state), int(PurchaseRowState::Correct));
        const auto sold = ReadSaleWorkbook(jobs[4][1]);
        QVERIFY(sold);
        QCOMPARE(sold->at(0).code, code);
        const auto moved = ReadTransferWorkbook(jobs[5][1]);
        QVERIFY(moved);
        QCOMPARE(moved->at(0).code, code);
    }
};

KZM_TEST(TestImportTemplates)

} // namespace test_import_templates

#include "test_import_templates.moc"
