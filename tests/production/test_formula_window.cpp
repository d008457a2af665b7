// The formula screen and its material dialog: what the product grid finds,
// the dialog's refusals (nothing stored), fractions kept, and the deletion of
// a product refused while it is in use.
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "production/cppl.h"
#include "production/cppl_add2.h"
#include "production/cppl_sele.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "production/engine/namespace.h"

namespace test_formula_window {

using namespace production;
using namespace production_test;

namespace {

// Member order matters here: members are destroyed in reverse order and after the destructor's
// body, so the windows deleted there go while the message recorder and the test database still
// exist.
struct FormulaFixture {
    TestDatabase db;
    MessageRecorder messages;
    TF_Cppl* w = nullptr;

    // Seeds before the window is made and shown, so that whatever it reads on opening finds the
    // goods and formulas.
    FormulaFixture()
    {
        SeedProcessing();
        w = Kept(F_Cppl);
        w->show();
    }
    // Pending dialog answers are dropped first, because their lambdas hold references to locals of
    // a test function that is ending. The window and the two dialogs follow.
    ~FormulaFixture()
    {
        DropDialogAnswers();
        delete w;
        delete F_Cppl_Sele;
        delete F_Cppl_Add2;
    }
};

// Reads the field through queryRow, which turns a grid row into its query row, so the list comes
// in the order displayed and comparing it checks the order as well as the content.
QStringList Shown(const DataGrid* g, const QString& field)
{
    QStringList out;
    Query* q = g->query();
    for (int r = 0; r < g->rowCount(); ++r) out << q->text(g->queryRow(r), q->fieldIndex(field));
    return out;
}

} // namespace

// Qt Test calls each X_data first and then X once per row. Each test function makes its own
// FormulaFixture, so a case starts from newly seeded goods and a new window.
class TestFormulaWindow : public QObject {
    Q_OBJECT
private slots:
    // The product grid by kind and keyword (code, short code, name or
    // specification); materials never appear.
    void productSearch_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all products") << "all" << "" << QStringList{"P1", "P2", "P3", "S1"};
        QTest::newRow("finished") << "finished" << "" << QStringList{"P1", "P2", "P3"};
        QTest::newRow("semi-finished") << "semi" << "" << QStringList{"S1"};
        QTest::newRow("by short code") << "all" << "CPE" << QStringList{"P2"};
        // The keyword alone matches the names of finished products; with the kind set to
        // semi-finished nothing is left, so both conditions must hold together.
        QTest::newRow("by name, kind applies") << "semi" << "产品" << QStringList{};
    }
    void productSearch()
    {
        QFETCH(QString, kind);
        QFETCH(QString, keyword);
        QFETCH(QStringList, shown);
        FormulaFixture f;
        (kind == "finished" ? f.w->rbFinished : kind == "semi" ? f.w->rbSemi : f.w->rbAll)->setChecked(true);
        f.w->tkey->setText(keyword);
        f.w->btnCx1Click();
        QCOMPARE(Shown(f.w->cxGridGoods, "g_sn"), shown);
    }

