// Rules of the goods master data, against a real database: class codes and
// the class filter, adding goods with opening stock, modifying without
// touching the cost, deleting only unused goods, forbidding, short codes,
// named prices and the small dictionaries.
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "core/references.h"
#include "fixture.h"
#include "masterdata/engine/spxxgl_rules.h"
#include "testmain.h"

#include <QDate>
#include <QtTest>

#include "masterdata/engine/namespace.h"

namespace test_goods_rules {

using namespace masterdata;

namespace {

// The form in which kzm_kcjs keeps its month in js_rq, for example 2024-03 for a day in March
// 2024.
QString Month()
{
    return QDate::currentDate().toString("yyyy-MM");
}

// A class row with a fixed code below the parent key; returns its key.
qint64 PutClass(const QString& code, qint64 parentKey, const QString& name = "类")
{
    // The root class with key 1 is part of the starting data, so max() finds a row and the first
    // class put here gets a key above it.
    const qint64 key = QueryScalar("select max(gc_cid)+1 from kzm_goodsclass").toLongLong();
    // The row is first its own parent and gets the real one from the update after it. Class code
    // and parent key are both given by the caller and must fit together, as 1000100 does below
    // 1000.
    ExecSql("insert into kzm_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values (?,?,?,?,?)",
            {code, name, "L", SqlValue(key), SqlValue(key)});
    ExecSql("update kzm_goodsclass set gc_pid=? where gc_cid=?", {SqlValue(parentKey), SqlValue(key)});
    return key;
}

// A complete input that AddGoods accepts, so a test changes just the field it is about. The class
// key and class code must belong to the same class. No opening quantity is set, so by default
// adding writes no stock. The name 螺丝钉 gives the short code LSD that several tests expect.
GoodsInput Goods(const QString& code, qint64 classKey, const QString& classCode)
{
    GoodsInput in;
    in.classKey = classKey;
    in.classCode = classCode;
    in.code = code;
    in.name = "螺丝钉";
    in.type = "原材料";
    in.unit = "盒";
    in.purchasePrice = Money::fromString("2.5");
    in.salePrice = Money::fromString("4");
    in.warehouse = "100001";
    return in;
}

// toInt() gives 0 for text that is no number, so this suits count(*) queries, which return a
// number even for an empty table.
int Count(const QString& sql, const SqlParams& p = {})
{
    return QueryScalar(sql, p).toInt();
}

// Compares amounts as Money and not as text, so a check does not depend on how the database writes
// a number.
Money Value(const QString& sql, const SqlParams& p = {})
{
    return Money::fromString(QueryScalar(sql, p));
}

// Every row count of the tables that adding goods may write.
QString Snapshot()
{
    // Row counts alone would miss a change to a month row that already exists, so the sums of
    // js_sl and js_zje are added. A sum over no rows is null, which would make the joined text
    // null as well; coalesce turns it into 0, so an empty table gives "0/0".
    QStringList parts;
    for (const char* t : {"kzm_goods", "kzm_kcsp", "kzm_kcjs", "kzm_goodsclass"})
        parts << QueryScalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(t)));
    parts << QueryScalar("select coalesce(sum(js_sl),0)||'/'||coalesce(sum(js_zje),0) from kzm_kcjs");
    return parts.join(',');
}

} // namespace

class TestGoodsRules : public QObject {
    Q_OBJECT
private slots:
    // The hook is set for the whole program and not for one database. Removing it here also covers
    // a test that stopped at a failed check before it could remove the hook itself.
    void cleanup() { SetStatementHook(nullptr); }

