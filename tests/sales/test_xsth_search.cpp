// The advanced search "查找" on both of its roads: the sales document query and
// the customer return query take the dialog's period, customer, warehouse and
// operator and run the view that is chosen with them; the customer list fills
// the customer text.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "sales/xsdjcx.h"
#include "sales/xsth.h"
#include "sales/xsth_search.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_xsth_search {

using namespace sales;

using namespace sales_test;

namespace {

const QString kOther = "100003"; // 北方贸易, short code BFMY

// One document of each kind per customer: 华南商贸's in the main warehouse by
// admin, 北方贸易's in the second warehouse by clerk; a March sale of 北方贸易
// in the main warehouse by admin as well.
void Seed()
{
    SeedMasterData();
    // Every test that calls this gets its own fresh TestDatabase first, so the fixed codes and
    // document numbers below can be inserted each time without clashing.
    AutoPrintDocument = "0";
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
            "values (?, '北方贸易', 'BFMY', 0, 0, 0, 0)",
            {kOther});
    ExecSql("insert into kzm_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje) values ('100002', 'clerk', '100001', '', 0)");
    // Shared by the sales and the returns. Quantity and price are positive for both; the returns
    // loop puts in the minus signs where a table needs them.
    struct Doc {
        const char* no;
        QString customer;
        const char* name;
        const char* warehouse;
        const char* date;
        const char* op;
        QString goods;
        int qty, price;
    };
    // All three dates lie between 2024-02-01 and 2024-03-31, so the period in AnswerSearch drops
    // none of them and any shorter result comes from another filter. The two washer sales differ
    // in warehouse, month and operator, which lets one product be split by each of these.
    const QList<Doc> sales = {{"XS240210010001", kCustomer, "华南商贸", "100001", "2024-02-10", "admin", kScrew, 10, 8},
                              {"XS240215010001", kOther, "北方贸易", "100002", "2024-02-15", "clerk", kWasher, 4, 3},
                              {"XS240305010001", kOther, "北方贸易", "100001", "2024-03-05", "admin", kWasher, 2, 3}};
    for (const Doc& d : sales) {
        // For example, 10 screws at 8 give 80, and 4 washers at 3 give 12.
        const int amount = d.qty * d.price;
        // Each sale goes into three tables under one document number: the header here, then its
        // single goods line, then a goods list row that repeats date, customer, warehouse and
        // operator. Keep the three in step when changing a document, since the views may read
        // different ones.
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, a_name, ls_th, ls_qk) "
                "values (?, ?, ?, ?, ?, 0, ?, ?, 0, 0)",
                {d.no, d.customer, d.warehouse, d.date, amount, kHandler, d.op});
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
                "values (?, ?, ?, ?, ?, 1, ?, ?)",
                {d.no, d.goods, d.price, d.qty, amount, amount, d.op});
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, gl_lr, ck_sn, ghs_sn, "
                "ghs_name, a_name) values ('xs', ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)",
                {d.no, d.date, d.goods, d.price, d.qty, amount, d.warehouse, d.customer, d.name, d.op});
    }
    const QList<Doc> returns = {{"XT240212010001", kCustomer, "华南商贸", "100001", "2024-02-12", "admin", kScrew, 2, 8},
                                {"XT240220010001", kOther, "北方贸易", "100002", "2024-02-20", "clerk", kWasher, 1, 3}};
    for (const Doc& d : returns) {
        const int amount = d.qty * d.price;
        // The header of a return holds its amount negated: 2 screws at 8 are stored as -16.
        ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, a_name, th_qk) "
                "values (?, ?, ?, ?, ?, 0, ?, ?, 0)",
                {d.no, d.customer, d.warehouse, d.date, -amount, kHandler, d.op});
        // The goods line of a return keeps quantity and amount positive, here 2 and 16, unlike its
        // header.
        ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name) values (?, ?, ?, ?, ?, ?)",
                {d.no, d.goods, d.price, d.qty, amount, d.op});
        // In the goods list both quantity and amount are negative, -2 and -16 for the screws, so
        // that a return counts against the sales in the same table.
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, ck_sn, ghs_sn, "
                "ghs_name, a_name) values ('xt', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {d.no, d.date, d.goods, d.price, -d.qty, -amount, d.warehouse, d.customer, d.name, d.op});
    }
}

// One field of every row of a grid's query.
QStringList Column(DataGrid* g, const QString& field)
{
    QStringList rows;
    Query* q = g->query();
    // A query that was not opened gives an empty list, the same as one that found nothing, so an
    // expected empty list does not tell the two apart.
    if (!q->active()) return rows;
    for (q->first(); !q->eof(); q->next()) rows << q->str(field);
    // The loop ends past the last row; going back leaves the grid on its first row, as the lower
    // lists are compared for that row.
    q->first();
    return rows;
}

// An empty field leaves that filter out. When pickCustomer is set, customer is ignored.
struct Answer {
    QString customer;        // typed into the customer text
    QString pickCustomer;    // typed into the customer list, whose first row is chosen
    QString warehouse;       // code; empty: "所有仓库"
    QString op;              // operator name; empty: "所有操作员"
};

