// The till's rules without a bill: payable, round-off, change and decimals;
// binding function keys; the cash drawer command.
#include "core/dcomm.h"
#include "fixture.h"
#include "pos/engine/cashdrawer.h"
#include "pos/engine/poskey_rules.h"
#include "pos/engine/posxs_payment.h"
#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "pos/engine/namespace.h"

namespace test_pos_rules {

using namespace pos;

namespace {

// Checks the payment arithmetic, the rules for binding keys and the command that opens the cash
// drawer. Qt Test runs a slot that has a "_data" partner once for each row the partner adds, and
// QFETCH reads that row's columns by name. The payment checks pass plain values and need no
// database. The key checks create a TestDatabase before reading or saving bindings. The drawer
// checks start real programs and look at the files those leave in a temporary directory.
Money M(const char* text)
{
    return Money::fromString(QString::fromLatin1(text));
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // The marker text keeps a file that cannot be opened from looking like an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestPosRules : public QObject {
    Q_OBJECT
private slots:
    void payableIsCutNotRounded_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("payable");
        // Rounding half up would give 12.4 here.
        QTest::newRow("12.35 to one") << "12.35" << 1 << "12.3";
        QTest::newRow("12.35 to two") << "12.35" << 2 << "12.35";
        QTest::newRow("12.35 to none") << "12.35" << 0 << "12";
        QTest::newRow("12.99 to none") << "12.99" << 0 << "12";
        QTest::newRow("12 to one") << "12" << 1 << "12";
        QTest::newRow("more decimals than cents") << "12.35" << 4 << "12.35";
        QTest::newRow("negative decimals as none") << "12.35" << -1 << "12";
        // The screen shows the total in cents: 12.349 shows, and pays, as 12.35.
        QTest::newRow("total shown in cents") << "12.349" << 2 << "12.35";
        // Two steps: 12.996 becomes 13.00 in cents, and the cut to one decimal leaves 13. Cutting
        // the raw total would give 12.9.
        QTest::newRow("cents shown then cut") << "12.996" << 1 << "13";
    }
    void payableIsCutNotRounded()
    {
        QFETCH(QString, total);
        QFETCH(int, decimals);
        QFETCH(QString, payable);
        QCOMPARE(PosPayable(Money::fromString(total), decimals), Money::fromString(payable));
    }

    void roundOffLimits_data()
    {
        QTest::addColumn<QString>("payable");
        QTest::addColumn<QString>("roundOff");
        QTest::addColumn<QString>("limit");
        // An empty text means the round-off is accepted.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("within the limit") << "12.34" << "0.34" << "1" << "";
        QTest::newRow("at the limit") << "12.34" << "1" << "1" << "";
        QTest::newRow("above the limit") << "12.34" << "0.35" << "0.3" << "您的最大抹零金额为0.3元，不能超过这一数值！";
        QTest::newRow("limit 0 refuses any") << "12.34" << "0.01" << "0" << "您的最大抹零金额为0元，不能超过这一数值！";
        QTest::newRow("none with limit 0") << "12.34" << "0" << "0" << "";
        QTest::newRow("negative") << "12.34" << "-0.1" << "1" << "抹零金额不能为负数，请重新输入！";
        // 0.6 is within the limit of 1, so only the comparison with the payable can refuse it.
        QTest::newRow("above the payable") << "0.5" << "0.6" << "1" << "抹零金额不能超过应付金额，请重新输入！";
        QTest::newRow("the whole payable") << "0.5" << "0.5" << "1" << "";
    }
    void roundOffLimits()
    {
        QFETCH(QString, payable);
        QFETCH(QString, roundOff);
        QFETCH(QString, limit);
        QFETCH(QString, refusal);
        const Outcome<> o = CheckRoundOff(Money::fromString(payable), Money::fromString(roundOff), Money::fromString(limit));
        QCOMPARE(o.refusal(), refusal);
    }

