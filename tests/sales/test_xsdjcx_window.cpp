// The sales document query window: its views, the returned-whole mark, the
// list reports it holds with their period, what "导出" offers per view, and a
// whole sale handed over to the customer return window.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "previews.h"
#include "sales/xsdjcx.h"
#include "sales/xsth.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_xsdjcx_window {

using namespace sales;

using namespace sales_test;

const QString kReturned = "XS000000000001"; // returned whole before
const QString kOpen = "XS000000000002";

QString Today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

struct WindowFixture {
    TestDatabase db;
    MessageRecorder messages;
    TF_Xsdjcx* w = nullptr;

    WindowFixture()
    {
        SeedMasterData();
        AutoPrintDocument = "0";
        struct Doc {
            QString no;
            int returned;
            QString goods;
            int qty, price;
        } docs[] = {{kReturned, 1, kWasher, 3, 2}, {kOpen, 0, kScrew, 10, 8}};
        for (const Doc& d : docs) {
            const int amount = d.qty * d.price;
            ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, "
                    "a_name, ls_th, ls_qk) values (?, ?, ?, ?, ?, 50, 0, ?, '原单', 'admin', ?, 0)",
                    {d.no, kCustomer, kMainWarehouse, Today(), amount, kHandler, d.returned});
            ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
                    "values (?, ?, ?, ?, ?, 1, ?, 'admin')",
                    {d.no, d.goods, d.price, d.qty, amount, amount});
            ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, gl_lr, ck_sn, "
                    "ghs_sn, ghs_name, a_name) values ('xs', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'admin')",
                    {d.no, Today(), d.goods, d.price, d.qty, amount, amount / 4, kMainWarehouse, kCustomer,
                     kCustomerName});
        }
        w = Kept(F_Xsdjcx);
        w->show();
    }
    ~WindowFixture()
    {
        delete F_Xsth.data();
        delete w;
    }
    // The row of the document list holding the sale.
    int rowOf(const QString& no) const
    {
        for (int r = 0; r < w->cxGrid2->rowCount(); ++r)
            if (w->cxGrid2->cellText(r, 0) == no) return r;
        return -1;
    }
};

int ColumnOf(const DataGrid* g, const QString& field)
{
    for (int i = 0; i < g->columnCount(); ++i)
        if (g->columnAt(i).field() == field) return i;
    return -1;
}

class TestXsdjcxWindow : public QObject {
    Q_OBJECT
private slots:
    // Each view shows its panel and fills its list from the period.
    void viewsSwitchAndSearch()
    {
        WindowFixture f;
        struct Case {
            QRadioButton* TF_Xsdjcx::*radio;
            int panel;
            DataGrid* TF_Xsdjcx::*grid;
            int rows;
        } cases[] = {
            {&TF_Xsdjcx::rHzb, 1, &TF_Xsdjcx::cxGrid4, 2},
            {&TF_Xsdjcx::rMxb, 2, &TF_Xsdjcx::cxGrid5, 2},
            {&TF_Xsdjcx::rTjt, 3, nullptr, 0},
            {&TF_Xsdjcx::rDjb, 0, &TF_Xsdjcx::cxGrid2, 2},
        };
        QCOMPARE(f.w->panels->currentIndex(), 0);
        QCOMPARE(f.w->cxGrid2->rowCount(), 2);
        for (const Case& c : cases) {
            (f.w->*c.radio)->click();
            QCOMPARE(f.w->panels->currentIndex(), c.panel);
            if (c.grid) QCOMPARE((f.w->*c.grid)->rowCount(), c.rows);
        }
        QCOMPARE(f.w->queryTab->chartQuery()->recordCount(), 1); // one day of sales
        // A keyword narrows the documents; the lines follow the focused one.
        f.w->tchkKey->setText(kOpen.right(4));
        f.w->btnSearch2Click();
        QCOMPARE(f.w->cxGrid2->rowCount(), 1);
        QCOMPARE(f.w->cxGrid3->rowCount(), 1);
        QCOMPARE(f.w->ghsname->text(), kOpen + "  " + kCustomerName);
    }

