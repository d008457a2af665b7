// The steps every posting is made of: the moving average, warehouse stock and
// goods totals line by line, journal and daily change rows, the partner
// ledger with its later rows, day and month figures.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/posting.h"
#include "fixture.h"
#include "must.h"
#include "testmain.h"

#include <QtTest>

namespace test_posting_steps {

namespace {

// Drives the steps of a posting one at a time and compares the rows they leave. M turns a literal
// into an exact amount, and the three Add helpers write starting rows straight into the tables, so
// a slot can begin from an inconsistent state too. Each slot that needs tables makes its own
// TestDatabase, prepares rows, calls a step and reads the result back as text, with columns joined
// by a bar. Order matters in places: goods labels are read before journal rows are written, and a
// document's parties are read, then checked, before cash is posted.
Money M(const char* text)
{
    return Money::fromString(QString::fromUtf8(text));
}

// The name is derived from the code, so a test can tell which goods a copied name came from. The
// price g_jj is fixed at 1, and warehouseStockLineByLine counts on that for G5. The byte arrays
// made by toUtf8 live until the whole statement ends, so M can read their data.
void AddGoods(const QString& code, const QString& qty, const QString& average)
{
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_kc, g_pjjj, g_jj) "
            "values (?, ?, 'jm', '个', 'M6', '黑', ?, ?, 1)",
            {code, "商品" + code, M(qty.toUtf8().constData()), M(average.toUtf8().constData())});
}

// Writes the row directly, without checking that the warehouse or the goods exist; dayAndMonthRows
// uses this to have stock in a warehouse that is added only later.
void AddStock(const QString& warehouse, const QString& goods, const char* qty, const char* cost, const char* sold)
{
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, ?, ?, ?)",
            {warehouse, goods, M(qty), M(cost), M(sold)});
}

// The balance is stored as given and not worked out from due and paid, which lets a test plant a
// wrong one. The type is always 'ghs' and the opening amount 0.
void AddLedgerRow(const QString& partner, const QString& date, const char* due, const char* paid, const char* balance)
{
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) values (?, 'ghs', ?, 0, ?, ?, ?)",
            {partner, date, M(due), M(paid), M(balance)});
}

} // namespace

