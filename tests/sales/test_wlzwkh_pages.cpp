// The customer accounts pages behind the documents tab, built as the window
// builds them with hooks that record the jumps: the figures they show, the
// chart redrawn from the loaded rows, the advanced query and its refusal, the
// owing filter, the jumps with their period and text, the customer picker's
// keys and the churn list's refusal.
#include "accountsfixture.h"
#include "accountswindow.h"
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "platform/chart.h"
#include "platform/grid.h"
#include "previews.h"
#include "sales/wlzwkh_pages.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_wlzwkh_pages {

using namespace sales;
using namespace accounts_test;

namespace {

const QDate kFirst(2024, 3, 1);
const QDate kLast(2024, 3, 31);

struct PagesFixture : AccountsPagesFixture<TAccountsPage> {
    PagesFixture()
    {
        SeedMarch();
        build(MakeWlzwKhPages);
    }
    // The page searched over March for the customer text.
    void searchMarch(int i, const QString& text)
    {
        page(i)->setPeriod(kFirst, kLast);
        page(i)->setPartnerText(text);
        page(i)->search();
    }
};

} // namespace

class TestWlzwkhPages : public QObject {
    Q_OBJECT
private slots:
    void captionsInTabOrder()
    {
        PagesFixture f;
        QStringList captions;
        for (TAccountsPage* p : f.pages) captions << p->caption();
        QCOMPARE(captions, (QStringList{"客户消费情况表", "客户退货情况表", "客户账务信息", "客户回款明细", "客户消费分析", "客户事件跟踪"}));
        // Only the consumption page's period menu offers the months; an item
        // sets the page's period and searches.
        QCOMPARE(f.find<QPushButton>(0, "btnMenu2")->menu()->actions().size(), 10);
        QCOMPARE(f.find<QPushButton>(1, "btnMenu3")->menu()->actions().size(), 8);
        f.page(0)->setPartnerText("华南");
        f.find<QPushButton>(0, "btnMenu2")->menu()->actions().at(9)->trigger();
        QCOMPARE(f.find<QDateEdit>(0, "tdate21")->date(), QDate(2010, 1, 1));
        QCOMPARE(f.find<QDateEdit>(0, "tdate22")->date(), QDate::currentDate());
        QCOMPARE(f.grid(0, "cxGrid21View")->footerValue("sl"), Money::fromInt64(13));
    }

    // The summary nets returns against sales and lists the lines of the first
    // goods under it; an empty box searches the default customer and says so.
    void consumptionFigures()
    {
        PagesFixture f;
        f.searchMarch(0, "华南");
        DataGrid* summary = f.grid(0, "cxGrid21View");
        QCOMPARE(summary->rowCount(), 1);
        QCOMPARE(summary->footerValue("sl"), Money::fromInt64(12));
        QCOMPARE(summary->footerValue("zje"), Money::fromInt64(101));
        QCOMPARE(f.grid(0, "cxGrid22View")->rowCount(), 3);
        QCOMPARE(f.find<QLabel>(0, "gname")->text(), QString("螺丝"));

        f.find<QRadioButton>(0, "rLsb")->click();
        DataGrid* flow = f.grid(0, "cxGrid23View");
        QVERIFY(flow->isVisibleTo(f.page(0)));
        QVERIFY(!summary->isVisibleTo(f.page(0)));
        QCOMPARE(flow->footerValue("lr"), Money::fromInt64(30));

        f.page(0)->setPartnerText("");
        f.page(0)->search();
        QCOMPARE(f.find<QLineEdit>(0, "tKhName2")->text(), QString("普通客户"));
        QCOMPARE(flow->rowCount(), 0);
    }

    // The chart is drawn from the months loaded; its options redraw it
    // without a new query.
    void chartOptionsRedraw()
    {
        PagesFixture f;
        f.page(0)->setPeriod(kFirst, kLast);
        f.page(0)->setPartnerText("贸");
        f.find<QRadioButton>(0, "rTjt")->click();
        auto* chart = f.find<QueryChart>(0, "DBChart_Tjh");
        QCOMPARE(chart->labels(), (QStringList{"2024-03"}));
        QCOMPARE(chart->values(), (QList<Money>{Money::fromInt64(131)}));
        QCOMPARE(chart->kind(), QueryChart::Kind::Bars);
        // Rows added now are not read: only a search reads again.
        AddSale({"XS240302010009", kNorth, "2024-03-02", kWasher, 1, 3, 3, 0, 0, 1});
        f.find<QComboBox>(0, "comNr")->setCurrentIndex(1);
        QCOMPARE(chart->values(), (QList<Money>{Money::fromInt64(17)}));
        QCOMPARE(chart->axisTitle(), QString("销售总数量"));
        f.find<QRadioButton>(0, "rQxt")->click();
        QCOMPARE(chart->kind(), QueryChart::Kind::Line);
        QCOMPARE(chart->values(), (QList<Money>{Money::fromInt64(17)}));
    }

