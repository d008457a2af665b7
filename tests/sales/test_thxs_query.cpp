// The transfer sale window's query tab: the statements of its three views
// (period ends included, keywords literal, posted transfer sales only, a sale
// holding a goods twice listed once per line), the deletion after the
// question, and what the three reprints show.
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "sales/thxs.h"
#include "sales/engine/thxs_posting.h"
#include "sales/thxs_query.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_thxs_query {

using namespace sales;

using namespace sales_test;

namespace {

// Both codes are inserted by the Data constructor before it posts anything. Sale A draws on both
// suppliers and sale B on the second alone, so the expected supplier names, sums and receipt
// counts below depend on that split.
const QString kSupplierA = "200001"; // 甲厂
const QString kSupplierB = "200002"; // 乙厂
const QString kOtherCustomer = "100003";

// Figures are kept as decimal text and go through Money::fromString, so 6.5 or 1.2 never passes
// through a double. Price is what the customer pays, transfer what the goods cost from the
// supplier. The lists in Data fill the members by position, so changing their order silently
// changes the sales.
struct Spec {
    QString goods, price, qty, transfer, supplier;
};

// Posts a transfer sale of the date for the customer; returns its number.
QString PostTransfer(const QString& date, const QString& customer, const QList<Spec>& lines, const QString& paid)
{
    TransferSale s;
    // The number is reserved first because the lines are stored under it before the sale itself is
    // posted.
    s.docNo = ReserveSaleNo(date);
    for (const Spec& l : lines) {
        const Money price = Money::fromString(l.price), qty = Money::fromString(l.qty);
        AddDocumentLine(PostingContext::OnBehalfOf("clerk"), s.docNo,
                        {.goods = l.goods, .qty = qty, .price = price, .supplier = l.supplier,
                         .transferPrice = Money::fromString(l.transfer)});
    }
    s.customerCode = customer;
    s.warehouseCode = kMainWarehouse;
    s.handlerCode = kHandler;
    s.date = date;
    s.paid = Money::fromString(paid);
    // What the customer leaves unpaid becomes a debt due on the sale's own date. Sale A comes to
    // 10×2 + 10×1 + 2×5 = 40 with 35 paid, so 5 stays owed; sale B comes to 9×4 = 36, paid in
    // full.
    s.choice = TransferDifference::Debt;
    s.debtDate = date;
    s.accountCode = "100001";
    s.note = "调货 " + date;
    Must(PostTransferSale(PostingContext::Current(), s));
    return s.docNo;
}

// Sale A on the last day of March to 华南商贸: the screw twice (甲厂 2 at 6,
// 乙厂 1 at 6.5) and the washer; sale B on the 1st April to "百％_商行" (the
// way a typed "%" is stored), the screw from 乙厂. Besides them an ordinary
// sale of the screw in March and a transfer line still being entered.
struct Data {
    QString a, b, ordinary, entered;
    // Writes to the database, so each test declares its TestDatabase before its Data. Master data
    // comes first, then the extra customer and the suppliers, because the two postings name them.
    Data()
    {
        SeedMasterData();
        // Company name, phone and address come back as comName, comTele and comAddress, which the
        // expectations list for the sales printout alone.
        CompanyName = "宏达贸易";
        CompanyPhone = "0755-1";
        CompanyAddress = "深圳";
        // The name holds a full-width percent sign but a plain underscore. The keywords "%" and
        // "_" are both expected to find this customer and not 华南商贸, which a wildcard would also
        // have matched.
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_note, kh_lwje, kh_default, "
                "kh_pl, kh_forbid) values (?, '百％_商行', 'BSH', '赵六', '021-9', '上海', '', 0, 0, 0, 0)",
                {kOtherCustomer});
        for (const auto& [code, name] : {std::pair{kSupplierA, "甲厂"}, std::pair{kSupplierB, "乙厂"}})
            ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, "
                    "ghs_default, ghs_pl, ghs_forbid) values (?, ?, '', '联系人', '电话', '地址', 0, 0, 0, 0)",
                    {code, QString::fromUtf8(name)});
        a = PostTransfer("2024-03-31", kCustomer,
                         {{kScrew, "10", "2", "6", kSupplierA}, {kScrew, "10", "1", "6.5", kSupplierB},
                          {kWasher, "2", "5", "1.2", kSupplierA}},
                         "35");
        b = PostTransfer("2024-04-01", kOtherCustomer, {{kScrew, "9", "4", "6", kSupplierB}}, "36");
        ordinary = "XS240320000001";
        // ls_dhbz 0 marks the sale as an ordinary one; posted transfer sales carry 1. The date
        // lies inside the March periods, so that flag and not the period has to keep it out of the
        // views.
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_qk, ls_dhbz) "
                "values (?, ?, ?, '2024-03-20', 8, 8, 0, ?, 0, 0)",
                {ordinary, kCustomer, kMainWarehouse, kHandler});
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl) values (?, ?, 8, 1, 8, 1)",
                {ordinary, kScrew});
        // On this sale's movement row the ghs_sn and ghs_name columns hold the customer, not a
        // supplier. The journal tests therefore read the supplier from the separate field ghsname.
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, ghs_sn, ghs_name) "
                "values ('xs', ?, '2024-03-20', ?, 8, 1, 8, ?, ?)",
                {ordinary, kScrew, kCustomer, kCustomerName});
        // This number gets a line flagged as a transfer but no header in kzm_lsxsd. Its 7 screws
        // would raise the summary's 7 to 14 if a statement counted lines without looking for the
        // posted sale.
        entered = ReserveSaleNo("2024-03-31");
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_dhdj, ls_dhbz, ghs_sn) "
                "values (?, ?, 10, 7, 70, 1, 6, 1, ?)",
                {entered, kScrew, kSupplierA});
        BooksPlanted(); // the ordinary sale without its figures
    }
    // Document numbers shown by name.
    QString named(QString text) const
    {
        return text.replace(a, "A").replace(b, "B").replace(ordinary, "O").replace(entered, "E");
    }
    // The counterpart of named(): test rows are built before any document exists, so they write
    // {A} or {B}, and the real number is filled in once Data has posted the sales. Other keywords
    // pass through unchanged.
    QString numbered(QString text) const
    {
        return text.replace("{A}", a).replace("{B}", b);
    }
};

