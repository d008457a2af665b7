// Every search of the program finds goods, customers, suppliers, warehouses,
// classes and log entries by their own text, however odd: brackets, quotes,
// "%" and "_", half- and full-width punctuation, emoji; whether the name was
// stored as typed, through SanitizeName or through SanitizeText, and whether
// the clerk types it as it reads or with full-width punctuation. The
// statements of the rules and the search boxes of the windows alike.
#include "admin/engine/maintenance.h"
#include "testmain.h"
#include "admin/viewlog.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/search.h"
#include "core/textutil.h"
#include "fixture.h"
#include "inventory/engine/cfkb_rules.h"
#include "inventory/kcbj.h"
#include "inventory/engine/kcbj_rules.h"
#include "inventory/kccx.h"
#include "inventory/engine/kccx_jth_rules.h"
#include "inventory/engine/kccx_rules.h"
#include "masterdata/ckgl.h"
#include "masterdata/engine/ckgl_rules.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/spxxgl.h"
#include "masterdata/engine/spxxgl_rules.h"
#include "messages.h"
#include "oddnames.h"
#include "platform/grid.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgth_zdth.h"
#include "purchasing/engine/cgth_zdth_rules.h"
#include "sales/spxs.h"
#include "sales/thxs_query.h"
#include "sales/xsdjcx.h"
#include "sales/engine/xsth_query.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>

#include "masterdata/engine/namespace.h"
#include "admin/engine/namespace.h"
#include "inventory/engine/namespace.h"
#include "purchasing/engine/namespace.h"
#include "sales/engine/namespace.h"