    // A discounted line shows the price charged beside the price before the
    // discount, so that price × quantity reads as the amount.
    void linesShowThePriceCharged()
    {
        WindowFixture f;
        ExecSql("update kzm_lsxssp set ls_dzl=0.9, ls_zje=72, ls_zhje=72 where gl_djh=?", {kOpen});
        f.w->tchkKey->setText(kOpen.right(4));
        f.w->btnSearch2Click();
        QCOMPARE(f.w->cxGrid3->rowCount(), 1);
        QStringList shown;
        for (const QString field : {"ls_dj", "ls_dzl", "sj", "ls_sl", "ls_zje"}) {
            const int c = ColumnOf(f.w->cxGrid3, field);
            QVERIFY2(c >= 0, qPrintable(field));
            shown << f.w->cxGrid3->columnAt(c).caption() + " " + f.w->cxGrid3->cellText(0, c);
        }
        QCOMPARE(shown, QStringList({"单价 8.00", "折扣 0.90", "折后价 7.20", "数量 10", "总金额 72.00"}));

        // The journal of the lines: the price charged beside the price before
        // the discount, as the document's lines show them.
        ExecSql("update kzm_goodslist set gl_zje=72 where gl_djh=?", {kOpen});
        f.w->tchkKey->clear();
        f.w->rMxb->click();
        DataGrid* journal = f.w->cxGrid5;
        const int number = ColumnOf(journal, "gl_djh");
        QStringList lines;
        for (int r = 0; r < journal->rowCount(); ++r) {
            QStringList row{journal->cellText(r, number)};
            for (const QString field : {"gl_dj", "zhdj", "gl_sl", "gl_zje"}) {
                const int c = ColumnOf(journal, field);
                QVERIFY2(c >= 0, qPrintable(field));
                row << journal->columnAt(c).caption() + " " + journal->cellText(r, c);
            }
            lines << row.join(" | ");
        }
        lines.sort();
        QCOMPARE(lines, QStringList({kReturned + " | 单价 2.00 | 折后价 2.00 | 数量 3 | 总金额 6.00",
                                     kOpen + " | 单价 8.00 | 折后价 7.20 | 数量 10 | 总金额 72.00"}));
    }

    // "单据类型" is red on a sale returned whole, plain on the others.
    void returnedWholeIsRed()
    {
        WindowFixture f;
        const int type = ColumnOf(f.w->cxGrid2, "gtype");
        QVERIFY(type >= 0);
        QCOMPARE(f.w->cxGrid2->cellText(f.rowOf(kReturned), type), QString("商品销售"));
        QCOMPARE(f.w->cxGrid2->cellTone(f.rowOf(kReturned), type), GridTone::Red);
        QCOMPARE(f.w->cxGrid2->cellTone(f.rowOf(kOpen), type), GridTone::None);
        QCOMPARE(f.w->cxGrid2->cellTone(f.rowOf(kReturned), 0), GridTone::None); // the cell only
    }

    // Each view's list report: its title, the period as date1/date2, the rows
    // its list shows; nothing in the chart view.
    void listReportsOfTheViews()
    {
        WindowFixture f;
        f.w->tdate1->setDate(QDate::currentDate().addDays(-3));
        PreviewRecorder previews;
        struct Case {
            QRadioButton* TF_Xsdjcx::*radio;
            const char* title;
            QString row; // a value of a row printed
        } cases[] = {
            {&TF_Xsdjcx::rDjb, "商品销售单据表", kReturned},
            {&TF_Xsdjcx::rHzb, "商品销售总表", "垫圈"},
            {&TF_Xsdjcx::rMxb, "商品销售明细表", kOpen},
        };
        for (const Case& c : cases) {
            (f.w->*c.radio)->setChecked(true);
            f.w->btnSearch2Click();
            if (c.radio != &TF_Xsdjcx::rDjb) f.w->btnPrinClick(); // the documents view pops its menu up
            else f.w->printList();
            QCOMPARE(previews.count(), 1);
            const auto& shown = previews.last();
            QCOMPARE(shown.var("bTitle"), QString(c.title));
            QCOMPARE(shown.var("date1"), QDate::currentDate().addDays(-3).toString("yyyy-MM-dd"));
            QCOMPARE(shown.var("date2"), Today());
            QVERIFY(shown.text.contains(c.title));
            QVERIFY2(shown.text.contains(c.row), qPrintable(shown.text));
            QVERIFY(shown.text.contains("查询日期：" + shown.var("date1") + " 至 " + Today()));
            previews.shown.clear();
        }
        // The documents list as the keyword leaves it.
        f.w->rDjb->setChecked(true);
        f.w->tchkKey->setText(kOpen.right(4));
        f.w->btnSearch2Click();
        f.w->printList();
        QVERIFY(previews.last().text.contains(kOpen));
        QVERIFY(!previews.last().text.contains(kReturned));
        previews.shown.clear();
        f.w->rTjt->setChecked(true);
        f.w->btnSearch2Click();
        f.w->btnPrinClick();
        f.w->printList();
        QCOMPARE(previews.count(), 0);
    }

