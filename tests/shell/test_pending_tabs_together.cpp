// The purchase receipt window and the sales window each list their waiting
// documents in a list of their own: whichever window opens its tab first, the
// other still lists its partners by their own column (ghs_name / kh_name) and
// no "找不到字段" box is shown.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "purchasing/cgjh.h"
#include "sales/spxs.h"
#include "testmain.h"

#include <QTabWidget>
#include <QtTest>
#include <tuple>

namespace test_pending_tabs_together {

using namespace sales;
using namespace purchasing;

namespace {

// The partner names the grid shows (the third column of both lists).
QStringList Listed(DataGrid* g)
{
    QStringList r;
    for (int row = 0; row < g->rowCount(); ++row) r << g->cellText(row, 2);
    return r;
}

} // namespace

class TestPendingTabsTogether : public QObject {
    Q_OBJECT
private slots:
    void eachWindowKeepsItsWaitingList_data()
    {
        QTest::addColumn<bool>("purchaseFirst");
        QTest::newRow("purchase receipt first") << true;
        QTest::newRow("sales window first") << false;
    }

    void eachWindowKeepsItsWaitingList()
    {
        QFETCH(bool, purchaseFirst);
        TestDatabase db;
        MessageRecorder messages;
        CurrentOperatorName = QStringLiteral("admin");
        AutoPrintDocument = "0";
        ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
                "values ('100002', '张三', 0, 0, 1, 1, 1)");
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_note, kh_lwje, kh_default, "
                "kh_pl, kh_forbid) values ('100002', '华南商贸', 'HNSM', '王五', '020', '广州', '', 0, 0, 0, 0)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, ghs_default, "
                "ghs_pl, ghs_forbid) values ('100009', '华东五金', 'HDWJ', '李四', '0571', '杭州', 0, 0, 0, 0)");
        // A receipt and a sale saved to wait for audit.
        const QString saleNo = QStringLiteral("XS240315010001");
        for (const auto& [no, partner, flag] : {std::tuple{QStringLiteral("CJ240101010001"), QStringLiteral("100009"), "cj"},
                                                std::tuple{saleNo, QStringLiteral("100002"), "xs"}})
            ExecSql("insert into kzm_shdj (gl_djh, ghs_sn, ck_sn, sh_rq, u_sn, sh_flag, sh_djzt, sh_yfje, sh_sfje, sh_yhje, "
                    "a_name) values (?, ?, '100001', '2024-03-15', '100002', ?, 0, 1, 0, 0, 'admin')",
                    {no, partner, QString::fromLatin1(flag)});

        TF_Cgjh* purchase = nullptr;
        TF_Spxs* sales = nullptr;
        auto openPurchase = [&] {
            purchase = Kept(F_Cgjh);
            purchase->show();
            purchase->cxPage->setCurrentIndex(1);
            purchase->btnSearch2Click();
        };
        auto openSales = [&] {
            sales = Kept(F_Spxs);
            sales->show();
            sales->cxPage->setCurrentIndex(1);
            sales->btnSearch2Click();
        };
        if (purchaseFirst) {
            openPurchase();
            openSales();
        } else {
            openSales();
            openPurchase();
        }
        // Each refreshes again after the other has listed its own.
        purchase->btnSearch2Click();
        sales->btnSearch2Click();
        QCOMPARE(Listed(purchase->cxGrid2View), QStringList{"华东五金"});
        QCOMPARE(Listed(sales->cxGrid2View), QStringList{"华南商贸"});
        QCOMPARE(purchase->Q_Shdj->str("ghs_name"), QString("华东五金"));
        QCOMPARE(sales->Q_Shdj->str("kh_name"), QString("华南商贸"));
        QCOMPARE(purchase->Q_Shdj->str("gl_djh"), QString("CJ240101010001"));
        QCOMPARE(sales->Q_Shdj->str("gl_djh"), saleNo);
        QVERIFY(purchase->Q_Shdj != sales->Q_Shdj);
        QCOMPARE(messages.texts(), QStringList{});
        delete sales;
        delete purchase;
    }
};

KZM_TEST(TestPendingTabsTogether)

} // namespace test_pending_tabs_together

#include "test_pending_tabs_together.moc"