    void classCodesAndNames()
    {
        TestDatabase db;
        // CreateGoodsClass and RenameCurrentGoodsClass work on this query, so it is opened first.
        // Creating moves its current record to the new class, and renaming acts on whichever
        // record is current.
        Query* q = db.dataModule()->ADOQueryGoodsClass;
        q->open();
        // Key 1 is the root. Classes right below it get four digits starting at 1000; each deeper
        // level adds three digits to the parent's code, starting at 100. So the first two children
        // of 1000 are 1000100 and 1000101.
        const qint64 a = CreateGoodsClass(q, 1).value();
        const qint64 b = CreateGoodsClass(q, 1).value();
        const qint64 a1 = CreateGoodsClass(q, a).value();
        const qint64 a2 = CreateGoodsClass(q, a).value();
        auto code = [](qint64 k) { return QueryScalar("select gc_sn from kzm_goodsclass where gc_cid=?", {SqlValue(k)}); };
        QCOMPARE(code(a), QString("1000"));
        QCOMPARE(code(b), QString("1001"));
        QCOMPARE(code(a1), QString("1000100"));
        QCOMPARE(code(a2), QString("1000101"));
        QCOMPARE(q->str("gc_sn"), QString("1000101")); // the new class is current
        // A new class starts with the name 新类别, the short code XLB made from it, and its parent's
        // key.
        QCOMPARE(QueryScalar("select gc_name||'/'||gc_jm||'/'||gc_pid from kzm_goodsclass where gc_cid=?", {SqlValue(a1)}),
                 QString("新类别/XLB/%1").arg(a));

        // Goods codes begin with the class key's digits.
        QCOMPARE(NextGoodsCode(a), QString::number(a).leftJustified(7, '0') + "1");

        // Rename: short code follows, code stays; refusals write nothing.
        QVERIFY(q->locate("gc_cid", a1));
        // The outer blanks are not stored, and the short code is made anew from the new name. The
        // class code must stay, because goods and the class filter refer to it.
        QCOMPARE(RenameCurrentGoodsClass(q, "  五金配件 ").refusal(), QString());
        QCOMPARE(QueryScalar("select gc_name||'/'||gc_jm||'/'||gc_sn from kzm_goodsclass where gc_cid=?", {SqlValue(a1)}),
                 QString("五金配件/WJPJ/1000100"));
        QCOMPARE(RenameCurrentGoodsClass(q, "   ").refusal(), QString("类别名称必须填写！"));
        QCOMPARE(RenameCurrentGoodsClass(q, QString(33, u'长')).refusal(), QString("类别名称不能超过32个字符！"));
        // The name "x" would be accepted for any other class, so the refusal comes from the record
        // being the root.
        QVERIFY(q->locate("gc_cid", 1));
        QCOMPARE(RenameCurrentGoodsClass(q, "x").refusal(), QString("根类别不能重命名！"));
        QCOMPARE(QueryScalar("select gc_name from kzm_goodsclass where gc_cid=1"), QString("所有类别"));

        // Class search by short code or name prefix, never the root.
        QCOMPARE(FindGoodsClassName("wj"), QString("五金配件"));
        QCOMPARE(FindGoodsClassName("五金"), QString("五金配件"));
        QCOMPARE(FindGoodsClassName("所有"), QString());
        // In an SQL LIKE pattern the underscore matches any one character. It has to be taken
        // literally here, or this search would find the first class there is.
        QCOMPARE(FindGoodsClassName("_"), QString());
    }

    void classDepthLimit()
    {
        TestDatabase db;
        Query* q = db.dataModule()->ADOQueryGoodsClass;
        q->open();
        qint64 k = 1;
        // Each round goes one level down from the class just made. The code grows from 4 digits by
        // 3 for each further level: 4 + 4 * 3 = 16.
        for (int level = 0; level < 5; ++level) k = CreateGoodsClass(q, k).value();
        QCOMPARE(QueryScalar("select length(gc_sn) from kzm_goodsclass where gc_cid=?", {SqlValue(k)}), QString("16"));
        const int before = Count("select count(*) from kzm_goodsclass");
        QCOMPARE(CreateGoodsClass(q, k).refusal(), QString("商品类别最多只能分五级！"));
        QCOMPARE(Count("select count(*) from kzm_goodsclass"), before);
        // The open query is counted as well as the table, so that no half-made row stays in the
        // list after the refusal.
        QCOMPARE(q->recordCount(), before);
    }

    void classDelete_data()
    {
        QTest::addColumn<QString>("goodsClass"); // class code holding a goods item ("" none)
        QTest::addColumn<QString>("target");     // class code to delete
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty leaf") << "" << "1000100" << "";
        QTest::newRow("goods in the class") << "1000100" << "1000100" << "该类别下有商品信息，不能删除！";
        // The goods item sits one level below the class to be deleted. The goods message is given
        // and not the one about subclasses, so goods are looked for first and down through the
        // subclasses.
        QTest::newRow("goods in a subclass") << "1000100" << "1000" << "该类别下有商品信息，不能删除！";
        // Without any goods, a class that has subclasses is still kept; deleting it would leave
        // them without a parent.
        QTest::newRow("subclass without goods") << "" << "1000" << "该类别下有子类别，不能删除！";
        // The goods are in another branch whose code is made of the same digits. They must not
        // hold back the deletion of 1000100.
        QTest::newRow("goods of a look-alike code elsewhere") << "1001000" << "1000100" << "";
    }
    void classDelete()
    {
        QFETCH(QString, goodsClass);
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        TestDatabase db;
        const qint64 top = PutClass("1000", 1);
        const qint64 sub = PutClass("1000100", top);
        const qint64 other = PutClass("1001", 1);
        const qint64 otherSub = PutClass("1001000", other);
        // The data rows can only name class codes, while the functions take keys, which are known
        // once the classes have been made.
        const QHash<QString, qint64> keys{{"1000", top}, {"1000100", sub}, {"1001", other}, {"1001000", otherSub}};
        if (!goodsClass.isEmpty()) QVERIFY(AddGoods(Goods("G1", keys[goodsClass], goodsClass)));
        const qint64 key = keys[target];
        // The check is called first and must leave the class in place; DeleteGoodsClass then has
        // to come to the same answer.
        QCOMPARE(CheckGoodsClassDelete(key).refusal(), refusal);
        const int before = Count("select count(*) from kzm_goodsclass");
        if (refusal.isEmpty()) {
            QVERIFY(DeleteGoodsClass(key));
            // Exactly one row goes, so no other class is taken along.
            QCOMPARE(Count("select count(*) from kzm_goodsclass"), before - 1);
        } else {
            QCOMPARE(DeleteGoodsClass(key).refusal(), refusal);
            QCOMPARE(Count("select count(*) from kzm_goodsclass"), before);
        }
        QVERIFY(!CheckGoodsClassDelete(1)); // the root never goes
    }

