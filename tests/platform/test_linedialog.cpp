// The line dialog the documents' "商品信息" windows build on: the amount
// follows price, rate and quantity rounded once; the window's own checks keep
// it open with their refusal; its goods come from the books.
#include "core/dcomm.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "platform/linedialog.h"
#include "testmain.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace test_linedialog {

namespace {

struct ProbeRequest {
    QString goods;
    Money limit = Money(10); // the most the check admits
    bool answerYes = true;   // the question asked before taking
};

// A line dialog with every field the base knows, its check a stock limit.
class Probe : public TLineDialog {
public:
    Probe() : TLineDialog("F_Probe_Sele", "商品信息")
    {
        auto* g = new QGridLayout;
        placeGoods(g, {{GoodsInfo::Code, 0, 0},
                       {GoodsInfo::Name, 0, 1, 1, "品名：", "lName"},
                       {GoodsInfo::Unit, 1, 0},
                       {GoodsInfo::Stock, 1, 1}});
        price = new CurrencyEdit(this, "tdj");
        rate = new CurrencyEdit(this, "tdzl");
        makeQuantity(this);
        discounted = new QLabel(this);
        amount = new QLabel(this);
        for (CurrencyEdit* e : {price, rate, tsl}) e->setDecimalPlaces(4);
        setAmountFields(price, rate, discounted, amount);
        setRefusalFocus(tsl);
        AddField(g, 2, 0, "单价：", price);
        AddField(g, 2, 1, "打折率：", rate);
        AddField(g, 3, 0, "数量：", tsl);
        addPart(g);
        finishLayout();
    }
    void FormActivate() override
    {
        showGoods(request.goods);
        gkc->setText(goodsMoney("g_kc").toString());
        price->setValue(goodsMoney("g_sj"));
        rate->setValue(Money(1));
        tsl->setValue(Money(1));
    }
    Outcome<> checkLine() override
    {
        if (tsl->value() > request.limit) return Outcome<>::Refused("数量不能大于库存！");
        return Outcome<>::Ok();
    }
    bool confirmLine() override
    {
        ++questions;
        return request.answerYes;
    }
    Outcome<> takeLine() override
    {
        result = lineAmount();
        return Outcome<>::Ok();
    }

    CurrencyEdit* price;
    CurrencyEdit* rate;
    QLabel* discounted;
    QLabel* amount;
    ProbeRequest request;
    std::optional<Money> result;
    int questions = 0;
};

} // namespace