// Some expected values rest on rows that no slot inserts: supplier 100001 with its count and
// balance, and the accounts 100001 to 100003. Changing what a new TestDatabase holds changes these
// results.
class TestPostingSteps : public QObject {
    Q_OBJECT
private slots:
    void movingAverage_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("average");
        // Stock value plus incoming amount, divided by the new quantity: (10 × 5 + 60) / 20 = 5.5.
        QTest::newRow("10 at 5 plus 10 at 6") << "10" << "5" << "10" << "6" << "60" << "5.5";
        // -4 + 4 leaves nothing to divide by, so the average becomes the incoming price, 7.
        QTest::newRow("stock and quantity add up to zero") << "-4" << "5" << "4" << "7" << "28" << "7";
        // The negative stock takes its value along: (-2 × 5 + 24) / 2 = 7.
        QTest::newRow("negative stock is averaged too") << "-2" << "5" << "4" << "6" << "24" << "7";
        QTest::newRow("a third") << "0" << "0" << "3" << "0.3333" << "1" << "0.33";
        // 12.345 lies midway between two cents and goes to the upper one, although 12.34 has the
        // even digit.
        QTest::newRow("12.345 ends as 12.35") << "0" << "0" << "1" << "12.345" << "12.345" << "12.35";
        // 12.3445 is below the midpoint 12.345 and so ends at 12.34. Rounding it up to three
        // places first would give 12.345 and then 12.35.
        QTest::newRow("an exact half goes to the even cent") << "0" << "0" << "1" << "12.3445" << "12.3445" << "12.34";
        QTest::newRow("just above the half") << "0" << "0" << "1" << "12.3455" << "12.3455" << "12.35";
        // (3 × 0.1 + 0.6) / 6 is exactly 0.15, although 0.1, 0.2 and 0.6 have no exact binary
        // form.
        QTest::newRow("no binary fractions") << "3" << "0.1" << "3" << "0.2" << "0.6" << "0.15";
        QTest::newRow("large stock") << "1000000000" << "123.45" << "1" << "1000" << "1000" << "123.45";
        // 1.2345 × 5.67 is 6.999615; with 4.593 added and divided by 2 this gives 5.7963075, which
        // is 5.80 in cents.
        QTest::newRow("fractional quantities") << "1.2345" << "5.67" << "0.7655" << "6" << "4.593" << "5.8";
    }
    void movingAverage()
    {
        QFETCH(QString, stock);
        QFETCH(QString, cost);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QString, average);
        QCOMPARE(MovingAverage(Money::fromString(stock), Money::fromString(cost), Money::fromString(qty),
                               Money::fromString(price), Money::fromString(amount))
                     .toString(),
                 average);
    }

    // Two lines of one goods: the second works on the result of the first;
    // goods leaving keep the cost and count as sold; a warehouse that never
    // held a goods gets its row, at the preset price the caller read (G4) or
    // at the goods' own (G5, g_jj 1) when it read none.
    void warehouseStockLineByLine()
    {
        TestDatabase db;
        AddGoods("G1", "10", "5");
        AddGoods("G2", "0", "0");
        AddGoods("G4", "0", "0");
        AddGoods("G5", "0", "0");
        AddStock("100001", "G1", "10", "5", "2");
        AddStock("100009", "G1", "7", "3", "0"); // another warehouse
        // G1 starts with 10 at cost 5. The first line makes it 20 at 5.5, and the second (20 × 5.5
        // + 40) / 25 = 6. The later line of -1 leaves the cost at 6 and raises the sold quantity
        // from 2 to 3. The price 9 on the leaving lines never reaches a cost.
        MoveWarehouseStock("100001", {
                                         {"G1", M("10"), M("6"), M("60"), true, {}, {}},
                                         {"G1", M("5"), M("8"), M("40"), true, {}, {}},
                                         {"G2", M("-3"), M("9"), {}, false, M("3"), M("4.2")},
                                         {"G1", M("-1"), M("9"), {}, false, M("1"), {}},
                                         {"G3", M("2"), M("1.5"), M("3"), true, {}, {}},
                                         {"G4", M("-2"), M("9"), {}, false, M("2"), {}, false, true, M("7.5")},
                                         {"G5", M("-1"), M("9"), {}, false, M("1"), {}, false, true},
                                         {"G4", M("-1"), M("9"), {}, false, M("1"), {}, false, true, M("8")},
                                     });
        // New rows follow in the order in which the lines first name their goods. G4 keeps 7.5
        // although its second line brings 8, because by then the row exists. The row of warehouse
        // 100009 must stay as it was, though it holds the same goods.
        QCOMPARE(Rows("select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id"),
                 (QStringList{"100001|G1|24|6|3", "100009|G1|7|3|0", "100001|G2|-3|4.2|3", "100001|G3|2|1.5|0",
                              "100001|G4|-3|7.5|3", "100001|G5|-1|1|1"}));
    }

    void goodsTotalsLineByLine()
    {
        TestDatabase db;
        AddGoods("G1", "10", "5");
        // Nulls and old values are planted side by side: a null purchase count must come out as 1,
        // the sales count 7 as 8, and the old supplier must give way to the one on the purchase
        // line.
        ExecSql("update kzm_goods set g_cgpl=null, g_xspl=7, ghs_sn='100009', g_scjj=null where g_sn='G1'");
        AddGoods("G2", "4", "2");
        // G1 goes from 10 at 5 to 20 at 5.5 and then to 18 at the same average; its sale names no
        // supplier, so 100002 from the purchase stays. GONE has no goods row and must not gain
        // one; the query's pattern G% would show it.
        MoveGoodsTotals({
            {"G1", M("10"), M("6"), M("60"), true, 1, 0, "100002"},
            {"G1", M("-2"), M("9"), {}, false, 0, 1, {}},
            {"G2", M("-1"), M("9"), {}, false, 0, 1, {}},
            {"GONE", M("5"), M("1"), M("5"), true, 1, 0, "100002"},
        });
        // Columns a line does not move keep their value, null included.
        QCOMPARE(Rows("select g_sn, g_kc, g_pjjj, coalesce(g_cgpl, -1), g_xspl, coalesce(g_scjj, -1), "
                      "coalesce(ghs_sn, 'null') from kzm_goods where g_sn like 'G%' order by id"),
                 (QStringList{"G1|18|5.5|1|8|6|100002", "G2|3|2|-1|1|-1|null"}));
    }

    // More rows than one statement takes, goods that no longer exist left out,
    // the rows in the order of the lines.
    void journalAndDailyChanges()
    {
        TestDatabase db;
        QList<MovementLine> lines;
        QList<DailyChange> changes;
        // The quantity i + 1 and the profit i differ from line to line, so a row that is swapped,
        // lost or written twice changes the values compared below.
        for (int i = 0; i < 45; ++i) {
            const QString code = QString("G%1").arg(i, 2, 10, QChar('0'));
            // One code in the middle gets no goods row, so that the gap falls inside the list and
            // not at its end.
            if (i != 17) AddGoods(code, "0", "0");
            lines.append({code, M("2.5"), Money(i + 1), Money(i + 1) * M("2.5"), Money(i), "录入员", "SN" + code});
            changes.append({code, Money(i + 1), {}, {}, {}, {}, {}});
        }
        const PostingContext ctx{"张三", "admin", "2024-03-15 10:00:00"};
        QStringList codes;
        for (const MovementLine& l : lines) codes << l.goods;
        // Read once, the labels serve both the journal and the daily changes; the code missing
        // from them is the one that both tables leave out.
        const GoodsLabels labels = ReadGoodsLabels(codes);
        QCOMPARE(labels.size(), 44);
        AddMovementRows({"cj", "CJ1", "2024-03-15", "经办", "100001", "主仓库", "100002", "华东五金"}, lines, labels);
        AddDailyChanges(ctx, "2024-03-15", changes, labels);
        const QStringList journal = Rows("select g_sn, g_name, dw_name, gl_sl, gl_zje, gl_lr, a_name, g_xlh, gl_sysl, "
                                         "ck_name, ghs_name, u_name from kzm_goodslist order by id");
        QCOMPARE(journal.size(), 44);
        QCOMPARE(journal.first(), QString("G00|商品G00|个|1|2.5|0|录入员|SNG00|1|主仓库|华东五金|经办"));
        // With G17 left out, index 17 holds G18: 19 pieces at 2.5 make 47.5. The entry name comes
        // from the line, and the handler from the document.
        QCOMPARE(journal[17], QString("G18|商品G18|个|19|47.5|18|录入员|SNG18|19|主仓库|华东五金|经办"));
        QCOMPARE(journal.last(), QString("G44|商品G44|个|45|112.5|44|录入员|SNG44|45|主仓库|华东五金|经办"));
        const QStringList daily = Rows("select g_sn, t_cg, t_xs, a_name from kzm_tempspbd order by id");
        QCOMPARE(daily.size(), 44);
        // The daily rows carry the name from the posting context, unlike the journal rows, which
        // take the one on each line.
        QCOMPARE(daily.last(), QString("G44|45|0|张三"));
    }

    // The running balance of the new row, the partner's count and balance,
    // and the rows dated on or after it, whichever the partner has.
    void ledgerEntry_data()
    {
        // The entry posted is the same in each case, 100 due and 30 paid, and so adds 70; only the
        // rows already there differ.
        QTest::addColumn<QStringList>("existing"); // date|due|paid|balance
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("balances"); // in date, id order
        QTest::addColumn<QString>("partnerBalance");
        QTest::newRow("first row") << QStringList{} << "2024-03-15" << QStringList{"70"} << "70";
        QTest::newRow("after every row") << QStringList{"2024-03-01|100|0|100", "2024-03-10|0|30|70"} << "2024-03-15"
                                         << QStringList{"100", "70", "140"} << "140";
        // The new row takes 100 + 70 = 170, and the later ones follow from it: 170 - 30 = 140,
        // then 140 + 5 = 145. The partner's balance is that of the last row, not of the new one.
        QTest::newRow("before later rows")
            << QStringList{"2024-03-01|100|0|100", "2024-03-20|0|30|70", "2024-04-02|5|0|75"} << "2024-03-15"
            << QStringList{"100", "170", "140", "145"} << "145";
        // As text, a bare date sorts before the same date with a time, so the new row comes first
        // and both older rows move up by 70.
        QTest::newRow("same day with a time")
            << QStringList{"2024-03-15 09:00:00|10|0|10", "2024-03-15 18:00:00|10|0|20"} << "2024-03-15"
            << QStringList{"70", "80", "90"} << "90";
        // The later row holds 0. Adding 70 to that would keep the mistake; worked out anew from
        // the row before, it is 170 - 30 = 140.
        QTest::newRow("later rows stored wrong are mended")
            << QStringList{"2024-03-01|100|0|100", "2024-03-20|0|30|0"} << "2024-03-15"
            << QStringList{"100", "170", "140"} << "140";
    }
    void ledgerEntry()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, date);
        QFETCH(QStringList, balances);
        QFETCH(QString, partnerBalance);
        TestDatabase db;
        for (const QString& row : existing) {
            const QStringList f = row.split('|');
            AddLedgerRow("100001", f[0], f[1].toUtf8().constData(), f[2].toUtf8().constData(),
                         f[3].toUtf8().constData());
        }
        AddLedgerRow("100002", "2024-03-01", "9", "0", "9"); // another supplier
        // The count may be null before the first entry, and the comparison below needs a number to
        // add one to.
        const qint64 countBefore = QueryInt("select coalesce(ghs_pl, 0) from kzm_ghsxx where ghs_sn='100001'");
        const PostingContext ctx{"张三", "admin", "2024-03-15 10:00:00"};
        const Money result = PostLedgerEntry(ctx, {"ghs", "100001", "100002", "现金", M("100"), M("30"), {}, {}, "CJ",
                                                   "采购进货单", "  备注  ", date, "CJ1"});
        QCOMPARE(result.toString(), partnerBalance);
        // Sorted by date and then id, the order in which the balance runs; by id alone the new row
        // would stand last.
        QCOMPARE(Rows("select k_ljje from kzm_ysyfk where k_ghskh='100001' order by k_rq, id"), balances);
        QCOMPARE(QueryScalar("select ghs_lwje from kzm_ghsxx where ghs_sn='100001'"), partnerBalance);
        QCOMPARE(QueryInt("select ghs_pl from kzm_ghsxx where ghs_sn='100001'"), countBefore + 1);
        // The note was passed with blanks around it and must be stored without them.
        QCOMPARE(Rows("select a_name, k_note, k_djlx, k_yfje, k_sfje from kzm_ysyfk where gl_djh='CJ1'"),
                 QStringList{"张三|备注|CJ|100|30"});
        // The other supplier's row must keep its 9, so the recalculation has to stay within one
        // partner.
        QCOMPARE(Rows("select k_ljje from kzm_ysyfk where k_ghskh='100002'"), QStringList{"9"});
    }

    // A warehouse that joined after the month's rows were made gets its row;
    // a day without figures gets its row.
    void dayAndMonthRows()
    {
        TestDatabase db;
        NoBooksCheck("the figures' steps alone, without the rest of a posting");
        AddGoods("G1", "0", "0");
        AddStock("100002", "G1", "4", "2.5", "0");
        // The month's rows are made while warehouse 100002 is not yet listed; it is added just
        // below, so AddMonthFigures has to supply its row.
        EnsureStockMonth("2024-03");
        ExecSql("insert into kzm_ckxx (ck_sn, ck_name) values ('100002', '二号仓')");
        MonthFigures m;
        m.stockQty = M("5");
        m.purchaseQty = M("5");
        m.purchaseAmount = M("12.5");
        AddMonthFigures("2024-03", "100002", m);
        // The second call must add to the row that the first one made. That row opens with the
        // stock on hand, 4 pieces worth 4 × 2.5 = 10; two times 5 pieces make 14, while the value
        // stays 10 because no stock amount was set.
        AddMonthFigures("2024-03", "100002", m);
        QCOMPARE(Rows("select js_sl, js_zje, js_cgsl, js_cgje from kzm_kcjs where js_rq='2024-03' and ck_sn='100002'"),
                 QStringList{"14|10|10|25"});
        DayFigures d;
        d.saleQty = M("2");
        d.saleAmount = M("9.5");
        d.saleCost = M("5");
        d.saleProfit = M("4.5");
        const PostingContext ctx{"张三", "admin", "2024-03-15 10:00:00"};
        AddDayFigures(ctx, "2024-03-15", d);
        // Figures that were not set are written as 0, as the purchase quantity shows.
        QCOMPARE(Rows("select yy_xssl, yy_xsje, yy_xscb, yy_xslr, yy_cgsl from kzm_tempyyfx where yy_rq='2024-03-15'"),
                 QStringList{"2|9.5|5|4.5|0"});
        AddExpenseEntry(ctx, {"2024-03-15", "拆分成本差额", M("-0.0001"), "U1", "拆分单CF1成本差额", "费用"});
        // A zero amount books nothing, while the smallest difference, -0.0001 above, does; only
        // the row for CF1 may be found.
        AddExpenseEntry(ctx, {"2024-03-15", "拆分成本差额", M("0"), "U1", "拆分单CF2成本差额", "费用"});
        QCOMPARE(Rows("select fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc from kzm_yyfy"),
                 QStringList{"2024-03-15|拆分成本差额|-0.0001|U1|拆分单CF1成本差额|张三|费用"});
        // The log takes the second name of the context, admin, and its full time; the expense row
        // above takes the first name.
        LogPosting(ctx, "增加进货单CJ1，共1种商品");
        QCOMPARE(Rows("select log_time, a_name, log_note from kzm_log order by id desc limit 1"),
                 QStringList{"2024-03-15 10:00:00|admin|增加进货单CJ1，共1种商品"});
    }

    // The checks before a posting, read in one statement: each refusal in
    // its turn, the names the journal copies and a document's own counts.
    void documentChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        // An empty field name means that nothing is altered; this is the one row that must be
        // accepted.
        QTest::newRow("all there") << "" << "" << "";
        QTest::newRow("no such day") << "date" << "2024-02-30" << "无效的日期：2024-02-30";
        // The date needs its leading zeros: as text, 2024-3-5 would sort after 2024-12-01.
        QTest::newRow("not a date") << "date" << "2024-3-5" << "无效的日期：2024-3-5";
        QTest::newRow("other marks") << "date" << "2024/03/05" << "无效的日期：2024/03/05";
        QTest::newRow("wide digits") << "date" << "２０２４-03-05" << "无效的日期：２０２４-03-05";
        // A number made of blanks counts as no number at all.
        QTest::newRow("no number") << "docNo" << " " << "单据号为空";
        QTest::newRow("unknown customer") << "partner" << "999" << "客户不存在，请重新选择客户！";
        QTest::newRow("unknown warehouse") << "warehouse" << "999" << "仓库不存在，请重新选择仓库！";
        QTest::newRow("unknown handler") << "handler" << "U9" << "经办人不存在！";
        QTest::newRow("posted before") << "docNo" << "CJ-POSTED" << "单据号CJ-POSTED已经保存过了";
        QTest::newRow("held by another copy") << "docNo" << "CJ-HELD" << "单据号CJ-HELD正由其他用户使用，不能保存！";
    }
    void documentChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        TestDatabase db;
        // One valid customer, warehouse and handler, then two taken numbers: one already in the
        // header table, the other listed in kzm_djyl under another holder.
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_pl) values ('K1', '东方商行', 'DFSH', 0, 0)");
        ExecSql("insert into kzm_ckxx (ck_sn, ck_name) values ('C1', '一号仓')");
        ExecSql("insert into kzm_user (u_sn, u_name) values ('U1', '李四')");
        ExecSql("insert into kzm_jhd (j_sn, j_jhrq) values ('CJ-POSTED', '2024-03-01')");
        ExecSql("insert into kzm_djyl (yl_djh, yl_zj) values ('CJ-HELD', 'another copy')");
        // A document with nothing wrong in it; each data row then spoils one field, so a refusal
        // can come only from that field. The two extra counts find one row and none, which is read
        // back as true and false. Designated initializers have to keep the order in which the
        // members are declared.
        DocumentToCheck d{.docNo = "CJ-NEW",
                          .date = "2024-03-05",
                          .partner = &CustomerTable(),
                          .partnerCode = "K1",
                          .warehouseCode = "C1",
                          .handlerCode = "U1",
                          .headerTable = "kzm_jhd",
                          .headerNoColumn = "j_sn",
                          .extraCounts = {{"select count(*) from kzm_jhd where j_sn=?", {"CJ-POSTED"}},
                                          {"select count(*) from kzm_jhd where j_sn=?", {"CJ-NONE"}}},
                          .handlerMissing = "经办人不存在！"};
        if (field == "date") d.date = value;
        if (field == "docNo") d.docNo = value;
        if (field == "partner") d.partnerCode = value;
        if (field == "warehouse") d.warehouseCode = value;
        if (field == "handler") d.handlerCode = value;
        // Reading gathers the facts and refuses nothing itself; the decision is made by the check
        // that follows.
        const DocumentParties p = ReadDocumentParties(d);
        const Outcome<> ok = CheckDocumentParties(d, p);
        QCOMPARE(ok ? QString() : ok.refusal(), refusal);
        // The names and counts are compared only for the unaltered document.
        if (!field.isEmpty()) return;
        QCOMPARE(p.partnerName, QString("东方商行"));
        QCOMPARE(p.warehouseName, QString("一号仓"));
        QCOMPARE(p.handlerName, QString("李四"));
        QCOMPARE(p.extra, (QList<bool>{true, false}));
    }

    // The account a posting moves: the window's choice where it offers one,
    // the first account of the list where it offers none; an account that is
    // not there is refused in the window's words.
    void postingAccount_data()
    {
        // kept is the setting written to cs_xjyh, and always selects the kind of offer. In the
        // account column an empty text stands for a refusal, and "-" for a refusal with the
        // account table emptied first.
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("always");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("account");
        QTest::newRow("kept: the one chosen") << true << false << "100002" << "100002";
        QTest::newRow("off: the first") << false << false << "100002" << "100001";
        QTest::newRow("off, none chosen: the first") << false << false << "" << "100001";
        QTest::newRow("offered always: the one chosen") << false << true << "100003" << "100003";
        // When the choice is offered, a missing one is refused and not replaced by the first
        // account, which would move money on an account nobody picked.
        QTest::newRow("kept, none chosen") << true << false << "" << "";
        QTest::newRow("kept, one that is gone") << true << false << "999" << "";
        QTest::newRow("offered always, none chosen") << false << true << "" << "";
        QTest::newRow("off, no account at all") << false << false << "100002" << "-";
    }
    void postingAccount()
    {
        QFETCH(bool, kept);
        QFETCH(bool, always);
        QFETCH(QString, chosen);
        QFETCH(QString, account);
        TestDatabase db;
        ExecSql("update kzm_xtcs set cs_xjyh=?", {kept ? 1 : 0});
        if (account == "-") {
            ExecSql("delete from kzm_yhzh");
            account.clear();
        }
        const AccountOffer offer = always ? AccountOffer::Always : AccountOffer::WhileCashBankKept;
        // This stands before the statement hook is set, so whatever the call reads is not counted
        // below.
        if (!account.isEmpty()) QCOMPARE(PostingAccount(chosen, offer), account);
        // A payment has no warehouse, so warehouseNeeded is false; without it the missing code
        // might be refused before the account is looked at.
        const DocumentToCheck d{.docNo = "FK1",
                                .date = "2024-03-05",
                                .accountCode = chosen,
                                .accountOffer = offer,
                                .accountMissing = "请选择付款账户！",
                                .headerTable = "kzm_ysyfk",
                                .headerNoColumn = "gl_djh",
                                .warehouseNeeded = false};
        // The setting, the first account and its name are read within the
        // parties' one statement; the cash step then only writes.
        QStringList ran;
        SetStatementHook([&](const QString& sql) { ran << sql; });
        const DocumentParties p = ReadDocumentParties(d);
        QCOMPARE(ran.size(), 1);
        const Outcome<> ok = CheckDocumentParties(d, p);
        if (ok)
            Must(PostCashEntry({"admin", "admin", "2024-03-05 10:00:00"},
                               {"2024-03-05", "FK1", "现金银行付款", M("-3"), "", "", "", "", p.accountCode, "",
                                p.accountName}));
        // The hook refers to the local list ran and must not outlive it.
        SetStatementHook(nullptr);
        // Counted again after the cash step: among all the statements since the hook was set, a
        // single one may begin with select, in either letter case.
        QCOMPARE(ran.filter(QRegularExpression("^\\s*select", QRegularExpression::CaseInsensitiveOption)).size(), 1);
        QCOMPARE(ok ? QString() : ok.refusal(), account.isEmpty() ? QString("请选择付款账户！") : QString());
        QCOMPARE(p.accountCode, account);
        QCOMPARE(p.accountName, QueryScalar("select yh_name from kzm_yhzh where yh_sn=?", {account}));
        if (ok)
            QCOMPARE(Rows("select xj_kmmc, xj_je from kzm_xjyh"), QStringList{p.accountName + "|-3"});
    }

    // The cash step books a row on the account as the books name it and moves
    // it; a code that names no account is refused, naming the document, and
    // nothing is written.
    void cashStep()
    {
        TestDatabase db;
        const PostingContext ctx{"admin", "admin", "2024-03-15 10:00:00"};
        // Only the account's code is given here, not its name, so the name in the row below has to
        // come from the account table.
        Must(PostCashEntry(ctx, {"2024-03-15", "XS1", "商品销售", M("12.5"), "李四", "K1", "东方商行", "一号仓",
                                 "100002", "note"}));
        QCOMPARE(Rows("select xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_sn, ghs_name, ck_name, xj_kmmc, xj_note, a_name "
                      "from kzm_xjyh"),
                 QStringList{"2024-03-15|XS1|商品销售|12.5|李四|K1|东方商行|一号仓|工行帐号|note|admin"});
        // The 12.5 lands on the named account, and its neighbours stay at 0.
        QCOMPARE(Rows("select yh_sn, yh_zje from kzm_yhzh order by id"),
                 (QStringList{"100001|0", "100002|12.5", "100003|0"}));
        const auto before = FullDump();
        // An unknown code and an empty one are refused alike. The refusal names the document by
        // its number, or by the kind of entry when there is no number.
        for (const QString& code : {QString("999"), QString()}) {
            QCOMPARE(PostCashEntry(ctx, {"2024-03-15", "XS2", "商品销售", M("3"), "", "", "", "", code, ""}).refusal(),
                     QString("单据XS2的收付款账户不存在，不能保存！"));
            QCOMPARE(PostCashEntry(ctx, {"2024-03-15", "", "现金银行付款", M("-3"), "", "", "", "", code, ""}).refusal(),
                     QString("现金银行付款的收付款账户不存在，不能保存！"));
        }
        // Comparing dumps of the whole database also catches a row or balance written before the
        // refusal, in whichever table.
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }
};

KZM_TEST(TestPostingSteps)

} // namespace test_posting_steps

#include "test_posting_steps.moc"
