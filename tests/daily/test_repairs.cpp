// The repair register: rows added, modified, taken back in full or in part
// (the part split off with the sending day and the operator taking it back),
// refusals writing nothing, the lists by sending day and customer keyword,
// no table but the register written, a failure at any statement of a partial
// take-back leaving the register as it was; the window's lookup, lists,
// dialogs, prints and export.
#include "../sales/salesfixture.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"
#include "daily/engine/fcwxgl_rules.h"
#include "daily/fcwxgl.h"
#include "dialogs.h"
#include "fixture.h"
#include "masterdata/partnerpanel.h"
#include "messages.h"
#include "platform/filedialogs.h"
#include "platform/grid.h"
#include "pdfpages.h"
#include "previews.h"
#include "testmain.h"
#include "windowsteps.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "daily/engine/namespace.h"

namespace test_repairs {

using namespace daily;
using namespace daily_windows_test;
using namespace sales_test;

namespace {

const QString kOther = QStringLiteral("100003"); // 北方机电, forbidden

void SeedRepairBooks()
{
    SeedMasterData();
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_note, kh_lwje, kh_default, "
            "kh_pl, kh_forbid) values (?, '北方机电', 'BFJD', '赵六', '010-5678', '北京', '', 0, 0, 0, 1)",
            {kOther});
}

const QString kRegister =
    "select g_sn, wx_rq, kh_sn, wx_sl, wx_zt, wx_backrq, wx_note, a_name from kzm_fcwxd order by id";

QString Today()
{
    return TodayText();
}

qint64 Add(const QString& qty, const QString& customer = kCustomer, const QString& goods = kScrew)
{
    return Must(AddRepair(PostingContext::Current(), {goods, customer, Money::fromString(qty), QStringLiteral(" 不通电! ")}));
}

QStringList List(const RepairFilter& f)
{
    const SqlText s = RepairListSql(f);
    QStringList rows;
    for (const QString& r : Rows("select id, wx_rq, kh_name, wx_sl from (" + s.sql + ") l", s.params)) rows << r;
    return rows;
}

} // namespace

