// F1 in the windows a clerk opens from the main window, in the message boxes
// and in the print preview: the help page beside the program, as on the main
// window itself; the till keeps F1 for its key
// panel and opens no page.
#include "core/comm.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "pos/posxs.h"
#include "shell/mainform.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QDir>
#include <QScopeGuard>
#include <QUrl>
#include <QtTest>

namespace test_help_key {

namespace {

// Takes the pages the program would hand to the desktop's browser.
class Browser : public QObject {
    Q_OBJECT
public:
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Presses a key where the clerk's focus is in the window.
void Press(QWidget* window, int key)
{
    QApplication::setActiveWindow(window);
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window) target = window;
    QTest::keyClick(target, Qt::Key(key));
}

// Opens the function of a main-window button and runs `inside` in its window.
QString OpenAndRun(TF_MainForm& main, const QString& button, const std::function<void(QDialog*)>& inside)
{
    QString reached;
    AnswerNextDialogMatching([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                             [&](QWidget* w) {
                                 auto* d = qobject_cast<QDialog*>(w);
                                 const auto closed = CloseAfter(d);
                                 reached = d->objectName();
                                 inside(d);
                             });
    main.functionButton(button)->click();
    return reached;
}

} // namespace

class TestHelpKey : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DropDialogAnswers(); }

    void opensTheHelpPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("商品管理") << "btn_Menu6_Btn1" << "F_Spxxgl";
        QTest::newRow("采购进货") << "btn_Menu1_Btn1" << "F_Cgjh";
        QTest::newRow("营业分析") << "btn_Menu4_BtnA" << "F_Yyfx";
        QTest::newRow("客户管理") << "btn_Menu6_Btn6" << "F_Khgl";
        QTest::newRow("库存查询 (top bar)") << "btn_Kccx" << "F_Kccx2";
    }
    void opensTheHelpPage()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        TestDatabase db;
        MessageRecorder msgs;
        CurrentOperatorRole = QStringLiteral("100001");
        Browser browser;
        TF_MainForm main;
        const QString reached = OpenAndRun(main, button, [](QDialog* d) { Press(d, Qt::Key_F1); });
        QCOMPARE(reached, window);
        QCOMPARE(browser.opened, QList<QUrl>{QUrl::fromLocalFile(QDir(db.path()).filePath("readme.htm"))});
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // F1 in a message box and in the print preview: the same page.
    void opensTheHelpPageFromBoxesAndPreview()
    {
        TestDatabase db;
        Browser browser;
        const QUrl page = QUrl::fromLocalFile(QDir(db.path()).filePath("readme.htm"));
        {
            const std::unique_ptr<QMessageBox> box =
                MakeMessageBox({MsgKind::YesNo, QStringLiteral("信息提醒"), QStringLiteral("单据保存后不能修改，是否继续？")});
            box->show();
            Press(box.get(), Qt::Key_F1);
        }
        QCOMPARE(browser.opened, QList<QUrl>{page});
        {
            QPrinter printer;
            QPrintPreviewDialog preview(&printer);
            PreparePreviewDialog(preview, nullptr);
            preview.show();
            Press(&preview, Qt::Key_F1);
        }
        QCOMPARE(browser.opened, QList<QUrl>({page, page}));
    }

    // The till: F1 hides its key panel and shows it again; no page opens.
    void tillKeepsItsOwnF1()
    {
        TestDatabase db;
        MessageRecorder msgs;
        CurrentOperatorRole = QStringLiteral("100001");
        Browser browser;
        TF_MainForm main;
        QList<bool> panelShown;
        const QString reached = OpenAndRun(main, "btn_Menu2_Btn2", [&panelShown](QDialog* d) {
            auto* till = qobject_cast<pos::TF_Posxs*>(d);
            QVERIFY(till);
            panelShown << till->RzPanel_Bottom2->isVisible();
            Press(d, Qt::Key_F1);
            panelShown << till->RzPanel_Bottom2->isVisible();
            Press(d, Qt::Key_F1);
            panelShown << till->RzPanel_Bottom2->isVisible();
        });
        QCOMPARE(reached, QString("F_Posxs"));
        QCOMPARE(panelShown, QList<bool>({true, false, true}));
        QCOMPARE(browser.opened, QList<QUrl>());
        QCOMPARE(PendingDialogAnswers(), 0);
    }
};

KZM_TEST(TestHelpKey)

} // namespace test_help_key

#include "test_help_key.moc"