    // Without a customer the advanced query refuses; with one it keeps the
    // goods whose name, short code or code holds the key until the next search.
    void advancedQuery()
    {
        PagesFixture f;
        f.searchMarch(0, "贸");
        DataGrid* summary = f.grid(0, "cxGrid21View");
        QCOMPARE(summary->rowCount(), 2);
        AnswerNextDialog("F_WlzwKh_Cx", [](QDialog* d) {
            d->findChild<QLineEdit*>("tkey")->setText("dq");
            d->findChild<QPushButton*>("btnOK")->click();
        });
        f.find<QPushButton>(0, "btn_Search1")->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(ColumnTexts(summary, 1), QStringList{"垫圈"});
        QCOMPARE(f.find<QLabel>(0, "gname")->text(), QString("垫圈"));
        // The printed list holds what the grid shows.
        PreviewRecorder previews;
        f.find<QPushButton>(0, "btn_Prin1")->click();
        QCOMPARE(previews.shown.size(), 1);
        QVERIFY(previews.shown[0].text.contains("垫圈"));
        QVERIFY(!previews.shown[0].text.contains("螺丝"));
        QCOMPARE(previews.shown[0].var("date2"), QString("2024-03-31"));
        f.page(0)->search();
        QCOMPARE(summary->rowCount(), 2);

        // The returns page shows returns negative, its flow under its own title.
        f.searchMarch(1, "HNSM");
        QCOMPARE(f.grid(1, "cxGrid31View")->footerValue("sl"), Money::fromInt64(-3));
        f.find<QRadioButton>(1, "rLsb3")->click();
        QCOMPARE(ColumnTexts(f.grid(1, "cxGrid33View"), 0), QStringList{"XT240315010001"});
        f.find<QPushButton>(1, "btn_Prin3")->click();
        QCOMPARE(previews.shown.last().var("title"), QString("HNSM销售退货流水表"));

        f.find<QLineEdit>(1, "tKhName3")->clear();
        f.find<QPushButton>(1, "btn_Search3")->click();
        QCOMPARE(f.messages.lastText(), QString("请选择客户！"));
    }

    // Balances with the owing filter; the jumps carry the page's period and text.
    void balancesAndJumps()
    {
        PagesFixture f;
        f.searchMarch(2, "");
        DataGrid* balances = f.grid(2, "cxGrid41View");
        QCOMPARE(ColumnTexts(balances, 0), (QStringList{"普通客户", "华南商贸", "北方贸易"}));
        f.find<QCheckBox>(2, "chkQk")->setChecked(true);
        QCOMPARE(ColumnTexts(balances, 0), QStringList{"华南商贸"});
        QCOMPARE(balances->footerValue("qkje"), Money::fromInt64(36)); // the ledger's, register entries counted
        f.find<QCheckBox>(2, "chkQk")->setChecked(false);
        QCOMPARE(balances->rowCount(), 3);

        f.page(2)->setPartnerText("华南");
        f.find<QPushButton>(2, "btn_Xsmx")->click();
        f.find<QPushButton>(2, "btn_Thmx")->click();
        QCOMPARE(f.documents.size(), 2);
        QCOMPARE(f.documents[0].from, kFirst);
        QCOMPARE(f.documents[0].to, kLast);
        QCOMPARE(f.documents[0].text, QString("华南"));
        QCOMPARE(f.documents[0].prefix, QString("XS"));
        QCOMPARE(f.documents[1].prefix, QString("XT"));

        // The receipts page keeps the preset when the frame enters it.
        f.find<QPushButton>(2, "btn_Hkmx")->click();
        QCOMPARE(f.shownPages, QList<int>{3});
        QCOMPARE(f.find<QLineEdit>(3, "tKhName5")->text(), QString("华南"));
        QCOMPARE(ColumnTexts(f.grid(3, "cxGrid51View"), 0),
                 (QStringList{"KF240320010001", "KF240321010001", "SK240325010001", "XS240301010001", "XT240315010001"}));
        // Entered again without a jump, it starts from this month and all customers.
        f.page(3)->enter();
        QCOMPARE(f.find<QLineEdit>(3, "tKhName5")->text(), QString());
        QCOMPARE(f.find<QDateEdit>(3, "tdate51")->date().day(), 1);
    }

