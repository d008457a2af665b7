// The financial reports window: the right asked on the way in, each tab
// building its statement in the operator's lines when it becomes current,
// the line detail, the partner documents and their filter, the charts, the
// printed lists, and the lines gone when the window closes.
//
// With KZM_WINDOW_SHOTS set to a folder, a picture of each tab and a PDF of
// each printed list are saved there.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "finance/cwbb.h"
#include "fixture.h"
#include "messages.h"
#include "platform/chart.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "previews.h"
#include "testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "finance/engine/namespace.h"

namespace test_financial_report_windows {

using namespace finance;

namespace {

void SetDailyRights(const QString& rights)
{
    if (QueryScalar("select count(*) from kzm_role where r_sn='100002'") == "0")
        ExecSql("insert into kzm_role (r_sn, r_name) values ('100002', '测试')");
    ExecSql("update kzm_role set rcgl=? where r_sn='100002'", {rights});
    CurrentOperatorRole = QStringLiteral("100002");
}

void Settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QString ShotsFolder()
{
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (!dir.isEmpty()) QDir().mkpath(dir);
    return dir;
}

void Shoot(QWidget* w, const QString& name)
{
    const QString dir = ShotsFolder();
    if (!dir.isEmpty()) w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QStringList Column(DataGrid* g, const QString& field)
{
    QStringList out;
    Query* q = g->query();
    for (int r = 0; r < q->recordCount(); ++r) out << q->text(r, q->fieldIndex(field)).trimmed();
    return out;
}

// Books of a month: a customer owing on one sale, a supplier, an expense and
// an income, cash and a bank account, some stock.
void SetUpBooks()
{
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);
    ExecSql("update kzm_user set u_name='张三' where u_sn='100001'");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) values "
            "('200001', '东方商贸', 'DFSM', 40, 0, 0, 0)");
    ExecSql("update kzm_ghsxx set ghs_lwje=200 where ghs_sn='100001'");
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, ls_note, a_name) values "
            "('XS1', '200001', '100001', '100001', ?, 100, 60, '', 'admin'), "
            "('XS2', '200001', '100001', '100001', ?, 30, 30, '', 'admin')",
            {day, day});
    ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_zje, gl_lr) values "
            "('xs', 'XS1', ?, '10010001', 100, 30), ('xs', 'XS2', ?, '10010001', 30, 10)",
            {day, day});
    ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name) values "
            "('JH1', '100001', '100001', ?, 300, 100, '100001', '', 'admin')",
            {day});
    ExecSql("insert into kzm_yyfy (fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc) values "
            "(?, '房租', -30, '100001', '', 'admin', '费用'), (?, '租金', 25, '100001', '', 'admin', '收入')",
            {day, day});
    ExecSql("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, xj_kmmc, xj_note, a_name) values "
            "(?, '', '', 500, '', '现金', '', 'admin'), (?, '', '', 300, '', '工行帐号', '', 'admin')",
            {day, day});
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values ('100001', '10010001', 10, 25, 0)");
    ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_xsje, js_xscb) values (?, '100001', 130, 90)", {month});
}

} // namespace

