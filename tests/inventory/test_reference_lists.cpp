// The purchase and return reference lists: one row per goods and list (saving
// a goods item already there changes its row), the searches of the add dialog
// and the commands of the stock alarm and the stock query that open the
// quantity dialog and the lists.
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "inventory/kcbj.h"
#include "inventory/kccx.h"
#include "inventory/kccx_add.h"
#include "inventory/kccx_jth.h"
#include "inventory/engine/kccx_jth_rules.h"
#include "inventory/kccx_openers.h"
#include "inventory/kccx_sele.h"
#include "inventoryfixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_reference_lists {

using namespace inventory;

using namespace inventory_test;

namespace {

const QString kWasher = QStringLiteral("30010001");   // class 1001
const QString kDisabled = QStringLiteral("30010002"); // disabled

// Runs a statement and returns its rows in the order it delivers them, each as the named columns
// joined by '|'. Comparing the whole list therefore checks the order as well as the values.
// Columns not named here go unchecked, and a search that finds nothing gives an empty list.
QStringList Result(const SqlText& t, const QStringList& columns)
{
    Query q(QStringLiteral("ReferenceTest"));
    q.setSql(t.sql, t.params);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (const QString& c : columns) row << q.str(c);
        out << row.join('|');
    }
    return out;
}

// Writes only the sale's header and its one line, tied by gl_djh. The stock rows and their kc_xssl
// are not touched, so SeedSearch sets those separately.
void Sale(const QString& no, const QString& date, const QString& goods, const QString& qty)
{
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, a_name) values (?, '300001', ?, ?, ?, 'admin')",
            {no, kMain, date, kHandler});
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_sl) values (?, ?, ?)", {no, goods, Money::fromString(qty)});
}

// The returned quantity is stored positive, and the condition search has to subtract it: the
// bolt's 5 sold and 1 returned must come out as 4.
void CustomerReturn(const QString& no, const QString& date, const QString& goods, const QString& qty)
{
    ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, u_sn, a_name) values (?, '300001', ?, ?, ?, 'admin')",
            {no, kMain, date, kHandler});
    ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_sl) values (?, ?, ?)", {no, goods, Money::fromString(qty)});
}

// Bolt (supplier 供甲, stock 3 below minimum 5, sold 5 and returned 1 in
// March), nut (supplier row missing, sold 2 and returned 2), washer (class
// 1001, supplier 供甲, stock 10, sold 1), free (no stock row, sold in April),
// a disabled goods item and the discount item with sales.
void SeedSearch()
{
    // The order matters: the updates further down need the goods and stock rows to exist already.
    // Changing a quantity or date here moves the expected rows of several searches at once.
    SeedGoods();
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_kc, g_jy, gc_sn, ghs_sn, dw_name) values "
            "(?, '垫片', 'DP', 0, 0, '1001', '200001', '片'), (?, '停用螺栓', 'TYLS', 0, 1, '1000', '200001', '个')",
            {kWasher, kDisabled});
    // Both class codes start with 100, so a search by that prefix finds both and one by 1001 finds
    // only the washer.
    ExecSql("insert into kzm_goodsclass (gc_sn, gc_name, gc_pid, gc_cid) values ('1000', '五金', 1, 2), ('1001', '垫圈', 1, 3)");
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm) values ('200001', '供甲', 'GJ'), ('200002', '供乙', 'GY')");
    ExecSql("update kzm_goods set ghs_sn='200001', g_zdkc=5 where g_sn=?", {kBolt});
    // No supplier row has the code 200009. The nut therefore gets an empty supplier name and stays
    // out of the supplier searches, although it has stock.
    ExecSql("update kzm_goods set ghs_sn='200009' where g_sn=?", {kNut});
    // The free goods is the only one of supplier 200002 and has no stock row, so a search for that
    // supplier finds nothing.
    ExecSql("update kzm_goods set ghs_sn='200002' where g_sn=?", {kFree});
    StockRow(kBolt, kMain, "1", "5");
    StockRow(kBolt, kOther, "2", "5");
    StockRow(kNut, kMain, "1", "2");
    StockRow(kWasher, kMain, "10", "1");
    StockRow(kDisabled, kMain, "1", "1");
    // The bolt's kc_xssl adds up to 7 + 1 = 8, deliberately unlike the 4 its March documents give.
    // The expected values thus show whether a search took its xssl from the stock rows or from the
    // documents.
    ExecSql("update kzm_kcsp set kc_xssl=7 where g_sn=? and ck_sn=?", {kBolt, kMain});
    ExecSql("update kzm_kcsp set kc_xssl=1 where g_sn=? and ck_sn=?", {kBolt, kOther});
    Sale("XS1", "2024-03-01", kBolt, "5");
    // The time of day on the last day of March matters: compared as text, "2024-03-31 10:00:00"
    // sorts after "2024-03-31", so an end date used as it stands would lose this return.
    CustomerReturn("XT1", "2024-03-31 10:00:00", kBolt, "1");
    Sale("XS2", "2024-03-10", kNut, "2");
    CustomerReturn("XT2", "2024-03-11", kNut, "2");
    Sale("XS3", "2024-03-15", kWasher, "1");
    Sale("XS4", "2024-04-01", kFree, "3");
    // With stock and net sales of 3 this goods would meet the condition search's limits, so only
    // its being disabled keeps it out.
    Sale("XS5", "2024-03-15", kDisabled, "3");
    Sale("XS6", "2024-03-15", QStringLiteral("00000000"), "1");
}

} // namespace

