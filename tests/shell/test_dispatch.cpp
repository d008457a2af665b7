// Rights of the role and the functions of the main window.
#include "core/comm.h"
#include "core/dcomm.h"
#include "shell/mainform.h"
#include "shell/mainform_functions.h"
#include "core/rights.h"
#include "purchasing/cgjh.h"
#include "dialogs.h"
#include "messages.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_dispatch {

using namespace sales;

namespace {
// A function window that closes itself as soon as it is shown.
class Probe : public QDialog {
public:
    explicit Probe(QWidget* parent = nullptr) : QDialog(parent) { ++created; }
    int exec() override
    {
        ++shown;
        wasModal = true;
        QTimer::singleShot(0, this, &QDialog::accept);
        return QDialog::exec();
    }
    static inline int created = 0;
    int shown = 0;
    bool wasModal = false;
};
QPointer<Probe> F_Probe;
QPointer<Probe> F_Probe2;

void SetRole(const QString& role, const QString& column, const SqlValue& rights)
{
    if (QueryScalar("select count(*) from kzm_role where r_sn=?", {role}) == "0")
        ExecSql("insert into kzm_role (r_sn, r_name) values (?, '测试')", {role});
    ExecSql(QString("update kzm_role set %1=? where r_sn=?").arg(column), {rights, role});
}
} // namespace

