// Branch settings and the branch export workbook, the daily tip, the gift
// entry checks and the first-use guide's own rules.
#include "admin/engine/fd_rules.h"
#include "admin/engine/guide_rules.h"
#include "admin/mryt.h"
#include "admin/engine/mryt_rules.h"
#include "admin/engine/zpgl2_rules.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "messages.h"
#include "core/xlsread.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "admin/engine/namespace.h"

namespace test_branch_and_tips {

using namespace admin;

namespace {

// Tests take the first id from the database and reach the following tips by adding 1 or 2, which
// relies on the seed tips having consecutive ids.
qint64 MinTipId()
{
    return QueryInt("select min(id) from kzm_mryt");
}

// Turns a sheet into one text per row, headings included. Every row runs over the full column
// count, so an empty cell still leaves its bar and a shifted column shows up in the comparison.
QStringList SheetRows(const xls::Sheet& s)
{
    QStringList rows;
    for (int r = 0; r < s.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < s.columnCount; ++c) cells << s.text(r, c);
        rows << cells.join('|');
    }
    return rows;
}

} // namespace

class TestBranchAndTips : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function, so program state left by one test does not
    // reach the next.
    void init() { ClearProgramState(); }

    void branchSettingsKeepOneRow()
    {
        TestDatabase db;
        QCOMPARE(SaveBranch(" ", "名").refusal(), QString("分店编号不能为空，请重新输入！"));
        QCOMPARE(SaveBranch("200001", " ").refusal(), QString("分店名称不能为空，请重新输入！"));
        // The second save has a different code and still leaves one row: the existing branch is
        // overwritten, not looked up by its code.
        QVERIFY(SaveBranch("200001", "东门店"));
        QVERIFY(SaveBranch("200002", "西门店"));
        // The bar at the end stands before an empty fd_dcrq, as nothing has been exported yet.
        QCOMPARE(Rows("select fd_sn, fd_name, fd_dcrq from kzm_fd"), QStringList{"200002|西门店|"});
        // Without a row with a code, a row is added.
        ExecSql("delete from kzm_fd");
        QVERIFY(!LoadBranch());
        QVERIFY(SaveBranch("300001", "南门店"));
        QCOMPARE(Rows("select fd_sn, fd_name from kzm_fd"), QStringList{"300001|南门店"});
    }

    void exportWritesFiveSheetsForTheWholePeriod()
    {
        TestDatabase db;
        // The seed goods and stock are removed so that the sheets can be compared with exact rows
        // and counts.
        ExecSql("delete from kzm_goods");
        ExecSql("insert into kzm_goods (g_sn, g_name) values ('10010001', '螺丝'), ('10010002', '螺母')");
        ExecSql("delete from kzm_kcsp");
        ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj) values ('100001', '10010001', 12, 1.25)");
        // Sales the day before, on the first day, on the last day (late) and the day after.
        const char* days[] = {"2026-03-31 23:59:59", "2026-04-01 08:00:00", "2026-04-30 23:30:00", "2026-05-01"};
        // Bills 0 and 3 lie just outside April, 1 and 2 just inside. The sale at 23:30 on the last
        // day is the delicate one: comparing its text with a plain "2026-04-30" as upper limit
        // would drop it.
        for (int i = 0; i < 4; ++i) {
            const QString no = QString("XS%1").arg(i);
            ExecSql("insert into kzm_lsxsd (gl_djh, ls_xsrq) values (?, ?)", {no, QString(days[i])});
            // The quantity i + 1 identifies the bill: XS1 sells 2 for 5 and XS2 sells 3 for 7.5,
            // so a wrong bill in the sheet is visible from its numbers.
            ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, a_name, ls_zhje) values (?, '10010001', 2.5, ?, 'admin', ?)",
                    {no, i + 1, Money::fromString("2.5") * (i + 1)});
            const QString rt = QString("XT%1").arg(i);
            // Returns are stored with the date alone, so the period has to work for both forms,
            // with and without a time.
            ExecSql("insert into kzm_xsthd (gl_djh, th_xsrq) values (?, ?)", {rt, QString(days[i]).left(10)});
            ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_dj, th_sl, a_name, th_zhje) values (?, '10010002', 1, ?, 'admin', ?)",
                    {rt, i + 1, i + 1});
        }
        QVector<int> steps;
        // The moment is passed in, not read from the clock, which makes both the file name and the
        // stored export date predictable.
        const QDateTime at(QDate(2026, 5, 2), QTime(9, 8, 7));
        const auto file = ExportBranchData(db.path(), QDate(2026, 4, 1), QDate(2026, 4, 30),
                                           [&](int p) { steps << p; }, at);
        QVERIFY2(file, qPrintable(file.refusal()));
        QCOMPARE(*file, db.path() + "/系统数据库26_05_02_09_08_07.xls");
        // A folder given with a slash at its end yields the same path, without a doubled slash.
        QCOMPARE(BranchExportFile(db.path() + "/", at), *file);
        QCOMPARE(steps, (QVector<int>{20, 35, 70, 95, 100}));

        const xls::Workbook book = xls::Workbook::open(*file);
        QCOMPARE(book.sheetNames(), (QStringList{"1", "2", "3", "4", "5"}));
        // This sheet is checked by column name, so the test does not depend on the full list of
        // goods columns.
        const xls::Table goods = xls::SheetTable(book.sheet("1"));
        QVERIFY(goods.fields.contains("g_name"));
        QCOMPARE(goods.rows.size(), 2);
        QCOMPARE(goods.text(1, goods.column("g_sn")), QString("10010002"));
        QCOMPARE(SheetRows(book.sheet("2")), (QStringList{"g_sn|kc_sl|kc_cbj", "10010001|12|1.25"}));
        // The date comes last because it belongs to the bill in kzm_lsxsd, while the other columns
        // come from its lines in kzm_lsxssp; gl_djh joins the two.
        QCOMPARE(SheetRows(book.sheet("3")),
                 (QStringList{"gl_djh|ls_dj|ls_sl|a_name|ls_zhje|ls_xsrq", "XS1|2.5|2|admin|5|2026-04-01 08:00:00",
                              "XS2|2.5|3|admin|7.5|2026-04-30 23:30:00"}));
        QCOMPARE(SheetRows(book.sheet("4")),
                 (QStringList{"gl_djh|th_dj|th_sl|a_name|th_zhje|th_xsrq", "XT1|1|2|admin|2|2026-04-01",
                              "XT2|1|3|admin|3|2026-04-30"}));
        QCOMPARE(SheetRows(book.sheet("5")), (QStringList{"fd_sn|fd_name", "100001|Zelvo旗舰店"}));
        // The date kept is the day of the export, 2 May, and not the end of the exported period.
        QCOMPARE(LoadBranch()->lastExport, QString("2026-05-02"));
    }

    void aFailedExportLeavesTheDateAndNoFile()
    {
        TestDatabase db;
        ExecSql("update kzm_fd set fd_dcrq='2026-01-01'");
        const QDateTime at(QDate(2026, 5, 2), QTime(9, 8, 7));
        const QString folder = db.path() + "/out";
        QDir().mkpath(folder);
        // The workbook's name is taken by a folder: the file cannot be written.
        const QString target = BranchExportFile(folder, at);
        QDir().mkpath(target);
        const auto r = ExportBranchData(folder, QDate(2026, 4, 1), QDate(2026, 4, 30), {}, at);
        QVERIFY(!r);
        QVERIFY(r.refusal().startsWith("导出失败："));
        QVERIFY(QFileInfo(target).isDir());
        // The one entry allowed is the folder that blocks the name. Hidden entries are counted
        // too, so a temporary file left behind would also fail the test.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
        QCOMPARE(LoadBranch()->lastExport, QString("2026-01-01"));

        const auto missing = ExportBranchData(db.path() + "/nowhere", QDate(2026, 4, 1), QDate(2026, 4, 30), {}, at);
        QVERIFY(missing.refusal().startsWith("导出路径不存在"));
        // The path is checked before the period matters, so empty dates do no harm here. The next
        // refusal needs a valid folder, because the branch row is the only thing missing there.
        QCOMPARE(ExportBranchData("  ", QDate(), QDate(), {}, at).refusal(), QString("导出路径不能为空，请重新输入！"));
        ExecSql("delete from kzm_fd");
        QCOMPARE(ExportBranchData(folder, QDate(), QDate(), {}, at).refusal(), QString("分店信息不存在，不能导出！"));
        QCOMPARE(LoadBranch(), std::nullopt);
    }

    void dailyTipRotatesThroughTheTips()
    {
        TestDatabase db;
        const qint64 first = MinTipId();
        const qint64 last = QueryInt("select max(id) from kzm_mryt");
        const QDate today(2026, 5, 2);
        // The seed tips, never shown today: the second, the third, the second …
        QCOMPARE(OpeningTip(today)->id, first + 1);
        QCOMPARE(Rows("select mr_state, mr_rq from kzm_mryt where id=?", {first + 1}), QStringList{"1|2026-05-02"});
        QCOMPARE(OpeningTip(today)->id, first + 2);
        QCOMPARE(OpeningTip(today)->id, first + 1);
        // The mark moves with the tip shown: after three calls only one row has mr_state 1.
        QCOMPARE(QueryScalar("select count(*) from kzm_mryt where mr_state='1'"), QString("1"));
        // A first tip never shown (or shown today) is shown itself.
        ExecSql("update kzm_mryt set mr_rq='' where id=?", {first});
        QCOMPARE(OpeningTip(today)->id, first);
        QCOMPARE(OpeningTip(today)->id, first + 1); // shown today: the first tip in order is the next one
        // The buttons wrap round at both ends.
        QCOMPARE(NextTip(last, today)->id, first);
        QCOMPARE(PreviousTip(first, today)->id, last);
        QCOMPARE(NextTip(first, today)->id, first + 1);
        // The buttons' functions store the mark as well; they do more than look up a neighbour.
        QCOMPARE(QueryScalar("select mr_state from kzm_mryt where id=?", {first + 1}), QString("1"));
        // A single tip is always that one.
        ExecSql("delete from kzm_mryt where id<>?", {last});
        // The old date is written without leading zeros, a form that has to be accepted beside
        // 2026-05-02. With one row left there is no other tip to move to.
        ExecSql("update kzm_mryt set mr_rq='2011-1-1', mr_state='0'");
        QCOMPARE(OpeningTip(today)->id, last);
        ExecSql("delete from kzm_mryt");
        QVERIFY(!OpeningTip(today));
    }

    void unTickingTheTipSwitchesItOffForTheNextLogin()
    {
        TestDatabase db;
        QVERIFY(DailyTipOn());
        // The window is opened with show, which returns at once, so the test can click its buttons
        // directly and needs no queued answer.
        TF_Mryt* w = Kept(F_Mryt);
        w->show();
        QVERIFY(w->chkDisp->isChecked());
        QVERIFY(!w->lMsg->text().isEmpty());
        const qint64 shown = w->currentId();
        w->btnNext->click();
        QCOMPARE(w->currentId(), shown + 1);
        w->chkDisp->setChecked(false);
        w->btnExit->click();
        QVERIFY(!DailyTipOn());
        QCOMPARE(QueryScalar("select t_mryt from kzm_txdisp"), QString("0"));
        SetDailyTipOn(true);
        QVERIFY(DailyTipOn());
        // Books without the switch's row get it.
        ExecSql("delete from kzm_txdisp");
        SetDailyTipOn(false);
        // Joining the two columns checks both at once: if t_sjtx had been left null in the new
        // row, the joined value would be null and not "00".
        QCOMPARE(QueryScalar("select t_mryt || t_sjtx from kzm_txdisp"), QString("00"));
        SetDailyTipOn(true);
        QCOMPARE(QueryScalar("select count(*) from kzm_txdisp"), QString("1"));
        QVERIFY(DailyTipOn());
        delete w;
    }

    void giftEntryChecksInTheirOrder()
    {
        TestDatabase db;
        ExecSql("insert into kzm_zpxx (zp_sn, zp_name, zp_sl, zp_jf) values ('Z1', '杯子', 1, 10)");
        // Most entries break several rules at once, and the message shows which is tested first.
        // The first one has no code, no name and two negative numbers, yet only the code is
        // reported. A quantity of -0.01 is refused while 0 passes, and the duplicate code is found
        // only once everything else is in order.
        const struct {
            GiftEntry e;
            const char* refusal;
        } cases[] = {
            {{"", "", Money::fromString("-1"), -1}, "赠品编号必须填写！"},
            {{"Z2", " ", Money::fromString("-1"), -1}, "赠品名称必须填写！"},
            {{"Z2", "伞", Money::fromString("-0.01"), -1}, "赠品数量不能为负数！"},
            {{"Z2", "伞", Money(), -1}, "兑换积分不能为负数！"},
            {{"Z1", "伞", Money(), 0}, "赠品编号已经存在，请重新输入！"},
            {{"Z2", "伞", Money::fromString("3.5"), 20}, ""},
        };
        // An accepted entry has an empty refusal text, so the last case can share the comparison
        // with the others.
        for (const auto& c : cases) QCOMPARE(CheckGiftEntry(c.e).refusal(), QString::fromUtf8(c.refusal));
        // Nothing is stored.
        QCOMPARE(QueryScalar("select count(*) from kzm_zpxx"), QString("1"));
    }

    void guideWritesTheFirmOnlyWithAFullName()
    {
        TestDatabase db;
        const QStringList before = Rows("select c_name, c_jc, c_tele, c_address from kzm_company");
        // A name of spaces counts as missing, and then none of the four fields is written,
        // although the other three are filled in.
        QVERIFY(!SaveGuideCompany({"  ", "简称", "1", "路"}));
        QCOMPARE(Rows("select c_name, c_jc, c_tele, c_address from kzm_company"), before);
        QVERIFY(SaveGuideCompany({" 甲公司 ", " 甲 ", " 0755 ", " 深南路 "}));
        QCOMPARE(Rows("select c_name, c_jc, c_tele, c_address from kzm_company"), QStringList{"甲公司|甲|0755|深南路"});
        // Skipping the clearing changes nothing; keeping the goods sets their stock to 0.
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('10010001', '螺丝', 5)");
        RunGuideClearing(GuideClearing::Nothing);
        QCOMPARE(QueryScalar("select g_kc from kzm_goods where g_sn='10010001'"), QString("5"));
        // The goods row itself stays and only its g_kc drops from 5 to 0. The firm's data entered
        // before the clearing must survive it too.
        RunGuideClearing(GuideClearing::KeepGoods);
        QCOMPARE(QueryScalar("select g_kc from kzm_goods where g_sn='10010001'"), QString("0"));
        QCOMPARE(Rows("select c_name from kzm_company"), QStringList{"甲公司"});
    }
};

KZM_TEST(TestBranchAndTips)

} // namespace test_branch_and_tips

#include "test_branch_and_tips.moc"