    // The events page and its printed list's title.
    void eventsAndPrint()
    {
        PagesFixture f;
        PreviewRecorder previews;
        f.searchMarch(5, "北方");
        QCOMPARE(ColumnTexts(f.grid(5, "cxGrid71View"), 3), (QStringList{"期初应收", "商品销售"}));
        f.find<QPushButton>(5, "btn_Prin7")->click();
        QCOMPARE(previews.shown.size(), 1);
        QCOMPARE(previews.shown[0].var("title"), QString("(北方)事件跟踪"));
        QCOMPARE(previews.shown[0].var("date1"), QString("2024-03-01"));
        // "查看单据" previews the row's posted document.
        QVERIFY(f.grid(5, "cxGrid71View")->query()->locate("djh", "XS240331010001"));
        f.find<QPushButton>(5, "btn_ChaKan7")->click();
        QCOMPARE(previews.shown.size(), 2);
        QVERIFY(previews.shown[1].text.contains("XS240331010001"));
    }

    // Typing in a customer box shows the shared panel filtered; F5 takes the
    // customer and searches, Esc hides the panel; keys do nothing while hidden.
    void pickerKeys()
    {
        PagesFixture f;
        f.window.show();
        f.window.setCurrentIndex(2);
        f.page(2)->setPeriod(kFirst, kLast);
        QLineEdit* box = f.find<QLineEdit>(2, "tKhName4");
        QTest::keyClicks(box, "bfmy");
        auto* panel = f.page(2)->findChild<QWidget*>("RzPanelKh");
        QVERIFY(panel && panel->isVisible());
        DataGrid* customers = f.grid(2, "cxGridKh1View");
        QCOMPARE(customers->rowCount(), 1);
        // F9 opens the customer editor on the chosen customer.
        QString edited;
        AnswerNextDialog("F_Khgl_Modi", [&](QDialog* d) {
            for (QLineEdit* e : d->findChildren<QLineEdit*>())
                if (e->text() == "北方贸易") edited = e->text();
            d->reject();
        });
        QVERIFY(f.page(2)->handleKey(Qt::Key_F9));
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(edited, QString("北方贸易"));
        QVERIFY(f.page(2)->handleKey(Qt::Key_F5));
        QVERIFY(!panel->isVisible());
        QCOMPARE(box->text(), QString("北方贸易"));
        QCOMPARE(ColumnTexts(f.grid(2, "cxGrid41View"), 0), QStringList{"北方贸易"});
        QVERIFY(!f.page(2)->handleKey(Qt::Key_F5));

        f.window.setCurrentIndex(5);
        QTest::keyClicks(f.find<QLineEdit>(5, "tKhName7"), "x");
        QVERIFY(f.page(5)->findChild<QWidget*>("RzPanelKh"));
        QVERIFY(!f.page(2)->handleKey(Qt::Key_Escape));
        QVERIFY(f.page(5)->handleKey(Qt::Key_Escape));
        QVERIFY(!f.page(5)->findChild<QWidget*>("RzPanelKh")->isVisible());
    }

    // Analysis: customers without a type form their group; the churn list
    // refuses a number of days out of range before reading anything.
    void analysis()
    {
        PagesFixture f;
        f.page(4)->enter();
        f.page(4)->setPeriod(kFirst, kLast);
        f.page(4)->search();
        QCOMPARE(ColumnTexts(f.grid(4, "cxGrid61View"), 0), (QStringList{"无类型", "A级客户"}));
        QCOMPARE(f.find<QLabel>(4, "lkhxx")->text(), QString("[无类型]类型客户的详细消费"));
        QCOMPARE(ColumnTexts(f.grid(4, "cxGrid62View"), 0), QStringList{"华南商贸"});
        f.find<QRadioButton>(4, "rTx")->click();
        auto* chart = f.find<QueryChart>(4, "DBChart61");
        QCOMPARE(chart->labels(), (QStringList{"无类型", "A级客户"}));
        f.find<QComboBox>(4, "comNr61")->setCurrentIndex(1);
        QCOMPARE(chart->values(), (QList<Money>{Money::fromInt64(12), Money::fromInt64(2)}));

        f.find<QTabWidget>(4, "cxPage6")->setCurrentIndex(2);
        QCOMPARE(f.find<QLineEdit>(4, "tlsts")->text(), QString("60"));
        QCOMPARE(ColumnTexts(f.grid(4, "cxGrid631View"), 0), (QStringList{"华南商贸", "北方贸易"}));
        f.find<QLineEdit>(4, "tlsts")->setText("0");
        f.find<QPushButton>(4, "btnSearch63")->click();
        QCOMPARE(f.messages.lastText(), QString("请输入1到9999之间的整数天数！"));
        QCOMPARE(f.grid(4, "cxGrid631View")->rowCount(), 2);
    }
};

KZM_TEST(TestWlzwkhPages)

} // namespace test_wlzwkh_pages

#include "test_wlzwkh_pages.moc"