class TestLineDialog : public QObject {
    Q_OBJECT
private slots:
    // The discounted price and the amount shown are the exact products,
    // rounded once to four places (halves to even), whatever field changed,
    // written as every amount (thousands separated, at least the configured
    // places) with the places beyond kept.
    void amountFollowsTheFigures_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("discounted");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("product");
        QTest::newRow("eighty per cent") << "12.5" << "0.8" << "3" << "10.00" << "30.00" << "30";
        QTest::newRow("no discount") << "1.2345" << "1" << "2" << "1.2345" << "2.469" << "2.469";
        QTest::newRow("rounded once") << "0.3333" << "0.9" << "3" << "0.30" << "0.8999" << "0.8999";
        QTest::newRow("half to even") << "0.0003" << "0.5" << "1" << "0.0002" << "0.0002" << "0.0002";
        QTest::newRow("returned") << "10" << "0.95" << "-2" << "9.50" << "-19.00" << "-19";
        QTest::newRow("thousands") << "12800" << "0.85" << "3" << "10,880.00" << "32,640.00" << "32640";
    }
    void amountFollowsTheFigures()
    {
        QFETCH(QString, price);
        QFETCH(QString, rate);
        QFETCH(QString, quantity);
        QFETCH(QString, discounted);
        QFETCH(QString, amount);
        QFETCH(QString, product);
        Probe d;
        // Each field set last once, so that every one of them moves the amount.
        const QList<CurrencyEdit*> fields{d.price, d.rate, d.tsl};
        const QStringList values{price, rate, quantity};
        for (int last = 0; last < 3; ++last) {
            for (CurrencyEdit* f : fields) f->setValue(Money(7));
            for (int i = 1; i <= 3; ++i) {
                const int k = (last + i) % 3;
                fields[k]->setValue(Money::fromString(values[k]));
            }
            QCOMPARE(d.discounted->text(), discounted);
            QCOMPARE(d.amount->text(), amount);
            QCOMPARE(d.lineAmount().toString(), product);
        }
    }

    // "确定" runs the window's check: a refusal is shown, the dialog stays
    // with the focus on the quantity and nothing taken; a question answered
    // No keeps it open without a word; Esc leaves with nothing.
    void checksBeforeTheLineIsTaken()
    {
        TestDatabase db;
        ExecSql("insert into kzm_goods (g_sn, g_name, dw_name, g_sj, g_kc) values ('10010001', '螺丝', '盒', 2.5, 8)");
        MessageRecorder messages;
        Probe d;
        AnswerNextDialog<Probe>([&](Probe* p) {
            auto leave = qScopeGuard([p] {
                if (p->isVisible()) p->closeWithoutAsking(QDialog::Rejected);
            });
            QCOMPARE(p->amount->text(), QString("2.50"));
            p->tsl->setValue(Money(9));
            p->btnOK->click();
            QCOMPARE(messages.texts(), QStringList{"数量不能大于库存！"});
            QVERIFY(p->isVisible());
            QCOMPARE(p->questions, 0);
            QCOMPARE(p->focusWidget(), p->tsl);
            p->request.answerYes = false;
            p->tsl->setValue(Money(4));
            p->btnOK->click();
            QVERIFY(p->isVisible());
            QCOMPARE(p->questions, 1);
            QCOMPARE(messages.texts().size(), 1);
            p->request.answerYes = true;
            p->rate->setValue(Money::fromString("0.9"));
            p->btnOK->click();
        });
        QCOMPARE(ExecLineDialog(&d, ProbeRequest{"10010001", Money(8)}), std::optional<Money>(Money(9)));
        QCOMPARE(PendingDialogAnswers(), 0);
        AnswerNextDialog<Probe>([](Probe* p) { QTest::keyClick(p, Qt::Key_Escape); });
        QCOMPARE(ExecLineDialog(&d, ProbeRequest{"10010001"}), std::optional<Money>());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The goods facts come from the books under the names and captions the
    // dialog placed them with; goods that are not there show nothing.
    void goodsFromTheBooks()
    {
        TestDatabase db;
        ExecSql("insert into kzm_goods (g_sn, g_name, dw_name, g_sj, g_kc) values ('10010001', '螺丝', '盒', 2.5, 8)");
        Probe d;
        QVERIFY(d.findChild<QLabel*>("lName") == d.gname);
        QVERIFY(!d.ggname && !d.colorname && !d.gsccs && !d.gbz);
        QStringList captions;
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->buddy()) captions << l->text();
        QVERIFY(captions.contains("品名："));
        QVERIFY(captions.contains("商品编号："));
        QVERIFY(captions.contains("当前库存："));
        d.request = {"10010001"};
        d.show();
        QCOMPARE(d.gsn->text(), QString("10010001"));
        QCOMPARE(d.gname->text(), QString("螺丝"));
        QCOMPARE(d.dwname->text(), QString("盒"));
        QCOMPARE(d.gkc->text(), QString("8"));
        d.hide();
        d.request = {"99999999"};
        d.show();
        QCOMPARE(d.gsn->text(), QString());
        QCOMPARE(d.gname->text(), QString());
        QCOMPARE(d.gkc->text(), QString("0"));
        QCOMPARE(d.price->value(), Money());
    }
};

KZM_TEST(TestLineDialog)

} // namespace test_linedialog

#include "test_linedialog.moc"