    void classFilterIsPrefix_data()
    {
        QTest::addColumn<QString>("classCode");
        QTest::addColumn<QString>("goodsClassCode");
        QTest::addColumn<bool>("covered");
        QTest::newRow("same class") << "1100" << "1100" << true;
        QTest::newRow("subclass") << "1100" << "1100100" << true;
        // 1100 occurs in 1001100, but at its end. A filter that looked for the code anywhere in
        // the text would wrongly show these goods.
        QTest::newRow("code inside another") << "1100" << "1001100" << false;
        QTest::newRow("code at the end") << "0100" << "1000100" << false;
        // The root stands for the empty code, and any code begins with an empty text.
        QTest::newRow("root covers all") << "" << "1001100" << true;
        // The two codes differ only in their last digit, so they share a parent but neither covers
        // the other.
        QTest::newRow("parent of a sibling") << "1000100" << "1000101" << false;
    }
    void classFilterIsPrefix()
    {
        QFETCH(QString, classCode);
        QFETCH(QString, goodsClassCode);
        QFETCH(bool, covered);
        QCOMPARE(ClassCovers(classCode, goodsClassCode), covered);
    }

    void classFilterOnTheGoodsList()
    {
        TestDatabase db;
        // The codes are chosen so that 1100 is a class of its own and also the end of 1001100. The
        // goods list must keep the two apart, just as ClassCovers does.
        const qint64 a = PutClass("1001", 1);
        const qint64 a1 = PutClass("1001100", a);
        const qint64 b = PutClass("1100", 1);
        QVERIFY(AddGoods(Goods("A", a, "1001")));
        QVERIFY(AddGoods(Goods("A1", a1, "1001100")));
        QVERIFY(AddGoods(Goods("B", b, "1100")));
        Query* q = db.dataModule()->query("Q_Goods");
        OpenQuery(q, GoodsListSql(false));
        QCOMPARE(q->recordCount(), 3); // the balancing goods has no class and never shows
        // Sets the filter on the open query and walks through it from the first record, so the
        // result is what a user would see, in the list's own order.
        auto shown = [&](const QString& code) {
            q->setFilter(GoodsClassFilter(*q, code));
            QStringList l;
            for (q->first(); !q->eof(); q->next()) l << q->str("g_sn");
            return l.join(',');
        };
        QCOMPARE(shown("1100"), QString("B"));
        // A class shows its own goods and those of its subclasses: A in 1001 and A1 in 1001100.
        QCOMPARE(shown("1001"), QString("A,A1"));
        QCOMPARE(shown("1001100"), QString("A1"));
        QCOMPARE(shown(""), QString("A,A1,B"));
    }

