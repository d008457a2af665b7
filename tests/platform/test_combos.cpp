// Combo fillers with item codes, action items, defaults of new documents,
// shared partner lists and row tests.
#include "platform/combos.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "fixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

namespace test_combos {

namespace {

// Fills combo boxes from the warehouse table and looks up the default staff, warehouse, supplier
// and customer, each test on a TestDatabase of its own. Items flattens a combo to one string per
// item, "text=code" where the item has a code and the bare text where it has none, so one
// comparison covers order, captions and codes. The expected lists rest on the rows the fixture
// seeds, such as warehouses 100001 and 100002, and on the rows a test adds before it fills.
// Refills go into the same combo, so a filler that kept the old items would fail the next
// comparison.
QStringList Items(const QComboBox& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i) {
        const QString code = ComboItemCode(&c, i);
        out << (code.isEmpty() ? c.itemText(i) : c.itemText(i) + "=" + code);
    }
    return out;
}

// The id is left to the database, so a warehouse added here comes after the seeded ones in lists
// ordered by id. It is not marked as default unless the caller asks, which keeps it inside
// conditions such as ck_default=0.
void AddWarehouse(const QString& sn, const QString& name, int isDefault = 0)
{
    ExecSql("insert into kzm_ckxx (ck_sn, ck_name, ck_default, ck_pos) values (?, ?, ?, 0)", {sn, name, isDefault});
}

} // namespace

class TestCombos : public QObject {
    Q_OBJECT
private slots:
    void plainFillers()
    {
        TestDatabase db;
        QComboBox c;
        // The flag adds two items before the rows: here the blank one comes first and the caption
        // second.
        FillComboBox(&c, "kzm_ckxx", "ck_name", "id", true, "所有仓库");
        QCOMPARE(Items(c), (QStringList{"", "所有仓库", "主仓库", "配料仓库"}));
        // The Cx filler puts the same two the other way round, caption first and blank second, and
        // the descending order applies to the rows alone.
        FillCxComboBox(&c, "kzm_ckxx", "ck_name", "id desc", true, "所有仓库");
        QCOMPARE(Items(c), (QStringList{"所有仓库", "", "配料仓库", "主仓库"}));
        // Without the flag neither the blank nor a caption is added, so index 0 is already a
        // warehouse.
        FillCxComboBox(&c, "kzm_ckxx", "ck_name", "id", false);
        QCOMPARE(Items(c), (QStringList{"主仓库", "配料仓库"}));
        QCOMPARE(CxComboItemCode(&c, 0), QString()); // plain items carry no code
    }

    void codeFillers()
    {
        TestDatabase db;
        AddWarehouse("100003", "门店");
        QComboBox c;
        FillCodeCombo(&c, "kzm_djbz", "dj_name", "dj_sn", "id", "全部");
        QCOMPARE(Items(c), QStringList{"全部=-1"}); // empty table with a header
        // The header carries the code -1, which tells it from the rows with their six-digit codes.
        FillCodeCombo(&c, "kzm_ckxx", "ck_name", "ck_sn", "id", "所有仓库");
        QCOMPARE(Items(c), (QStringList{"所有仓库=-1", "主仓库=100001", "配料仓库=100002", "门店=100003"}));
        // The value for the ? is passed last, after the header caption. Of three warehouses 100002
        // is left out and the other two keep their id order.
        FillCodeComboHeader(&c, "kzm_ckxx", "ck_name", "ck_sn", "id", "where ck_sn<>?", "全部", {"100002"});
        QCOMPARE(Items(c), (QStringList{"全部=-1", "主仓库=100001", "门店=100003"}));
        // The condition drops 100001, the warehouse marked as default, and the order puts 100003
        // before 100002. The trailer follows the rows whatever their order is.
        FillCodeComboTrailer(&c, "kzm_ckxx", "ck_name", "ck_sn", "ck_sn desc", "where ck_default=0", "新增仓库.....");
        QCOMPARE(Items(c), (QStringList{"门店=100003", "配料仓库=100002", "新增仓库.....=-1"}));
        FillCodeComboTrailer(&c, "kzm_ckxx", "ck_name", "ck_sn", "id", "", "新增仓库.....");
        QCOMPARE(Items(c), (QStringList{"主仓库=100001", "配料仓库=100002", "门店=100003"})); // no condition, no trailer
        // With a condition but an empty caption there is no trailer either: three rows, three
        // items.
        FillCodeComboTrailer(&c, "kzm_ckxx", "ck_name", "ck_sn", "id", "where 1=1", "");
        QCOMPARE(c.count(), 3);
        FillCodeComboVcl(&c, "kzm_ckxx", "ck_name", "ck_sn", "id");
        QCOMPARE(Items(c), (QStringList{"主仓库=100001", "配料仓库=100002", "门店=100003"}));
        // The argument changes the caption of the second mode only; the codes 1 and 2 are the same
        // for both kinds.
        FillSettleModeCombo(&c, "cg");
        QCOMPARE(Items(c), (QStringList{"按实付款结算=1", "余款记入应付帐=2"}));
        FillSettleModeCombo(&c, "xs");
        QCOMPARE(Items(c), (QStringList{"按实付款结算=1", "余款记入应收帐=2"}));
    }