// Runs a statement and gives one string per row, the named fields joined by "|". Rows stay in the
// order the statement returns them, so comparing the list checks the sorting as well as the
// contents.
QStringList NamedRows(const Data& d, const SqlText& s, const QStringList& fields)
{
    Query q("ViewRows");
    q.setSql(s.sql, s.params);
    q.open();
    QStringList rows;
    for (int i = 0; i < q.recordCount(); ++i) {
        QStringList cells;
        for (const QString& f : fields) cells << q.text(i, q.fieldIndex(f));
        rows << d.named(cells.join('|'));
    }
    return rows;
}

} // namespace

// Each test builds its own database and data, so none relies on what another left behind. Qt Test
// pairs a slot with its rows by the _data suffix, so the two must be renamed together.
class TestThxsQuery : public QObject {
    Q_OBJECT
private slots:
    void views_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("rows");
        // Documents: number|customer|receivable+discount|received|owed.
        QTest::newRow("documents, the period's last day included, ordinary sales left out")
            << "documents" << "" << "2024-03-01" << "2024-03-31" << QStringList{"A|华南商贸|40|35|5"};
        QTest::newRow("documents, newest first") << "documents" << "" << "2024-03-31" << "2024-04-01"
                                                 << QStringList{"B|百％_商行|36|36|0", "A|华南商贸|40|35|5"};
        QTest::newRow("documents, a typed % is no wildcard")
            << "documents" << "%" << "2024-03-01" << "2024-04-30" << QStringList{"B|百％_商行|36|36|0"};
        QTest::newRow("documents, a typed _ is no wildcard")
            << "documents" << "_" << "2024-03-01" << "2024-04-30" << QStringList{"B|百％_商行|36|36|0"};
        // The blanks around the short code are deliberate: the keyword has to be trimmed before it
        // is matched.
        QTest::newRow("documents, customer short code")
            << "documents" << " HNSM " << "2024-03-01" << "2024-04-30" << QStringList{"A|华南商贸|40|35|5"};
        QTest::newRow("documents, number") << "documents" << "{B}" << "2024-03-01" << "2024-04-30"
                                           << QStringList{"B|百％_商行|36|36|0"};
        // Summary: goods|quantity|amount over the transfer sales of the period.
        QTest::newRow("summary, both sales") << "summary" << "" << "2024-03-01" << "2024-04-30"
                                             << QStringList{"10010001|7|66", "10010002|5|10"};
        // The screw's two March lines add up to 2 + 1 = 3 pieces and 20 + 10 = 30. Over both
        // months sale B adds 4 pieces and 36, which gives the 7 and 66 of the row above.
        QTest::newRow("summary, March") << "summary" << "" << "2024-03-01" << "2024-03-31"
                                        << QStringList{"10010001|3|30", "10010002|5|10"};
        // The keyword is part of sale B's customer name, so the sums cover that customer's sales
        // alone: 4 screws for 36, and no washer.
        QTest::newRow("summary, keyword") << "summary" << "百" << "2024-03-01" << "2024-04-30"
                                          << QStringList{"10010001|4|36"};
        // Journal: number|goods|quantity|supplier|transfer price|transfer amount.
        QTest::newRow("journal, a goods held twice shows each line once")
            << "journal" << "" << "2024-03-01" << "2024-04-30"
            << QStringList{"B|10010001|4|乙厂|6|24", "A|10010002|5|甲厂|1.2|6", "A|10010001|1|乙厂|6.5|6.5",
                           "A|10010001|2|甲厂|6|12"};
        QTest::newRow("journal, the period's last day included")
            << "journal" << "" << "2024-03-31" << "2024-03-31"
            << QStringList{"A|10010002|5|甲厂|1.2|6", "A|10010001|1|乙厂|6.5|6.5", "A|10010001|2|甲厂|6|12"};
        QTest::newRow("journal, customer name, % literal")
            << "journal" << "%_" << "2024-03-01" << "2024-04-30" << QStringList{"B|10010001|4|乙厂|6|24"};
        // A document number does not lift the period: sale A is dated 31 March, so a search from 1
        // April finds nothing.
        QTest::newRow("journal, number") << "journal" << "{A}" << "2024-04-01" << "2024-04-30" << QStringList{};
    }

    void views()
    {
        QFETCH(QString, view);
        QFETCH(QString, keyword);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, rows);
        TestDatabase db;
        Data d;
        // Placeholders must be replaced here, after Data has posted the sales and before the
        // statement is built.
        const TransferSaleQuery q{d.numbered(keyword), from, to};
        if (view == "documents")
            QCOMPARE(NamedRows(d, TransferSaleDocumentsSql(q), {"gl_djh", "kh_name", "yfje", "ls_sfje", "wfje"}), rows);
        else if (view == "summary")
            QCOMPARE(NamedRows(d, TransferSaleGoodsSummarySql(q), {"g_sn", "sl", "zje"}), rows);
        else
            QCOMPARE(NamedRows(d, TransferSaleJournalSql(q), {"gl_djh", "g_sn", "gl_sl", "ghsname", "ls_dhdj", "dhzje"}),
                     rows);
    }

    // A line sold at 8.00 less a tenth: the journal shows the price charged
    // beside the price before the discount; undiscounted lines both alike.
    void journalShowsThePriceCharged()
    {
        TestDatabase db;
        Data d;
        // Changes the movement row and leaves the document line at 4 pieces of 9. The expected 8
        // and 7.2 can therefore come from kzm_goodslist alone: 7.2 for 1 piece is the price
        // charged.
        ExecSql("update kzm_goodslist set gl_dj=8, gl_sl=1, gl_zje=7.2 where gl_djh=?", {d.b});
        BooksPlanted(); // a journal row changed under its document
        QCOMPARE(NamedRows(d, TransferSaleJournalSql({{}, "2024-03-01", "2024-04-30"}), {"gl_djh", "g_sn", "gl_dj", "zhdj"}),
                 QStringList({"B|10010001|8|7.2", "A|10010002|2|2", "A|10010001|10|10", "A|10010001|10|10"}));
    }

    // The lower lists: a document's lines (the supplier of each), and the
    // transfer lines of one goods of every date, posted ones only.
    void lowerLists()
    {
        TestDatabase db;
        Data d;
        // The screw appears twice, each time with its own supplier and transfer price. Matching
        // suppliers by goods code instead of by line would mix up or multiply these two rows.
        QCOMPARE(NamedRows(d, TransferSaleLinesSql(d.a), {"g_sn", "ghs_name", "ls_dhdj", "ls_dj", "ls_sl", "ls_zje"}),
                 QStringList({"10010001|甲厂|6|10|2|20", "10010001|乙厂|6.5|10|1|10", "10010002|甲厂|1.2|2|5|10"}));
        // This list runs oldest first, unlike the views above, and takes no period. Neither the
        // ordinary sale nor the line still being entered may show, though both hold the screw.
        QCOMPARE(NamedRows(d, TransferSaleGoodsLinesSql(kScrew), {"gl_djh", "kh_name", "ls_xsrq", "ghs_name", "ls_sl"}),
                 QStringList({"A|华南商贸|2024-03-31|甲厂|2", "A|华南商贸|2024-03-31|乙厂|1",
                              "B|百％_商行|2024-04-01|乙厂|4"}));
    }

    void reprintVariables_data()
    {
        // The enum travels as an int, a type Qt Test can store in a column without registration,
        // and is cast back in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("lines");
        const QStringList common{"Note=调货 2024-03-31", "ckName=主仓库", "jhDate=2024-03-31", "uName=张三"};
        QTest::newRow("sales printout")
            << int(TransferReprint::Sale)
            << common + QStringList{"comAddress=深圳", "comName=宏达贸易", "comTele=0755-1", "khAddress=广州",
                                    "khLxr=王五", "khName=华南商贸", "khTele=020-1234", "sf=叁拾伍元整",
                                    "yf=肆拾元整"}
            << QStringList{"10010001|10|1|20", "10010001|10|1|10", "10010002|2|1|10"};
        // Here the amounts are at transfer price, 2×6 = 12, 5×1.2 = 6 and 1×6.5 = 6.5, and the
        // lines are grouped by supplier, not in the order entered. The totals yf and sf still are
        // the customer's 40 and 35.
        QTest::newRow("transfer sale printout")
            << int(TransferReprint::TransferSale)
            << common + QStringList{"khAddress=广州", "khLxr=王五", "khName=华南商贸", "khTele=020-1234",
                                    "sf=叁拾伍元整", "yf=肆拾元整"}
            << QStringList{"10010001|甲厂|12", "10010002|甲厂|6", "10010001|乙厂|6.5"};
        // This printout names no customer. Both totals are the transfer amount, 12 + 6 + 6.5 =
        // 24.50, as digits in sf and in words in yf.
        QTest::newRow("transfer printout")
            << int(TransferReprint::Transfer) << common + QStringList{"sf=24.50", "yf=贰拾肆元伍角"}
            << QStringList{"10010001|甲厂|12", "10010002|甲厂|6", "10010001|乙厂|6.5"};
    }

    // The variables and lines of each reprint, and the layout filled from them.
    void reprintVariables()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, variables);
        QFETCH(QStringList, lines);
        TestDatabase db;
        Data d;
        const auto k = TransferReprint(kind);
        const auto data = TransferReprintFor(k, d.a);
        QVERIFY(data);
        QStringList vars;
        // The whole set of variables is compared, sorted on both sides, so an extra variable fails
        // the test just as a missing one does.
        for (auto it = data->variables.cbegin(); it != data->variables.cend(); ++it) vars << it.key() + "=" + it.value();
        vars.sort();
        QStringList expected = variables;
        expected.sort();
        QCOMPARE(vars, expected);
        const QStringList fields = k == TransferReprint::Sale ? QStringList{"g_sn", "sj", "dzl", "ls_zje"}
                                                              : QStringList{"g_sn", "ghs_name", "zje"};
        QCOMPARE(NamedRows(d, data->lines, fields), lines);

        // The report is handed the address of this query, so the query must be open and stay alive
        // until the text is rendered.
        Query q("Print");
        q.setSql(data->lines.sql, data->lines.params);
        q.open();
        Report r;
        r.setTemplate(TransferReprintTemplate(k));
        for (auto it = data->variables.cbegin(); it != data->variables.cend(); ++it) r.setVariable(it.key(), it.value());
        r.setDataset(&q);
        const QString text = r.renderText();
        // The document number is not among the variables, so it has to reach the text through the
        // rows of the dataset.
        QVERIFY2(text.contains(d.a), qPrintable(text));
        QVERIFY(text.contains(k == TransferReprint::Sale ? "商品销售单" : "商品调货单"));
        if (k != TransferReprint::Sale) QVERIFY(text.contains("甲厂") && text.contains("乙厂"));
        QVERIFY(text.contains(data->variables.value("yf")));

        // No posted transfer sale under the number: nothing to print.
        QVERIFY(!TransferReprintFor(k, d.ordinary));
        QVERIFY(!TransferReprintFor(k, d.entered));
    }

    // The sales printout from a movement row takes the customer of that row.
    void reprintFromEachView()
    {
        TestDatabase db;
        Data d;
        MessageRecorder messages;
        TF_Thxs* w = Kept(F_Thxs);
        w->show();
        w->tdate1->setDate(QDate(2024, 3, 1));
        w->tdate2->setDate(QDate(2024, 4, 30));
        w->rMxb->click();
        QCOMPARE(w->Q_DhxsMxb->recordCount(), 4);
        // The reprint follows the current row, so the cursor is set on sale B first. Its 4 screws
        // at a transfer price of 6 give the 24.00 expected below.
        QVERIFY(w->Q_DhxsMxb->locate("gl_djh", d.b));
        auto fromMovement = w->reprintOfChosenRow(TransferReprint::Transfer);
        QVERIFY(fromMovement);
        QCOMPARE(fromMovement->variables.value("sf"), QString("24.00"));
        auto sale = w->reprintOfChosenRow(TransferReprint::Sale);
        QCOMPARE(sale->variables.value("khName"), QString("百％_商行"));

        // The summary view takes the document of the goods line.
        w->rHzb->click();
        QVERIFY(w->Q_DhxsHZ->locate("g_sn", kWasher));
        // In the summary view the document comes from the lower list, which has to be loaded for
        // the goods just located. The washer was sold in sale A alone, hence one row and that
        // sale's total of 24.50.
        w->loadGoodsLines();
        QCOMPARE(w->Q_DhxsGoods->recordCount(), 1);
        QCOMPARE(w->reprintOfChosenRow(TransferReprint::Transfer)->variables.value("sf"), QString("24.50"));
        QCOMPARE(w->viewGrid(), w->cxGridDhxsHZ);

        // An empty list: nothing.
        w->tdate1->setDate(QDate(2025, 1, 1));
        w->tdate2->setDate(QDate(2025, 1, 1));
        w->rDjb->click();
        QVERIFY(!w->reprintOfChosenRow(TransferReprint::Sale));
        // Finding nothing to reprint is silent: no message came up in the whole test.
        QCOMPARE(messages.texts(), QStringList());
        w->close();
        delete w;
    }

    // "删除单据": No leaves every table; Yes deletes the sale of the chosen
    // row with its receipts and searches again; an empty list asks nothing.
    void deletionAfterTheQuestion()
    {
        TestDatabase db;
        Data d;
        MessageRecorder messages;
        TF_Thxs* w = Kept(F_Thxs);
        w->show();
        w->tdate1->setDate(QDate(2024, 3, 1));
        w->tdate2->setDate(QDate(2024, 4, 30));
        w->rHzb->click();
        QVERIFY(w->Q_DhxsHZ->locate("g_sn", kWasher));
        w->loadGoodsLines();
        const QString question = "删除调货销售单时，与之相关的采购单也会自动删除掉。\r\n\r\n确定要删除该调货销售单吗？";

        const auto before = FullDump();
        // The answer is queued before the click because the question is asked and answered while
        // the click is being handled.
        messages.answer(MsgAnswer::No);
        w->btnDelete->click();
        QCOMPARE(messages.texts(), QStringList{question});
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());

        // Forgets the first question, so the list compared below holds the second one alone.
        messages.clear();
        messages.answer(MsgAnswer::Yes);
        w->btnDelete->click();
        QCOMPARE(messages.texts(), QStringList{question});
        QCOMPARE(Rows("select gl_djh from kzm_lsxsd where ls_dhbz=1"), QStringList{d.b});
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxssp where gl_djh=?", {d.a}), QString("0"));
        // Receipts point to their transfer sale through j_dhdid. Those of sale A must go with it,
        // while the single receipt of sale B, which has one supplier, must stay.
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd where j_dhdid=?", {d.a}), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd where j_dhdid=?", {d.b}), QString("1"));
        // Searched again: the washer is gone from the summary.
        QStringList goods;
        for (int i = 0; i < w->Q_DhxsHZ->recordCount(); ++i) goods << w->Q_DhxsHZ->text(i, w->Q_DhxsHZ->fieldIndex("g_sn"));
        QCOMPARE(goods, QStringList{kScrew});

        messages.clear();
        // A period without sales leaves no row to delete. No answer is queued here, and the empty
        // message list shows that the question was not asked.
        w->tdate1->setDate(QDate(2025, 1, 1));
        w->tdate2->setDate(QDate(2025, 1, 1));
        w->rDjb->click();
        w->btnDelete->click();
        QCOMPARE(messages.texts(), QStringList());
        w->close();
        delete w;
    }

    // F2 and Enter in the keyword run the search on the query tab.
    void searchKeys()
    {
        TestDatabase db;
        Data d;
        MessageRecorder messages;
        TF_Thxs* w = Kept(F_Thxs);
        w->show();
        // The query tab is the page at index 1; it is brought to the front before the keys are
        // sent.
        w->cxPage->setCurrentIndex(1);
        w->tdate1->setDate(QDate(2024, 3, 1));
        w->tdate2->setDate(QDate(2024, 4, 30));
        w->tchkKey->setText("HNSM");
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(w->Q_Dhxsd->recordCount(), 1);
        // One search also fills what hangs on the first row found: the label with number and
        // customer, and the lower list with the three lines of sale A.
        QCOMPARE(w->lDhxsd->text(), d.a + "  华南商贸");
        QCOMPARE(w->Q_Dhxssp->recordCount(), 3);
        w->tchkKey->clear();
        // Enter goes to the keyword field itself, whereas F2 above went to the window. With the
        // keyword cleared, both sales are found.
        QTest::keyClick(w->tchkKey, Qt::Key_Return);
        QCOMPARE(w->Q_Dhxsd->recordCount(), 2);
        w->close();
        delete w;
    }
};

KZM_TEST(TestThxsQuery)

} // namespace test_thxs_query

#include "test_thxs_query.moc"