    // The month's rows can come into being before the save or during it. Both ways must end in the
    // same figures, so the expected values do not depend on monthExists.
    void openingStock_data()
    {
        QTest::addColumn<bool>("monthExists");
        QTest::newRow("month made by the save") << false;
        QTest::newRow("month already there") << true;
    }
    void openingStock()
    {
        QFETCH(bool, monthExists);
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        // Stock of another goods item already in the second warehouse.
        ExecSql("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn) values (10, 3, 0, 'OLD', '100002')");
        // Makes the month's rows from the stock there is now: 10 pieces at 3. In the other case
        // AddGoods has to do this itself, and the new goods must not be counted both in the
        // opening figures and on top of them.
        if (monthExists) EnsureStockMonth(Month());
        GoodsInput in = Goods("10000001", k, "1000");
        in.openingQty = Money::fromString("4");
        in.purchasePrice = Money::fromString("2.5");
        in.warehouse = "100002";
        QVERIFY(AddGoods(in));

        // The purchase price of 2.5 becomes the starting value of the cost fields as well, and the
        // 4 pieces appear as the quantity of the goods item itself.
        QCOMPARE(QueryScalar("select g_kc||'/'||g_pjjj||'/'||g_scjj||'/'||g_cbj||'/'||g_jj||'/'||g_jm||'/'||g_jy "
                             "from kzm_goods where g_sn='10000001'"),
                 QString("4/2.5/2.5/2.5/2.5/LSD/0"));
        QCOMPARE(Count("select count(*) from kzm_kcsp where g_sn='10000001'"), 1);
        QCOMPARE(QueryScalar("select kc_sl||'/'||kc_cbj||'/'||kc_xssl||'/'||ck_sn from kzm_kcsp where g_sn='10000001'"),
                 QString("4/2.5/0/100002"));
        // The month: opening stock of the warehouse plus the new goods, once.
        const SqlParams w2{Month(), "100002"};
        // 10 pieces were there and 4 are new, which makes 14. Counting the new goods twice would
        // give 18.
        QCOMPARE(Value("select js_sl from kzm_kcjs where js_rq=? and ck_sn=?", w2), Money(14));
        // The value is 10 * 3 + 4 * 2.5 = 40.
        QCOMPARE(Value("select js_zje from kzm_kcjs where js_rq=? and ck_sn=?", w2), Money(40));
        // These two fields take up only what was added this month: 4 pieces worth 4 * 2.5 = 10.
        QCOMPARE(Value("select js_cgsl from kzm_kcjs where js_rq=? and ck_sn=?", w2), Money(4));
        QCOMPARE(Value("select js_cgje from kzm_kcjs where js_rq=? and ck_sn=?", w2), Money(10));
        // The first warehouse took no part in the save, so its figures for the month must stay at
        // 0.
        QCOMPARE(Value("select js_sl+js_cgsl from kzm_kcjs where js_rq=? and ck_sn='100001'", {Month()}), Money(0));
        // Opening stock goes into the stock and month tables alone. A row in kzm_goodslist would
        // be a movement, which counts as business done with the goods.
        QCOMPARE(Count("select count(*) from kzm_goodslist"), 0);
        QCOMPARE(Count("select count(*) from kzm_tempspbd"), 0);
    }

    void openingStockEdgeCases()
    {
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        // No opening stock: no stock row, no month rows.
        QVERIFY(AddGoods(Goods("G0", k, "1000")));
        QCOMPARE(Count("select count(*) from kzm_kcsp"), 0);
        QCOMPARE(Count("select count(*) from kzm_kcjs"), 0);
        QCOMPARE(QueryScalar("select g_kc from kzm_goods where g_sn='G0'"), QString("0"));

        // A warehouse added after the month's rows were made gets its row.
        EnsureStockMonth(Month());
        // The month's rows exist by now, so the new warehouse has none. AddGoods has to make the
        // missing row before it can add to it, or the quantity would be lost.
        ExecSql("insert into kzm_ckxx (ck_sn, ck_name, ck_default, ck_pos) values ('100003', '新仓', 0, 0)");
        GoodsInput in = Goods("G1", k, "1000");
        in.openingQty = Money(3);
        // Opening stock at price zero is allowed. NeedsZeroPriceQuestion only tells the caller to
        // ask first; AddGoods itself does not refuse, and the stock then has the value 0.
        in.purchasePrice = Money();
        in.warehouse = "100003";
        QVERIFY(NeedsZeroPriceQuestion(in));
        QVERIFY(AddGoods(in));
        QCOMPARE(QueryScalar("select js_sl||'/'||js_cgsl||'/'||js_zje from kzm_kcjs where js_rq=? and ck_sn='100003'",
                             {Month()}),
                 QString("3/3/0"));
    }

