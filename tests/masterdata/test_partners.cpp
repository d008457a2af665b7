// Customers and suppliers: what may be deleted, the default flag, refused
// input, the copy between the registers, the dictionaries, the record dialogs
// and the partner info box.
#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/engine/partner_rules.h"
#include "masterdata/partnerinfo.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "previews.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "masterdata/engine/namespace.h"

namespace test_partners {

using namespace masterdata;

namespace {

// The count comes back as text, so callers compare it with "1" or "2" and not with a number. The
// table name is spliced into the statement because a table cannot be a bound parameter.
QString Count(const QString& table)
{
    return QueryScalar(QStringLiteral("select count(*) from %1").arg(table));
}

// Leaves the other members at PartnerInput's own defaults, so a test sets just what it is about.
PartnerInput Named(const QString& name)
{
    PartnerInput in;
    in.name = name;
    return in;
}

// The column is spliced in as an SQL expression, so a caller may pass "ghs_forbid+0" as well as a
// plain name; only the code is bound. A missing row gives an empty text, which the delete test
// uses to see whether the partner is gone.
QString Field(PartnerSide side, const QString& code, const QString& column)
{
    const PartnerTexts& p = PartnerOf(side);
    return QueryScalar(QStringLiteral("select %1 from %2 where %3=?").arg(column, p.table, p.sn), {code});
}

// Deletes every window of the registers before the database goes.
struct Windows {
    // Locals die in reverse order, so a test must declare Windows after its TestDatabase for the
    // windows to go first. Deleting a null pointer does nothing, so a test need not have opened
    // them all.
    ~Windows()
    {
        delete F_Khgl;
        delete F_Ghsgl;
        delete F_Khgl_Add;
        delete F_Khgl_Modi;
        delete F_Ghsgl_Add;
        delete F_Ghsgl_Modi;
        delete F_Khgl_Copy;
        delete F_Ghsgl_Copy;
        delete F_Khgl_Type;
        delete F_Ghsgl_Type;
        delete F_Ghsgl_Jsfs;
        delete F_Zone;
        delete F_Cgth_Ghs;
    }
};

} // namespace

class TestPartners : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, when the locals of the test,
    // its database and windows among them, are already destroyed.
    void cleanup() { ClearProgramState(); }