// Answers the next search dialog with February and March 2024 and `a`; gives
// back the customer text the dialog held when it was confirmed.
void AnswerSearch(const Answer& a, QString* customerText, int* pickerRows)
{
    // The lambda runs later, when the dialog opens, so it holds its own copy of the answer. The
    // two pointers are copied as pointers only: what they point to must live until the dialog has
    // closed.
    AnswerNextDialog<TF_Xsth_Search>([=](TF_Xsth_Search* d) {
        if (!a.pickCustomer.isEmpty()) {
            // The answer for the customer list is registered before the button that opens the list
            // is clicked.
            AnswerNextDialog<TF_Xsth_Search_KhSele>([=](TF_Xsth_Search_KhSele* k) {
                // The row count is read straight after the text is set, with no waiting, so the
                // list has to filter as the text changes.
                k->tkey->setText(a.pickCustomer);
                *pickerRows = k->cxGridKh->query()->recordCount();
                k->btnOK->click();
            });
            d->btnGhs->click();
        } else {
            d->tkh->setText(a.customer);
        }
        d->tdate1->setDate(QDate(2024, 2, 1));
        d->tdate2->setDate(QDate(2024, 3, 31));
        // The warehouse is found by its code but the operator by the text shown. Without a value
        // the combo box keeps the entry the dialog opened with.
        if (!a.warehouse.isEmpty()) d->comCk->setCurrentIndex(FindComboCode(d->comCk, a.warehouse));
        if (!a.op.isEmpty()) d->comAdmin->setCurrentIndex(d->comAdmin->findText(a.op));
        *customerText = d->tkh->text();
        // Confirming comes last, because the customer text has to be read while the dialog is
        // still open.
        d->btnOK->click();
    });
}

} // namespace

} // namespace test_xsth_search

// Qt needs this macro outside any namespace and ahead of the first use of Answer as a test column,
// which is why the namespace is closed and opened again around it.
Q_DECLARE_METATYPE(test_xsth_search::Answer)

namespace test_xsth_search {

class TestXsthSearch : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each data row. The dialogs are deleted before the check because a
    // failing QCOMPARE returns at once. A count above 0 means an expected dialog never opened.
    void cleanup()
    {
        delete F_Xsth_Search.data();
        delete F_Xsth_Search_KhSele.data();
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The sales document query runs its chosen view with the search; the
    // summary's lower list follows the same filters.
    void salesQuery_data()
    {
        // The meaning of the last two columns depends on the view. For rDjb, upper lists documents
        // and lower the goods of the first one; for rHzb, upper lists goods and lower the
        // documents of the first one. For rMxb, lower is not compared.
        QTest::addColumn<QString>("view");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("upper");
        QTest::addColumn<QStringList>("lower");
        // "所有仓库" and "所有操作员" add nothing: the whole period.
        QTest::newRow("documents, all") << "rDjb" << Answer{} << QStringList{"XS240305010001", "XS240215010001", "XS240210010001"}
                                        << QStringList{"10010002"};
        // Part of the name is enough: "北方" finds both sales of 北方贸易.
        QTest::newRow("documents, customer") << "rDjb" << Answer{"北方", {}, {}, {}}
                                             << QStringList{"XS240305010001", "XS240215010001"} << QStringList{"10010002"};
        QTest::newRow("documents, customer from the list")
            << "rDjb" << Answer{{}, "hnsm", {}, {}} << QStringList{"XS240210010001"} << QStringList{"10010001"};
        // The washer was also sold in March from the main warehouse. That XS240305010001 is absent
        // below shows that the lower list keeps the warehouse filter too.
        QTest::newRow("summary, warehouse") << "rHzb" << Answer{{}, {}, "100002", {}} << QStringList{"10010002"}
                                            << QStringList{"XS240215010001"};
        QTest::newRow("summary, operator") << "rHzb" << Answer{{}, {}, {}, "admin"}
                                           << QStringList{"10010001", "10010002"} << QStringList{"XS240210010001"};
        // Customer and operator must both hold: 北方贸易 has two sales and admin has two, but only the
        // March one is in both sets.
        QTest::newRow("detail, customer and operator") << "rMxb" << Answer{"北方", {}, {}, "admin"}
                                                       << QStringList{"XS240305010001"} << QStringList{};
    }

    void salesQuery()
    {
        QFETCH(QString, view);
        QFETCH(Answer, answer);
        QFETCH(QStringList, upper);
        QFETCH(QStringList, lower);
        TestDatabase db;
        MessageRecorder messages;
        Seed();
        TF_Xsdjcx* w = Kept(F_Xsdjcx);
        w->show();
        // The view name in the data is the object name of the radio button. It is set before the
        // search, which runs whichever view is chosen.
        w->findChild<QRadioButton*>(view)->setChecked(true);
        QString customerText;
        // Stays -1 if the customer list is never opened, so it cannot pass for a real count.
        int pickerRows = -1;
        AnswerSearch(answer, &customerText, &pickerRows);
        w->btn_ChaZhaoClick();
        const bool picked = !answer.pickCustomer.isEmpty();
        // Choosing from the list replaces the typed "hnsm" by the customer's full name; typed text
        // stays as it was.
        QCOMPARE(customerText, picked ? QString(kCustomerName) : answer.customer);
        if (picked) QCOMPARE(pickerRows, 1);
        // The period entered in the dialog is carried over into the window's own date fields.
        QCOMPARE(w->tdate1->date(), QDate(2024, 2, 1));
        QCOMPARE(w->tdate2->date(), QDate(2024, 3, 31));
        if (view == "rDjb") {
            QCOMPARE(Column(w->cxGrid2, "gl_djh"), upper);
            QCOMPARE(Column(w->cxGrid3, "g_sn"), lower);
        } else if (view == "rHzb") {
            QCOMPARE(Column(w->cxGrid4, "g_sn"), upper);
            QCOMPARE(Column(w->cxGrid1, "gl_djh"), lower);
        } else {
            QCOMPARE(Column(w->cxGrid5, "gl_djh"), upper);
        }
        // The next plain search is the window's own again: period and keyword only.
        w->btnSearch2Click();
        // The dates stay at February and March, so all three sales return once the dialog's
        // filters are gone; the "北方" row, for instance, goes from 2 documents to 3.
        if (view == "rDjb") QCOMPARE(Column(w->cxGrid2, "gl_djh").size(), 3);
        delete w;
    }

    // The customer return query tab runs its chosen view with the search.
    void returnQuery_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("upper");
        QTest::newRow("documents, all") << "rDjb" << Answer{} << QStringList{"XT240220010001", "XT240212010001"};
        // Seed stores the short code as BFMY, so this row also checks that the list ignores case.
        QTest::newRow("documents, customer from the list") << "rDjb" << Answer{{}, "bfmy", {}, {}}
                                                           << QStringList{"XT240220010001"};
        QTest::newRow("documents, operator") << "rDjb" << Answer{{}, {}, {}, "admin"} << QStringList{"XT240212010001"};
        QTest::newRow("summary, customer") << "rHzb" << Answer{"华南", {}, {}, {}} << QStringList{"10010001"};
        QTest::newRow("detail, warehouse") << "rMxb" << Answer{{}, {}, "100002", {}} << QStringList{"XT240220010001"};
        // In an SQL LIKE pattern "_" stands for any one character and would match both customers.
        // The empty result shows that it is searched for literally.
        QTest::newRow("detail, customer typed _") << "rMxb" << Answer{"_", {}, {}, {}} << QStringList{};
    }