namespace test_search_names {

using namespace masterdata;
using namespace admin;
using namespace inventory;
using namespace purchasing;
using namespace sales;

namespace {

// The clerk's number, inserted first by SeedOddBooks and then written on every document it seeds.
const QString kHandler = QStringLiteral("100009");
// Start of every date range searched here. The seeded rows are dated today, so the range up to
// Today() takes them in and only the keyword decides what is found.
const QString kFrom = QStringLiteral("2000-01-01");

QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Row k of each kind holds name k / 3 in stored form k % 3.
int OddRows()
{
    // One row for every pair of name and stored form. The code divides by a literal 3, so a change
    // in the number of stored forms must also reach StoredName, SeedOddBooks and Misses.
    return int(OddNames().size() * StoredForms().size());
}
QString StoredName(int k)
{
    // Row 7, for example, holds name 2 in form 1, because 7 / 3 is 2 and 7 % 3 is 1.
    return StoredForms()[k % 3].form(OddNames()[k / 3]);
}
// The first character tells the kinds apart and the row number fills five places: Code('4', 7) is
// the customer "400007" and Code('5', 7) the supplier "500007".
QString Code(char kind, int k)
{
    return QString(QChar::fromLatin1(kind)) + QStringLiteral("%1").arg(k, 5, 10, QChar(u'0'));
}
QString GoodsCode(int k)
{
    // Seven places after the "3", so row 7 is "30000007": longer than a partner code and never
    // equal to one.
    return QStringLiteral("3%1").arg(k, 7, 10, QChar(u'0'));
}
QString ClassCode(int k)
{
    // Three places, so row 7 is "9007". From row 1000 on the code would grow by a digit rather
    // than be cut.
    return QStringLiteral("9%1").arg(k, 3, 10, QChar(u'0'));
}
QString Doc(const char* prefix, int k)
{
    // Row 7 with "XSA" gives "XSA0007". The row number in the document number lets a search result
    // be traced back to the name it belongs to.
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(k, 4, 10, QChar(u'0'));
}

// Goods (each in a class of its own), customers, suppliers, warehouses,
// classes and log entries under the odd names, with documents of each partner
// dated today.
void SeedOddBooks()
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values (?, '张三', 0, 0, 1, 1, 1)",
            {kHandler});
    const QString today = Today();
    for (int k = 0; k < OddRows(); ++k) {
        // The initials are taken from the name as it reads, not from its stored form, so the three
        // rows of one name share the same g_jm, kh_jm and so on.
        const QString name = StoredName(k), jm = PinyinInitials(OddNames()[k / 3]);
        const QString goods = GoodsCode(k), customer = Code('4', k), supplier = Code('5', k);
        // The class is linked by 100 + k, the gc_cid that the class row below also gets. Stock
        // g_kc 1 stands against g_zdkc 5, and the stock alarm searches expect to list all of these
        // goods.
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_zdkc, g_pjjj, g_cgpl, g_xspl, g_jy, "
                "dw_name, gg_name, color_name, gc_sn, gc_cid, ghs_sn) values (?, ?, ?, 1, 2, 1, 5, 1, 0, 0, 0, '个', '', "
                "'', ?, ?, ?)",
                {goods, name, jm, ClassCode(k), 100 + k, supplier});
        // The stock lies in warehouse 100001, the one named by the searches limited to a
        // warehouse. The warehouses with odd names hold nothing.
        ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values ('100001', ?, 1, 1, 0)", {goods});
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
                "values (?, ?, ?, 0, 0, 0, 0)",
                {customer, name, jm});
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
                "values (?, ?, ?, 0, 0, 0, 0)",
                {supplier, name, jm});
        ExecSql("insert into kzm_ckxx (ck_sn, ck_name, ck_jm, ck_default, ck_pos) values (?, ?, ?, 0, 0)",
                {Code('6', k), name, jm});
        ExecSql("insert into kzm_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values (?, ?, ?, 1, ?)",
                {ClassCode(k), name, jm, 100 + k});
        // The log has no code of its own here, so the odd name is stored as the note itself, and
        // the log searches expect StoredName(k) back.
        ExecSql("insert into kzm_log (log_time, a_name, log_note) values (?, 'admin', ?)",
                {today + QStringLiteral(" 08:00:00"), name});

        // A sale and a transfer sale to the customer, with their lines and journal rows.
        for (int transfer = 0; transfer < 2; ++transfer) {
            // The first pass writes the plain sale XSA, the second the transfer sale XSB. The loop
            // variable also goes into ls_dhbz, the column in which the two kinds differ.
            const QString no = Doc(transfer ? "XSB" : "XSA", k);
            ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, a_name, ls_th, "
                    "ls_qk, ls_dhbz) values (?, ?, '100001', ?, 2, 2, 0, ?, 'admin', 0, 0, ?)",
                    {no, customer, today, kHandler, transfer});
            // Only the line of a transfer sale names a supplier; the plain sale stores null there.
            ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, ls_dhbz, ghs_sn) "
                    "values (?, ?, 2, 1, 2, 1, 2, 'admin', ?, ?)",
                    {no, goods, transfer, transfer ? SqlValue(supplier) : SqlValue::null()});
            // In a journal row of a sale, ghs_sn and ghs_name hold the customer's code and name.
            // The receipt's journal row below puts the supplier in the same columns.
            ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, gl_lr, ck_sn, ghs_sn, "
                    "ghs_name, a_name) values ('xs', ?, ?, ?, 2, 1, 2, 1, '100001', ?, ?, 'admin')",
                    {no, today, goods, customer, name});
        }
        ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, a_name, th_qk) "
                "values (?, ?, '100001', ?, -2, -2, ?, 'admin', 0)",
                {Doc("XT", k), customer, today, kHandler});

        // A receipt and a return with the supplier.
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, a_name, j_qk) "
                "values (?, ?, '100001', ?, 1, 1, ?, 'admin', 0)",
                {Doc("JHA", k), supplier, today, kHandler});
        ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, a_name) values (?, ?, 1, 1, 1, 'admin')",
                {Doc("JHA", k), goods});
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, ck_sn, ghs_sn, "
                "ghs_name, a_name) values ('cj', ?, ?, ?, 1, 1, 1, '100001', ?, ?, 'admin')",
                {Doc("JHA", k), today, goods, supplier, name});
        ExecSql("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, a_name, th_qk) "
                "values (?, ?, '100001', ?, -1, -1, ?, 'admin', 0)",
                {Doc("CT", k), supplier, today, kHandler});

        // A sale and a receipt waiting for audit.
        const struct { const char* prefix; QString partner; const char* flag; } waiting[] = {
            {"XSC", customer, "xs"}, {"JHC", supplier, "cj"}};
        // Both kinds wait in one table. ghs_sn holds a customer for "xs" and a supplier for "cj",
        // so only sh_flag tells which partner table the code belongs to.
        for (const auto& w : waiting)
            ExecSql("insert into kzm_shdj (gl_djh, ghs_sn, ck_sn, sh_rq, sh_yfje, sh_sfje, sh_yhje, u_sn, a_name, sh_flag, "
                    "sh_djzt) values (?, ?, '100001', ?, 1, 0, 0, ?, 'admin', ?, 0)",
                    {Doc(w.prefix, k), w.partner, today, kHandler, QString::fromLatin1(w.flag)});

        // A split of the goods.
        ExecSql("insert into kzm_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, u_sn, a_name) "
                "values (?, '100001', ?, ?, 1, 1, ?, 'admin')",
                {Doc("CF", k), today, goods, kHandler});
    }
    BooksPlanted(); // documents written for their names, without their figures
}