    void addingIsOneTransaction()
    {
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        GoodsInput in = Goods("G1", k, "1000");
        // Opening stock is needed here, since without it AddGoods writes nothing to kzm_kcjs and
        // the hook below would never throw.
        in.openingQty = Money(5);
        const QString before = Snapshot();
        // The hook sees a statement's text and can throw in its place. The save is thus broken off
        // at the month figures, after it has begun to write.
        SetStatementHook([](const QString& sql) {
            if (sql.startsWith("update kzm_kcjs")) throw DbError("磁盘已满", sql);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, (void)AddGoods(in));
        SetStatementHook(nullptr);
        // Equal counts and sums show that whatever the save had written before the error was
        // rolled back.
        QCOMPARE(Snapshot(), before);
        QVERIFY(AddGoods(in)); // and it can be saved afterwards
        // The total is 5 and not 10, so nothing of the failed attempt was added to the second one.
        QCOMPARE(Value("select sum(js_sl) from kzm_kcjs"), Money(5));
    }

    void badInputWritesNothing_data()
    {
        // The field column tells the test which part of a valid input to replace with the value.
        // The rest stays valid, so the message can only come from that field.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no class") << "class" << "" << "类别名称必须填写！";
        QTest::newRow("empty code") << "code" << "  " << "商品编号必须填写！";
        QTest::newRow("empty name") << "name" << " " << "商品名称必须填写！";
        QTest::newRow("no unit") << "unit" << "" << "商品单位必须填写！";
        // Goods codes are unique over all classes: TAKEN belongs to class 1001, while the new
        // goods item goes into 1000.
        QTest::newRow("code taken in another class") << "code" << "TAKEN" << "商品编号已经存在，请重新输入！";
        // The balancing goods item is in the starting data without a class. No list shows it, but
        // its code is still taken.
        QTest::newRow("balancing goods code") << "code" << "00000000" << "商品编号已经存在，请重新输入！";
        QTest::newRow("name too long") << "name" << QString(33, u'名') << "商品名称不能超过32个字符！";
        QTest::newRow("code too long") << "code" << QString(21, u'1') << "商品编号不能超过20个字符！";
        QTest::newRow("negative price") << "price" << "-1" << "预设进价不能小于零！";
        QTest::newRow("negative opening stock") << "qty" << "-2" << "期初库存不能小于零！";
        QTest::newRow("unknown warehouse") << "warehouse" << "999999" << "请选择期初仓库！";
    }
    void badInputWritesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        const qint64 other = PutClass("1001", 1);
        QVERIFY(AddGoods(Goods("TAKEN", other, "1001")));
        GoodsInput in = Goods("G1", k, "1000");
        in.openingQty = Money(1);
        // Key 0 stands for no class chosen. The class code stays filled in, so it is the key that
        // is checked.
        if (field == "class") in.classKey = 0;
        if (field == "code") in.code = value;
        if (field == "name") in.name = value;
        if (field == "unit") in.unit = value;
        if (field == "price") in.purchasePrice = Money::fromString(value);
        if (field == "qty") in.openingQty = Money::fromString(value);
        if (field == "warehouse") in.warehouse = value;
        QCOMPARE(CheckNewGoods(in).refusal(), message);
        // Taken after the check and after TAKEN was added, so the comparison below covers the
        // refused save alone.
        const QString before = Snapshot();
        QCOMPARE(AddGoods(in).refusal(), message);
        QCOMPARE(Snapshot(), before);
    }

    void modifyKeepsCostAndStock()
    {
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        const qint64 k2 = PutClass("1001", 1);
        GoodsInput in = Goods("G1", k, "1000");
        in.openingQty = Money(2);
        QVERIFY(AddGoods(in));
        // Postings moved the cost figures since.
        ExecSql("update kzm_goods set g_pjjj=3.1234, g_scjj=3.5, g_cbj=2.75, g_kc=7, g_cgpl=4, g_jy=1, g_jm='HAND' "
                "where g_sn='G1'");
        // Goods are modified by row id and not by code, because the code is one of the fields that
        // may change.
        const qint64 id = QueryScalar("select id from kzm_goods where g_sn='G1'").toLongLong();
        GoodsInput m = Goods("G1", k2, "1001");
        m.name = "红色垫圈";
        // 9.9 becomes the preset purchase price g_jj only. The cost fields belong to the postings
        // and must not follow it.
        m.purchasePrice = Money::fromString("9.9");
        m.salePrice = Money(12);
        m.minStock = 5;
        m.colour = "红色";
        QVERIFY(ModifyGoods(id, m));
        // These are just the figures of the update above. g_jy is among them, so modifying does
        // not lift a ban either.
        QCOMPARE(QueryScalar("select g_pjjj||'/'||g_scjj||'/'||g_cbj||'/'||g_kc||'/'||g_cgpl||'/'||g_jy from kzm_goods "
                             "where id=?", {SqlValue(id)}),
                 QString("3.1234/3.5/2.75/7/4/1"));
        // The fields of the input were all taken over, the class by both its code and its key. The
        // short code HAND gave way to HSDQ, the initials of the new name.
        QCOMPARE(QueryScalar("select g_name||'/'||g_jm||'/'||g_jj||'/'||g_sj||'/'||g_zdkc||'/'||gc_sn||'/'||gc_cid||'/'||"
                             "color_name from kzm_goods where id=?", {SqlValue(id)}),
                 QString("红色垫圈/HSDQ/9.9/12/5/1001/%1/红色").arg(k2));
    }

