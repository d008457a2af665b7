// Warehouses: the month row of a new warehouse, the two default flags,
// deletion only while nothing names the warehouse, refused input and search.
#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "masterdata/ckgl.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDate>
#include <QPushButton>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

#include "masterdata/engine/namespace.h"

namespace test_warehouses {

using namespace masterdata;

namespace {

// Leaves keeper, phone and both default flags as WarehouseInput sets them. The flags start
// unticked, so a test ticks just the one it is about.
WarehouseInput Named(const QString& name)
{
    WarehouseInput in;
    in.name = name;
    return in;
}

// Same form as js_rq, for example "2020-01", so it can be compared directly with the month rows.
QString ThisMonth()
{
    return QDate::currentDate().toString("yyyy-MM");
}

// Returns the flagged codes as one comma-separated text, so a flag left on two warehouses shows up
// as two codes and no flag as an empty string. The column name goes in through arg() because a
// placeholder can bind values only.
QString Flagged(const QString& column)
{
    return QueryScalar(QStringLiteral("select group_concat(ck_sn) from (select ck_sn from kzm_ckxx where %1<>0 "
                                      "order by id) as t")
                           .arg(column));
}

} // namespace

// A fresh database holds warehouses 100001, the default, and 100002, and no month rows. The first
// one added therefore becomes 100003.
class TestWarehouses : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ClearProgramState(); }

    void newWarehouseJoinsTheMonth()
    {
        TestDatabase db;
        // The month has rows already: the new warehouse gets one of zeros.
        EnsureStockMonth(ThisMonth());
        // Adding the warehouse must itself create its month row; nothing calls EnsureStockMonth
        // again before the checks.
        const QString a = AddWarehouse(Named("成品仓")).value();
        QCOMPARE(a, QStringLiteral("100003"));
        QCOMPARE(QueryScalar("select count(*) from kzm_kcjs where js_rq=? and ck_sn=?", {ThisMonth(), a}),
                 QStringLiteral("1"));
        // Adding the columns in SQL also catches one left unset: a single NULL makes the whole sum
        // NULL instead of 0.
        QCOMPARE(QueryScalar("select js_sl+js_zje+js_xssl+js_xsje+js_cgsl+js_cgje+js_xslr+js_xscb "
                             "from kzm_kcjs where js_rq=? and ck_sn=?",
                             {ThisMonth(), a}),
                 QStringLiteral("0"));
        // A month without rows: every warehouse gets its row, not only the new one.
        ExecSql("delete from kzm_kcjs");
        const QString b = AddWarehouse(Named("原料仓")).value();
        // The two built-in warehouses plus 成品仓 and 原料仓 make 4 rows.
        QCOMPARE(QueryScalar("select count(*) from kzm_kcjs where js_rq=?", {ThisMonth()}), QStringLiteral("4"));
        QCOMPARE(QueryScalar("select count(*) from kzm_kcjs where js_rq=? and ck_sn=?", {ThisMonth(), b}),
                 QStringLiteral("1"));
    }

    void defaultFlagsStayUnique()
    {
        TestDatabase db;
        QCOMPARE(Flagged("ck_default"), QStringLiteral("100001"));
        WarehouseInput in = Named("门店仓");
        in.isDefault = true;
        in.isPos = true;
        // Both flags move in this one addition; 100001 must lose the default flag, or Flagged
        // would list two codes.
        const QString a = AddWarehouse(in).value();
        QCOMPARE(Flagged("ck_default"), a);
        QCOMPARE(Flagged("ck_pos"), a);
        QCOMPARE(DefaultWarehouseCode(), a);
        WarehouseInput b = Named("二号仓");
        b.isPos = true;
        const QString second = AddWarehouse(b).value();
        QCOMPARE(Flagged("ck_default"), a); // only the ticked flag moves
        QCOMPARE(Flagged("ck_pos"), second);
        // Unticking on the default leaves none; documents then take the first warehouse.
        in.isDefault = false;
        in.isPos = false;
        // Saves the same name again with both flags off. Clearing them may touch this warehouse
        // only, as the POS flag now belongs to the second one.
        QCOMPARE(ModifyWarehouse(a, in).refusal(), QString());
        QCOMPARE(Flagged("ck_default"), QString());
        QCOMPARE(Flagged("ck_pos"), second);
        QCOMPARE(DefaultWarehouseCode(), QStringLiteral("100001"));
        QCOMPARE(QueryScalar("select ck_sn from kzm_ckxx where ck_name='门店仓'"), a); // the code never changes
    }

    // "new" is a marker that the test replaces with the code of a warehouse it has just added; any
    // other value is used as the code itself.
    void deleteRefusedWhileNamed_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("message");
        const QString stock = QStringLiteral("该仓库中有商品，不能删除！");
        const QString builtIn = QStringLiteral("该仓库为系统内置仓库，不能删除！");
        const QString business = QStringLiteral("该仓库已发生过业务，不能删除！");
        QTest::newRow("nothing") << "new" << QString() << QString();
        // A stock row counts even at quantity 0: its existence blocks the deletion, not the
        // amount.
        QTest::newRow("stock row at 0") << "new" << "insert into kzm_kcsp (g_sn, ck_sn, kc_sl) values ('1', ?, 0)" << stock;
        QTest::newRow("built-in") << "100002" << QString() << builtIn;
        // Both reasons apply here and the stock message wins, which fixes the order of the checks:
        // stock first, then built-in.
        QTest::newRow("built-in with stock")
            << "100002" << "insert into kzm_kcsp (g_sn, ck_sn, kc_sl) values ('1', ?, 5)" << stock;
        QTest::newRow("purchase receipt") << "new" << "insert into kzm_jhd (j_sn, ck_sn) values ('CJ1', ?)" << business;
        QTest::newRow("pending receipt") << "new" << "insert into kzm_shdj (gl_djh, ck_sn) values ('CJ2', ?)" << business;
        // Incoming and outgoing warehouses are separate columns of the transfer table, so a check
        // on one of them would miss the other.
        QTest::newRow("transfer in") << "new" << "insert into kzm_kcdbd (gl_djh, ck_in) values ('DB1', ?)" << business;
        QTest::newRow("transfer out") << "new" << "insert into kzm_kcdbd (gl_djh, ck_out) values ('DB1', ?)" << business;
        QTest::newRow("month row only") << "new" << "insert into kzm_kcjs (js_rq, ck_sn) values ('2020-01', ?)"
                                        << QString();
    }
    void deleteRefusedWhileNamed()
    {
        QFETCH(QString, code);
        QFETCH(QString, reference);
        QFETCH(QString, message);
        TestDatabase db;
        // Done before the reference is inserted, because the statement binds the code the addition
        // returns.
        if (code == QLatin1String("new")) code = AddWarehouse(Named("待删仓")).value();
        if (!reference.isEmpty()) ExecSql(reference, {code});
        QCOMPARE(CheckWarehouseDelete(code).refusal(), message);
        QCOMPARE(DeleteWarehouse(code).refusal(), message);
        // The warehouse must be gone after an accepted deletion and still be there after a refused
        // one.
        QCOMPARE(QueryScalar("select count(*) from kzm_ckxx where ck_sn=?", {code}), message.isEmpty() ? "0" : "1");
        if (message.isEmpty()) // its month rows stay
            QVERIFY(QueryScalar("select count(*) from kzm_kcjs where ck_sn=?", {code}).toInt() >= 1);
    }

    void badInputWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keeper");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "" << "仓库名称必须填写！";
        QTest::newRow("blanks") << "   " << "" << "仓库名称必须填写！";
        // 33 characters, one above the limit of 32; the keeper below has 17 against a limit of 16.
        QTest::newRow("name too long") << QString(33, 'w') << "" << "仓库名称不能超过32个字符！";
        QTest::newRow("keeper too long") << "仓" << QString(17, 'k') << "负责人不能超过16个字符！";
    }
    void badInputWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, keeper);
        QFETCH(QString, message);
        TestDatabase db;
        WarehouseInput in = Named(name);
        in.keeper = keeper;
        // Ticked on purpose: if the old default were cleared before the input is validated, the
        // flag check below would find nothing.
        in.isDefault = true;
        QCOMPARE(AddWarehouse(in).refusal(), message);
        QCOMPARE(ModifyWarehouse("100002", in).refusal(), message);
        QCOMPARE(QueryScalar("select count(*) from kzm_ckxx"), QStringLiteral("2"));
        QCOMPARE(Flagged("ck_default"), QStringLiteral("100001")); // no flag cleared either
        QCOMPARE(QueryScalar("select ck_name from kzm_ckxx where ck_sn='100002'"), QStringLiteral("配料仓库"));
        // AddWarehouse also creates month rows, so a refusal that came too late would leave some
        // behind.
        QCOMPARE(QueryScalar("select count(*) from kzm_kcjs"), QStringLiteral("0"));
    }

    void searches()
    {
        TestDatabase db;
        WarehouseInput in = Named("东区仓库");
        in.keeper = QStringLiteral("王管");
        in.phone = QStringLiteral("100%");
        QVERIFY(AddWarehouse(in));
        // Runs the statement and joins the codes in result order, so a comparison checks the
        // sorting along with the matches.
        auto codes = [](const SqlText& t) {
            Query q("Search");
            q.setSql(t.sql, t.params);
            q.open();
            QStringList l;
            for (q.first(); !q.eof(); q.next()) l << q.str("ck_sn");
            return l.join(',');
        };
        QCOMPARE(codes(WarehouseListSql({})), QStringLiteral("100003,100002,100001")); // newest first
        // The blanks around the keyword are trimmed, and the keeper is searched as well as the
        // name.
        QCOMPARE(codes(WarehouseListSql(" 王管 ")), QStringLiteral("100003"));
        QCOMPARE(codes(WarehouseListSql("dqck")), QStringLiteral("100003")); // pinyin initials, any case
        QCOMPARE(codes(WarehouseListSql("_")), QString());                   // no wildcards
        QCOMPARE(codes(WarehouseSearchSql("仓库", "王", "", "")), QStringLiteral("100003"));
        // Empty conditions are ignored. All three names contain 仓库, so nothing is filtered out.
        QCOMPARE(codes(WarehouseSearchSql("仓库", "", "", "")), QStringLiteral("100003,100002,100001"));
        // PLCK are the initials of 配料仓库, which is 100002, while the keeper 王 matches only 100003,
        // so no warehouse meets both.
        QCOMPARE(codes(WarehouseSearchSql("PLCK", "王", "", "")), QString()); // all conditions must hold
    }

    void listWindow()
    {
        TestDatabase db;
        MessageRecorder rec;
        Kept(F_Ckgl)->show();
        QCOMPARE(F_Ckgl->cxGrid->rowCount(), 2);
        // Set up before the click on btnAdd, because the dialog is filled in and saved within that
        // click.
        AnswerNextDialog<TF_Ckgl_Add>([](TF_Ckgl_Add* d) {
            d->tname->setText("新仓");
            d->chkDefault->setChecked(true);
            d->btnSave->click();
        });
        F_Ckgl->btnAdd->click();
        // Saving hides the dialog but the object remains, which is why it is deleted at the end.
        QVERIFY(!F_Ckgl_Add->isVisible());
        QCOMPARE(F_Ckgl->cxGrid->rowCount(), 3);
        QCOMPARE(F_Ckgl->cxGrid->cellText(0, 0), QStringLiteral("新仓")); // newest at the top
        QCOMPARE(F_Ckgl->cxGrid->cellText(0, 4), QStringLiteral("√"));
        // With the newest first, row 2 is 100001. It lost the default flag to 新仓 and shows a blank
        // in place of the tick.
        QCOMPARE(F_Ckgl->cxGrid->cellText(2, 4), QStringLiteral(" "));
        // Changed through its dialog, which starts at what was saved.
        F_DataModule->query("Q_Ckxx")->locate("ck_sn", QStringLiteral("100003"));
        AnswerNextDialog<TF_Ckgl_Modi>([](TF_Ckgl_Modi* d) {
            // Saves when the lambda ends, even if a failing check returns early, so the dialog
            // cannot be left open and hold up the test.
            const auto save = qScopeGuard([d] { d->btnSave->click(); });
            QCOMPARE(d->tname->text(), QStringLiteral("新仓"));
            QVERIFY(d->chkDefault->isChecked());
            d->tnote->setText("二楼");
        });
        F_Ckgl->btnModi->click();
        QCOMPARE(QueryScalar("select ck_note from kzm_ckxx where ck_sn='100003'"), QStringLiteral("二楼"));
        // Delete asks first, then refuses a built-in warehouse.
        F_DataModule->query("Q_Ckxx")->locate("ck_sn", QStringLiteral("100002"));
        F_Ckgl->btnDele->click();
        // No answer was prepared, so the question is taken as confirmed and the refusal follows as
        // the second message.
        QCOMPARE(rec.texts(), QStringList({"您确定要删除该仓库信息吗？", "该仓库为系统内置仓库，不能删除！"}));
        F_DataModule->query("Q_Ckxx")->locate("ck_sn", QStringLiteral("100003"));
        // 100003 holds the default flag at this point, which does not prevent its deletion.
        F_Ckgl->btnDele->click();
        QCOMPARE(F_Ckgl->cxGrid->rowCount(), 2);
        delete F_Ckgl_Add;
        delete F_Ckgl;
    }
};

KZM_TEST(TestWarehouses)

} // namespace test_warehouses

#include "test_warehouses.moc"