// The values of a field over the rows a statement gives.
QStringList Column(const SqlText& s, const QString& field)
{
    Query q(QStringLiteral("Q_SearchNames"));
    // The text of the statement and its bound values come together in SqlText, so the odd
    // characters of a keyword reach the database just as the rule prepared them.
    OpenQuery(&q, s.sql, s.params);
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << q.str(field);
    return out;
}

// The values of a field over the rows a grid shows.
QStringList Shown(QWidget* w, const QString& grid, const QString& field)
{
    auto* g = w->findChild<DataGrid*>(grid);
    // A missing grid or one without a query gives a text that equals no expected value, so the
    // search ends up among the misses instead of using a null pointer.
    if (!g || !g->query()) return {QStringLiteral("no grid ") + grid};
    Query* q = g->query();
    QStringList out;
    // Walks the grid's own query, not a copy, and so leaves it behind the last row.
    for (q->first(); !q->eof(); q->next()) out << q->str(field);
    return out;
}

// A search box of a window: the keyword set by its name, the search run by
// its button, the grid's rows read.
QStringList RunSearchBox(QWidget* w, const QString& box, const QString& button, const QString& grid,
                         const QString& field, const QString& keyword)
{
    // Widgets are found by object name, so a renamed box or button shows up as misses for that
    // search and not as a compile error.
    auto* edit = w->findChild<QLineEdit*>(box);
    auto* b = w->findChild<QPushButton*>(button);
    if (!edit || !b) return {QStringLiteral("no box ") + box};
    edit->setText(keyword);
    // The rows are read straight after the click, so the search has to be finished when the click
    // returns.
    b->click();
    return Shown(w, grid, field);
}

// What a search found for a keyword, and which value row k shows in it.
struct Search {
    // Ties a search to the seeded rows: `found` runs it for a typed keyword, and `expected` gives
    // the value by which row k is recognised in the result, such as a code, a document number or
    // the log note.
    QString what;
    std::function<QStringList(const QString& keyword)> found;
    std::function<QString(int k)> expected;
};

// Keyword and customer are separate conditions. With an empty keyword and a customer given, the
// same query tests the customer box of the advanced search.
SalesDocQuery SalesQuery(const QString& keyword, const QString& customer = {})
{
    SalesDocQuery q;
    q.keyword = keyword;
    q.customer = customer;
    q.dateFrom = kFrom;
    q.dateTo = Today();
    return q;
}

// Same date range as SalesQuery, for receipts and returns alike.
PurchaseDocQuery PurchaseQuery(const QString& keyword)
{
    PurchaseDocQuery q;
    q.keyword = keyword;
    q.dateFrom = kFrom;
    q.dateTo = Today();
    return q;
}

const auto kGoods = [](int k) { return GoodsCode(k); };
const auto kCustomer = [](int k) { return Code('4', k); };
const auto kSupplier = [](int k) { return Code('5', k); };