    void modifyCode()
    {
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        QVERIFY(AddGoods(Goods("G1", k, "1000")));
        QVERIFY(AddGoods(Goods("G2", k, "1000")));
        // Named prices are stored under the goods code, five rows for each goods item, so they
        // have to move along when the code changes.
        EnsureNamedPrices("G1");
        const qint64 id = QueryScalar("select id from kzm_goods where g_sn='G1'").toLongLong();
        // G2 belongs to the other goods item, so this change of code is refused.
        GoodsInput m = Goods("G2", k, "1000");
        QCOMPARE(CheckGoodsChange(id, m).refusal(), QString("商品编号已经存在，请重新输入！"));
        m.code = "6901234567890"; // a barcode as the new code
        QVERIFY(ModifyGoods(id, m));
        QCOMPARE(Count("select count(*) from kzm_goodsprice where g_sn='6901234567890'"), 5);
        // Once used, the code stays.
        ExecSql("insert into kzm_jhsp (g_sn) values ('6901234567890')");
        m.code = "NEW";
        QCOMPARE(CheckGoodsChange(id, m).refusal(), QString("该商品已发生过业务，不能修改商品编号！"));
        QCOMPARE(ModifyGoods(id, m).refusal(), QString("该商品已发生过业务，不能修改商品编号！"));
        QCOMPARE(QueryScalar("select g_sn from kzm_goods where id=?", {SqlValue(id)}), QString("6901234567890"));
        // With its own code unchanged, a used goods item passes the rule about codes, and the
        // remaining checks still apply: here the empty name is what is refused.
        m.code = "6901234567890";
        m.name = "";
        QCOMPARE(CheckGoodsChange(id, m).refusal(), QString("商品名称必须填写！"));
    }

    // Barcodes are optional; a barcode names one goods item, whichever window writes it.
    void barcodeIsUniqueWhenGiven()
    {
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        GoodsInput a = Goods("G1", k, "1000");
        // Stored without the outer blanks. Otherwise the same barcode typed without them for G2
        // would not be seen as taken.
        a.barcode = " 6901234567890 ";
        QVERIFY(AddGoods(a));
        QCOMPARE(QueryScalar("select g_sptm from kzm_goods where g_sn='G1'"), QString("6901234567890"));
        GoodsInput b = Goods("G2", k, "1000");
        b.barcode = "6901234567890";
        QCOMPARE(AddGoods(b).refusal(), QString("商品条码已经存在，请重新输入！"));
        QCOMPARE(Count("select count(*) from kzm_goods where g_sn='G2'"), 0);
        // Goods without a barcode are many.
        b.barcode = "";
        QVERIFY(AddGoods(b));
        QVERIFY(AddGoods(Goods("G3", k, "1000")));
        const qint64 id1 = QueryScalar("select id from kzm_goods where g_sn='G1'").toLongLong();
        const qint64 id2 = QueryScalar("select id from kzm_goods where g_sn='G2'").toLongLong();
        // Saving a goods item with its own barcode is no clash; taking another's is.
        QVERIFY(ModifyGoods(id1, a));
        b.barcode = "6901234567890";
        QCOMPARE(ModifyGoods(id2, b).refusal(), QString("商品条码已经存在，请重新输入！"));
        b.barcode = "6909";
        QVERIFY(ModifyGoods(id2, b));
        // Clearing a barcode is allowed although G3 has none either, since empty barcodes do not
        // clash with each other.
        a.barcode = "";
        QVERIFY(ModifyGoods(id1, a));
        QCOMPARE(Rows("select g_sn, g_sptm from kzm_goods where g_sn like 'G%' order by id"),
                 QStringList({"G1|", "G2|6909", "G3|"}));
        // One character more than kGoodsBarcodeLength.
        b.barcode = QString(kGoodsBarcodeLength + 1, '1');
        QVERIFY(!ModifyGoods(id2, b));
    }