    // "确定" of the material dialog: a quantity not above 0 or no warehouse
    // is refused and nothing is stored; the dialog stays for correction.
    void materialDialog_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<bool>("warehouse");
        QTest::addColumn<QString>("message"); // empty: stored
        QTest::newRow("zero") << "0" << true << "配料数量必须大于0，重新输入！";
        QTest::newRow("negative") << "-1" << true << "配料数量必须大于0，重新输入！";
        // Both entries are wrong but a single message is expected, so the quantity check comes
        // first and ends the attempt.
        QTest::newRow("zero and no warehouse: quantity first") << "0" << false << "配料数量必须大于0，重新输入！";
        QTest::newRow("no warehouse") << "2" << false << "请选择配料所在仓库！";
        QTest::newRow("fraction stored") << "0.25" << true << "";
    }
    void materialDialog()
    {
        QFETCH(QString, qty);
        QFETCH(bool, warehouse);
        QFETCH(QString, message);
        FormulaFixture f;
        QString presetWarehouse, presetQty;
        // Registered before EditFormulaLine, because that call opens the dialog and hands back its
        // result only once the dialog is closed.
        AnswerNextDialog<TF_Cppl_Sele>([&](TF_Cppl_Sele* d) {
            presetWarehouse = CurrentComboCode(d->comCk);
            presetQty = d->tsl->value().toString();
            d->tsl->setValue(M(qty));
            // Index -1 leaves a QComboBox with no selection, which is how the case gets a dialog
            // without a warehouse.
            if (!warehouse) d->comCk->setCurrentIndex(-1);
            d->btnOK->click();
            // After a refusal the dialog is still visible and must be cancelled, or
            // EditFormulaLine would not come back. After a successful OK it is already hidden and
            // the step is skipped.
            if (d->isVisible()) d->btnCancel->click();
        });
        // P3 has no formula in the seed, so the query on kzm_plxx below can find only what this
        // dialog stored.
        const auto stored = EditFormulaLine({FormulaLineRequest::Mode::Add, "P3", "R1", 0, {}, {}});
        QCOMPARE(presetWarehouse, kParts);
        // Compared as Money, so that the way the box writes its number does not matter.
        QCOMPARE(M(presetQty), M("1"));
        QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(stored.has_value(), message.isEmpty());
        QCOMPARE(Rows("select pl_gsn, ck_sn, pl_sl from kzm_plxx where g_sn='P3'"),
                 message.isEmpty() ? QStringList{QStringLiteral("R1|%1|0.25").arg(kParts)} : QStringList{});
    }

    // Changing a line shows its fraction as stored and keeps it when only
    // the warehouse changes.
    void changeKeepsFraction()
    {
        FormulaFixture f;
        f.w->btnCx1Click();
        QVERIFY(f.w->Q_Plxx->locate("g_sn", "P2"));
        // Loads the formula lines of the product just located; Q_Plxx1 can be searched for S1 only
        // after this.
        f.w->setPlxxDetail();
        QVERIFY(f.w->Q_Plxx1->locate("pl_gsn", "S1"));
        QString shown;
        AnswerNextDialog<TF_Cppl_Sele>([&](TF_Cppl_Sele* d) {
            shown = d->tsl->value().toString();
            QVERIFY(SelectComboCode(d->comCk, kMain));
            d->btnOK->click();
        });
        f.w->btnPlModiClick();
        QCOMPARE(M(shown), M("0.25"));
        // The quantity box was not touched, so the stored 0.25 is what the box itself gave back. A
        // box that rounded its value would show up here even though only the warehouse changed.
        QCOMPARE(Rows("select ck_sn, pl_sl from kzm_plxx where g_sn='P2' and pl_gsn='S1'"),
                 QStringList{QStringLiteral("%1|0.25").arg(kMain)});
    }

    // The content window offers what the product may be made of and is not
    // in its formula yet; a material added leaves the candidates, a line
    // deleted comes back.
    void contentWindow_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("candidates");
        // P2 already has R1 and S1; of the allowed R1, R2 and S1 only R2 remains.
        QTest::newRow("finished: raw and semi-finished, its own left out") << "P2" << QStringList{"R2"};
        QTest::newRow("semi-finished: raw only") << "S1" << QStringList{"R1", "R2"};
        QTest::newRow("finished without formula") << "P3" << QStringList{"R1", "R2", "S1"};
    }
    void contentWindow()
    {
        QFETCH(QString, product);
        QFETCH(QStringList, candidates);
        FormulaFixture f;
        QStringList before, afterAdd, afterDelete;
        AnswerNextDialog<TF_Cppl_Add2>([&](TF_Cppl_Add2* d) {
            before = Shown(d->cxGridCand, "g_sn");
            // The inner answer is registered while the content window is open, since addMaterial
            // opens the material dialog from there. A plain OK is enough because the dialog comes
            // up with a warehouse and quantity 1.
            AnswerNextDialog<TF_Cppl_Sele>([](TF_Cppl_Sele* s) { s->btnOK->click(); });
            d->addMaterial(candidates.first());
            afterAdd = Shown(d->cxGridCand, "g_sn");
            // Makes the new line current, so that the next statement reads its id and deletes that
            // line and no other.
            QVERIFY(d->Q_Plxx4->locate("pl_gsn", candidates.first()));
            d->deleteFormulaLine(d->Q_Plxx4->field("id").asInt64());
            afterDelete = Shown(d->cxGridCand, "g_sn");
            d->close();
        });
        EditFormula(product);
        QCOMPARE(before, candidates);
        // The first candidate was added, the others keep their order: for P3, R1 goes and R2, S1
        // remain; for P2 the list becomes empty.
        QCOMPARE(afterAdd, candidates.mid(1));
        QCOMPARE(afterDelete, candidates);
        // Nothing pending means that both the content window and the material dialog really opened
        // and used their answers.
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // A product in purchase lines, sales lines or stock is refused before the
    // question; a free one goes after Yes, its formula lines staying.
    void deleteProduct_data()
    {
        QTest::addColumn<QString>("use"); // a row naming P1
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("deleted");
        // The stock row has quantity 0 and still blocks the deletion: the row counts, not the
        // amount. Yes is prepared although no question is expected, so a question asked by mistake
        // would appear among the messages.
        QTest::newRow("stock") << "insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values ('100001', 'P1', 0, 0, 0)"
                               << int(MsgAnswer::Yes) << "该商品已发生过业务，不能删除！" << false;
        QTest::newRow("purchase line") << "insert into kzm_jhsp (j_sn, g_sn, jh_sl, jh_dj, jh_zje) values ('JH1', 'P1', 1, 1, 1)"
                                       << int(MsgAnswer::Yes) << "该商品已发生过业务，不能删除！" << false;
        QTest::newRow("free, Yes") << "" << int(MsgAnswer::Yes) << "您确定要删除该商品信息吗？" << true;
        QTest::newRow("free, No") << "" << int(MsgAnswer::No) << "您确定要删除该商品信息吗？" << false;
    }
    void deleteProduct()
    {
        QFETCH(QString, use);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, deleted);
        FormulaFixture f;
        if (!use.isEmpty()) ExecSql(use);
        f.w->btnCx1Click();
        QVERIFY(f.w->Q_Plxx->locate("g_sn", "P1"));
        f.messages.answer(MsgAnswer(answer));
        f.w->btnDelClick();
        // Exactly one message in each case: the refusal stands in place of the question, and
        // nothing more is said after Yes or No.
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(QueryScalar("select count(*) from kzm_goods where g_sn='P1'"), QString(deleted ? "0" : "1"));
        QCOMPARE(QueryScalar("select count(*) from kzm_plxx where g_sn='P1'"), QString("2"));
        // Searched without pressing the search button again, so the deletion itself must have
        // refreshed the grid's query.
        QCOMPARE(f.w->Q_Plxx->locate("g_sn", "P1"), !deleted);
    }
};

// The class shows widgets, which need a QApplication, hence not the guiless macro used by the
// engine tests.
KZM_TEST(TestFormulaWindow)

} // namespace test_formula_window

#include "test_formula_window.moc"