    void returnQuery()
    {
        QFETCH(QString, view);
        QFETCH(Answer, answer);
        QFETCH(QStringList, upper);
        TestDatabase db;
        MessageRecorder messages;
        Seed();
        TF_Xsth* w = Kept(F_Xsth);
        w->show();
        w->findChild<QRadioButton*>(view)->setChecked(true);
        QString customerText;
        int pickerRows = -1;
        AnswerSearch(answer, &customerText, &pickerRows);
        w->btn_SearchClick();
        if (!answer.pickCustomer.isEmpty()) {
            QCOMPARE(customerText, QString("北方贸易"));
            QCOMPARE(pickerRows, 1);
        }
        QCOMPARE(w->findChild<QDateEdit*>("tdate1")->date(), QDate(2024, 2, 1));
        QCOMPARE(w->findChild<QDateEdit*>("tdate2")->date(), QDate(2024, 3, 31));
        // Each view has its own grid. The summary is compared by goods code, the other two by
        // document number.
        const char* grid = view == "rDjb" ? "cxGrid2" : view == "rHzb" ? "cxGrid4" : "cxGrid5";
        QCOMPARE(Column(w->findChild<DataGrid*>(grid), view == "rHzb" ? "g_sn" : "gl_djh"), upper);
        delete w;
    }

    // Leaving the dialog runs nothing: the lists stay as they were.
    void leftDialog()
    {
        TestDatabase db;
        MessageRecorder messages;
        Seed();
        TF_Xsdjcx* w = Kept(F_Xsdjcx);
        w->show();
        // March alone leaves one of the three sales, so a February start taken over from the
        // dialog would show up in the list as well as in the date.
        w->tdate1->setDate(QDate(2024, 3, 1));
        w->tdate2->setDate(QDate(2024, 3, 31));
        w->btnSearch2Click();
        AnswerNextDialog<TF_Xsth_Search>([](TF_Xsth_Search* d) {
            d->tdate1->setDate(QDate(2024, 2, 1));
            d->btnCancel->click();
        });
        w->btn_ChaZhaoClick();
        QCOMPARE(w->tdate1->date(), QDate(2024, 3, 1));
        QCOMPARE(Column(w->cxGrid2, "gl_djh"), QStringList{"XS240305010001"});
        delete w;
    }
};

KZM_TEST(TestXsthSearch)

} // namespace test_xsth_search

#include "test_xsth_search.moc"