    void deleteRefusedForEveryUse_data()
    {
        // The column is given as well as the table, because some tables hold goods under pl_gsn,
        // and kzm_plxx has both columns.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("purchase line") << "kzm_jhsp" << "g_sn";
        QTest::newRow("sales line") << "kzm_lsxssp" << "g_sn";
        // The row as such counts, whatever its quantity.
        QTest::newRow("stock row of quantity 0") << "kzm_kcsp" << "g_sn";
        QTest::newRow("purchase return line") << "kzm_thsp" << "g_sn";
        QTest::newRow("customer return line") << "kzm_xsthsp" << "g_sn";
        QTest::newRow("pending document line") << "kzm_shsp" << "g_sn";
        QTest::newRow("picked line not yet saved") << "kzm_tempspxf" << "g_sn";
        QTest::newRow("held POS line") << "kzm_lsxssptemp" << "g_sn";
        QTest::newRow("movement journal") << "kzm_goodslist" << "g_sn";
        QTest::newRow("transfer line") << "kzm_dbsp" << "g_sn";
        QTest::newRow("formula product") << "kzm_plxx" << "g_sn";
        QTest::newRow("formula material") << "kzm_plxx" << "pl_gsn";
        QTest::newRow("processing material") << "kzm_scjgdpl" << "pl_gsn";
        QTest::newRow("stocktake") << "kzm_kcpd" << "g_sn";
        QTest::newRow("goods reminder") << "kzm_tx" << "g_sn";
    }
    void deleteRefusedForEveryUse()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        QVERIFY(AddGoods(Goods("G1", k, "1000")));
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // they come from the rows above. Only the goods code is filled in, so the code alone must
        // be enough to count as use.
        ExecSql(QStringLiteral("insert into %1 (%2) values ('G1')").arg(table, column));
        // The table found is compared by name, which shows that this very row holds back the
        // deletion and not something AddGoods wrote.
        QCOMPARE(GoodsInUseTable("G1"), table);
        QCOMPARE(DeleteGoods("G1").refusal(), QString("该商品已发生过业务，不能删除！"));
        QCOMPARE(Count("select count(*) from kzm_goods where g_sn='G1'"), 1);
    }

    void everyTableHoldingTheCodeCounts()
    {
        TestDatabase db;
        const QStringList own = GoodsOwnTables();
        int checked = 0;
        // The tables are read from the database itself and not from a list kept here, so a table
        // added later with a g_sn column is tested too and fails until GoodsInUseTable knows it.
        for (const QString& table : TablesWithColumn("g_sn")) {
            // kzm_goods holds the goods item itself, and the tables of GoodsOwnTables are deleted
            // along with it, so neither counts as use.
            if (table == "kzm_goods" || own.contains(table)) continue;
            ExecSql(QStringLiteral("delete from %1").arg(table));
            ExecSql(QStringLiteral("insert into %1 (g_sn) values ('X9')").arg(table));
            QVERIFY2(GoodsInUseTable("X9") == table, qPrintable(table));
            // GoodsInUseTable names a single table. A row left behind could be found first when
            // the next table's turn comes.
            ExecSql(QStringLiteral("delete from %1").arg(table));
            ++checked;
        }
        // If the list of tables came back empty or short, the loop would pass without testing
        // much. This makes sure that more than thirty were tried.
        QVERIFY(checked > 30);
        QCOMPARE(GoodsInUseTable("X9"), QString());
    }

    void deleteUnusedGoodsTakesItsOwnRows()
    {
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        QVERIFY(AddGoods(Goods("G1", k, "1000")));
        QVERIFY(AddGoods(Goods("G2", k, "1000")));
        EnsureNamedPrices("G1");
        EnsureNamedPrices("G2");
        // A row in kzm_goodstmp does not hold back the deletion and goes together with the goods
        // item, as its named prices do.
        ExecSql("insert into kzm_goodstmp (g_sn, g_name) values ('G1', '螺丝钉')");
        QCOMPARE(DeleteGoods("G1").refusal(), QString());
        QCOMPARE(Count("select count(*) from kzm_goods where g_sn='G1'"), 0);
        QCOMPARE(Count("select count(*) from kzm_goodsprice where g_sn='G1'"), 0);
        QCOMPARE(Count("select count(*) from kzm_goodstmp"), 0);
        // The rows of the other goods item are untouched: its five prices are still there.
        QCOMPARE(Count("select count(*) from kzm_goodsprice where g_sn='G2'"), 5);
    }

    void forbidToggleFollowsTheRow()
    {
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        QVERIFY(AddGoods(Goods("G1", k, "1000")));
        QVERIFY(AddGoods(Goods("G2", k, "1000")));
        // The two goods start in different states. Setting both to the same value would therefore
        // show up as a wrong result for one of them.
        ExecSql("update kzm_goods set g_jy=1 where g_sn='G2'");
        const qint64 id1 = QueryScalar("select id from kzm_goods where g_sn='G1'").toLongLong();
        const qint64 id2 = QueryScalar("select id from kzm_goods where g_sn='G2'").toLongLong();
        // Two clicks on two rows: each row flips from its own state.
        QVERIFY(ToggleGoodsForbidden(id1).value());
        QVERIFY(!ToggleGoodsForbidden(id2).value());
        // The inner select puts the rows in order of their code, so the first figure is that of G1
        // and the second that of G2.
        QCOMPARE(QueryScalar("select group_concat(g_jy) from (select g_jy from kzm_goods where g_sn in ('G1','G2') "
                             "order by g_sn) as t"),
                 QString("1,0"));
        Query q("list");
        // With false the list leaves out forbidden goods, so only G2 remains; with true it shows
        // them as well and marks them in jy_mark.
        q.setSql(GoodsListSql(false));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.str("g_sn"), QString("G2"));
        q.setSql(GoodsListSql(true));
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QVERIFY(q.locate("g_sn", "G1"));
        QCOMPARE(q.str("jy_mark"), QString("√"));
        // Another window may have deleted the goods in the meantime, so an id that is not found
        // gives a message and not a state.
        QCOMPARE(ToggleGoodsForbidden(999999).refusal(), QString("该商品信息已不存在！"));
    }

    void shortCode()
    {
        TestDatabase db;
        const qint64 k = PutClass("1000", 1);
        QVERIFY(AddGoods(Goods("G1", k, "1000")));
        const qint64 id = QueryScalar("select id from kzm_goods where g_sn='G1'").toLongLong();
        // Returns the text as it was stored, trimmed and in capitals, so the caller can show it
        // without reading the row again.
        QCOMPARE(SetGoodsShortCode(id, "  abc "), QString("ABC"));
        QCOMPARE(QueryScalar("select g_jm from kzm_goods where id=?", {SqlValue(id)}), QString("ABC"));
        // An empty entry clears the short code; it is not replaced by the initials here.
        QCOMPARE(SetGoodsShortCode(id, ""), QString());
        QCOMPARE(QueryScalar("select g_jm from kzm_goods where id=?", {SqlValue(id)}), QString());
        // The next modify puts the pinyin initials back.
        QVERIFY(ModifyGoods(id, Goods("G1", k, "1000")));
        QCOMPARE(QueryScalar("select g_jm from kzm_goods where id=?", {SqlValue(id)}), QString("LSD"));
    }

    void namedPrices()
    {
        TestDatabase db;
        // Returns true only when it made the rows. A second call finds them and adds none, so it
        // can be called each time the prices are shown.
        QVERIFY(EnsureNamedPrices("G1"));
        QVERIFY(!EnsureNamedPrices("G1"));
        QVERIFY(EnsureNamedPrices("G2"));
        Query q("prices");
        q.setSql(GoodsPriceSql(), {"G1"});
        q.open();
        QStringList names;
        for (q.first(); !q.eof(); q.next()) names << q.str("gp_name") + "=" + q.str("gp_price");
        QCOMPARE(names.join(','), QString("售价1=0,售价2=0,售价3=0,售价4=0,售价5=0"));
        q.first();
        // Changes one row by its id; the name is stored without its outer blanks.
        QVERIFY(UpdateNamedPrice(q.field("id").asInt64(), " 批发价 ", Money::fromString("12.5")));
        // The query has to be opened again to show the change. The renamed price is still the
        // first row, so renaming does not alter the order.
        q.open();
        QCOMPARE(q.str("gp_name") + "=" + q.str("gp_price"), QString("批发价=12.5"));
        QCOMPARE(Count("select count(*) from kzm_goodsprice where g_sn='G2' and gp_price<>0"), 0);
    }

    void dictionaries_data()
    {
        // The number selects the dictionary in the test below, as the data table holds only plain
        // values. The limit belongs to it, since colours allow 16 characters and the others 32.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<int>("limit");
        QTest::newRow("units") << 0 << "单位名称必须填写！" << 32;
        QTest::newRow("colours") << 1 << "颜色名称必须填写！" << 16;
        QTest::newRow("specifications") << 2 << "规格型号名称必须填写！" << 32;
    }
    void dictionaries()
    {
        QFETCH(int, which);
        QFETCH(QString, empty);
        QFETCH(int, limit);
        TestDatabase db;
        // A Dictionary carries the names of its table and columns, so the same functions and the
        // same checks serve all three.
        const Dictionary& d = which == 0 ? UnitDictionary() : which == 1 ? ColourDictionary() : SpecDictionary();
        const QString count = QStringLiteral("select count(*) from %1").arg(d.table);
        const int before = Count(count);
        QCOMPARE(AddDictionaryEntry(d, "  ").refusal(), empty);
        QVERIFY(!AddDictionaryEntry(d, QString(limit + 1, u'长')));
        QCOMPARE(Count(count), before);
        // The outer blanks go and the parentheses become full-width, while * stays as typed, as
        // sizes need it.
        const QString code = AddDictionaryEntry(d, " 10*20(A) ").value();
        // In each of the three dictionaries the starting data is followed by code 100003.
        QCOMPARE(code, QString("100003"));
        QCOMPARE(QueryScalar(QStringLiteral("select %1 from %2 where %3=?").arg(d.nameColumn, d.table, d.codeColumn),
                             {code}),
                 QString("10*20（A）"));
        QCOMPARE(AddDictionaryEntry(d, "10*20(A)").refusal(), QString()); // names may repeat
        // Deletes by code, so the second entry with the same name stays. Two were added and one is
        // gone, which leaves one more than before.
        DeleteDictionaryEntry(d, code);
        QCOMPARE(Count(count), before + 1);
    }
};

KZM_TEST(TestGoodsRules)

} // namespace test_goods_rules

#include "test_goods_rules.moc"
