// The till's settings dialogs driven by their controls: binding a function
// key by releasing it in the function's field, the receipt settings with
// their defaults, the payable's decimals and the customer display's port.
#include "core/comm.h"
#include "core/dcomm.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "pos/engine/possettings.h"
#include "pos/posdialogs.h"
#include "pos/poskey.h"
#include "pos/posprinset.h"
#include "pos/posxs_kx.h"
#include "pos/posxs_xsws.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include "pos/engine/namespace.h"

namespace test_pos_settings {

using namespace pos;

namespace {

// Joins every row of the key table into one string in id order, so comparing two calls reveals a
// change to any function's key, not just the one whose field was used.
QString Keys()
{
    return Rows("select gn_name, gn_jz from kzm_gnb order by id").join("; ");
}

} // namespace

// The dialog tests register their answer first and then call the Edit function, which opens the
// dialog the answer drives. Tests that reach stored settings open a TestDatabase of their own;
// StoredForm and the port list are tested without one.
class TestPosSettings : public QObject {
    Q_OBJECT
private slots:
    // A row names the line edit by its object name and gives the key released there, the message
    // expected (empty for none), the text the field then shows, the stored "function|code" pair,
    // and whether the key table may change.
    void keyBindings_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("binds");
        const QString taken = "该键已设置为 “%1” 的快捷键，\n\n请选择其它键！";
        // F5 is refused as the key of 付款 even in the field of 付款 itself, whose stored key is "="
        // (187). F5 therefore belongs to paying besides the stored key, and that key must survive
        // the attempt.
        QTest::newRow("F5 always pays") << "tfk" << int(Qt::Key_F5) << taken.arg("付款") << "=" << "付款|187" << false;
        QTest::newRow("F1 is the help") << "tsc" << int(Qt::Key_F1) << taken.arg("帮助") << "Delete" << "删除|46" << false;
        QTest::newRow("the key of 全清") << "tsc" << int(Qt::Key_PageDown) << taken.arg("全清") << "Delete" << "删除|46" << false;
        // A key counts as taken even by the function being edited: Delete released in the field of
        // 删除 is refused in that function's own name.
        QTest::newRow("its own key again") << "tsc" << int(Qt::Key_Delete) << taken.arg("删除") << "Delete" << "删除|46" << false;
        QTest::newRow("a letter") << "tsc" << int(Qt::Key_A) << "" << "Delete" << "删除|46" << false;
        QTest::newRow("a digit") << "tsc" << int(Qt::Key_7) << "" << "Delete" << "删除|46" << false;
        QTest::newRow("Enter") << "tsc" << int(Qt::Key_Return) << "" << "Delete" << "删除|46" << false;
        // The stored number is a key code different from Qt's: F11 is stored as 122, and "[" in
        // the next row as 219 although Qt::Key_BracketLeft is 91.
        QTest::newRow("a free function key") << "tsc" << int(Qt::Key_F11) << "" << "F11" << "删除|122" << true;
        QTest::newRow("a free punctuation key") << "tfk" << int(Qt::Key_BracketLeft) << "" << "[" << "付款|219" << true;
    }