    // Every kind of reference keeps a partner; the ledger row of the other
    // kind of partner with the same code does not.
    void deleteRefusedWhileReferenced_data()
    {
        // The side travels as an int and is cast back in the test. The type here and the one in
        // QFETCH must be the same, or the fetch fails at run time.
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("reference"); // "?" stands for the partner's code
        QTest::addColumn<bool>("refused");
        const int kh = int(PartnerSide::Customer), ghs = int(PartnerSide::Supplier);
        // The empty statement makes the test skip ExecSql, which leaves a partner that nothing
        // refers to.
        QTest::newRow("customer: nothing") << kh << QString() << false;
        QTest::newRow("customer: sale") << kh << "insert into kzm_lsxsd (gl_djh, kh_sn) values ('XS1', ?)" << true;
        QTest::newRow("customer: return") << kh << "insert into kzm_xsthd (gl_djh, kh_sn) values ('XT1', ?)" << true;
        QTest::newRow("customer: POS sale") << kh << "insert into kzm_posxsd (gl_djh, kh_sn) values ('P1', ?)" << true;
        QTest::newRow("customer: receipt") << kh << "insert into kzm_khfk (kf_sn, kh_sn) values ('KF1', ?)" << true;
        QTest::newRow("customer: ledger row")
            << kh << "insert into kzm_ysyfk (k_type, k_ghskh, k_qcje, k_ljje) values ('kh', ?, 100, 100)" << true;
        // Both registers hand out codes of the same form, so customer 100002 and supplier 100002
        // can exist together. In the shared ledger table k_type alone tells their rows apart, and
        // a check on k_ghskh without it would refuse this delete.
        QTest::newRow("customer: supplier's ledger row")
            << kh << "insert into kzm_ysyfk (k_type, k_ghskh, k_qcje, k_ljje) values ('ghs', ?, 100, 100)" << false;
        QTest::newRow("customer: contract") << kh << "insert into kzm_khhtgl (ht_sn, kh_sn) values ('1', ?)" << true;
        QTest::newRow("customer: goods lent") << kh << "insert into kzm_jhgl (gl_djh, kh_sn) values ('JH1', ?)" << true;
        // No document or ledger row exists here: a balance of a single cent is enough to keep the
        // partner.
        QTest::newRow("customer: balance") << kh << "update kzm_khxx set kh_lwje=0.01 where kh_sn=?" << true;
        QTest::newRow("supplier: nothing") << ghs << QString() << false;
        QTest::newRow("supplier: receipt") << ghs << "insert into kzm_jhd (j_sn, ghs_sn) values ('CJ1', ?)" << true;
        QTest::newRow("supplier: return") << ghs << "insert into kzm_thd (gl_djh, ghs_sn) values ('CT1', ?)" << true;
        QTest::newRow("supplier: pending") << ghs << "insert into kzm_shdj (gl_djh, ghs_sn) values ('CJ2', ?)" << true;
        QTest::newRow("supplier: payment") << ghs << "insert into kzm_ghsfk (gf_sn, ghs_sn) values ('GF1', ?)" << true;
        QTest::newRow("supplier: ledger row")
            << ghs << "insert into kzm_ysyfk (k_type, k_ghskh, k_yfje, k_ljje) values ('ghs', ?, 5, 5)" << true;
        QTest::newRow("supplier: customer's ledger row")
            << ghs << "insert into kzm_ysyfk (k_type, k_ghskh, k_yfje, k_ljje) values ('kh', ?, 5, 5)" << false;
        QTest::newRow("supplier: contract") << ghs << "insert into kzm_htgl (ht_sn, ghs_sn) values ('1', ?)" << true;
        QTest::newRow("supplier: goods") << ghs << "insert into kzm_goods (g_sn, g_name, ghs_sn) values ('1', 'x', ?)"
                                         << true;
        // The balance is negative on purpose: the rule is "not zero", not "greater than zero".
        QTest::newRow("supplier: balance") << ghs << "update kzm_ghsxx set ghs_lwje=-3 where ghs_sn=?" << true;
    }
    void deleteRefusedWhileReferenced()
    {
        QFETCH(int, side);
        QFETCH(QString, reference);
        QFETCH(bool, refused);
        TestDatabase db;
        const PartnerSide s = PartnerSide(side);
        const PartnerTexts& p = PartnerOf(s);
        const QString code = AddPartner(s, Named(QStringLiteral("东方公司"))).value();
        // A new database already holds partner 100001 in either register, so the first one added
        // gets 100002.
        QCOMPARE(code, QStringLiteral("100002"));
        if (!reference.isEmpty()) ExecSql(reference, {code});
        // The check alone and the delete itself must give the same answer. An empty refusal means
        // the action is allowed. The check comes first, because after a successful delete there
        // would be no row left to ask about.
        QCOMPARE(CheckPartnerDelete(s, code).refusal(), refused ? p.hasBusiness : QString());
        QCOMPARE(DeletePartner(s, code).refusal(), refused ? p.hasBusiness : QString());
        // The row has to be gone exactly when no refusal was expected, so a delete that reports
        // success and removes nothing fails here too.
        QCOMPARE(Field(s, code, p.sn).isEmpty(), !refused);
    }

    void builtInPartnerStays()
    {
        TestDatabase db;
        // Nothing refers to partner 100001 in this fresh database, so the refusal comes from its
        // being built in, and its text differs from the one for a partner with business.
        QCOMPARE(DeletePartner(PartnerSide::Customer, "100001").refusal(), QStringLiteral("该客户为系统内置客户，不能删除！"));
        QCOMPARE(DeletePartner(PartnerSide::Supplier, "100001").refusal(),
                 QStringLiteral("该供货商为系统内置供货商，不能删除！"));
        QCOMPARE(Count("kzm_khxx"), QStringLiteral("1"));
        QCOMPARE(Count("kzm_ghsxx"), QStringLiteral("1"));
    }

    void defaultFlagStaysUnique()
    {
        TestDatabase db;
        for (PartnerSide s : {PartnerSide::Customer, PartnerSide::Supplier}) {
            const PartnerTexts& p = PartnerOf(s);
            PartnerInput in = Named(QStringLiteral("甲"));
            in.isDefault = true;
            const QString a = AddPartner(s, in).value();
            const QString b = AddPartner(s, Named(QStringLiteral("乙"))).value();
            // group_concat lists the codes of all flagged rows, so one comparison proves both that
            // the right partner is flagged and that no other is. Two flags would give something
            // like "100002,100003"; none gives an empty text.
            const QString ones = QStringLiteral("select group_concat(%1) from %2 where %3<>0").arg(p.sn, p.table, p.isDefault);
            QCOMPARE(QueryScalar(ones), a);
            // The input still carries isDefault = true from the first partner, so this save has to
            // move the flag from a to b.
            in.name = QStringLiteral("乙");
            QCOMPARE(ModifyPartner(s, b, in).refusal(), QString());
            QCOMPARE(QueryScalar(ones), b);
            QCOMPARE(s == PartnerSide::Customer ? DefaultCustomerCode() : DefaultSupplierCode(), b);
            in.isDefault = false; // unticking leaves no default
            QCOMPARE(ModifyPartner(s, b, in).refusal(), QString());
            QCOMPARE(QueryScalar(ones), QString());
        }
    }