// Each test creates its own TestDatabase and seeds it, so no test relies on rows left by another.
// The two _data methods only supply rows for the test of the same name.
class TestReferenceLists : public QObject {
    Q_OBJECT
private slots:
    // Saving a goods item the list holds changes its row; each list holds the
    // goods once, the two lists independently; the supplier's name is copied
    // when the row is made (empty without a supplier row).
    void oneRowPerGoodsAndList()
    {
        TestDatabase db;
        SeedSearch();
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        QVERIFY(SaveReference("j", kBolt, Money(3)));
        QVERIFY(SaveReference("t", kBolt, Money(2)));
        QVERIFY(SaveReference("j", kNut, Money(1)));
        // Renaming the supplier between the two saves tells a copied name from one looked up
        // later: the bolt's row must keep the old name although its quantity changes to 8.
        ExecSql("update kzm_ghsxx set ghs_name='供甲改名' where ghs_sn='200001'");
        QVERIFY(SaveReference("j", kBolt, Money(8)));
        // Four saves leave three rows, since the second "j" save of the bolt changed the first
        // one's row. The empty field in the nut's row is its missing supplier name.
        QCOMPARE(Rows("select g_sn, jt_flag, jt_sl, ghs_name, jt_rq from kzm_ckjth order by id"),
                 QStringList({kBolt + "|j|8|供甲|" + today, kBolt + "|t|2|供甲|" + today, kNut + "|j|1||" + today}));
        QVERIFY(ReferenceRowExists("t", kBolt));
        QVERIFY(!ReferenceRowExists("t", kNut));
        QCOMPARE(Result(ReferenceListSql("j"), {"g_sn", "g_name", "jt_sl", "g_kc"}),
                 QStringList({kBolt + "|螺栓|8|3", kNut + "|螺母|1|1"}));
        // The bolt is in both lists, with 8 in "j" and 2 in "t", so the 2 shows that the quantity
        // is read from the list asked for. The supplier's name, in contrast to the stored copy, is
        // the current one.
        const std::optional<ReferenceGoods> g = ReadReferenceGoods("t", kBolt);
        QVERIFY(g && g->stored);
        QCOMPARE(g->stored->toString(), QString("2"));
        QCOMPARE(g->supplierName, QString("供甲改名"));
        // Goods the list does not hold still give a result, only without a stored quantity. An
        // empty stored therefore means "not in this list", not "no such goods".
        QVERIFY(!ReadReferenceGoods("t", kNut)->stored);
        QVERIFY(ReadReferenceGoods("t", kNut)->supplierName.isEmpty());

        // Deletion goes by the row's id, so the bolt's row in the return list survives.
        DeleteReference(QueryInt("select id from kzm_ckjth where g_sn=? and jt_flag='j'", {kBolt}));
        QCOMPARE(Rows("select g_sn, jt_flag from kzm_ckjth order by id"), QStringList({kBolt + "|t", kNut + "|j"}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");
        // Every row breaks exactly one rule and keeps the other two values valid, so the message
        // expected does not depend on the order of the checks. 100000 is the first whole number
        // above the range.
        QTest::newRow("negative") << "j" << kBolt << "-1" << "参考数量必须是0到99999之间的数！";
        QTest::newRow("above five digits") << "t" << kBolt << "100000" << "参考数量必须是0到99999之间的数！";
        QTest::newRow("unknown goods") << "j" << "99999999" << "1" << "该商品不存在！";
        QTest::newRow("unknown list") << "x" << kBolt << "1" << "参考类型不正确！";
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, goods);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedGoods();
        const Outcome<> r = SaveReference(kind, goods, Money::fromString(quantity));
        QVERIFY(!r);
        QCOMPARE(r.refusal(), refusal);
        QCOMPARE(QueryInt("select count(*) from kzm_ckjth"), 0);
    }

    // A change fails as a whole: the row keeps its quantity.
    void failureChangesNothing()
    {
        TestDatabase db;
        SeedSearch();
        QVERIFY(SaveReference("j", kBolt, Money(3)));
        // The first call takes the path that changes an existing row. The second takes the path
        // that inserts one, as the return list does not hold the nut.
        FailAtEveryStatement([] { QVERIFY(SaveReference("j", kBolt, Money(4))); });
        FailAtEveryStatement([] { QVERIFY(SaveReference("t", kNut, Money(4))); });
    }

    // The mode chooses the statement and with it the meaning of args. In condition rows xssl is
    // the net sales of the period, in the other modes the sum of kc_xssl, hence 4 and 8 for the
    // same bolt.
    void searches_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("rows"); // g_sn|xssl|gc_name
        // Condition: from, to, class, sales above, stock below.
        QTest::newRow("net sales above 0: the nut's sales are returned, left out")
            << "condition" << QStringList{"2024-03-01", "2024-03-31", "", "0", "0"}
            << QStringList({kBolt + "|4|五金", kWasher + "|1|垫圈"});
        // Every stock is below 100, which lets in the bolt and the washer despite their low sales.
        // The nut would pass too, but its net sales are 2 - 2 = 0.
        QTest::newRow("net sales 0 left out whatever the stock limit")
            << "condition" << QStringList{"2024-03-01", "2024-03-31", "", "100", "100"}
            << QStringList({kBolt + "|4|五金", kWasher + "|1|垫圈"});
        QTest::newRow("sales above the limit") << "condition" << QStringList{"2024-03-01", "2024-03-31", "", "3", "0"}
                                               << QStringList{kBolt + "|4|五金"};
        // Nobody sold more than 10, so stock alone decides: the bolt's 3 is below 4, the washer's
        // 10 is not. The nut's stock of 1 does not help it, as its net sales are 0.
        QTest::newRow("or stock below the limit") << "condition" << QStringList{"2024-03-01", "2024-03-31", "", "10", "4"}
                                                  << QStringList{kBolt + "|4|五金"};
        QTest::newRow("class by prefix") << "condition" << QStringList{"2024-03-01", "2024-03-31", "100", "0", "0"}
                                         << QStringList({kBolt + "|4|五金", kWasher + "|1|垫圈"});
        QTest::newRow("one class") << "condition" << QStringList{"2024-03-01", "2024-03-31", "1001", "0", "0"}
                                   << QStringList{kWasher + "|1|垫圈"};
        // The percent sign has to be matched as a plain character. Taken as a wildcard it would
        // list every class.
        QTest::newRow("class typed with a wildcard") << "condition" << QStringList{"2024-03-01", "2024-03-31", "%", "0", "0"}
                                                     << QStringList{};
        // Only the bolt's return falls on this day, giving 0 - 1 = -1. The sales limit of -10 is
        // there to let a negative result through.
        QTest::newRow("the end day included, with a time") << "condition" << QStringList{"2024-03-31", "2024-03-31", "", "-10", "0"}
                                                           << QStringList{kBolt + "|-1|五金"};
        QTest::newRow("a period without the return") << "condition" << QStringList{"2024-03-01", "2024-03-30", "", "0", "0"}
                                                     << QStringList({kBolt + "|5|五金", kWasher + "|1|垫圈"});
        // The free goods has no stock row and is still listed, because here its sale is enough.
        // The goods search below leaves it out.
        QTest::newRow("next month") << "condition" << QStringList{"2024-04-01", "2024-04-30", "", "0", "0"}
                                    << QStringList{kFree + "|3|五金"};
        // Goods: keyword, alarm only. Goods without a stock row are never listed.
        QTest::newRow("goods by name") << "goods" << QStringList{"螺", "0"}
                                       << QStringList({kBolt + "|8|五金", kNut + "|0|五金"});
        QTest::newRow("goods by short code") << "goods" << QStringList{"dp", "0"} << QStringList{kWasher + "|0|垫圈"};
        QTest::newRow("goods without stock rows") << "goods" << QStringList{"赠品", "0"} << QStringList{};
        // The keyword names the washer, but the result is the bolt, the one goods below its
        // minimum (3 against 5).
        QTest::newRow("alarm only ignores the keyword") << "goods" << QStringList{"垫片", "1"}
                                                        << QStringList{kBolt + "|8|五金"};
        // Supplier: code, name or short code; goods without a supplier row never.
        QTest::newRow("every supplier") << "supplier" << QStringList{""}
                                        << QStringList({kBolt + "|8|五金", kWasher + "|0|垫圈"});
        // The short code is stored as GJ, so the match must ignore case. The disabled goods has
        // the same supplier and stock, yet is not listed.
        QTest::newRow("supplier by short code") << "supplier" << QStringList{"gj"}
                                                << QStringList({kBolt + "|8|五金", kWasher + "|0|垫圈"});
        QTest::newRow("a supplier whose goods hold no stock") << "supplier" << QStringList{"供乙"} << QStringList{};
    }
    void searches()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, args);
        QFETCH(QStringList, rows);
        TestDatabase db;
        SeedSearch();
        SqlText s;
        if (mode == "condition")
            s = ReferenceConditionSql(args[0], args[1], args[2], Money::fromString(args[3]), Money::fromString(args[4]));
        else if (mode == "goods")
            s = ReferenceGoodsSql(args[0], args[1] == "1");
        else
            s = ReferenceSupplierSql(args[0]);
        QCOMPARE(Result(s, {"g_sn", "xssl", "gc_name"}), rows);
    }

    // The alarm's commands: the quantity dialog for the focused goods, the
    // exists-question before a change, then the list with the goods.
    void alarmCommands()
    {
        TestDatabase db;
        SeedSearch();
        MessageRecorder messages;
        TF_Kcbj* w = Kept(F_Kcbj);
        w->show();
        QVERIFY(w->btn_Jhck->isEnabled());
        // The commands act on the focused row, so everything below relies on the bolt being it.
        QCOMPARE(w->cxGrid1View->query()->str("g_sn"), kBolt);

        QString caption, start;
        // The answer has to be registered before the call that opens the dialog, because that call
        // returns only after the dialog closes. What the dialog showed is kept in outer variables
        // and compared afterwards.
        AnswerNextDialog<TF_Kccx_Sele>([&](TF_Kccx_Sele* d) {
            caption = d->windowTitle();
            start = d->tsl->text();
            d->tsl->setValue(Money(7));
            d->btnOK->click();
        });
        w->addReference("t");
        QCOMPARE(caption, QString("输入参考退货数量"));
        QCOMPARE(start, QString("1"));
        QCOMPARE(Rows("select g_sn, jt_flag, jt_sl from kzm_ckjth"), QStringList{kBolt + "|t|7"});
        // With the dialog destroyed, the 7 it shows next time can only come from the stored row,
        // not from text left in the window.
        delete F_Kccx_Sele.data();

        // Already there: "no" changes nothing, "yes" shows the stored quantity.
        messages.answer(MsgAnswer::No);
        // No dialog answer is registered here, since "no" must end the command before the quantity
        // dialog opens.
        w->addReference("t");
        QCOMPARE(messages.lastText(), QString("参考中已存在该商品，是否修改数量？"));
        AnswerNextDialog<TF_Kccx_Sele>([&](TF_Kccx_Sele* d) {
            start = d->tsl->text();
            d->tsl->setValue(Money(9));
            d->btnOK->click();
        });
        w->addReference("t");
        QCOMPARE(start, QString("7"));
        QCOMPARE(Rows("select g_sn, jt_flag, jt_sl from kzm_ckjth"), QStringList{kBolt + "|t|9"});

        QString tab;
        QStringList listed;
        AnswerNextDialog<TF_Kccx_Jth>([&](TF_Kccx_Jth* j) {
            tab = j->cxPage->tabText(j->cxPage->currentIndex());
            Query* q = j->cxGrid2View->query();
            for (q->first(); !q->eof(); q->next()) listed << q->str("g_sn") + "|" + q->str("jt_sl");
            j->close();
        });
        w->btn_Thck->click();
        QCOMPARE(tab, QString("退货参考"));
        QCOMPARE(listed, QStringList{kBolt + "|9"});
        // Zero means that every registered answer was used, so each expected dialog really
        // appeared.
        QCOMPARE(PendingDialogAnswers(), 0);
        delete F_Kcbj.data();
        delete F_Kccx_Sele.data();
        delete F_Kccx_Jth.data();
    }

    // The stock query's list command opens the purchase list; its buttons
    // change and delete rows, the add dialog adds the alarm goods.
    void listWindow()
    {
        TestDatabase db;
        SeedSearch();
        MessageRecorder messages;
        QVERIFY(SaveReference("j", kNut, Money(2)));
        TF_Kccx* k = Kept(F_Kccx);
        k->show();
        QVERIFY(k->btn_Jhck->isEnabled());
        QString tab;
        QStringList listed;
        // The answers are nested like the windows: each inner one is registered from inside the
        // outer window, just before the click that opens the next.
        AnswerNextDialog<TF_Kccx_Jth>([&](TF_Kccx_Jth* j) {
            tab = j->cxPage->tabText(j->cxPage->currentIndex());
            // The add dialog: the alarm goods by the check box, added with 4.
            AnswerNextDialog<TF_Kccx_Add>([&](TF_Kccx_Add* a) {
                listed << a->windowTitle() << a->btnAdd2->text();
                a->rSp->click();
                a->tsp->setText("垫片");
                // Ticking the box must clear the typed keyword and run the search, which is why
                // one row and an empty text are recorded next.
                a->chkBj->click();
                listed << QString::number(a->cxGrid1View->rowCount()) << a->tsp->text();
                AnswerNextDialog<TF_Kccx_Sele>([](TF_Kccx_Sele* d) {
                    d->tsl->setValue(Money(4));
                    d->btnOK->click();
                });
                a->addFocused();
                a->close();
            });
            j->btn_Search->click();
            Query* q = j->cxGrid1View->query();
            for (q->first(); !q->eof(); q->next()) listed << q->str("g_sn") + "|" + q->str("jt_sl");
            // The loop leaves the query past its last row. Going back to the first makes the nut
            // the current row, and that is the one the delete button removes.
            q->first();
            j->btn_Dele1->click();
            listed << QString::number(j->cxGrid1View->rowCount());
            j->close();
        });
        k->btn_Jhck->click();
        QCOMPARE(tab, QString("进货参考"));
        QCOMPARE(listed, QStringList({"添加参考进货商品", "添加到进货参考(F2)", "1", "", kNut + "|2", kBolt + "|4", "1"}));
        // Only the deletion asked a question. Adding the bolt did not, as the purchase list held
        // just the nut.
        QCOMPARE(messages.texts(), QStringList{"您确定要删除当前选中的商品吗？"});
        QCOMPARE(Rows("select g_sn, jt_sl from kzm_ckjth"), QStringList{kBolt + "|4"});
        QCOMPARE(PendingDialogAnswers(), 0);
        delete F_Kccx.data();
    }
};

KZM_TEST(TestReferenceLists)

} // namespace test_reference_lists

#include "test_reference_lists.moc"