class TestDispatch : public QObject {
    Q_OBJECT
private slots:
    void rightGranted_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("granted");
        QTest::newRow("empty") << "" << 1 << false;
        QTest::newRow("shorter") << "11111111" << 9 << false;
        QTest::newRow("last") << "11111111" << 8 << true;
        QTest::newRow("0 then 1, first") << "01" << 1 << false;
        QTest::newRow("0 then 1, second") << "01" << 2 << true;
        QTest::newRow("position 0") << "111" << 0 << false;
        QTest::newRow("other character") << "x1" << 1 << false;
    }
    void rightGranted()
    {
        QFETCH(QString, rights);
        QFETCH(int, position);
        QFETCH(bool, granted);
        QCOMPARE(RightGranted(rights, position), granted);
    }

    // The role row is read at every call.
    void hasRight()
    {
        TestDatabase db;
        CurrentOperatorRole = "100001";
        for (const char* c : {"cggl", "xsgl", "scjg", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"}) {
            QVERIFY(HasRight(c, 1));
            QVERIFY(HasRight(c, 32));
        }
        SetRole("100002", "qtcz", "11111111");
        CurrentOperatorRole = "100002";
        QVERIFY(HasRight(RightGroup::Settings, 8));
        QVERIFY(!HasRight(RightGroup::Settings, 9));
        QVERIFY(!HasRight(RightGroup::Purchase, 1)); // null
        SetRole("100002", "cggl", "");
        QVERIFY(!HasRight(RightGroup::Purchase, 1));
        SetRole("100002", "cggl", "01");
        QVERIFY(!HasRight(RightGroup::Purchase, 1));
        QVERIFY(HasRight(RightGroup::Purchase, 2));
        SetRole("100002", "cggl", "10");
        QVERIFY(HasRight(RightGroup::Purchase, 1));
        QVERIFY(!HasRight(RightGroup::Purchase, 2));
        // Only the eight group columns are ever asked.
        QVERIFY(!HasRight("r_sn", 1));
        QVERIFY(!HasRight("cggl from kzm_role union select '1'", 1));
        // A role without its row is refused everything.
        CurrentOperatorRole = "999999";
        QVERIFY(!HasRight(RightGroup::Purchase, 1));
        CurrentOperatorRole.clear();
        QVERIFY(!HasRight(RightGroup::Purchase, 1));
    }

    // Every button reaches a function of the table, names are unique, every
    // panel and the top bar have their buttons.
    void buttonTable()
    {
        QSet<QString> names;
        QSet<QString> reached;
        int perPanel[9] = {};
        for (const FunctionButton& b : FunctionButtons()) {
            QVERIFY2(FindFunction(b.handler), b.handler);
            QVERIFY2(!names.contains(b.name), b.name);
            names << b.name;
            reached << b.handler;
            ++perPanel[b.panel];
        }
        // Each handler once: the lookup takes the first entry of a handler,
        // so a second one would never be reached (or hide the first).
        QSet<QString> listed;
        for (const FunctionEntry& f : FunctionTable()) {
            QVERIFY2(!listed.contains(f.handler), f.handler);
            listed << f.handler;
            QVERIFY2(reached.contains(f.handler), f.handler);
            QVERIFY2(!f.column || (IsRightColumn(f.column) && f.position >= 1 && QString(f.denial).endsWith("！")),
                     f.handler);
        }
        for (int n = 0; n <= 8; ++n) QVERIFY(perPanel[n] > 0);

        TestDatabase db;
        TF_MainForm main;
        QStringList top;
        for (QAbstractButton* b : main.topBar()->findChildren<QAbstractButton*>()) top << b->objectName();
        QCOMPARE(top, QStringList({"btn_Hbgl", "btn_Djcx", "btn_Xsfx", "btn_Kccx", "btn_Rjbz", "btn_Tcxt"}));
        for (int n = 1; n <= 8; ++n)
            for (QAbstractButton* b : main.panel(n)->findChildren<QAbstractButton*>())
                QVERIFY2(b->objectName().contains(QString("_Menu%1_").arg(n)), qPrintable(b->objectName()));
        QCOMPARE(main.functionButton("btn_Menu1_Btn1")->text(), QString("采购进货"));
        QVERIFY(main.panel(1)->isVisibleTo(&main));
        QVERIFY(!main.panel(2)->isVisibleTo(&main));
        main.groupButton(2)->click();
        QVERIFY(main.panel(2)->isVisibleTo(&main));
        QVERIFY(!main.panel(1)->isVisibleTo(&main));
    }

    void refusedAndUnbuilt()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SetRole("100002", "cggl", "01000");
        CurrentOperatorRole = "100002";
        TF_MainForm main;
        const WindowFactory kept = SetFunctionWindow("btn_Menu1_Btn2Click", {});
        const WindowFactory kept1 = SetFunctionWindow("btn_Menu1_Btn1Click", {});
        main.functionButton("btn_Menu1_Btn1")->click();
        main.functionButton("btn_Menu1_Btn2")->click();
        QCOMPARE(msgs.texts(), QStringList({"您没有权限进行采购进货！", "此功能尚未完成"}));
        QCOMPARE(msgs.messages()[0].title, QString("系统提示"));
        QCOMPARE(msgs.messages()[1].title, QString("系统提示"));
        // The right is read again at the next click.
        SetRole("100002", "cggl", "11000");
        msgs.clear();
        main.functionButton("btn_Menu1_Btn1")->click();
        QCOMPARE(msgs.texts(), QStringList{"此功能尚未完成"});
        // Refused: the denial names of a few handlers.
        SetRole("100002", "xsgl", "000000");
        SetRole("100002", "kcgl", "0000000");
        msgs.clear();
        for (const char* b : {"btn_Menu2_Btn2", "btn_Menu3_Right3", "img_Menu3_Cangku", "img_Menu8_Cangku"})
            main.functionButton(b)->click();
        QCOMPARE(msgs.texts(), QStringList({"您没有权限进行收银员POS销售！", "您没有权限进行库存成本统计！",
                                            "您没有权限进行库存商品变动查询！", "您没有权限进行库存商品变动查询！"}));
        SetFunctionWindow("btn_Menu1_Btn2Click", kept);
        SetFunctionWindow("btn_Menu1_Btn1Click", kept1);
    }

    // A granted function: its window is created once, kept and shown modally;
    // two buttons of one window ask for their own rights and share it.
    void windowsKept()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SetRole("100002", "cggl", "01001");
        SetRole("100002", "xsgl", "00000");
        CurrentOperatorRole = "100002";
        TF_MainForm main;
        const WindowFactory kept2 = SetFunctionWindow("btn_Menu1_Btn2Click", Window(F_Probe2));
        const WindowFactory kept5 = SetFunctionWindow("btn_Menu1_Btn5Click", Window(F_Probe));
        const WindowFactory kept7 = SetFunctionWindow("btn_Menu2_Btn7Click", Window(F_Probe));
        Probe::created = 0;
        main.functionButton("btn_Menu1_Btn2")->click();
        main.functionButton("btn_Menu1_Btn2")->click();
        QVERIFY(F_Probe2);
        QCOMPARE(F_Probe2->shown, 2);
        QVERIFY(F_Probe2->wasModal);
        QCOMPARE(F_Probe2->parentWidget(), &main);
        QCOMPARE(Probe::created, 1);
        main.functionButton("btn_Menu1_Btn5")->click();
        main.functionButton("img_Menu1_Cangku")->click();
        main.functionButton("btn_Menu2_Btn7")->click(); // xsgl 5 refused
        QCOMPARE(Probe::created, 2);
        QCOMPARE(F_Probe->shown, 2);
        QCOMPARE(msgs.texts(), QStringList{"您没有权限进行当前库存查询！"});
        SetRole("100002", "xsgl", "00001");
        main.functionButton("btn_Menu2_Btn7")->click();
        QCOMPARE(F_Probe->shown, 3);
        QCOMPARE(Probe::created, 2);
        SetFunctionWindow("btn_Menu1_Btn2Click", kept2);
        SetFunctionWindow("btn_Menu1_Btn5Click", kept5);
        SetFunctionWindow("btn_Menu2_Btn7Click", kept7);
    }

    // Windows go with the main window; the next one creates them anew.
    void windowsGoWithTheMainWindow()
    {
        TestDatabase db;
        CurrentOperatorRole = "100001";
        const WindowFactory kept = SetFunctionWindow("btn_Menu1_Btn5Click", Window(F_Probe));
        for (int round = 0; round < 2; ++round) {
            TF_MainForm main;
            main.functionButton("btn_Menu1_Btn5")->click();
            QVERIFY(F_Probe);
            QCOMPARE(F_Probe->shown, 1);
        }
        QVERIFY(!F_Probe);
        SetFunctionWindow("btn_Menu1_Btn5Click", kept);
    }

    // The sales button shows the transfer sale after the sales window only
    // when the clerk left that window by "调货销售"; the window's choice is
    // used once, so a later plain close shows no transfer sale.
    void salesFollowUp()
    {
        TestDatabase db;
        MessageRecorder msgs;
        CurrentOperatorRole = "100001";
        TF_MainForm main;
        int salesShown = 0, transferShown = 0;
        const auto answerSales = [&](bool toTransfer) {
            AnswerNextDialog("F_Spxs", [&salesShown, toTransfer](QDialog* d) {
                ++salesShown;
                if (toTransfer)
                    d->findChild<QPushButton*>("btnThxs")->click();
                else
                    d->close();
            });
        };
        // Closes the transfer sale should it show.
        AnswerNextDialog("F_Thxs", [&transferShown](QDialog* d) {
            ++transferShown;
            d->close();
        });

        answerSales(false);
        main.functionButton("btn_Menu2_Btn1")->click();
        QCOMPARE(salesShown, 1);
        QCOMPARE(transferShown, 0);

        answerSales(true);
        main.functionButton("btn_Menu2_Btn1")->click();
        QCOMPARE(salesShown, 2);
        QCOMPARE(transferShown, 1);
        QCOMPARE(PendingDialogAnswers(), 0);

        AnswerDialogIfShown("F_Thxs", [&transferShown](QDialog* d) {
            ++transferShown;
            d->close();
        });
        answerSales(false);
        main.functionButton("btn_Menu2_Btn1")->click();
        QCOMPARE(salesShown, 3);
        QCOMPARE(transferShown, 1);
        DropDialogAnswers();
        QCOMPARE(msgs.texts(), QStringList());
    }

    // Functions without a right: the skin window opens for any role.
    void noRightAsked()
    {
        TestDatabase db;
        MessageRecorder msgs;
        CurrentOperatorRole = "999999";
        TF_MainForm main;
        // The maintenance hub opens without a right of its own.
        AnswerNextDialog("F_Xtwh", [](QDialog* d) { d->close(); });
        main.functionButton("btn_Menu6_Btn9")->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        // So does the help window.
        AnswerNextDialog("F_Rjbz", [](QDialog* d) { d->close(); });
        main.functionButton("btn_Rjbz")->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(msgs.texts(), QStringList());
        main.functionButton("btn_Menu1_Btn1")->click();
        QCOMPARE(msgs.lastText(), QString("您没有权限进行采购进货！"));
    }

    void mainWindowOpensTheReceiptWindow()
    {
        TestDatabase db;
        FunctionEntry* e = FindFunction("btn_Menu1_Btn1Click");
        QVERIFY(e && e->window);
        QDialog* w = e->window();
        QCOMPARE(w, static_cast<QDialog*>(F_Cgjh));
        delete F_Cgjh;
    }
};

KZM_TEST(TestDispatch)

} // namespace test_dispatch

#include "test_dispatch.moc"
