// The customer card and the document search of the sales line dialog: what
// their statements read (the customer's quotations, the ten newest posted
// lines of a goods item), the number matched whole among those ten, the
// quotation handed back to the line dialog as a new line of the sale, the
// searched line's price and quantity filled into the line dialog, and the
// commands that open them.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "sales/spxs.h"
#include "sales/spxs_add.h"
#include "sales/spxs_kh.h"
#include "sales/engine/spxs_kh_rules.h"
#include "sales/spxs_openers.h"
#include "sales/spxs_sele.h"
#include "sales/spxs_sele_search.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_spxs_kh {

using namespace sales;

using namespace sales_test;

namespace {

const QString kOtherCustomer = QStringLiteral("100003");
const QString kQuietCustomer = QStringLiteral("100004"); // no quotations

struct SoldLine {
    QString goods;
    QString price;
    QString qty;
};

// A posted sale (a header in kzm_lsxsd) with its lines, in the order given.
void PostedSale(const QString& no, const QString& date, const QList<SoldLine>& lines,
                const QString& customer = kOtherCustomer, const QString& due = "0", const QString& paid = "0")
{
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, a_name, ls_th, ls_qk) "
            "values (?, ?, ?, ?, ?, ?, ?, 'admin', 0, 0)",
            {no, customer, kMainWarehouse, date, Money::fromString(due), Money::fromString(paid), kHandler});
    for (const SoldLine& l : lines) {
        const Money p = Money::fromString(l.price), q = Money::fromString(l.qty);
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
                "values (?, ?, ?, ?, ?, 1, ?, 'admin')",
                {no, l.goods, p, q, p * q, p * q});
    }
}

QString ScrewSale(int i)
{
    return QStringLiteral("XS2403010100%1").arg(i, 2, 10, QChar('0'));
}
const QString kWasherSale = QStringLiteral("XS240301020001");
const QString kUnposted = QStringLiteral("XS240301099999");

// Twelve sales of screws (sale i at price i, one each; the newest, sale 12,
// with a second line of two at 12.5), a sale of washers among them, and a
// newer screw line of a sale not posted. The ten newest posted screw lines
// are sale 12's two and sales 11 down to 4. Customer 100002 has quotations
// (one of a goods item that is gone) and these totals: due 100, paid 60,
// outstanding 40.
void Seed()
{
    SeedMasterData();
    AllowSaleWithoutStock = "0";
    QuantityDecimalsText = "2";
    UseLastSalesPrice = "0";
    AllowEditSalesPrice = "1";
    for (const QString& code : {kOtherCustomer, kQuietCustomer})
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
                "values (?, ?, '', 0, 0, 0, 0)",
                {code, "客户" + code});
    for (int i = 1; i <= 12; ++i) {
        QList<SoldLine> lines{{kScrew, QString::number(i), "1"}};
        if (i == 12) lines << SoldLine{kScrew, "12.5", "2"};
        PostedSale(ScrewSale(i), QStringLiteral("2024-03-%1").arg(i, 2, 10, QChar('0')), lines);
        if (i == 6) PostedSale(kWasherSale, "2024-03-06", {{kWasher, "2", "3"}});
    }
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
            "values (?, ?, 99, 1, 99, 1, 99, 'admin')",
            {kUnposted, kScrew});

    const char* quote = "insert into kzm_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note) "
                        "values (?, ?, ?, ?, ?, 'admin', ?)";
    ExecSql(quote, {kScrew, Money::fromString("9.5"), kCustomer, "2024-02-01", kHandler, "批量价"});
    ExecSql(quote, {"10019999", Money(3), kCustomer, "2024-02-02", kHandler, "停售"});
    ExecSql(quote, {kWasher, Money::fromString("2.5"), kCustomer, "2024-02-03", kHandler, ""});
    ExecSql(quote, {kScrew, Money(7), kOtherCustomer, "2024-02-04", kHandler, ""});
    ExecSql(quote, {kScrew, Money(9), kCustomer, "2024-02-05", kHandler, "旧价"});
    PostedSale("XS240201010001", "2024-02-10", {}, kCustomer, "100", "60");
    ExecSql("insert into kzm_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_type, k_djlx, k_ghskh) "
            "values ('XS240201010001', '2024-02-10', 100, 60, 0, 'kh', 'XS', ?)",
            {kCustomer});
    RecomputeLedgerFrom(kCustomer, "kh", "2024-02-10");
}