    void badInputWritesNothing_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("message");
        const int kh = int(PartnerSide::Customer), ghs = int(PartnerSide::Supplier);
        // 65 characters, one over the limit of 64. The limit counts characters and not bytes: 64
        // of these would take 192 bytes in UTF-8.
        const QString longName(65, QChar(0x5B57));
        QTest::newRow("empty") << kh << "" << "" << "" << "客户名称必须填写！";
        QTest::newRow("blanks") << ghs << "   " << "" << "" << "供货商名称必须填写！";
        QTest::newRow("stored name") << kh << "普通客户" << "" << "" << "客户已经存在！";
        // The blanks are trimmed before the search for duplicates; compared as typed, this name
        // would pass as new.
        QTest::newRow("stored name with blanks") << ghs << "  普通供货商 " << "" << "" << "供货商已经存在！";
        QTest::newRow("stored name in other case") << kh << "abc co" << "" << "" << "客户已经存在！";
        // The half-width comma becomes a full-width one before the name is compared, so this input
        // meets the stored "甲，乙". Checked before that change, it would slip through and then be
        // stored as a second partner of the same name.
        QTest::newRow("stored once normalised") << kh << "甲,乙" << "" << "" << "客户已经存在！";
        QTest::newRow("name too long") << kh << longName << "" << "" << "客户名称不能超过64个字符！";
        QTest::newRow("contact too long") << ghs << "新供货商" << QString(17, 'x') << "" << "联系人不能超过16个字符！";
        // 256 characters, one over the limit for input. A note of 65 to 255 characters is accepted
        // but stored shortened, as storedTextsAndKeptBalance shows.
        QTest::newRow("note too long") << kh << "新客户" << "" << QString(256, 'n') << "备注不能超过255个字符！";
    }
    void badInputWritesNothing()
    {
        QFETCH(int, side);
        QFETCH(QString, name);
        QFETCH(QString, contact);
        QFETCH(QString, note);
        QFETCH(QString, message);
        TestDatabase db;
        // These two customers are what the "other case" and "normalised" rows collide with. They
        // must be in place before the count is taken, or the count would differ for a reason that
        // has nothing to do with the refusal.
        QVERIFY(AddPartner(PartnerSide::Customer, Named(QStringLiteral("ABC Co"))));
        QVERIFY(AddPartner(PartnerSide::Customer, Named(QStringLiteral("甲，乙"))));
        const PartnerSide s = PartnerSide(side);
        const QString before = Count(PartnerOf(s).table);
        PartnerInput in = Named(name);
        in.contact = contact;
        in.note = note;
        const auto r = AddPartner(s, in);
        QCOMPARE(r.refusal(), message);
        QVERIFY(!r.ok());
        QCOMPARE(Count(PartnerOf(s).table), before);
        // Modify refuses the same way and leaves the row as it was.
        const QString code = AddPartner(s, Named(QStringLiteral("待改"))).value();
        // The same input now goes to an existing partner. Its name clashes with another row, not
        // with its own, so the duplicate rule applies to a modify as well.
        QCOMPARE(ModifyPartner(s, code, in).refusal(), message);
        QCOMPARE(Field(s, code, PartnerOf(s).name), QStringLiteral("待改"));
    }

    void storedTextsAndKeptBalance()
    {
        TestDatabase db;
        PartnerInput in = Named(QStringLiteral("  红星(集团)+A  "));
        in.phone = QStringLiteral("0571-8888");
        // 3 + 100 = 103 characters: under the input limit of 255, so it is not refused, but over
        // the 64 that are kept.
        in.note = QStringLiteral("a,b") + QString(100, 'z');
        in.type = QStringLiteral("A级供货商");
        in.settlement = QStringLiteral("月结");
        const QString code = AddPartner(PartnerSide::Supplier, in).value();
        QCOMPARE(Field(PartnerSide::Supplier, code, "ghs_name"), QStringLiteral("红星(集团)+A"));
        // The short code takes the initials of the Chinese characters, H X J T for 红星集团, keeps the
        // letter A and skips the brackets and the plus sign.
        QCOMPARE(Field(PartnerSide::Supplier, code, "ghs_jm"), QStringLiteral("HXJTA"));
        QCOMPARE(Field(PartnerSide::Supplier, code, "ghs_tele"), QStringLiteral("0571-8888"));
        const QString note = Field(PartnerSide::Supplier, code, "ghs_note");
        QCOMPARE(note.size(), 64); // cut to 64 before it is stored
        QVERIFY(note.startsWith(QStringLiteral("a，b")));
        QCOMPARE(Field(PartnerSide::Supplier, code, "gj_name"), QStringLiteral("月结"));
        // Postings moved the balance (one of them dated ahead); the modify
        // dialog's save leaves it, the display column shows what is owed now.
        ExecSql("insert into kzm_ysyfk (k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) values "
                "('ghs', ?, '2024-01-01', 0, 200, 0, 200), ('ghs', ?, ?, 0, 50, 0, 250)",
                {code, code, QDate::currentDate().addDays(1).toString("yyyy-MM-dd")});
        // Sets the two balance columns apart, 250 against 0, so the checks below can tell which of
        // them a step has written.
        ExecSql("update kzm_ghsxx set ghs_lwje=250, ghs_lwje2=0 where ghs_sn=?", {code});
        in.name = QStringLiteral("红星集团");
        QCOMPARE(ModifyPartner(PartnerSide::Supplier, code, in).refusal(), QString());
        // PartnerInput is saved as a whole, yet the balance belongs to the postings. If the save
        // wrote it, the partner would lose the 250 owed.
        QCOMPARE(Field(PartnerSide::Supplier, code, "ghs_lwje"), QStringLiteral("250"));
        RefreshSupplierDisplayBalances();
        // 200 + 50 = 250: the row dated tomorrow is part of the expected amount.
        QCOMPARE(Field(PartnerSide::Supplier, code, "ghs_lwje2"), QStringLiteral("250"));
        // Keeping its own name is no duplicate.
        QCOMPARE(ModifyPartner(PartnerSide::Supplier, code, in).refusal(), QString());
    }

    void businessLocksTheName()
    {
        TestDatabase db;
        const QString kh = AddPartner(PartnerSide::Customer, Named("客户甲")).value();
        QVERIFY(!PartnerHasBusiness(PartnerSide::Customer, kh));
        // An opening balance does not count as business, so the name may still be changed.
        // Deleting is stricter: there a ledger row with an opening amount is already enough for a
        // refusal. Keep the two rules apart when changing either.
        ExecSql("insert into kzm_ysyfk (k_type, k_ghskh, k_qcje) values ('kh', ?, 80)", {kh}); // opening row only
        QVERIFY(!PartnerHasBusiness(PartnerSide::Customer, kh));
        ExecSql("insert into kzm_ysyfk (k_type, k_ghskh, k_qcje, k_yfje) values ('kh', ?, 0, 10)", {kh});
        QVERIFY(PartnerHasBusiness(PartnerSide::Customer, kh));
        const QString ghs = AddPartner(PartnerSide::Supplier, Named("供货商甲")).value();
        // The return document alone counts as business; no ledger row goes with it.
        ExecSql("insert into kzm_thd (gl_djh, ghs_sn) values ('CT1', ?)", {ghs});
        QVERIFY(PartnerHasBusiness(PartnerSide::Supplier, ghs));
    }

    void copyBetweenRegisters()
    {
        TestDatabase db;
        PartnerInput in = Named(QStringLiteral("华南贸易"));
        in.contact = QStringLiteral("李四");
        in.phone = QStringLiteral("020-1234");
        in.address = QStringLiteral("广州");
        in.note = QStringLiteral("老客户");
        in.type = QStringLiteral("A级客户");
        in.zone = QStringLiteral("省会地区");
        // Set on the source so that the check on ghs_default below means something: the copy must
        // not bring a second default into the other register.
        in.isDefault = true;
        in.forbidden = false;
        const QString kh = AddPartner(PartnerSide::Customer, in).value();
        // A balance on the source, so that the zero expected in the copy shows it was left behind
        // and was not just zero on both sides.
        ExecSql("update kzm_khxx set kh_lwje=99 where kh_sn=?", {kh});

        // The side names the register that receives the copy; the code is looked up in the
        // opposite one. Here customer 100002 becomes a supplier.
        const auto r = CopyPartner(PartnerSide::Supplier, kh);
        QVERIFY(r.ok());
        // The copy gets the next free code of its own register. That it equals the customer's code
        // is chance: both registers held just 100001 before.
        QCOMPARE(*r, QStringLiteral("100002"));
        Query row("Copied");
        row.setSql("select * from kzm_ghsxx where ghs_sn=?", {*r});
        row.open();
        QCOMPARE(row.str("ghs_name"), QStringLiteral("华南贸易"));
        QCOMPARE(row.str("ghs_jm"), QStringLiteral("HNMY"));
        QCOMPARE(row.str("ghs_lxr"), QStringLiteral("李四"));
        QCOMPARE(row.str("ghs_tele"), QStringLiteral("020-1234"));
        QCOMPARE(row.str("ghs_address"), QStringLiteral("广州"));
        QCOMPARE(row.str("ghs_note"), QStringLiteral("老客户"));
        QCOMPARE(row.str("gt_name"), QStringLiteral("A级客户")); // carried by name
        QCOMPARE(row.str("z_name"), QStringLiteral("省会地区"));
        QCOMPARE(row.str("gj_name"), QString());
        QCOMPARE(row.money("ghs_lwje"), Money());
        QCOMPARE(row.money("ghs_lwje2"), Money());
        QVERIFY(!row.field("ghs_default").asBoolean());
        QVERIFY(!row.field("ghs_forbid").asBoolean());
        QCOMPARE(Field(PartnerSide::Customer, kh, "kh_lwje"), QStringLiteral("99")); // the source is untouched

        // Twice: refused, nothing made; after renaming the first copy, a new code.
        QCOMPARE(CopyPartner(PartnerSide::Supplier, kh).refusal(), QStringLiteral("供货商已经存在！"));
        QCOMPARE(Count("kzm_ghsxx"), QStringLiteral("2"));
        ExecSql("update kzm_ghsxx set ghs_name='华南贸易一' where ghs_sn=?", {*r});
        QCOMPARE(CopyPartner(PartnerSide::Supplier, kh).value(), QStringLiteral("100003"));
        // And back: the supplier's name is taken among customers.
        QCOMPARE(CopyPartner(PartnerSide::Customer, QStringLiteral("100003")).refusal(), QStringLiteral("客户已经存在！"));
        QCOMPARE(CopyPartner(PartnerSide::Customer, QStringLiteral("100002")).value(), QStringLiteral("100003"));
    }

    void copyWindowListsThePartnersNotForbidden()
    {
        TestDatabase db;
        MessageRecorder rec;
        Windows w;
        QVERIFY(AddPartner(PartnerSide::Customer, Named("可复制")));
        PartnerInput off = Named("已禁用");
        off.forbidden = true;
        QVERIFY(AddPartner(PartnerSide::Customer, off));
        OpenSupplierList(); // the purchase receipt holds the supplier list open
        // The answer has to be set up before ask(), which returns only once the dialog is
        // finished.
        AnswerNextDialog<TF_Ghsgl_Copy>([](TF_Ghsgl_Copy* d) {
            // QCOMPARE leaves the lambda when it fails. As a local, leave goes out of scope on
            // that path as well.
            auto leave = CloseAfter(d);
            QCOMPARE(d->cxGrid->rowCount(), 2); // 普通客户, 可复制
            // K F Z are the initials of 可复制. Here the typed text filters the grid at once, while
            // the list window waits for F2.
            d->tkey->setText("KFZ");
            QCOMPARE(d->cxGrid->rowCount(), 1);
            QTest::keyClick(d, Qt::Key_F5);
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(Kept(F_Ghsgl_Copy)->ask(), std::optional<QString>("100002"));
        // Zero proves that the dialog did open and the lambda ran; otherwise the checks inside it
        // would be skipped without a sign.
        QCOMPARE(PendingDialogAnswers(), 0);
        // The opener's list shows the new supplier and stands on it.
        QCOMPARE(F_DataModule->Q_Ghsxx->str("ghs_name"), QStringLiteral("可复制"));
        QVERIFY(rec.messages().isEmpty());
    }

    void dictionaries()
    {
        TestDatabase db;
        // One default per table.
        const QString a = AddDictEntry(PartnerDict::Zone, "  华东  ", true).value();
        QCOMPARE(QueryScalar("select z_name from kzm_zone where z_sn=?", {a}), QStringLiteral("华东"));
        const QString b = AddDictEntry(PartnerDict::Zone, "华北", true).value();
        QCOMPARE(QueryScalar("select group_concat(z_sn) from kzm_zone where z_default<>0"), b);
        // Saving an entry under its own name is no duplicate, and the flag moves back from b to a.
        QCOMPARE(ModifyDictEntry(PartnerDict::Zone, a, "华东", true).refusal(), QString());
        QCOMPARE(QueryScalar("select group_concat(z_sn) from kzm_zone where z_default<>0"), a);
        // Refusals write nothing.
        const QString before = Count("kzm_zone");
        QCOMPARE(AddDictEntry(PartnerDict::Zone, " ", false).refusal(), QStringLiteral("地区名称必须填写！"));
        QCOMPARE(AddDictEntry(PartnerDict::Zone, "华北", false).refusal(), QStringLiteral("地区名称已经存在！"));
        QCOMPARE(AddDictEntry(PartnerDict::Settlement, QString(17, 'x'), false).refusal(),
                 QStringLiteral("结算方式名称不能超过16个字符！"));
        QCOMPARE(ModifyDictEntry(PartnerDict::Zone, a, "华北", false).refusal(), QStringLiteral("地区名称已经存在！"));
        QCOMPARE(Count("kzm_zone"), before);
        // A region used by one customer only: the message names suppliers.
        PartnerInput in = Named("用华东的客户");
        // A partner stores the region's name, not its code, so the delete below, which is given a
        // code, has to find users through the name.
        in.zone = QStringLiteral("华东");
        QVERIFY(AddPartner(PartnerSide::Customer, in));
        QCOMPARE(DeleteDictEntry(PartnerDict::Zone, a).refusal(), QStringLiteral("该地区供货商在使用，不能删除！"));
        QCOMPARE(DeleteDictEntry(PartnerDict::Zone, b).refusal(), QString());
        // A settlement method used by a supplier without a type.
        PartnerInput s = Named("现结供货商");
        s.settlement = QStringLiteral("现金");
        QVERIFY(AddPartner(PartnerSide::Supplier, s));
        QCOMPARE(DeleteDictEntry(PartnerDict::Settlement, "100003").refusal(),
                 QStringLiteral("该结算方式已有供货商在使用，不能删除！"));
        // Code 100001 has no special protection in this dictionary, unlike partner 100001 in the
        // registers: an entry nobody uses can be deleted.
        QCOMPARE(DeleteDictEntry(PartnerDict::CustomerType, "100001").refusal(), QString());
    }

    // The dictionary's "退出" refills the combo of the dialog that opened it
    // and selects the row under its cursor; Esc leaves the combo as it was.
    void dictionaryHandsTheRowToItsOpener()
    {
        TestDatabase db;
        MessageRecorder rec;
        Windows w;
        Kept(F_Ghsgl_Add)->show();
        QCOMPARE(F_Ghsgl_Add->comZone->count(), 4); // blank + three regions
        // Added after the combo was filled, so the combo still has four items. The fifth can
        // appear only through the refill when the dictionary is left.
        QVERIFY(AddDictEntry(PartnerDict::Zone, "西部", false));
        AnswerNextDialog<TF_Zone>([](TF_Zone* z) {
            z->query()->locate("z_name", QStringLiteral("西部"));
            z->btnExit->click();
        });
        F_Ghsgl_Add->btnZone->click();
        QCOMPARE(F_Ghsgl_Add->comZone->count(), 5);
        QCOMPARE(F_Ghsgl_Add->comZone->currentText(), QStringLiteral("西部"));
        // The customer dialog's own choice does not touch the supplier dialog.
        Kept(F_Khgl_Add)->show();
        // Index 0 is the blank item, so 1 is the first region. A choice that is not blank lets the
        // Esc case show that nothing was reset.
        F_Khgl_Add->comZone->setCurrentIndex(1);
        AnswerNextDialog<TF_Zone>([](TF_Zone* z) { QTest::keyClick(z, Qt::Key_Escape); });
        F_Khgl_Add->btnZone->click();
        QCOMPARE(F_Khgl_Add->comZone->currentIndex(), 1);
        AnswerNextDialog<TF_Zone>([](TF_Zone* z) {
            z->query()->first();
            z->btnExit->click();
        });
        F_Khgl_Add->btnZone->click();
        QCOMPARE(F_Khgl_Add->comZone->currentText(), QStringLiteral("省会地区"));
        QCOMPARE(F_Ghsgl_Add->comZone->currentText(), QStringLiteral("西部"));
    }

    // The modify dialog keeps a type name the dictionary no longer holds.
    void modifyDialogKeepsMissingDictionaryNames()
    {
        TestDatabase db;
        MessageRecorder rec;
        Windows w;
        PartnerInput in = Named("老客户");
        // AddPartner takes a type name without requiring it in the dictionary, which gives the
        // state left behind when an entry is renamed or deleted later.
        in.type = QStringLiteral("已改名的类型");
        in.zone = QStringLiteral("省会地区");
        const QString code = AddPartner(PartnerSide::Customer, in).value();
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn) values ('XS1', ?)", {code});
        AnswerNextDialog<TF_Khgl_Modi>([](TF_Khgl_Modi* d) {
            // The checks sit in a lambda of their own because a failed QVERIFY or QCOMPARE returns
            // from the function it stands in. It then leaves only the inner one, and the line
            // after it still closes the dialog.
            [d] {
                QVERIFY(!d->tname->isEnabled()); // has business
                QVERIFY(!d->tlwje->isEnabled());
                QCOMPARE(d->comType->currentText(), QStringLiteral("已改名的类型"));
                d->ttele->setText("123");
                QTest::keyClick(d, Qt::Key_F5);
            }();
            if (d->isVisible()) d->closeWithoutAsking(); // never leave the test waiting
        });
        Kept(F_Khgl_Modi)->ask(code);
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(!F_Khgl_Modi->isVisible());
        QVERIFY(rec.messages().isEmpty());
        // The save writes back what the combo shows. Had the dialog dropped the unknown name,
        // changing the phone number would have wiped the customer's type.
        QCOMPARE(Field(PartnerSide::Customer, code, "kt_name"), QStringLiteral("已改名的类型"));
        QCOMPARE(Field(PartnerSide::Customer, code, "kh_tele"), QStringLiteral("123"));
    }

    // The add dialog: refusal keeps the input; a save hands over "xs9" and the
    // code, and the list window shows the new row at once.
    void addDialogFromTheList()
    {
        TestDatabase db;
        MessageRecorder rec;
        Windows w;
        Kept(F_Khgl)->show();
        QCOMPARE(F_Khgl->cxGrid->rowCount(), 1);
        AnswerNextDialog<TF_Khgl_Add>([&](TF_Khgl_Add* d) {
            auto leave = CloseAfter(d);
            d->tname->setText(" 普通客户 ");
            d->btnOK->click();
            QCOMPARE(rec.lastText(), QStringLiteral("客户已经存在！"));
            QVERIFY(d->isVisible());
            // keyClicks sends real key events, so the characters meet the field's filter for
            // typing; setText would not test that.
            QTest::keyClicks(d->tname, "!@#");
            QCOMPARE(d->tname->text(), QStringLiteral(" 普通客户 ")); // refused as typed
            d->tname->setText("新客户");
            d->chkDefault->setChecked(true);
            QTest::keyClick(d, Qt::Key_F5);
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(Kept(F_Khgl_Add)->ask(), std::optional<QString>("100002"));
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(F_Khgl->cxGrid->rowCount(), 2);
        QCOMPARE(F_DataModule->Q_Khxx->str("kh_name"), QStringLiteral("新客户"));
        QCOMPARE(DefaultCustomerCode(), QStringLiteral("100002"));
        // Keyword search finds by short code, F2 pressed in the search field
        // of the list window, active again.
        QApplication::setActiveWindow(F_Khgl);
        // Qt delivers window shortcuts only to the active window, so F2 sent before the activation
        // has arrived could be lost.
        QVERIFY(QTest::qWaitForWindowActive(F_Khgl));
        // The initials of 新客户 in lower case: the search does not mind the case of the short code.
        F_Khgl->tkey->setText("xkh");
        QTest::keyClick(F_Khgl->tkey, Qt::Key_F2);
        QCOMPARE(F_Khgl->cxGrid->rowCount(), 1);
        // The printed list holds the rows the grid shows.
        PreviewRecorder previews;
        F_Khgl->btnPrintClick();
        QCOMPARE(previews.count(), 1);
        const QString text = previews.last().text;
        QVERIFY(text.contains(QStringLiteral("客户信息")));
        QVERIFY(text.contains(QStringLiteral("打印日期：")));
        QVERIFY(text.contains(QStringLiteral("新客户")));
        QVERIFY(!text.contains(QStringLiteral("普通客户")));
        F_Khgl->close();
        // Q_Khxx is shared through the data module. A filter left on it would hide rows from the
        // next window that opens the query.
        QVERIFY(!F_DataModule->Q_Khxx->active());
        QVERIFY(!F_DataModule->Q_Khxx->filtered());
    }

    void listSearchAndForbid()
    {
        TestDatabase db;
        MessageRecorder rec;
        Windows w;
        PartnerInput in = Named("甲公司");
        in.contact = QStringLiteral("张三");
        in.phone = QStringLiteral("111");
        QVERIFY(AddPartner(PartnerSide::Supplier, in));
        in = Named("乙公司");
        in.contact = QStringLiteral("张三");
        in.phone = QStringLiteral("222");
        QVERIFY(AddPartner(PartnerSide::Supplier, in));
        Kept(F_Ghsgl)->show();
        // 张 fits both added suppliers and 22 only the phone 222, so just 100003 meets both
        // conditions. With either one being enough, two rows would remain.
        F_Ghsgl->strlxr = QStringLiteral("张");
        F_Ghsgl->strtele = QStringLiteral("22");
        F_Ghsgl->runSearchFilter(); // all conditions must hold
        QCOMPARE(F_Ghsgl->cxGrid->rowCount(), 1);
        QCOMPARE(F_Ghsgl->currentCode(), QStringLiteral("100003"));
        F_Ghsgl->N4Click();
        // Adding 0 makes the database return the flag as a number, so it can be compared as the
        // text "1" or "0". The same menu action sets the flag and takes it back.
        QCOMPARE(Field(PartnerSide::Supplier, "100003", "ghs_forbid+0"), QStringLiteral("1"));
        F_Ghsgl->N4Click();
        QCOMPARE(Field(PartnerSide::Supplier, "100003", "ghs_forbid+0"), QStringLiteral("0"));
        F_Ghsgl->strlxr.clear();
        F_Ghsgl->strtele.clear();
        F_Ghsgl->runSearchFilter();
        // Empty conditions do not restrict: the built-in supplier and the two added ones are back.
        QCOMPARE(F_Ghsgl->cxGrid->rowCount(), 3);
        // Modify from the list: the list shows the change and stays on the partner.
        F_DataModule->Q_Ghsxx->locate("ghs_sn", "100002");
        AnswerNextDialog<TF_Ghsgl_Modi>([](TF_Ghsgl_Modi*) {
            QCOMPARE(F_Ghsgl_Modi->tname->text(), QStringLiteral("甲公司"));
            F_Ghsgl_Modi->ttele->setText("333");
            F_Ghsgl_Modi->btnOK->click();
        });
        F_Ghsgl->btnModi->click();
        QVERIFY(!F_Ghsgl_Modi->isVisible());
        QCOMPARE(F_Ghsgl->currentCode(), QStringLiteral("100002"));
        const DataGrid* grid = F_Ghsgl->cxGrid;
        // The query's record number is mapped to a grid row, and the cell at column index 2 is the
        // phone. Reading the grid and not the table shows that the list was refreshed after the
        // save.
        QCOMPARE(grid->cellText(grid->gridRow(F_DataModule->Q_Ghsxx->recNo()), 2), QStringLiteral("333"));
        // Delete asks, then deletes the current row.
        F_DataModule->Q_Ghsxx->locate("ghs_sn", "100002");
        // The No serves one question only: the first click leaves all three suppliers, and the
        // second, with no answer set, goes through with the delete.
        rec.answer(MsgAnswer::No);
        F_Ghsgl->btnDele->click();
        QCOMPARE(rec.lastText(), QStringLiteral("您确定要删除当前供货商吗？"));
        QCOMPARE(Count("kzm_ghsxx"), QStringLiteral("3"));
        F_Ghsgl->btnDele->click();
        QCOMPARE(Count("kzm_ghsxx"), QStringLiteral("2"));
        QCOMPARE(F_Ghsgl->cxGrid->rowCount(), 2);
    }

    // The info box reads the partner's ledger, in a program without the
    // purchasing and sales engines too: the receipt's row and a payment
    // entered in the register count, the receipt's header alone does not;
    // a code nobody has gives no amounts.
    void infoBoxReadsTheLedger()
    {
        TestDatabase db;
        Windows w;
        PartnerInput in = Named("宏达");
        in.contact = QStringLiteral("王五");
        const QString ghs = AddPartner(PartnerSide::Supplier, in).value();
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, j_yfje, j_sfje) values ('CJ1', ?, 1000.5, 400)", {ghs});
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, j_yfje, j_sfje) values ('CJ2', ?, 99, 0)", {ghs}); // no ledger row
        ExecSql("insert into kzm_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_type, k_djlx, k_ghskh) values "
                "('CJ1', '2024-03-01', 1000.5, 400, 0, 'ghs', 'CJ', ?), ('FK1', '2024-03-02', 0, 100, 0, 'ghs', 'FK', ?)",
                {ghs, ghs});
        // The rows were inserted without a running balance k_ljje; this works it out from the
        // given date on, and it must come before the box reads the ledger.
        RecomputeLedgerFrom(ghs, "ghs", "2024-03-01");
        // An unknown code gives no value at all, which the caller can tell from a real balance of
        // zero.
        QVERIFY(!LoadPartnerInfo("ghs", "999999").balance.has_value());
        Kept(F_Cgth_Ghs)->setPartner(PartnerSide::Supplier, ghs);
        F_Cgth_Ghs->show();
        QCOMPARE(F_Cgth_Ghs->lblName->text(), QStringLiteral("宏达"));
        QCOMPARE(F_Cgth_Ghs->lblLxr->text(), QStringLiteral("王五"));
        // Payable 1000.5 + 0 = 1,000.50, paid 400 + 100 = 500.00, owed 1000.50 - 500.00 = 500.50.
        // Had the header of CJ2 been counted, the first amount would read 1,099.50.
        QCOMPARE((QStringList{F_Cgth_Ghs->lblYfk->text(), F_Cgth_Ghs->lblSfk->text(), F_Cgth_Ghs->lblQk->text()}),
                 (QStringList{QStringLiteral("1,000.50 元"), QStringLiteral("500.00 元"), QStringLiteral("500.50 元")}));
        F_Cgth_Ghs->close();
    }
};

KZM_TEST(TestPartners)

} // namespace test_partners

#include "test_partners.moc"