    void changeAndDecimalsSetting()
    {
        // The arguments are payable, round-off and tendered: 12.34 - 0.34 leaves 12 due, and 12
        // tendered gives no change.
        QCOMPARE(*PaymentChange(M("12.34"), M("0.34"), M("12")), Money());
        QCOMPARE(*PaymentChange(M("12.3"), Money(), M("20")), M("7.7"));
        QCOMPARE(PaymentChange(M("12.34"), Money(), M("12.33")).refusal(), QString("付款金额不足，不能保存！"));
        // The round-off lowers the amount due only to 12.04, so 12 is still four cents short.
        QCOMPARE(PaymentChange(M("12.34"), M("0.3"), M("12")).refusal(), QString("付款金额不足，不能保存！"));

        for (const auto& [text, value] : QList<QPair<QString, int>>{{"0", 0}, {" 2 ", 2}, {"3", 3}})
            QCOMPARE(*CheckPaymentDecimals(text), value);
        // Text that is empty or no number gets the same refusal as a negative one.
        for (const QString bad : {"-1", "", "x"})
            QCOMPARE(CheckPaymentDecimals(bad).refusal(), QString("小数位数不能为负数！"));
        // Reading the setting never refuses: what the check above rejects counts as 0 decimals
        // here.
        for (const auto& [text, value] : QList<QPair<QString, int>>{{"", 0}, {"1", 1}, {"-2", 0}, {"abc", 0}})
            QCOMPARE(PaymentDecimals(text), value);

        // The position in the list is the code. Codes 0 and 6 lie on either side of the named
        // kinds 1 to 5 and give an empty text.
        const QStringList texts = {"", "现金结账", "储值卡结账", "银行卡结账", "代金券结账", "联合结账", ""};
        for (int code = 0; code < texts.size(); ++code) QCOMPARE(PaymentKindText(code), texts[code]);
    }