// The chosen columns of a statement's rows, each "a|b|c".
QStringList Columns(const SqlText& s, const QStringList& columns)
{
    Query q(QStringLiteral("KhTest"));
    q.setSql(s.sql, s.params);
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (const QString& c : columns) row << q.str(c);
        rows << row.join('|');
    }
    return rows;
}

// The kept dialogs go with the database they were built on.
struct DropKeptWindows {
    ~DropKeptWindows()
    {
        delete F_Spxs_Kh.data();
        delete F_Spxs_Sele_Search.data();
        delete F_Spxs_Sele.data();
        delete F_Spxs_Add.data();
        delete F_Spxs.data();
    }
};

QAction* ActionOf(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// The item's state as the menu shows it.
bool EnabledWhenShown(QMenu* menu, QAction* a)
{
    emit menu->aboutToShow();
    return a->isEnabled();
}

} // namespace

class TestSpxsKh : public QObject {
    Q_OBJECT
private slots:
    // The customer card's totals come from the sales engine, registered at
    // start-up as the program does.
    void cleanup()
    {
        DropDialogAnswers();
    }

    void statementsReadTheirRows()
    {
        TestDatabase db;
        Seed();
        const QStringList quoteCols{"g_sn", "g_name", "dw_name", "gg_name", "g_jj", "g_sj", "kb_bjrq", "kb_bj", "kb_note"};
        const QStringList lineCols{"gl_djh", "ls_xsrq", "ls_dj", "ls_sl", "ls_zje"};
        QStringList tenNewest{ScrewSale(12) + "|2024-03-12|12.5|2|25", ScrewSale(12) + "|2024-03-12|12|1|12"};
        for (int i = 11; i >= 4; --i)
            tenNewest << QStringLiteral("%1|2024-03-%2|%3|1|%3").arg(ScrewSale(i)).arg(i, 2, 10, QChar('0')).arg(i);
        const struct Case {
            const char* what;
            SqlText statement;
            QStringList columns;
            QStringList rows;
        } cases[] = {
            {"the customer's quotations, oldest first, without the goods item that is gone",
             CustomerQuotesSql(kCustomer),
             quoteCols,
             {kScrew + "|螺丝|盒|M6|4|8|2024-02-01|9.5|批量价", kWasher + "|垫圈|套||1|2|2024-02-03|2.5|",
              kScrew + "|螺丝|盒|M6|4|8|2024-02-05|9|旧价"}},
            {"another customer's", CustomerQuotesSql(kOtherCustomer), {"g_sn", "kb_bj"}, {kScrew + "|7"}},
            {"a customer without quotations", CustomerQuotesSql(kQuietCustomer), quoteCols, {}},
            {"a code with \"%\" is no pattern", CustomerQuotesSql("1000%"), quoteCols, {}},
            {"the ten newest posted lines of the goods", RecentSaleLinesSql(kScrew), lineCols, tenNewest},
            {"fewer than ten", RecentSaleLinesSql(kWasher), lineCols, {kWasherSale + "|2024-03-06|2|3|6"}},
            {"a code with \"_\" is no pattern", RecentSaleLinesSql("1001000_"), lineCols, {}},
            {"the lines of one number among the ten, newest first",
             RecentSaleLinesOfDocSql(kScrew, ScrewSale(12)),
             {"ls_dj", "ls_sl"},
             {"12.5|2", "12|1"}},
            {"a number older than the ten", RecentSaleLinesOfDocSql(kScrew, ScrewSale(3)), {"ls_dj"}, {}},
        };
        for (const Case& c : cases) QVERIFY2(Columns(c.statement, c.columns) == c.rows, c.what);
    }

