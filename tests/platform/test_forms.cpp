// Window toolkit: number formats, refused punctuation, keys seen first, close questions.
#include "platform/datepopup.h"
#include "platform/decimals.h"
#include "platform/forms.h"
#include "core/comm.h"
#include "core/numfmt.h"
#include "platform/msgbox.h"
#include "messages.h"
#include "testmain.h"

#include <QApplication>
#include <QDateEdit>
#include <QMessageBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <QtTest>

namespace test_forms {

namespace {
class Probe : public TForm {
public:
    Probe() : TForm("F_Probe", "probe")
    {
        edit = MakeEdit(this, "tname");
        save = KeyButton(this, "btnSave", "保存", Qt::Key_F5, [this] { ++saves; });
        bindKey(Qt::Key_Escape, [this] { close(); });
    }
    bool FormCloseQuery() override { ++asked; return allowClose; }
    void FormActivate() override { ++activations; }
    QLineEdit* edit;
    QPushButton* save;
    int saves = 0, asked = 0, activations = 0;
    bool allowClose = false;
};
} // namespace

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("amount 4 places") << "￥,0.0000;-￥,0.0000" << "1234.5" << "￥1,234.5000";
        QTest::newRow("amount negative") << "￥,0.000;-￥,0.000" << "-1234567.25" << "-￥1,234,567.250";
        QTest::newRow("footer 3 places") << "#.000;-#.000" << "2.5" << "2.500";
        QTest::newRow("footer below one") << "#.000;-#.000" << "0.5" << ".500";
        QTest::newRow("half rounds away from zero") << "0.00" << "2.345" << "2.35";
        QTest::newRow("optional decimals") << "#,##0.##" << "1234" << "1,234";
        QTest::newRow("no negative section") << "0.00" << "-3" << "-3.00";
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatFloat(format, Money::fromString(value)), expected);
    }

    void refusedPunctuation()
    {
        QLineEdit e;
        RefusePunctuation(&e);
        QTest::keyClicks(&e, "a-b.c*d?e@f");
        e.insert("中文");
        QCOMPARE(e.text(), QString("abc*def中文"));
        for (ushort u = 33; u <= 64; ++u)
            QCOMPARE(IsRefusedPunctuation(QChar(u)), (u <= 47 && u != 42) || u == 63 || u == 64);
    }

    void keysAndClosing()
    {
        Probe f;
        f.show();
        QCOMPARE(f.activations, 1);
        f.activateWindow();
        f.edit->setFocus();
        QApplication::setActiveWindow(&f);
        QTest::keyClick(f.edit, Qt::Key_F5);
        QCOMPARE(f.saves, 1);
        QCOMPARE(f.save->text(), QString("保存(F5)")); // the button carries its key
        f.save->click();
        QCOMPARE(f.saves, 2);
        QTest::keyClick(f.edit, Qt::Key_Escape);
        QCOMPARE(f.asked, 1);
        QVERIFY(f.isVisible()); // the close question said no
        f.allowClose = true;
        f.close();
        QVERIFY(!f.isVisible());
        f.show();
        QCOMPARE(f.activations, 2);
        f.closeWithoutAsking();
        QCOMPARE(f.asked, 2);
    }

    // Buttons of a panel carry the window's keys while the panel is shown:
    // the first shown one that carries the key runs, else the window's own.
    void panelKeys()
    {
        Probe f;
        auto* panel = new QWidget(&f);
        auto* layout = new QVBoxLayout(&f);
        layout->addWidget(f.edit);
        layout->addWidget(panel);
        auto* panelLayout = new QVBoxLayout(panel);
        int picks = 0, hides = 0;
        const auto shown = [panel] { return panel->isVisible(); };
        QPushButton* pick = KeyButton(&f, "btnPick", "确定", Qt::Key_F5, shown, [&] { ++picks; });
        QPushButton* hide = KeyButton(&f, "btnHide", "退出", Qt::Key_Escape, shown, [&] { ++hides; panel->hide(); });
        panelLayout->addWidget(pick);
        panelLayout->addWidget(hide);
        QCOMPARE(pick->text(), QString("确定(F5)"));
        QCOMPARE(hide->text(), QString("退出(Esc)"));
        QCOMPARE(pick->parentWidget(), panel);
        f.show();
        QApplication::setActiveWindow(&f);
        f.edit->setFocus();
        QTest::keyClick(f.edit, Qt::Key_F5);
        QTest::keyClick(f.edit, Qt::Key_Escape);
        QCOMPARE(picks, 1);
        QCOMPARE(hides, 1);
        QCOMPARE(f.saves, 0);
        QCOMPARE(f.asked, 0);
        // The panel hidden, the keys are the window's again.
        QTest::keyClick(f.edit, Qt::Key_F5);
        QCOMPARE(picks, 1);
        QCOMPARE(f.saves, 1);

        // A button made otherwise gets its key the same way.
        auto* other = MakeButton(&f, "btnOther", "添加");
        int adds = 0;
        SetButtonKey(&f, other, Qt::Key_F8, [&] { ++adds; });
        QCOMPARE(other->text(), QString("添加(F8)"));
        QTest::keyClick(f.edit, Qt::Key_F8);
        QCOMPARE(adds, 1);
        f.closeWithoutAsking();
    }

    // An amount edit shows its value as every amount is written, with the
    // configured places; a display format of its own still rules.
    void currencyEdit()
    {
        CurrencyEdit e;
        e.setDecimalPlaces(2);
        e.setAmount(true);
        e.setValue(Money::fromString("12800.567"));
        QCOMPARE(e.value(), Money::fromString("12800.57"));
        QCOMPARE(e.text(), QString("12,800.57"));
        AmountDecimals = 3;
        const auto restore = qScopeGuard([] { AmountDecimals = 2; });
        e.setValue(Money::fromString("-1234.5"));
        QCOMPARE(e.text(), QString("-1,234.500"));
        e.setDisplayFormat("0.00");
        QCOMPARE(e.text(), QString("-1234.50"));
    }

    // No currency edit cuts what the program puts into it: a preset of
    // 123,456,789.12 is shown whole in its format, edited whole on focus and
    // kept whole on leaving. An amount takes whatever a clerk types up to the
    // books' fourteen digits before the point; a quantity takes its typed
    // length, and a longer quantity the program put in may be shortened but
    // not lengthened.
    void currencyEditKeepsWholeValues_data()
    {
        QTest::addColumn<bool>("amount");
        QTest::addColumn<int>("places"); // the configured places, 2 when none apply
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");
        QTest::newRow("amount") << true << 2 << "123,456,789.12" << "123456789.12" << "1014940.55" << "1014940.55";
        QTest::newRow("amount, the books' digits") << true << 2 << "123,456,789.12" << "123456789.12"
                                                   << "123456789012345.6" << "12345678901234.6";
        QTest::newRow("amount, 3 places") << true << 3 << "123,456,789.120" << "123456789.120" << "1014940.555"
                                          << "1014940.555";
        QTest::newRow("quantity") << false << 2 << "123456789.12" << "123456789.12" << "1014940.55" << "1014940.5";
        QTest::newRow("quantity, 3 places") << false << 3 << "123456789.120" << "123456789.12" << "1014940.555"
                                            << "1014940.555";
    }
    void currencyEditKeepsWholeValues()
    {
        QFETCH(bool, amount);
        QFETCH(int, places);
        QFETCH(QString, shown);
        QFETCH(QString, edited);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        AmountDecimals = QuantityDecimals = places;
        const auto restore = qScopeGuard([] { AmountDecimals = QuantityDecimals = 2; });
        QWidget window;
        auto* e = new CurrencyEdit(&window, "tje");
        if (amount) {
            e->setAmount(true);
            ApplyAmountDecimals(e);
        } else {
            e->setTypedLength(9);
            e->setDisplayFormat("0.00;-0.00");
            ApplyQtyDecimals(e);
        }
        window.show();
        const auto focus = [e](QEvent::Type type) {
            QFocusEvent event(type, Qt::TabFocusReason);
            QApplication::sendEvent(e, &event);
        };
        const Money preset = Money::fromString("123456789.12");
        e->setValue(preset);
        QCOMPARE(e->text(), shown);
        focus(QEvent::FocusIn);
        QCOMPARE(e->text(), edited);
        QVERIFY(e->hasAcceptableInput());
        if (!amount && places == 2) {
            // A clerk shortens the quantity the program put in, but types no
            // character past its length.
            e->end(false);
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClick(e, Qt::Key_5);
            QCOMPARE(e->text(), QString("123456789.1"));
            e->setValue(preset);
        }
        focus(QEvent::FocusOut);
        QCOMPARE(e->value(), preset);
        QCOMPARE(e->text(), shown);

        focus(QEvent::FocusIn);
        e->selectAll();
        QTest::keyClicks(e, typed);
        focus(QEvent::FocusOut);
        QCOMPARE(e->value(), Money::fromString(taken));
        if (amount) QCOMPARE(e->text(), FormatAmount(Money::fromString(taken)));
    }

    // A message box is as wide as its title with the title bar's icon and
    // buttons beside it, however short its text.
    void messageBoxesShowTheirTitleWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("a short notice") << int(MsgKind::Info) << "系统提示" << "请选择客户！";
        QTest::newRow("a short question") << int(MsgKind::YesNo) << "信息提醒" << "删除？";
        QTest::newRow("a long title") << int(MsgKind::Error) << "数据库操作失败，请与系统管理员联系" << "失败";
    }
    void messageBoxesShowTheirTitleWhole()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The error box is shown on purpose: only its title's width is looked at.
        if (MsgKind(kind) == MsgKind::Error) ExpectErrorBox(text);
        const std::unique_ptr<QMessageBox> box = MakeMessageBox({MsgKind(kind), title, text});
        box->show();
        QApplication::processEvents();
        QCOMPARE(box->windowTitle(), title);
        QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(title) + 120, qPrintable(QString::number(box->width())));
    }

    // The period items, counted from a day early in a month, so that "上月"
    // and "最近一月" cross into the previous month (and year).
    void periods_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("今天") << int(PeriodItem::Today) << "2025-01-02" << "2025-01-02";
        QTest::newRow("昨天") << int(PeriodItem::Yesterday) << "2025-01-01" << "2025-01-01";
        QTest::newRow("前天") << int(PeriodItem::DayBefore) << "2024-12-31" << "2024-12-31";
        QTest::newRow("最近七天") << int(PeriodItem::LastSevenDays) << "2024-12-26" << "2025-01-02";
        QTest::newRow("最近一月") << int(PeriodItem::LastMonth) << "2024-12-01" << "2025-01-02";
        QTest::newRow("本月") << int(PeriodItem::ThisMonth) << "2025-01-01" << "2025-01-02";
        QTest::newRow("上月") << int(PeriodItem::PreviousMonth) << "2024-12-01" << "2024-12-31";
        QTest::newRow("所有时间") << int(PeriodItem::AllTime) << "2010-01-01" << "2025-01-02";
        QTest::newRow("最近6个月") << int(PeriodItem::LastSixMonths) << "2024-07-01" << "2025-01-02";
        QTest::newRow("最近12个月") << int(PeriodItem::LastTwelveMonths) << "2024-01-01" << "2025-01-02";
    }
    void periods()
    {
        QFETCH(int, item);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const auto p = PeriodFor(PeriodItem(item), QDate(2025, 1, 2));
        QCOMPARE(p.first.toString("yyyy-MM-dd"), from);
        QCOMPARE(p.second.toString("yyyy-MM-dd"), to);
    }

    // An item of the popup sets both pickers, then runs the query once.
    void datePopupSetsBothDatesThenRuns()
    {
        QWidget w;
        auto* a = new QDateEdit(QDate(2020, 5, 5), &w);
        auto* b = new QDateEdit(QDate(2020, 5, 6), &w);
        QStringList runs;
        QPushButton* btn = DatePopup(&w, a, b, [&] { runs << a->date().toString("yyyy-MM-dd") + "~" + b->date().toString("yyyy-MM-dd"); });
        QCOMPARE(btn->objectName(), QString("btnMenu"));
        const QList<QAction*> items = btn->menu()->actions();
        QCOMPARE(items.size(), 8);
        QCOMPARE(items.at(5)->text(), QString("本月(&Y)"));
        items.at(5)->trigger();
        const QDate today = QDate::currentDate();
        QCOMPARE(runs, QStringList{QDate(today.year(), today.month(), 1).toString("yyyy-MM-dd") + "~" +
                                   today.toString("yyyy-MM-dd")});
    }

    // The menu with the month items keeps the eight in their order and puts
    // the two before "所有时间(&A)".
    void datePopupWithMonths()
    {
        QWidget w;
        auto* a = new QDateEdit(&w);
        auto* b = new QDateEdit(&w);
        QPushButton* btn = DatePopup(&w, a, b, {}, "btnMenu2", PeriodMenuItems::WithMonths);
        QStringList texts;
        for (QAction* item : btn->menu()->actions()) texts << item->text();
        QCOMPARE(texts, (QStringList{"今天(&T)", "昨天(&U)", "前天(&V)", "最近七天(&W)", "最近一月(&X)", "本月(&Y)", "上月(&Z)",
                                     "最近6个月(&6)", "最近12个月(&1)", "所有时间(&A)"}));
        btn->menu()->actions().at(8)->trigger();
        const QDate today = QDate::currentDate();
        QCOMPARE(a->date(), QDate(today.year(), today.month(), 1).addMonths(-12));
        QCOMPARE(b->date(), today);
    }
};

KZM_TEST(TestForms)

} // namespace test_forms

#include "test_forms.moc"
