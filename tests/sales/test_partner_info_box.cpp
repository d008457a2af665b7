// The partner info box with the totals the purchasing and sales engines give
// the partner cards, as the program registers them at start-up.
#include "core/dcomm.h"
#include "core/ledger.h"
#include "masterdata/engine/partner_rules.h"
#include "masterdata/partnerinfo.h"
#include "platform/forms.h"
#include "fixture.h"
#include "testmain.h"

#include <QLabel>
#include <QtTest>

#include "masterdata/engine/namespace.h"

namespace test_partner_info_box {

using namespace masterdata;

namespace {

PartnerInput Named(const QString& name)
{
    PartnerInput in;
    in.name = name;
    return in;
}

// Deletes the box before the database goes.
struct Windows {
    ~Windows() { delete F_Cgth_Ghs; }
};

} // namespace

class TestPartnerInfoBox : public QObject {
    Q_OBJECT
private slots:
    // The info box shows the partner's contact data and what its ledger
    // says: made due, paid and the balance.
    void infoBoxFigures()
    {
        TestDatabase db;
        Windows w;
        PartnerInput in = Named("宏达");
        in.contact = QStringLiteral("王五");
        in.note = QStringLiteral("月底结账");
        const QString ghs = AddPartner(PartnerSide::Supplier, in).value();
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, j_yfje, j_sfje) values ('CJ1', ?, 1000.5, 400)", {ghs});
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, j_yfje, j_sfje) values ('CJ2', ?, 200, 200)", {ghs});
        ExecSql("insert into kzm_thd (gl_djh, ghs_sn, th_yfje, th_sfje) values ('CT1', ?, -100, -50)", {ghs});
        ExecSql("insert into kzm_ghsfk (gf_sn, ghs_sn, gf_fkje, gf_je) values ('GF1', ?, 300, 300)", {ghs});
        ExecSql("insert into kzm_ghsfk (gf_sn, ghs_sn, gf_fkje, gf_je, gf_fkfs) values ('GF2', ?, 77, 0, '期初应付')",
                {ghs});
        ExecSql("insert into kzm_ysyfk (k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje) values "
                "('ghs', ?, '2024-01-01', 0, 1000.5, 400), ('ghs', ?, '2024-01-02', 0, 200, 200), "
                "('ghs', ?, '2024-01-03', 0, -100, -50), ('ghs', ?, '2024-01-04', 0, 0, 300)",
                {ghs, ghs, ghs, ghs});
        RecomputeLedgerFrom(ghs, "ghs", "2024-01-01");

        Kept(F_Cgth_Ghs)->setPartner(PartnerSide::Supplier, ghs);
        F_Cgth_Ghs->show();
        QCOMPARE(F_Cgth_Ghs->lblName->text(), QStringLiteral("宏达"));
        QCOMPARE(F_Cgth_Ghs->lblLxr->text(), QStringLiteral("王五"));
        QCOMPARE(F_Cgth_Ghs->lblNote->text(), QStringLiteral("月底结账"));
        QCOMPARE(F_Cgth_Ghs->lblYfk->text(), QStringLiteral("1,100.50 元"));
        QCOMPARE(F_Cgth_Ghs->lblSfk->text(), QStringLiteral("850.00 元"));   // 400 + 200 − 50 + 300, opening row left out
        QCOMPARE(F_Cgth_Ghs->lblQk->text(), QStringLiteral("250.50 元")); // 我方欠款: the caption carries the direction
        F_Cgth_Ghs->close();

        // A customer, then a code nobody has: empty contact data, amounts as they were.
        const QString kh = AddPartner(PartnerSide::Customer, Named("客户乙")).value();
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ls_yfje, ls_sfje) values ('XS1', ?, 80, 30)", {kh});
        ExecSql("insert into kzm_ysyfk (k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje) values "
                "('kh', ?, '2024-01-01', 0, 80, 30)",
                {kh});
        RecomputeLedgerFrom(kh, "kh", "2024-01-01");
        F_Cgth_Ghs->setPartner(PartnerSide::Customer, kh);
        F_Cgth_Ghs->show();
        QCOMPARE(F_Cgth_Ghs->lblName->text(), QStringLiteral("客户乙"));
        QCOMPARE(F_Cgth_Ghs->lblYfk->text(), QStringLiteral("80.00 元"));
        QCOMPARE(F_Cgth_Ghs->lblQk->text(), QStringLiteral("50.00 元"));
        F_Cgth_Ghs->close();
        F_Cgth_Ghs->setPartner(PartnerSide::Customer, QStringLiteral("999999"));
        F_Cgth_Ghs->show();
        QCOMPARE(F_Cgth_Ghs->lblName->text(), QString());
        QCOMPARE(F_Cgth_Ghs->lblYfk->text(), QStringLiteral("80.00 元"));
    }
};

KZM_TEST(TestPartnerInfoBox)

} // namespace test_partner_info_box

#include "test_partner_info_box.moc"