    void numberIsFoundWholeAmongTheTenNewest()
    {
        TestDatabase db;
        Seed();
        const struct Case {
            QString goods;
            QString typed;
            QString found; // "price|quantity", empty for none
        } cases[] = {
            {kScrew, ScrewSale(12), "12.5|2"},         // the newest line of the number
            {kScrew, "  " + ScrewSale(11) + " ", "11|1"}, // trimmed
            {kScrew, ScrewSale(4), "4|1"},              // the tenth line; the unposted line does not count
            {kScrew, ScrewSale(3), ""},                 // the eleventh
            {kScrew, "XS24030101001", ""},              // a prefix of sales 10 to 12
            {kScrew, "XS2403010100", ""},
            {kScrew, "XS24030101001%", ""},
            {kScrew, "XS24030101001_", ""},
            {kScrew, ScrewSale(12).toLower(), "12.5|2"}, // stored text compares without case
            {kScrew, ScrewSale(12) + "0", ""},
            {kScrew, kWasherSale, ""}, // a sale of another goods item
            {kScrew, kUnposted, ""},   // not posted
            {kScrew, "", ""},
            {kWasher, kWasherSale, "2|3"},
        };
        for (const Case& c : cases) {
            const auto line = FindRecentSaleLine(c.goods, c.typed);
            const QString got = line ? line->price.toString() + "|" + line->quantity.toString() : QString();
            QVERIFY2(got == c.found, qPrintable(c.typed + " gave " + got));
        }
    }

    void cardShowsTheCustomerAndItsQuotations()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        MessageRecorder messages;
        struct Seen {
            QString name, contact, phone, address, due, paid, owed;
            int rows = -1;
            QString footer;
            QStringList firstRow;
        };
        auto look = [](TF_Spxs_Kh* k, Seen& s) {
            s = {k->lblName->text(), k->lblLxr->text(), k->lblTele->text(), k->lblAddress->text(),
                 k->lblYfk->text(), k->lblSfk->text(), k->lblQk->text(), k->cxGrid1View->rowCount(),
                 k->cxGrid1View->footerDisplay("g_name"), {}};
            for (int c = 0; c < 6 && s.rows > 0; ++c) s.firstRow << k->cxGrid1View->cellText(0, c);
        };

        Seen seen;
        AnswerNextDialog<TF_Spxs_Kh>([&](TF_Spxs_Kh* k) {
            look(k, seen);
            k->btnExit->click();
        });
        QVERIFY(!ShowCustomerCard(kCustomer));
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(seen.name, kCustomerName);
        QCOMPARE(seen.contact, QString("王五"));
        QCOMPARE(seen.phone, QString("020-1234"));
        QCOMPARE(seen.address, QString("广州"));
        QCOMPARE(seen.due, QString("100.00 元"));
        QCOMPARE(seen.paid, QString("60.00 元"));
        QCOMPARE(seen.owed, QString("40.00 元"));
        QCOMPARE(seen.rows, 3);
        QCOMPARE(seen.footer, QString("3"));
        QCOMPARE(seen.firstRow, (QStringList{kScrew, "螺丝", "2024-02-01", "￥9.50", "4.00", "8.00"}));
        QVERIFY(!F_DataModule->query("Q_Khbj")->active()); // closed with the card