class TestRepairs : public QObject {
    Q_OBJECT
private slots:
    void addRefusals_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("quantity 0") << kScrew << kCustomer << "0" << "数量必须大于0！";
        QTest::newRow("quantity below 0") << kScrew << kCustomer << "-1" << "数量必须大于0！";
        QTest::newRow("no customer") << kScrew << "" << "1" << "请选择客户！";
        QTest::newRow("customer not there") << kScrew << "100099" << "1" << "请选择客户！";
        QTest::newRow("no goods") << "" << kCustomer << "1" << "请选择商品！";
        QTest::newRow("goods not there") << "99999999" << kCustomer << "1" << "请选择商品！";
    }
    void addRefusals()
    {
        QFETCH(QString, goods);
        QFETCH(QString, customer);
        QFETCH(QString, qty);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedRepairBooks();
        const auto r = AddRepair(PostingContext::Current(), {goods, customer, Money::fromString(qty), "x"});
        QVERIFY(!r);
        QCOMPARE(r.refusal(), refusal);
        QVERIFY(Rows(kRegister).isEmpty());
    }

    // Add, modify, take back 3 of 5 (the part split off in the taker's name),
    // then the remaining 2 (the row itself, its adder kept); taken-back rows
    // can no longer be changed; only the register is written.
    void stateTable()
    {
        TestDatabase db;
        SeedRepairBooks();
        const auto before = FullDump();
        const qint64 id = Add("4");
        const QString today = Today();
        QCOMPARE(Rows(kRegister), QStringList{"10010001|" + today + "|100002|4|0||不通电！|admin"});
        Must(ModifyRepair(id, {QString(), kOther, Money(5), "  换主板 "}));
        QCOMPARE(Rows(kRegister), QStringList{"10010001|" + today + "|100003|5|0||换主板|admin"});
        // The row was sent last month; the take-back keeps that day.
        ExecSql("update kzm_fcwxd set wx_rq='2024-02-20'");
        const PostingContext clerk = PostingContext::OnBehalfOf("clerk");
        QCOMPARE(TakeBackRepair(clerk, id, Money(6)).refusal(), QString("取回数量不能大于返厂数量！"));
        QCOMPARE(TakeBackRepair(clerk, id, Money(0)).refusal(), QString("数量必须大于0！"));
        QVERIFY(TakeBackRepair(clerk, id, Money(3)));
        QCOMPARE(Rows(kRegister), (QStringList{"10010001|2024-02-20|100003|2|0||换主板|admin",
                                               "10010001|2024-02-20|100003|3|1|" + today + "|换主板|clerk"}));
        QCOMPARE(TakeBackRepair(clerk, id, Money(3)).refusal(), QString("取回数量不能大于返厂数量！"));
        QVERIFY(TakeBackRepair(clerk, id, Money(2)));
        QCOMPARE(Rows(kRegister), (QStringList{"10010001|2024-02-20|100003|2|1|" + today + "|换主板|admin",
                                               "10010001|2024-02-20|100003|3|1|" + today + "|换主板|clerk"}));
        const QString gone = "该返厂记录已取回或已删除！";
        QCOMPARE(TakeBackRepair(clerk, id, Money(1)).refusal(), gone);
        QCOMPARE(ModifyRepair(id, {QString(), kCustomer, Money(1), ""}).refusal(), gone);
        QVERIFY(!DeleteRepair(id));
        QCOMPARE(Rows("select count(*) from kzm_fcwxd"), QStringList{"2"});
        QCOMPARE(ChangedTables(before, FullDump()), QStringList{"kzm_fcwxd"});
        const qint64 other = Add("1");
        QVERIFY(DeleteRepair(other));
        QCOMPARE(Rows("select count(*) from kzm_fcwxd where wx_zt=0"), QStringList{"0"});
    }

    void modifyRefusals()
    {
        TestDatabase db;
        SeedRepairBooks();
        const qint64 id = Add("2");
        const auto rows = Rows(kRegister);
        QCOMPARE(ModifyRepair(id, {QString(), kCustomer, Money(0), ""}).refusal(), QString("数量必须大于0！"));
        QCOMPARE(ModifyRepair(id, {QString(), "", Money(1), ""}).refusal(), QString("请选择客户！"));
        QCOMPARE(Rows(kRegister), rows);
    }

    // A failure at any statement of a partial take-back leaves the register
    // as it was: the row is not lowered without the part split off.
    void partialTakeBackIsOneTransaction()
    {
        TestDatabase db;
        SeedRepairBooks();
        const qint64 id = Add("5");
        int statements = 0;
        const QString failure = CheckFailureAtEveryStatement(
            [&] {
                const auto r = TakeBackRepair(PostingContext::Current(), id, Money(2));
                if (!r) throw std::runtime_error(r.refusal().toStdString());
            },
            &statements);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(statements >= 3);
    }

    // The lists by sending day with the whole end day counted and by a
    // keyword in the customer's code, name or short code (not the phone).
    void lists_data()
    {
        QTest::addColumn<bool>("takenBack");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("period ends on the day sent") << false << "2024-03-01" << "2024-03-31" << ""
                                                     << QStringList{"2024-03-15", "2024-03-31", "2024-03-01"};
        QTest::newRow("next period") << false << "2024-04-01" << "2024-04-30" << "" << QStringList{"2024-04-01"};
        QTest::newRow("name") << false << "2024-01-01" << "2024-12-31" << "华南" << QStringList{"2024-03-31", "2024-03-01"};
        QTest::newRow("short code, any case") << false << "2024-01-01" << "2024-12-31" << "hnsm"
                                              << QStringList{"2024-03-31", "2024-03-01"};
        QTest::newRow("code") << false << "2024-01-01" << "2024-12-31" << "100003"
                              << QStringList{"2024-04-01", "2024-03-15"};
        QTest::newRow("phone finds nothing") << false << "2024-01-01" << "2024-12-31" << "020-1234" << QStringList{};
        QTest::newRow("wildcard typed finds nothing") << false << "2024-01-01" << "2024-12-31" << "%" << QStringList{};
        QTest::newRow("taken back: by the day sent") << true << "2024-02-01" << "2024-02-29" << ""
                                                     << QStringList{"2024-02-10"};
        QTest::newRow("taken back today, sent before") << true << "2024-03-01" << "2024-03-31" << "" << QStringList{};
    }
    void lists()
    {
        QFETCH(bool, takenBack);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, keyword);
        QFETCH(QStringList, days);
        TestDatabase db;
        SeedRepairBooks();
        const QList<QPair<QString, QString>> sent = {{"2024-03-01", kCustomer},
                                                     {"2024-03-31", kCustomer},
                                                     {"2024-03-15", kOther},
                                                     {"2024-04-01", kOther},
                                                     {"2024-02-10", kCustomer}};
        for (const auto& s : sent) {
            const qint64 id = Add("1", s.second);
            ExecSql("update kzm_fcwxd set wx_rq=? where id=?", {s.first, id});
        }
        QVERIFY(TakeBackRepair(PostingContext::Current(), Rows("select max(id) from kzm_fcwxd").first().toLongLong(), Money(1)));
        QStringList listed;
        for (const QString& r : List({takenBack, from, to, keyword})) listed << r.section('|', 1, 1);
        QCOMPARE(listed, days);
    }

    // A row whose customer or goods is gone is still listed.
    void listKeepsRowsOfGoneMasterData()
    {
        TestDatabase db;
        SeedRepairBooks();
        Add("2");
        ExecSql("delete from kzm_khxx where kh_sn=?", {kCustomer});
        ExecSql("delete from kzm_goods where g_sn=?", {kScrew});
        const SqlText s = RepairListSql({false, "2000-01-01", "2999-12-31", ""});
        QCOMPARE(Rows("select kh_sn, coalesce(kh_name, ''), g_sn, coalesce(g_name, ''), wx_sl from (" + s.sql + ") l",
                      s.params),
                 QStringList{"100002||10010001||2"});
    }

    // Both printed lists with long names and notes on many rows: portrait
    // pages, nothing printed outside the margins, every row's goods code whole.
    void printedListsFitThePage()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedRepairBooks();
        ExecSql("update kzm_khxx set kh_name='远大建材集团华东分公司第三销售部门' where kh_sn=?", {kCustomer});
        ExecSql("update kzm_goods set g_name='工业级不锈钢内六角圆柱头螺丝', gg_name='M6×25-A2-70' where g_sn=?",
                {kScrew});
        for (int i = 0; i < 40; ++i) {
            const qint64 id = Must(AddRepair(PostingContext::Current(),
                                             {kScrew, kCustomer, Money(12345),
                                              QString("主板烧坏，客户要求三日内修好并送货上门，联系人王先生").left(50)}));
            if (i % 2) QVERIFY(TakeBackRepair(PostingContext::Current(), id, Money(1)));
        }
        const QString shots = qEnvironmentVariable("KZM_WINDOW_SHOTS");
        QTemporaryDir dir;
        QStringList faults;
        int printed = 0;
        SetPreviewHandler([&](const Report& r) {
            const QString pdf = (shots.isEmpty() ? dir.path() : shots) + QString("/repair_list_%1.pdf").arg(++printed);
            r.exportPdf(pdf);
            const QList<PdfPage> pages = ReadPdfPages(pdf);
            if (pages.isEmpty() || pages.first().size.width() > pages.first().size.height())
                faults << pdf + ": not portrait";
            faults << WordsOutside(pages, r.page().margins);
            const int rows = WholeCount(pages, kScrew);
            if (rows != (printed == 1 ? 40 : 20)) faults << pdf + QString(": %1 rows").arg(rows);
        });
        TF_Fcwxgl* w = Kept(F_Fcwxgl);
        w->show();
        Settle();
        w->btn_Prin->click();
        w->cxPage->setCurrentIndex(TF_Fcwxgl::TakenBackTab);
        Settle();
        w->btn_Prin2->click();
        SetPreviewHandler(nullptr);
        QCOMPARE(printed, 2);
        QCOMPARE(faults, QStringList());
        w->close();
        delete w;
    }

    // The window: the lookup finds a customer by phone and the pick lists his
    // rows by name; the add dialog keeps the customer picked when his name is
    // edited and refuses without a goods row; modify, take back and delete
    // from the first tab; the prints and an empty export.
    void window()
    {
        TestDatabase db;
        MessageRecorder messages;
        PreviewRecorder previews;
        SeedRepairBooks();
        ExecSql("update kzm_khxx set kh_forbid=0 where kh_sn=?", {kOther});
        Add("5", kOther);
        TF_Fcwxgl* w = Kept(F_Fcwxgl);
        w->show();
        Settle();
        QCOMPARE(w->cxGrid11View->rowCount(), 1);
        // Typing a phone number finds the customer in the lookup; F2 does nothing meanwhile.
        QTest::keyClicks(w->tKhName1, "1234");
        Settle();
        QVERIFY(w->RzPanelKh->isVisible());
        QCOMPARE(w->RzPanelKh->gridAll->rowCount(), 1);
        Press(w, Qt::Key_F2);
        QCOMPARE(w->cxGrid11View->rowCount(), 1);
        w->RzPanelKh->choose();
        QVERIFY(!w->RzPanelKh->isVisible());
        QCOMPARE(w->tKhName1->text(), kCustomerName);
        QCOMPARE(w->cxGrid11View->rowCount(), 0);

        // Add for the customer picked, then his name edited by hand.
        AnswerNextDialog<TF_Fcwxgl_Add>([&](TF_Fcwxgl_Add* d) {
            d->tKey->setText("没有这种商品");
            d->tKhName2->setText("北方");
            d->RzPanelKh->filter("北方");
            d->RzPanelKh->choose();
            d->tKhName2->setText("北方机电公司");
            d->tsl->setValue(Money(2));
            d->btnOK->click();
            QCOMPARE(messages.lastText(), QString("请选择商品！"));
            d->tKey->setText("螺丝");
            Shoot(d, "F_Fcwxgl_Add");
            d->btnOK->click();
        });
        w->btn_AddClick();
        QCOMPARE(Rows("select kh_sn, wx_sl from kzm_fcwxd order by id"), (QStringList{"100003|5", "100003|2"}));
        w->tKhName1->clear();
        w->runTab(TF_Fcwxgl::AtFactoryTab);
        QCOMPARE(w->cxGrid11View->rowCount(), 2);
        Shoot(w, "F_Fcwxgl");

        // Modify the newest row: its customer preselected.
        AnswerNextDialog<TF_Fcwxgl_Modi>([](TF_Fcwxgl_Modi* d) {
            QCOMPARE(d->comKh->currentText(), QString("北方机电"));
            d->comKh->setCurrentIndex(d->comKh->findText(kCustomerName));
            d->tsl->setValue(Money(3));
            Shoot(d, "F_Fcwxgl_Modi");
            d->btnOK->click();
        });
        w->btn_ModiClick();
        QCOMPARE(Rows("select kh_sn, wx_sl from kzm_fcwxd order by id"), (QStringList{"100003|5", "100002|3"}));
        // Take back more than is there (refused), then 1 of the 3.
        AnswerNextDialog<TF_Fcwxgl_Back>([&](TF_Fcwxgl_Back* d) {
            QCOMPARE(d->wx_sl->text(), QString("3"));
            d->tsl->setValue(Money(4));
            d->btnOK->click();
            QCOMPARE(messages.lastText(), QString("取回数量不能大于返厂数量！"));
            d->tsl->setValue(Money(1));
            Shoot(d, "F_Fcwxgl_Back");
            d->btnOK->click();
        });
        w->btn_QuhuiClick();
        QCOMPARE(Rows("select kh_sn, wx_sl, wx_zt from kzm_fcwxd order by id"),
                 (QStringList{"100003|5|0", "100002|2|0", "100002|1|1"}));
        w->cxPage->setCurrentIndex(TF_Fcwxgl::TakenBackTab);
        Settle();
        QCOMPARE(w->cxGrid21View->rowCount(), 1);
        Shoot(w, "F_Fcwxgl_2");
        w->btn_Prin2->click();
        QCOMPARE(previews.count(), 1);
        QVERIFY(previews.last().text.contains("取回登记信息"));
        QVERIFY(previews.last().text.contains("取回日期"));
        w->cxPage->setCurrentIndex(TF_Fcwxgl::AtFactoryTab);
        w->btn_Prin->click();
        QVERIFY(previews.last().text.contains("返厂维修信息"));
        QVERIFY(previews.last().text.contains("北方机电"));

        // Delete: declined, then confirmed.
        messages.answer(MsgAnswer::No);
        w->btn_DeleClick();
        QCOMPARE(Rows("select count(*) from kzm_fcwxd"), QStringList{"3"});
        w->btn_DeleClick();
        QCOMPARE(messages.lastText(), QString("您确定要删除当前商品吗？"));
        QCOMPARE(Rows("select count(*) from kzm_fcwxd"), QStringList{"2"});

        // An empty list exports nothing: no file dialog is asked.
        w->tKhName1->setText("没有这个客户");
        w->runTab(TF_Fcwxgl::AtFactoryTab);
        QCOMPARE(w->cxGrid11View->rowCount(), 0);
        bool asked = false;
        SetFileDialogHandler([&](const FileDialogRequest&) {
            asked = true;
            return QString();
        });
        w->btn_Export->click();
        SetFileDialogHandler(nullptr);
        QVERIFY(!asked);
        QCOMPARE(PendingDialogAnswers(), 0);
        w->close();
        delete w;
        delete F_Fcwxgl_Add.data();
        delete F_Fcwxgl_Modi.data();
        delete F_Fcwxgl_Back.data();
    }
};

KZM_TEST(TestRepairs)

} // namespace test_repairs

#include "test_repairs.moc"