// Runs the SQL of the rules without a window, so a miss here lies in the statement or its keyword,
// while a miss only in SearchBoxes points to the window.
QList<Search> Statements()
{
    // The returned function keeps the bare pointer, which is sound because the prefixes passed are
    // string literals and last as long as the program.
    auto doc = [](const char* prefix) { return [prefix](int k) { return Doc(prefix, k); }; };
    return {
        {"当前库存", [](const QString& t) { StockFilter f; f.keyword = t; return Column(StockQuerySql(f), "g_sn"); }, kGoods},
        {"当前库存(一个仓库)",
         [](const QString& t) {
             StockFilter f;
             f.keyword = t;
             // Has to be the warehouse in which SeedOddBooks put the stock; any other would leave
             // the result empty.
             f.warehouse = "100001";
             return Column(StockQuerySql(f), "g_sn");
         },
         kGoods},
        {"库存查询(顶栏)", [](const QString& t) { StockFilter f; f.keyword = t; return Column(StockQtySql(f), "g_sn"); }, kGoods},
        {"期间汇总", [](const QString& t) { return Column(PeriodSummarySql(kFrom, Today(), t), "g_sn"); }, kGoods},
        {"库存报警", [](const QString& t) { return Column(StockAlarmSql({}, t), "g_sn"); }, kGoods},
        {"库存报警(一个仓库)", [](const QString& t) { return Column(StockAlarmSql("100001", t), "g_sn"); }, kGoods},
        {"参考(按商品)", [](const QString& t) { return Column(ReferenceGoodsSql(t, false), "g_sn"); }, kGoods},
        {"参考(报警商品)", [](const QString& t) { return Column(ReferenceGoodsSql(t, true), "g_sn"); }, kGoods},
        {"参考(按供货商)", [](const QString& t) { return Column(ReferenceSupplierSql(t), "g_sn"); }, kGoods},
        {"拆分查询",
         [](const QString& t) {
             CfkbQuery q;
             q.from = kFrom;
             q.to = Today();
             q.keyword = t;
             return Column(PostedSplitBundleSql(q), "gl_djh");
         },
         doc("CF")},
        {"销售单据", [](const QString& t) { return Column(SalesDocumentsSql(SalesQuery(t)), "gl_djh"); }, doc("XSA")},
        {"销售汇总", [](const QString& t) { return Column(SalesGoodsSummarySql(SalesQuery(t)), "g_sn"); }, kGoods},
        {"销售明细", [](const QString& t) { return Column(SalesJournalSql(SalesQuery(t)), "gl_djh"); }, doc("XSA")},
        {"销售高级查询(客户)", [](const QString& t) { return Column(SalesDocumentsSql(SalesQuery({}, t)), "gl_djh"); },
         doc("XSA")},
        {"商品销售记录(客户)",
         [](const QString& t) {
             QStringList out;
             // This statement lists the sales of one goods at a time, so it is run for every
             // seeded goods and the results are joined. The sale XSA of row k is found under goods
             // k, as that goods was sold to customer k.
             for (int k = 0; k < OddRows(); ++k) out += Column(SalesGoodsJournalSql(GoodsCode(k), SalesQuery({}, t)), "gl_djh");
             return out;
         },
         doc("XSA")},
        {"销售退货单据", [](const QString& t) { return Column(CustomerReturnDocumentsSql(SalesQuery(t)), "gl_djh"); },
         doc("XT")},
        {"调货销售单据",
         [](const QString& t) { return Column(TransferSaleDocumentsSql({t, kFrom, Today()}), "gl_djh"); }, doc("XSB")},
        {"调货销售汇总",
         [](const QString& t) { return Column(TransferSaleGoodsSummarySql({t, kFrom, Today()}), "g_sn"); }, kGoods},
        {"采购单据", [](const QString& t) { return Column(ReceiptDocumentsSql(PurchaseQuery(t)), "j_sn"); }, doc("JHA")},
        {"采购汇总", [](const QString& t) { return Column(ReceiptGoodsSummarySql(PurchaseQuery(t)), "g_sn"); }, kGoods},
        {"采购明细", [](const QString& t) { return Column(ReceiptJournalSql(PurchaseQuery(t)), "gl_djh"); }, doc("JHA")},
        {"采购退货单据", [](const QString& t) { return Column(ReturnDocumentsSql(PurchaseQuery(t)), "gl_djh"); }, doc("CT")},
        {"仓库列表", [](const QString& t) { return Column(WarehouseListSql(t), "ck_sn"); },
         [](int k) { return Code('6', k); }},
        {"仓库查找", [](const QString& t) { return Column(WarehouseSearchSql(t, {}, {}, {}), "ck_sn"); },
         [](int k) { return Code('6', k); }},
        {"操作日志", [](const QString& t) { return Column(LogQuery({kFrom, Today(), t}), "log_note"); }, StoredName},
    };
}

QList<Search> SearchBoxes()
{
    // The window pointer is captured by reference and read when the search runs, so building this
    // list needs no window, but running it does.
    auto box = [](auto& kept, const QString& edit, const QString& button, const QString& grid, const QString& field) {
        return [&kept, edit, button, grid, field](const QString& t) {
            return RunSearchBox(kept, edit, button, grid, field, t);
        };
    };
    auto doc = [](const char* prefix) { return [prefix](int k) { return Doc(prefix, k); }; };
    return {
        {"客户信息", box(F_Khgl, "tkey", "btnQuery", "cxGrid", "kh_sn"), kCustomer},
        {"供货商信息", box(F_Ghsgl, "tkey", "btnQuery", "cxGrid", "ghs_sn"), kSupplier},
        {"仓库管理", box(F_Ckgl, "tkey", "btnQuery", "cxGrid", "ck_sn"), [](int k) { return Code('6', k); }},
        {"商品信息管理", box(F_Spxxgl, "tkey", "btnSearch2", "cxGrid", "g_sn"), kGoods},
        {"当前库存查询", box(F_Kccx, "tkey", "btnCx1", "cxGrid1View", "g_sn"), kGoods},
        {"库存期间汇总", box(F_Kccx, "tName", "btnSearch1", "cxGrid2View", "g_sn"), kGoods},
        {"库存报警查询", box(F_Kcbj, "tkey", "btnCx", "cxGrid1View", "g_sn"), kGoods},
        {"销售单据查询", box(F_Xsdjcx, "tchkKey", "btnSearch2", "cxGrid2", "gl_djh"), doc("XSA")},
        {"采购单据查询", box(F_Cgth_Zdth, "tchkKey", "btnSearch2", "cxGrid2View", "j_sn"), doc("JHA")},
        {"待审核销售单(客户)", box(F_Spxs, "tGhsName", "btnSearch2", "cxGrid2View", "gl_djh"), doc("XSC")},
        {"待审核采购单(供货商)", box(F_Cgjh, "tGhsName", "btnSearch2", "cxGrid2View", "gl_djh"), doc("JHC")},
        {"操作日志", box(F_ViewLog, "tname", "btnSearch1", "cxGrid1View", "log_note"), StoredName},
    };
}