        // A customer without quotations: its data and totals, an empty list,
        // and a double click chooses nothing.
        delete F_Spxs_Kh.data();
        bool stayed = false;
        AnswerNextDialog<TF_Spxs_Kh>([&](TF_Spxs_Kh* k) {
            look(k, seen);
            emit k->cxGrid1View->rowDoubleClicked(0);
            stayed = k->isVisible();
            QTest::keyClick(k, Qt::Key_Escape);
        });
        QVERIFY(!ShowCustomerCard(kQuietCustomer));
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(stayed);
        QCOMPARE(seen.name, "客户" + kQuietCustomer);
        QCOMPARE(seen.contact, QString());
        QCOMPARE(seen.due, QString("0.00 元"));
        QCOMPARE(seen.owed, QString("0.00 元"));
        QCOMPARE(seen.rows, 0);
    }

    // "客户详细信息" of the sales window: a quotation double-clicked opens the
    // line dialog on its goods at the quoted price, and the line goes onto
    // the sale.
    void quotationBecomesALineOfTheSale()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kWasher, "5", "1", "5", "1");
        MessageRecorder messages;
        TF_Spxs* w = Kept(F_Spxs);
        w->show();
        w->takeCustomer(kCustomer, kCustomerName);
        QAction* card = ActionOf(w->PopupDetail, "客户详细信息(&W)");
        QVERIFY(card);
        QVERIFY(EnabledWhenShown(w->PopupDetail, card));

        QString goods, price, total;
        AnswerNextDialog<TF_Spxs_Kh>([&](TF_Spxs_Kh* k) {
            auto leave = qScopeGuard([k] {
                if (k->isVisible()) k->closeWithoutAsking();
            });
            AnswerNextDialog<TF_Spxs_Sele>([&](TF_Spxs_Sele* d) {
                goods = d->gsn->text();
                price = d->tgsj->value().toString();
                d->tsl->setValue(Money(2));
                total = d->lzje->text();
                d->btnOK->click();
            });
            emit k->cxGrid1View->rowDoubleClicked(1); // the washers at 2.5
        });
        card->trigger();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(goods, kWasher);
        QCOMPARE(price, QString("2.5"));
        QCOMPARE(total, QString("5"));
        QCOMPARE(Rows("select g_sn, ls_dj, ls_dzl, ls_sl, ls_zje, ls_zhje from kzm_lsxssp where gl_djh=?", {w->docNo()}),
                 QStringList{kWasher + "|2.5|1|2|5|5"});
        QCOMPARE(w->tssje->value(), Money(5)); // the window took the new line

        // Left with "退出": no line dialog, nothing written.
        delete F_Spxs_Kh.data();
        AnswerNextDialog<TF_Spxs_Kh>([](TF_Spxs_Kh* k) { k->btnExit->click(); });
        card->trigger();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Rows("select count(*) from kzm_lsxssp where gl_djh=?", {w->docNo()}), QStringList{"1"});
    }

    // "查询(&Z)" of the line dialog's history: a number not among the ten
    // keeps the search open, one among them fills price and quantity; "退出"
    // changes nothing.
    void searchedLineFillsTheLineDialog()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kScrew, "50", "3", "50", "3");
        MessageRecorder messages;
        TF_Spxs_Sele* dialog = Kept(F_Spxs_Sele);
        auto* popup = dialog->findChild<QMenu*>("PopupXsLs");
        QVERIFY(popup);
        QAction* search = ActionOf(popup, "查询(&Z)");
        QVERIFY(search);
        QVERIFY(EnabledWhenShown(popup, search));

        QStringList refused;
        bool stayedOpen = false;
        QString afterSearch, afterCancel;
        AnswerNextDialog<TF_Spxs_Sele>([&](TF_Spxs_Sele* d) {
            auto leave = qScopeGuard([d] {
                if (d->isVisible()) d->btnCancel->click();
            });
            auto figures = [d] {
                return d->tgsj->value().toString() + "|" + d->tsl->value().toString() + "|" + d->lzje->text();
            };
            AnswerNextDialog<TF_Spxs_Sele_Search>([&](TF_Spxs_Sele_Search* s) {
                s->tdjh->setText("XS24030101001"); // a part of sale 12's number
                s->btnOK->click();
                refused = messages.texts();
                stayedOpen = s->isVisible();
                s->tdjh->setText(ScrewSale(12));
                QTest::keyClick(s, Qt::Key_F5);
            });
            search->trigger();
            afterSearch = figures();
            delete F_Spxs_Sele_Search.data();
            AnswerNextDialog<TF_Spxs_Sele_Search>([](TF_Spxs_Sele_Search* s) {
                s->tdjh->setText(ScrewSale(5));
                s->btnCancel->click();
            });
            search->trigger();
            afterCancel = figures();
        });
        SaleLineTarget t;
        t.mode = SaleLineMode::Stage;
        t.goodsCode = kScrew;
        t.warehouseCode = kMainWarehouse;
        QVERIFY(!EditSaleLine(t, kCustomer));
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(refused, QStringList{"列表中没有该数据,请重新输入！"});
        QVERIFY(stayedOpen);
        QCOMPARE(afterSearch, QString("12.5|2|25"));
        QCOMPARE(afterCancel, afterSearch);
    }
};

KZM_TEST(TestSpxsKh)

} // namespace test_spxs_kh

#include "test_spxs_kh.moc"