    void keyConflicts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("bindable");
        const QString taken = "该键已设置为 “%1” 的快捷键，\n\n请选择其它键！";
        QTest::newRow("F5 always pays") << 116 << taken.arg("付款") << false;
        QTest::newRow("F1 is the help") << 112 << taken.arg("帮助") << false;
        QTest::newRow("Page Down of 全清") << 34 << taken.arg("全清") << false;
        QTest::newRow("= of 付款") << 187 << taken.arg("付款") << false;
        // The row saves 删除 with the key it already has, and even that counts as a conflict.
        QTest::newRow("Delete of 删除 itself") << 46 << taken.arg("删除") << false;
        // No refusal and yet not bindable: the check succeeds with the value false, which callers
        // must tell apart from a conflict.
        QTest::newRow("a letter has no name") << 65 << "" << false;
        QTest::newRow("a digit has no name") << 49 << "" << false;
        QTest::newRow("Enter has no name") << 13 << "" << false;
        QTest::newRow("F12 is free") << 123 << "" << true;
        QTest::newRow("pad minus is free") << 109 << "" << true;
        QTest::newRow("] is free") << 221 << "" << true;
    }
    void keyConflicts()
    {
        QFETCH(int, code);
        QFETCH(QString, refusal);
        QFETCH(bool, bindable);
        TestDatabase db;
        const QList<PosKey> keys = PosKeys();
        QCOMPARE(PosKeyCode(keys, "删除"), 46);
        // A function without a key reads as code 0.
        QCOMPARE(PosKeyCode(keys, "会员"), 0);
        const Outcome<bool> check = CheckKeyBinding(code, keys);
        QCOMPARE(check.refusal(), refusal);
        // The value exists only when the check did not refuse, hence the guard.
        if (check) QCOMPARE(*check, bindable);

        // Saving: a conflict or a key without a name stores nothing.
        const auto before = FullDump();
        const Outcome<bool> saved = SavePosKey("删除", code);
        QCOMPARE(saved.refusal(), refusal);
        // A free key replaces the old one, so 删除 moves from 46 to 123 in the F12 row; otherwise 46
        // must remain.
        QCOMPARE(PosKeyCode(PosKeys(), "删除"), bindable ? code : 46);
        if (!bindable) QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    void keySavedForFunctionWithoutRow()
    {
        TestDatabase db;
        // 会员 had no key before, so saving must also work when there is no earlier binding to
        // replace.
        QVERIFY(*SavePosKey("会员", 122));
        QCOMPARE(Rows("select gn_jz from kzm_gnb where gn_name='会员'"), QStringList{"122"});
        // 122 now belongs to 会员, which shows that a freshly saved key takes part in the conflict
        // check.
        QCOMPARE(SavePosKey("换班", 122).refusal(), QString("该键已设置为 “会员” 的快捷键，\n\n请选择其它键！"));
        QCOMPARE(QueryScalar("select count(*) from kzm_gnb where gn_name='换班'"), QString("0"));
    }

    void drawerReceivesExactlyThePulse()
    {
        QTemporaryDir dir;
        // The space in the name is deliberate: the quotes in the command must keep the path
        // together as one argument.
        const QString out = dir.filePath("drawer out.bin");
        // tee copies its standard input to the file, so the file shows exactly which bytes the
        // program was sent.
        const QString command = QString("tee \"%1\"").arg(out);
        QCOMPARE(*OpenCashDrawer(command, "1B 70 00 19 FA"), true);
        // The length is given because the pulse contains a zero byte, at which a plain C string
        // would end. Reading the file straight away also requires that the call returns only after
        // the program has written it.
        QCOMPARE(ReadAll(out), QByteArray("\x1b\x70\x00\x19\xfa", 5));

        // The settings: the command from the environment, the pulse by default.
        qputenv("KZM_CASH_DRAWER_COMMAND", command.toUtf8());
        // Without this the next comparison could pass on the file left by the first call.
        QFile::remove(out);
        QCOMPARE(*OpenCashDrawer(), true);
        QCOMPARE(ReadAll(out), QByteArray("\x1b\x70\x00\x19\xfa", 5));
        qunsetenv("KZM_CASH_DRAWER_COMMAND");

        // No shell: the text is the program and its arguments as they stand.
        const QString marker = dir.filePath("marker");
        // Split without a shell, the program name is "true;", which cannot be started. A shell
        // would run touch and create the marker.
        QVERIFY(!OpenCashDrawer(QString("true; touch \"%1\"").arg(marker), "1B"));
        QVERIFY(!QFile::exists(marker));
    }

    void drawerFailuresAreReportedEmptyRunsNothing()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("out.bin");
        // A blank command is a success with the value false: nothing was run and nothing failed.
        QCOMPARE(*OpenCashDrawer("", "1B 70 00"), false);
        QCOMPARE(*OpenCashDrawer("   ", "1B 70 00"), false);
        QVERIFY(!OpenCashDrawer(QString("tee %1").arg(out), "1B 7"));
        QVERIFY(!OpenCashDrawer(QString("tee %1").arg(out), "zz"));
        // tee creates its file even when it receives no input, so a missing file proves that a
        // malformed pulse is rejected before the program starts.
        QVERIFY(!QFile::exists(out));
        // This program starts normally but exits with a non-zero status, which must count as a
        // failure too.
        const Outcome<bool> failed = OpenCashDrawer("false", "1B");
        QVERIFY(!failed);
        QVERIFY(failed.refusal().startsWith("钱箱打开失败"));
        QVERIFY(!OpenCashDrawer(dir.filePath("no-such-program"), "1B"));
        // Spaces between bytes are optional and lower-case digits are accepted. The explicit
        // length keeps the final zero byte in the expected value.
        QCOMPARE(PulseBytes("1b70 00"), std::optional<QByteArray>(QByteArray("\x1b\x70\x00", 3)));
    }
};

KZM_TEST_GUILESS(TestPosRules)

} // namespace test_pos_rules

#include "test_pos_rules.moc"