// Every search, for every odd name typed in every way: the rows of each
// stored form of that name must be among those found.
QStringList Misses(const QList<Search>& searches)
{
    QStringList misses;
    const QStringList names = OddNames();
    for (const Search& s : searches)
        for (int i = 0; i < names.size(); ++i)
            for (const StoredForm& typed : TypedForms()) {
                // One search serves the three stored forms of a name, since the clerk cannot know
                // in which form it was saved.
                const QStringList found = s.found(typed.form(names[i]));
                for (int f = 0; f < 3; ++f)
                    if (!found.contains(s.expected(i * 3 + f)))
                        misses << QStringLiteral("%1: %2 typed %3 misses the name stored %4")
                                      .arg(s.what, names[i], QString::fromLatin1(typed.how),
                                           QString::fromLatin1(StoredForms()[f].how));
            }
    // The misses are collected over all searches instead of stopping at the first, so one run
    // shows every combination that fails.
    return misses;
}

} // namespace

// The tests start from the same seeded books. The first runs the statements, the second looks up
// classes by name, and the third goes through the windows.
class TestSearchNames : public QObject {
    Q_OBJECT
private slots:
    void statementsFindOddNames()
    {
        TestDatabase db;
        SeedOddBooks();
        // Misses returns plain texts and checks nothing itself, so the verdict and the full list
        // of failures are given here in one place.
        const QStringList misses = Misses(Statements());
        QVERIFY2(misses.isEmpty(), qPrintable(misses.join(u'\n')));
    }

    // A class typed by its name (its start) is found, however it was stored.
    void classFoundByItsName()
    {
        TestDatabase db;
        SeedOddBooks();
        for (const QString& name : OddNames())
            for (const StoredForm& typed : TypedForms()) {
                const QString found = FindGoodsClassName(typed.form(name));
                // The lookup may return any of the three stored forms of the name, so both sides
                // are brought to their search form before they are compared.
                QVERIFY2(SearchText(found) == SearchText(name), qPrintable(name + " → " + found));
            }
    }

    void searchBoxesFindOddNames()
    {
        TestDatabase db;
        // The books are filled before any window is made, so a window that loads its list on
        // opening already sees the odd names.
        SeedOddBooks();
        MessageRecorder messages;
        for (QWidget* w : std::initializer_list<QWidget*>{Kept(F_Khgl), Kept(F_Ghsgl), Kept(F_Ckgl), Kept(F_Spxxgl),
                                                          Kept(F_Kccx), Kept(F_Kcbj), Kept(F_Xsdjcx), Kept(F_Cgth_Zdth),
                                                          Kept(F_Spxs), Kept(F_Cgjh), Kept(F_ViewLog)})
            w->show();
        // In these two windows the search for waiting documents is on the second tab, so that page
        // is opened before its box and button are used.
        F_Spxs->cxPage->setCurrentIndex(1);
        F_Cgjh->cxPage->setCurrentIndex(1);
        const QStringList misses = Misses(SearchBoxes());
        // The windows are deleted before the verdict because a failing QVERIFY2 leaves the
        // function at once, and they would then outlive the database of this test.
        for (QWidget* w : std::initializer_list<QWidget*>{F_Khgl, F_Ghsgl, F_Ckgl, F_Spxxgl, F_Kccx, F_Kcbj, F_Xsdjcx,
                                                          F_Cgth_Zdth, F_Spxs, F_Cgjh, F_ViewLog})
            delete w;
        QVERIFY2(misses.isEmpty(), qPrintable(misses.join(u'\n')));
    }
};

KZM_TEST(TestSearchNames)

} // namespace test_search_names

#include "test_search_names.moc"