    // A sale reprinted from the query: the form with every name it prints.
    void reprintSuppliesEveryName()
    {
        WindowFixture f;
        f.w->tdate1->setDate(QDate::currentDate().addDays(-3));
        f.w->rDjb->setChecked(true);
        f.w->btnSearch2Click();
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        f.w->viewDocument(false);
        QCOMPARE(previews.count(), 1);
        QCOMPARE(unsupplied.faults, QStringList());
        QVERIFY(previews.last().text.contains(QStringLiteral("商品销售单")));
    }

    void exportChoicesPerView()
    {
        WindowFixture f;
        auto texts = [&] {
            QStringList t;
            for (const auto& c : f.w->exportChoices()) t << c.first + ">" + c.second->objectName();
            return t;
        };
        QCOMPARE(texts(), (QStringList{"单据表(&Y)>cxGrid2", "单据的详细信息(&Z)>cxGrid3"}));
        f.w->rHzb->click();
        QCOMPARE(texts(), (QStringList{"汇总表(&Y)>cxGrid4", "商品销售明细(&Z)>cxGrid1"}));
        f.w->rMxb->click();
        QCOMPARE(texts(), QStringList{">cxGrid5"});
        f.w->rTjt->click();
        QCOMPARE(texts(), QStringList{});
    }

    // Opened from the main window, a whole return fills the return window and
    // shows it; a sale returned whole before is refused and nothing opens.
    void wholeReturnHandedToTheReturnWindow()
    {
        WindowFixture f;
        f.w->cxGrid2->setCurrentRow(f.rowOf(kReturned));
        f.w->btnZdthClick();
        QCOMPARE(f.messages.lastText(), QString("该单据已经进行过整单退货，不能重复退货！"));
        QVERIFY(!F_Xsth || !F_Xsth->isVisible());

        f.w->cxGrid2->setCurrentRow(f.rowOf(kOpen));
        QString customer, whole, lines;
        Money refund;
        AnswerNextDialog<TF_Xsth>([&](TF_Xsth* x) {
            customer = x->tkh->text();
            whole = x->wholeSaleNo();
            refund = x->tssje->value();
            lines = Rows("select g_sn, th_sl, th_zje from kzm_xsthsp where gl_djh=?", {x->docNo()}).join(",");
            f.messages.answer(MsgAnswer::No); // the close question: lines given up
            x->close();
        });
        f.w->btnZdthClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(customer, kCustomerName);
        QCOMPARE(whole, kOpen);
        QCOMPARE(refund, Money(50));
        QCOMPARE(lines, kScrew + "|10|80");
        QCOMPARE(Rows("select count(*) from kzm_xsthsp"), QStringList{"0"});

        // Opened by the return window: the sale goes there and the query closes.
        f.w->close();
        QStringList taken;
        AnswerNextDialog<TF_Xsdjcx>([&](TF_Xsdjcx* q) {
            q->cxGrid2->setCurrentRow(f.rowOf(kOpen));
            q->btnZdthClick();
        });
        const auto handed = f.w->run({.keyword = {}, .take = [&](const ReturnFromSale& s) {
                                          taken << s.saleNo;
                                          return true;
                                      }});
        QCOMPARE(taken, QStringList{kOpen});
        QVERIFY(!f.w->isVisible());
        QVERIFY(handed && handed->saleNo == kOpen);
    }
};

KZM_TEST(TestXsdjcxWindow)

} // namespace test_xsdjcx_window

#include "test_xsdjcx_window.moc"