    // A key released in a field: refused keys say whose they are and store
    // nothing; keys without a name are ignored; a free key is shown and stored.
    void keyBindings()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, refusal);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(bool, binds);
        TestDatabase db;
        // The dialog is reached through a global pointer and outlives its closing, so it is
        // deleted here, also when a check returns early. Declared after the database, the guard
        // runs first and the dialog is gone before the database is.
        const auto drop = qScopeGuard([] { delete F_PosKey; });
        const QString before = Keys();
        MessageRecorder messages;
        // A failed QVERIFY or QCOMPARE inside the answer leaves only the lambda. This flag, set
        // after the last check there, lets the test body notice that the answer ran to its end.
        bool checked = false;
        AnswerNextDialog<TF_PosKey>([&](TF_PosKey* d) {
            const auto guard = CloseAfter(d);
            auto* edit = d->findChild<QLineEdit*>(field);
            QVERIFY(edit);
            // The seeded keys on which the data rows rest: "=" and Delete are what a refused field
            // must still show, and Page Down is the key that 全清 already owns.
            QCOMPARE(d->tfk->text(), QString("="));
            QCOMPARE(d->tsc->text(), QString("Delete"));
            QCOMPARE(d->tqq->text(), QString("Page Down"));
            // The fields stay disabled until btnStart is clicked; a key sent before that would
            // test nothing.
            QVERIFY(!edit->isEnabled());
            d->btnStart->click();
            QVERIFY(edit->isEnabled());
            QTest::keyClick(edit, Qt::Key(key));
            QCOMPARE(messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
            QCOMPARE(edit->text(), shown);
            QVERIFY(d->isVisible());
            checked = true;
            d->btnSave->click();
        });
        // True means the dialog was left by btnSave, not that a key changed: the refused and
        // ignored rows expect it too.
        QVERIFY(EditPosKeys(nullptr));
        QVERIFY(checked);
        const QString function = stored.section('|', 0, 0);
        QCOMPARE(Rows("select gn_name, gn_jz from kzm_gnb where gn_name=?", {function}), QStringList{stored});
        // Checks the whole table, so a refused key that slipped into another function's row would
        // also be found.
        if (!binds) QCOMPARE(Keys(), before);
    }

    // A function without a row gets one; "退出" tells the screen nothing
    // changed by its buttons, though the keys released are stored already.
    void keyOfFunctionWithoutRowAndLeaving()
    {
        TestDatabase db;
        const auto drop = qScopeGuard([] { delete F_PosKey; });
        MessageRecorder messages;
        AnswerNextDialog<TF_PosKey>([](TF_PosKey* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(d->thb->text(), QString());
            // Shown, like the member's key, so that the hand-over can be reached.
            QVERIFY(!d->thb->isHidden());
            QVERIFY(!d->txzhy->isHidden());
            // Nothing is bound before the setting is started.
            QTest::keyClick(d->thb, Qt::Key_F12);
            QCOMPARE(d->thb->text(), QString());
            QCOMPARE(Rows("select count(*) from kzm_gnb where gn_name='换班'"), QStringList{"0"});
            d->btnStart->click();
            // The same key as before btnStart, so only the start can account for the different
            // outcome.
            QTest::keyClick(d->thb, Qt::Key_F12);
            QCOMPARE(d->thb->text(), QString("F12"));
            d->btnExit->click();
        });
        QVERIFY(!EditPosKeys(nullptr));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(Rows("select gn_jz from kzm_gnb where gn_name='换班'"), QStringList{"123"});
    }

    // Empty blank lines and copies are stored as "5" and "1"; every control
    // comes back as saved, the printer by its place in the list.
    void receiptSettings()
    {
        TestDatabase db;
        const auto drop = qScopeGuard([] { delete F_PosPrinSet; });
        MessageRecorder messages;
        AnswerNextDialog<TF_PosPrinSet>([](TF_PosPrinSet* d) {
            const auto guard = CloseAfter(d);
            // The seeded row.
            QCOMPARE(d->tbt1->text(), QString("Zelvo旗舰店"));
            QCOMPARE(d->tkhs->text(), QString("2"));
            QVERIFY(d->chkBzxx->isChecked());
            // This box is enabled only by the second argument of EditPosPrinting: false in this
            // first opening, true in the second one below.
            QVERIFY(!d->chkZjdy->isEnabled());
            // The blanks around the title are dropped on saving, as the row read back shows.
            d->tbt1->setText("  泽沃门市部 ");
            // An emptied title is stored empty, whereas the emptied tkhs and tfs get their
            // defaults.
            d->tbt2->clear();
            d->tjz1->setText("谢谢惠顾");
            d->tkhs->clear();
            d->tfs->clear();
            d->chkBzxx->setChecked(false);
            d->chkJedx->setChecked(true);
            d->chkDkqx->setChecked(true);
            d->comDyfs->setCurrentIndex(1);
            QCOMPARE(d->comZk->currentText(), QString("80毫米"));
            // Chosen by its text, not its position; only the number is stored, so "58毫米" becomes
            // "58" in pp_zk.
            d->comZk->setCurrentIndex(d->comZk->findText("58毫米"));
            QTest::keyClick(d, Qt::Key_F5);
        });
        EditPosPrinting(nullptr, false);
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        // Reads the columns the test never edits as well: pp_jz2 must still hold its text after a
        // save that changed its neighbours.
        QCOMPARE(Rows("select pp_zjdy, pp_dkqx, pp_zdqz, pp_dyfs, pp_dyj, pp_bt1, pp_bt2, pp_jz1, pp_jz2, pp_khs, pp_fs, "
                      "pp_xfjf, pp_fkfs, pp_jedx, pp_bzxx, pp_zk from kzm_posprint"),
                 QStringList{"False|True|False|1|0|泽沃门市部||谢谢惠顾|管理软件 Zelvo是专家|5|1|False|False|True|False|58"});

        AnswerNextDialog<TF_PosPrinSet>([](TF_PosPrinSet* d) {
            const auto guard = CloseAfter(d);
            QVERIFY(d->chkZjdy->isEnabled());
            QCOMPARE(d->tbt1->text(), QString("泽沃门市部"));
            QCOMPARE(d->tkhs->text(), QString("5"));
            QCOMPARE(d->tfs->text(), QString("1"));
            QCOMPARE(d->comDyfs->currentIndex(), 1);
            QCOMPARE(d->comZk->currentText(), QString("58毫米"));
            QVERIFY(d->chkDkqx->isChecked() && d->chkJedx->isChecked() && !d->chkBzxx->isChecked());
            // Two edits abandoned with Escape; the query after the dialog must still find False
            // and 1.
            d->chkZjdy->setChecked(true);
            d->tfs->setText("12");
            QTest::keyClick(d, Qt::Key_Escape);
        });
        EditPosPrinting(nullptr, true);
        QCOMPARE(Rows("select pp_zjdy, pp_fs from kzm_posprint"), QStringList{"False|1"});
    }

    void receiptSettingsStoredForm_data()
    {
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<QString>("storedBlank");
        QTest::addColumn<QString>("storedCopies");
        QTest::newRow("empty") << "" << "" << "5" << "1";
        QTest::newRow("blanks") << "  " << " " << "5" << "1";
        // Zero is a value of its own: " 0 " is trimmed to "0" and not replaced by the default 5.
        QTest::newRow("given") << " 0 " << "3" << "0" << "3";
        // "-1" gives the default 5, not 1, so the sign is not simply stripped from the digits.
        QTest::newRow("no digits") << "-1" << "x" << "5" << "1";
        // Overlong digits are cut from the right: two are kept for the blank lines ("123" to "12")
        // and three for the copies ("12345" to "123").
        QTest::newRow("too long") << "123" << "12345" << "12" << "123";
    }

    // What a save stores whatever reaches it.
    void receiptSettingsStoredForm()
    {
        QFETCH(QString, blank);
        QFETCH(QString, copies);
        QFETCH(QString, storedBlank);
        QFETCH(QString, storedCopies);
        ReceiptSettings s;
        s.blankLines = blank;
        s.copies = copies;
        // A QComboBox reports -1 when nothing is selected; it is stored as 0, the first place in
        // the list.
        s.printerIndex = -1;
        // Six characters over the 64 that the title keeps.
        s.title1 = QString(70, QChar(u'票'));
        const ReceiptSettings out = StoredForm(s);
        QCOMPARE(out.blankLines, storedBlank);
        QCOMPARE(out.copies, storedCopies);
        QCOMPARE(out.printerIndex, 0);
        QCOMPARE(out.title1.size(), 64);
    }

    void paymentDecimals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stored");
        QTest::newRow("negative") << "-1" << QStringList{"小数位数不能为负数！"} << "2";
        // A lone sign gets the same refusal as a negative number.
        QTest::newRow("a sign alone") << "-" << QStringList{"小数位数不能为负数！"} << "2";
        QTest::newRow("none") << "0" << QStringList{"保存成功！"} << "0";
        QTest::newRow("three") << "3" << QStringList{"保存成功！"} << "3";
    }

    // A refusal keeps the dialog open and stores nothing; a value is stored
    // and taken by the till at once.
    void paymentDecimals()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);
        TestDatabase db;
        const auto drop = qScopeGuard([] { delete F_Posxs_Xsws; });
        ExecSql("update kzm_xtcs set cs_posfkws=2");
        // The setting lives in the table and in this global. Both start at 2, so a refusal can be
        // seen to leave both alone and a save to change both.
        PosPaymentDecimals = "2";
        MessageRecorder recorder;
        bool open = false;
        AnswerNextDialog<TF_Posxs_Xsws>([&](TF_Posxs_Xsws* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(d->txsws->text(), QString("2"));
            d->txsws->setText(typed);
            QTest::keyClick(d->txsws, Qt::Key_Return);
            // Read before the lambda ends, while the guard has not yet acted on the dialog.
            open = d->isVisible();
        });
        EditPosDecimals(nullptr);
        QCOMPARE(recorder.texts(), messages);
        // Relies on 2 standing only for a refusal: an accepted row that stores "2" would wrongly
        // expect the dialog to stay open.
        QCOMPARE(open, stored == "2");
        QCOMPARE(QueryScalar("select cs_posfkws from kzm_xtcs"), stored);
        QCOMPARE(PosPaymentDecimals, stored);
    }

    void displayPorts_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("ports");
        QTest::newRow("no serial device") << QStringList{"tty", "tty1", "null"}
                                          << QStringList{"COM1", "COM2", "COM3", "COM4"};
        // Kinds come in alphabetical order and numbers by value, so ttyS2 precedes ttyS10, which
        // plain text sorting would reverse. ttyUSB123 has nine characters, and ttySX has no
        // number.
        QTest::newRow("by kind and number")
            << QStringList{"ttyS10", "ttyUSB0", "ttyS2", "ttyACM1", "ttyS0", "ttyUSB123", "ttySX", "console"}
            << QStringList{"ttyACM1", "ttyS0", "ttyS2", "ttyS10", "ttyUSB0"};
    }

    // The serial devices of the folder, or the four COM ports; names longer
    // than the stored port's eight characters are left out.
    void displayPorts()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, ports);
        // Ordinary empty files take the place of devices, which makes the result independent of
        // the machine and shows that names alone decide.
        QTemporaryDir dev;
        for (const QString& f : files) {
            QFile file(dev.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(CustomerDisplayPorts(dev.path()), ports);
    }

    // The dialog chooses the stored port when listed, else the first; "确定"
    // replaces the stored one.
    void displayPortDialog()
    {
        TestDatabase db;
        const auto drop = qScopeGuard([] { delete F_Posxs_Kx; });
        // The machine's own ports, whose names the test cannot know; it uses only the first and
        // last. The COM fallback keeps the list from being empty.
        const QStringList ports = CustomerDisplayPorts();
        // A port that is in neither kind of list, so the dialog must fall back to the first entry,
        // without adding this one to the count.
        ExecSql("insert into kzm_poskx (pos_com) values ('LPT9')");
        AnswerNextDialog<TF_Posxs_Kx>([&](TF_Posxs_Kx* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(d->comDk->count(), int(ports.size()));
            QCOMPARE(d->comDk->currentText(), ports.first());
            QCOMPARE(d->tzl->value(), Money());
            d->comDk->setCurrentIndex(int(ports.size()) - 1);
            QTest::keyClick(d, Qt::Key_F5);
        });
        EditCustomerDisplay(nullptr);
        // Exactly one row: the chosen port took the place of LPT9 and was not added beside it.
        QCOMPARE(Rows("select pos_com from kzm_poskx"), QStringList{ports.last()});
        AnswerNextDialog<TF_Posxs_Kx>([&](TF_Posxs_Kx* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(d->comDk->currentText(), ports.last());
            QTest::keyClick(d, Qt::Key_Escape);
        });
        EditCustomerDisplay(nullptr);
        // No answer may be left waiting; otherwise a dialog did not open and the checks in its
        // lambda never ran.
        QCOMPARE(PendingDialogAnswers(), 0);
    }
};

KZM_TEST(TestPosSettings)

} // namespace test_pos_settings

#include "test_pos_settings.moc"