class TestFinancialReportWindows : public QObject {
    Q_OBJECT
private slots:
    // Without right rcgl 10 the window is refused with the usual text and
    // not even made; with it the kept window is shown modally.
    void rightAsked()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SetDailyRights(QStringLiteral("1111111110"));
        QVERIFY(!OpenFinancialReports(nullptr));
        QCOMPARE(msgs.texts(), QStringList{"您没有权限进行财务报表！"});
        QVERIFY(!F_Cwbb);
        msgs.clear();
        SetDailyRights(QStringLiteral("0000000001"));
        bool shown = false;
        AnswerNextDialog<TF_Cwbb>([&](TF_Cwbb* w) {
            shown = w->isModal();
            w->close();
        });
        QVERIFY(OpenFinancialReports(nullptr));
        QVERIFY(shown);
        QVERIFY(msgs.texts().isEmpty());
        delete F_Cwbb;
        CurrentOperatorRole.clear();
    }

    // The tabs as a clerk goes through them.
    void tabs()
    {
        TestDatabase db;
        SetUpBooks();
        // Another window's staged line, of the same operator.
        ExecSql("insert into kzm_tempspxf (g_sn, ts_sl, a_name, yl_djh) values ('10010001', 1, ?, 'K-other')",
                {CurrentOperatorName});
        PreviewRecorder previews;
        TF_Cwbb* w = Kept(F_Cwbb);
        w->resize(1366, 740);
        w->show();
        Settle();
        // Balances, the first partner's documents, the filter.
        QCOMPARE(Column(w->cxGrid11, "dwname"), QStringList({"普通供货商", "东方商贸"}));
        QCOMPARE(w->ysyfmx->text(), QString("普通供货商"));
        QCOMPARE(Column(w->cxGrid12, "djh"), QStringList{"JH1"});
        w->cxGrid11->setCurrentRow(1);
        QCOMPARE(w->ysyfmx->text(), QString("东方商贸"));
        QCOMPARE(Column(w->cxGrid12, "djh").size(), 2);
        w->comGl->setCurrentIndex(1);
        QCOMPARE(Column(w->cxGrid12, "djh"), QStringList{"XS1"});
        Shoot(w, "F_Cwbb_1");
        w->btnDy->click();
        QVERIFY(previews.last().text.contains("应收应付明细表"));
        QVERIFY(previews.last().text.contains("东方商贸"));
        QVERIFY(previews.last().text.contains("应付合计："));
        w->btn_Prin->click();
        QVERIFY(previews.last().text.contains("应收应付汇总表"));
        w->tkey->setText("东方");
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid11, "dwname"), QStringList{"东方商贸"});

        // The income statement of this month, and a line's entries.
        w->cxPage->setCurrentWidget(w->cxTab2);
        Settle();
        QCOMPARE(Column(w->cxGrid21, "g_sn"),
                 QStringList({"100", "101", "102", "1021", "200", "201", "202", "2021", "300"}));
        QCOMPARE(Column(w->cxGrid21, "ts_dj"), Column(w->cxGrid21, "ts_zje"));
        w->cxGrid21->setCurrentRow(1);
        QCOMPARE(Column(w->cxGrid22, "lx"), QStringList({"商品销售", "商品销售"}));
        w->cxGrid21->setCurrentRow(7);
        QCOMPARE(Column(w->cxGrid22, "lx"), QStringList{"房租"});
        w->cxGrid21->setCurrentRow(8); // the profit: the detail stays
        QCOMPARE(Column(w->cxGrid22, "lx"), QStringList{"房租"});
        Shoot(w, "F_Cwbb_2");
        w->btn_Prin->click();
        QVERIFY(previews.last().text.contains("经营情况表"));
        QVERIFY(previews.last().text.contains("[总利润]"));
        QVERIFY2(previews.last().text.contains("\n    租金"), "the lines keep their indentation in print");

        // The balance sheet of today.
        w->cxPage->setCurrentWidget(w->cxTab3);
        Settle();
        QCOMPARE(w->zcfzr->text(), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(Column(w->cxGrid2, "g_sn"),
                 QStringList({"100", "101", "102", "103", "104", "1041", "105", "200", "201"}));
        Shoot(w, "F_Cwbb_3");
        w->btn_Prin->click();
        QVERIFY(previews.last().text.contains("资产负债表"));
        QVERIFY(previews.last().text.contains("资产负债日："));

        // The charts: the income pie at once, then the others.
        w->cxPage->setCurrentWidget(w->cxTab4);
        Settle();
        QCOMPARE(w->DBChart_Tjh->kind(), QueryChart::Kind::Pie);
        QCOMPARE(w->DBChart_Tjh->labels(), QStringList({"销售收入", "租金"}));
        Shoot(w, "F_Cwbb_4");
        w->chartItemChosen("支出类饼图");
        QCOMPARE(w->DBChart_Tjh->labels(), QStringList({"销售成本", "房租"}));
        w->chartItemChosen("按月的利润图");
        QVERIFY(w->RzPanel_Tjt->isVisible());
        QVERIFY(!w->DBChart_Tjh->isVisible());
        QCOMPARE(w->DBChart1->kind(), QueryChart::Kind::Bars);
        QCOMPARE(w->DBChart1->values(), QList<Money>{Money(40)});
        Shoot(w, "F_Cwbb_5");
        w->rQxt->click();
        QCOMPARE(w->DBChart1->kind(), QueryChart::Kind::Line);
        w->chartItemChosen("按月的费用图");
        QCOMPARE(w->DBChart1->values(), QList<Money>{Money(30)});
        QCOMPARE(w->nian1->value(), QDate::currentDate().year());
        QCOMPARE(w->yue2->value(), 12);

        // Closing takes the window's lines away, no other window's.
        QVERIFY(QueryScalar("select count(*) from kzm_tempspxf where yl_djh<>'K-other'") != "0");
        w->close();
        QCOMPARE(QueryScalar("select count(*) from kzm_tempspxf where yl_djh<>'K-other'"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_tempspxf where yl_djh='K-other'"), QString("1"));
        delete F_Cwbb;
    }

    // The four printed lists written to PDF (when pictures are asked for).
    void printsToPdf()
    {
        const QString dir = ShotsFolder();
        if (dir.isEmpty()) QSKIP("KZM_WINDOW_SHOTS not set");
        TestDatabase db;
        SetUpBooks();
        TF_Cwbb* w = Kept(F_Cwbb);
        w->show();
        Settle();
        w->cxGrid11->setCurrentRow(1);
        auto pdf = [&](const ListReport& lr, DataGrid* g, const char* name) {
            Report r;
            lr.load(r, g->query());
            r.exportPdf(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf")));
        };
        pdf(w->balanceReport(), w->cxGrid11, "cwbb_balances");
        pdf(w->documentsReport(), w->cxGrid12, "cwbb_documents");
        w->cxPage->setCurrentWidget(w->cxTab2);
        Settle();
        pdf(w->incomeReport(), w->cxGrid21, "cwbb_income");
        w->cxPage->setCurrentWidget(w->cxTab3);
        Settle();
        pdf(w->balanceSheetReport(), w->cxGrid2, "cwbb_balance_sheet");
        w->close();
        delete F_Cwbb;
    }
};

KZM_TEST(TestFinancialReportWindows)

} // namespace test_financial_report_windows

#include "test_financial_report_windows.moc"