    void fillingSelectsNothingQuietly()
    {
        TestDatabase db;
        QComboBox c;
        c.addItem("old", "x");
        c.setCurrentIndex(0);
        // The spy is attached after the old item was selected, so it counts only what the fill
        // itself emits.
        QSignalSpy changed(&c, &QComboBox::currentIndexChanged);
        FillCodeCombo(&c, "kzm_ckxx", "ck_name", "ck_sn", "id");
        // The fill moves the index from 0 to -1, yet listeners must not hear of it, or opening a
        // window would look like a choice by the user.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(c.currentIndex(), -1);
        QCOMPARE(CurrentComboCode(&c), QString());
        // Two items are listed, so -1 and 9 are both out of range and give an empty code.
        QCOMPARE(CxComboItemCode(&c, -1), QString());
        QCOMPARE(CxComboItemCode(&c, 9), QString());
        QVERIFY(SelectComboCode(&c, "100002"));
        QCOMPARE(c.currentText(), QString("配料仓库"));
        QCOMPARE(CurrentComboCode(&c), QString("100002"));
        // A code that is not found also clears the selection: the index goes from 1 to -1 and does
        // not stay on 100002.
        QVERIFY(!SelectComboCode(&c, "nope"));
        QCOMPARE(c.currentIndex(), -1);
        // The item is appended after the two rows, hence index 2.
        AddComboItem(&c, "手工", "7");
        QCOMPARE(FindComboCode(&c, "7"), 2);
    }

    void fixedNamesOnly()
    {
        TestDatabase db;
        QComboBox c;
        // Table name and order must be plain names: a second statement behind either of them
        // raises DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, FillCodeCombo(&c, "kzm_ckxx; drop table kzm_log", "ck_name", "ck_sn", "id"));
        QVERIFY_THROWS_EXCEPTION(DbError, FillCodeCombo(&c, "kzm_ckxx", "ck_name", "ck_sn", "id; drop table kzm_log"));
        // An unknown column or table raises the same DbError, not an empty list.
        QVERIFY_THROWS_EXCEPTION(DbError, FillCodeCombo(&c, "kzm_ckxx", "nosuch", "ck_sn", "id"));
        QVERIFY_THROWS_EXCEPTION(DbError, FillComboBox(&c, "kzm_nosuch", "x", "id", false));
        // The count can only be read while kzm_log still exists, so this shows that neither drop
        // was run.
        QVERIFY(QueryScalar("select count(*) from kzm_log") == "0");
    }

    void actionItemOpensThePicker()
    {
        TestDatabase db;
        QComboBox c;
        // An editable combo has a text of its own, which the last check needs to see emptied.
        c.setEditable(true);
        FillCodeComboTrailer(&c, "kzm_ckxx", "ck_name", "ck_sn", "id", "where 1=1", "新增仓库.....");
        int opened = 0;
        ConnectActionItem(&c, [&] { ++opened; });
        c.setCurrentIndex(0);
        // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the test
        // emits it by hand.
        emit c.activated(0);
        QCOMPARE(opened, 0);
        // Index 2 is the trailer, after the two seeded warehouses.
        c.setCurrentIndex(2);
        emit c.activated(2);
        QCOMPARE(opened, 1);
        // Once the action has run, its caption must not stay behind as if it were a chosen
        // warehouse.
        QCOMPARE(c.currentIndex(), -1);
        QCOMPARE(c.currentText(), QString());
    }

    void staffDefaults()
    {
        TestDatabase db;
        QCOMPARE(DefaultStaffCode(), QString("100001")); // the seed row without a name
        QCOMPARE(DefaultStaffName(), QString());
        // A second row with a name does not displace the unnamed first one.
        ExecSql("insert into kzm_user (u_sn, u_name, u_cg, u_xs, u_kc) values ('100002', '王五', 1, 1, 1)");
        QCOMPARE(DefaultStaffCode(), QString("100001"));
        ExecSql("update kzm_user set u_name='赵六' where u_sn='100001'");
        QCOMPARE(DefaultStaffCode(), QString("100001")); // every row named: the first
        QCOMPARE(DefaultStaffName(), QString("赵六"));
        // With no staff at all the code is empty and nothing is thrown.
        ExecSql("delete from kzm_user");
        QCOMPARE(DefaultStaffCode(), QString());
    }

    void partnerAndWarehouseDefaults()
    {
        TestDatabase db;
        QCOMPARE(DefaultWarehouseCode(), QString("100001"));
        QCOMPARE(DefaultWarehouseName(), QString("主仓库"));
        // All marks are cleared before one is set, so that exactly one warehouse is marked.
        ExecSql("update kzm_ckxx set ck_default=0");
        ExecSql("update kzm_ckxx set ck_default=1 where ck_sn='100002'");
        QCOMPARE(DefaultWarehouseCode(), QString("100002"));
        ExecSql("update kzm_ckxx set ck_default=0");
        QCOMPARE(DefaultWarehouseCode(), QString("100001")); // none marked: lowest id

        QCOMPARE(DefaultSupplierCode(), QString("100001"));
        QCOMPARE(DefaultSupplierName(), QString("普通供货商"));
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_default, ghs_forbid) values ('100002', '乙', 1, 0)");
        // The former default is now forbidden and the new supplier is marked, so 100002 is the
        // answer.
        ExecSql("update kzm_ghsxx set ghs_forbid=1 where ghs_sn='100001'");
        QCOMPARE(DefaultSupplierCode(), QString("100002"));
        ExecSql("update kzm_ghsxx set ghs_forbid=1");
        QCOMPARE(DefaultSupplierCode(), QString()); // every supplier forbidden
        QCOMPARE(DefaultSupplierName(), QString());

        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_default, kh_forbid) values ('100002', '乙客户', 1, 0)");
        ExecSql("update kzm_khxx set kh_default=0 where kh_sn='100001'");
        QCOMPARE(DefaultCustomerCode(), QString("100002"));
        QCOMPARE(DefaultCustomerName(), QString("乙客户"));
        ExecSql("update kzm_khxx set kh_default=0");
        QCOMPARE(DefaultCustomerCode(), QString("100001"));
        // A default row without a name still gives its own code and name.
        ExecSql("update kzm_khxx set kh_default=1, kh_name='' where kh_sn='100002'");
        QCOMPARE(DefaultCustomerCode(), QString("100002"));
        QCOMPARE(DefaultCustomerName(), QString());
    }

    void sharedPartnerLists()
    {
        TestDatabase db;
        // The query belongs to the data module, so a window that opens another statement in it
        // changes it for its other users.
        Query* q = db.dataModule()->Q_Ghsxx;
        OpenSupplierList();
        QVERIFY(q->active());
        QCOMPARE(q->recordCount(), 1);
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_default, ghs_forbid) values ('100002', '乙', 0, 0), "
                "('100003', '丙', 0, 1)");
        OpenSupplierList();
        QCOMPARE(q->recordCount(), 1); // an open list is not refreshed
        OpenQuery(q, "select * from kzm_ghsxx where ghs_sn='100003'");
        // Three suppliers are stored by now; the standard list leaves out the forbidden 100003 and
        // counts 2.
        OpenSupplierList();
        QCOMPARE(q->recordCount(), 2); // another statement: the standard list again
        OpenCustomerList();
        QCOMPARE(db.dataModule()->Q_Khxx->recordCount(), 1);
    }

    void rowTests()
    {
        TestDatabase db;
        QVERIFY(RecordExists("kzm_ckxx", "ck_sn", "where ck_name=?", {"主仓库"}));
        // The value is bound, so its quotes are part of the name looked for and no warehouse has
        // that name.
        QVERIFY(!RecordExists("kzm_ckxx", "ck_sn", "where ck_name=?", {"主仓库' or '1'='1"}));
        QVERIFY(!RecordExists("kzm_ckxx", "ck_fzr", "where ck_sn='100002'")); // empty value counts as missing
        QVERIFY(RecordExists("kzm_ckxx", "ck_sn", ""));
        // Even an alias behind the table name is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, RecordExists("kzm_ckxx x", "ck_sn", ""));
        // The caption is looked up within the given table: it is known for goods and gives an
        // empty field name for customers.
        QCOMPARE(ImportFieldId("商品名称", "kzm_goods"), QString("g_name"));
        QCOMPARE(ImportFieldId("商品名称", "kzm_khxx"), QString());
    }
};

KZM_TEST(TestCombos)

} // namespace test_combos

#include "test_combos.moc"
