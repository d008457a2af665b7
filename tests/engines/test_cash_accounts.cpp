// Every posting that moves money books it on an account: the one the window
// chose where the window offers a choice (always, or while cash and bank are
// kept), the first account of the list where it offers none. The account
// named by the journal rows moves by their amounts, and a deletion takes the
// money back off it.
#include "../sales/salesfixture.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/posting.h"
#include "core/settlement.h"
#include "daily/engine/documentkinds.h"
#include "daily/engine/khjhgl_jh_posting.h"
#include "daily/engine/khjhgl_xs_posting.h"
#include "finance/engine/documentkinds.h"
#include "finance/engine/fyjsr_posting.h"
#include "finance/engine/xjyh_posting.h"
#include "finance/engine/yskdj_posting.h"
#include "fixture.h"
#include "must.h"
#include "pos/engine/posxs_posting.h"
#include "pos/engine/posxs_th_posting.h"
#include "production/engine/documentkinds.h"
#include "production/engine/wfjg_posting.h"
#include "production/engine/wfjg_rules.h"
#include "production/engine/wfsh_posting.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/documentkinds.h"
#include "purchasing/engine/wlzwghs_dele_posting.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/thxs_posting.h"
#include "sales/engine/wlzwkh_dele_posting.h"
#include "sales/engine/wlzwkh_sk_posting.h"
#include "sales/engine/xsth_posting.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

namespace test_cash_accounts {

using namespace sales_test;

namespace {

// Runs every kind of cash posting in one table through the same two tests, one on which account is
// moved and one on the refusal when no account is named. A test row gets its own database, is
// seeded, has the cash and bank switch set and runs the kind's setup, and only then is the
// starting state recorded, so setup money never counts. The kind's posting then runs with an
// account code, and the journal rows written since are summed per account and compared with the
// change in the account balances. Helpers pass on a document number or a refusal, which lets
// postings with different result types share one signature. The tests and helpers share state only
// through the database, so the order of seed, switch, setup, snapshot and posting has to stay.
const QString kDate = QStringLiteral("2024-03-15");
const QString kSupplier = QStringLiteral("200001");
const QString kFirst = QStringLiteral("100001");  // 现金, the first account of the list
const QString kChosen = QStringLiteral("100002"); // 工行帐号
const QString kOther = QStringLiteral("100003");  // 建行帐号
const QString kProduct = QStringLiteral("10020001");

// The time is built from kDate, so the context's day and the date on the documents stay the same
// if kDate is changed.
PostingContext Ctx()
{
    return {QStringLiteral("admin"), QStringLiteral("admin"), kDate + QStringLiteral(" 10:00:00")};
}

Money M(const char* text)
{
    return Money::fromString(QString::fromLatin1(text));
}

// There is no where clause, so every row of kzm_xtcs takes the value. It is written straight to
// the table, without going through an engine.
void CashBank(bool kept)
{
    ExecSql("update kzm_xtcs set cs_xjyh=?", {kept ? 1 : 0});
}

// The customer, handler and goods of the sales books; a supplier, 100 screws
// in stock, a product made of two screws by a processor; an expense and an
// income type; every account opening at 1000.
void Seed()
{
    SeedMasterData();
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '甲厂', 'JC', 0, 0, 0, 0)",
            {kSupplier});
    StockRow(kScrew, "100", "5", "100", "5");
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_lx, g_jj, g_cbj, g_kc, g_pjjj, g_cgpl, g_xspl, g_jgpl, g_plpl, "
            "g_jy, dw_name, gg_name, color_name, gc_sn) values (?, '支架', 'ZJ', '成品', 1, 1, 0, 0, 0, 0, 0, 0, 0, '个', "
            "'', '', '1002')",
            {kProduct});
    // Two screws go into one product, so the outsourced order for 3 products needs 6 of the 100
    // screws stocked above.
    ExecSql("insert into kzm_plxx (g_sn, pl_gsn, ck_sn, pl_sl) values (?, ?, ?, 2)", {kProduct, kScrew, kMainWarehouse});
    // ExpenseOrIncome posts under exactly these two names, so a change here has to be made there
    // too.
    Must(finance::AddEntryType(finance::EntrySide::Expense, QStringLiteral("房租"), QString()));
    Must(finance::AddEntryType(finance::EntrySide::Income, QStringLiteral("租金"), QString()));
    // The balances are set without any journal rows behind them, so this has to come before
    // BooksPlanted, which takes them as openings. Every account gets the same 1000, far above the
    // largest single amount paid out here, 50.
    ExecSql("update kzm_yhzh set yh_zje=1000");
    BooksPlanted(); // the accounts' openings
}

// Takes the price before the quantity: Line(kind, "4", "10") enters 10 screws at 4, worth 40. The
// number is reserved first because the line is stored under it; the posting is later given the
// number, not the goods.
QString Line(const DocumentKind& kind, const char* price, const char* qty)
{
    const QString no = ReserveDocNo(kind, kDate);
    AddDocumentLine(Ctx(), no, {.goods = kScrew, .qty = M(qty), .price = M(price)});
    return no;
}

// Ten screws at 4 cost 40. With the default 30 paid, 10 stays payable; with "0" paid the whole 40
// stays open, which is what the spread payment needs as its setup.
Outcome<QString> Purchase(const QString& account, const char* paid = "30")
{
    purchasing::PurchaseReceipt r;
    r.docNo = Line(purchasing::ReceiptKind(), "4", "10");
    r.supplierCode = kSupplier;
    r.warehouseCode = kMainWarehouse;
    r.handlerCode = kHandler;
    r.date = kDate;
    r.paid = M(paid);
    r.settleMode = purchasing::SettleRestPayable;
    r.accountCode = account;
    const auto posted = purchasing::PostPurchaseReceipt(Ctx(), r);
    if (!posted) return Outcome<QString>::Refused(posted.refusal());
    return r.docNo;
}

// Five screws at 8 come to 40. The default pays 20 and leaves 20 receivable; the spread receipt's
// setup passes "0" to leave all 40 open.
Outcome<QString> PostedSale(const QString& account, const char* paid = "20")
{
    sales::Sale s;
    s.docNo = Line(SaleKind(), "8", "5");
    s.customerCode = kCustomer;
    s.warehouseCode = kMainWarehouse;
    s.handlerCode = kHandler;
    s.date = kDate;
    s.paid = M(paid);
    s.settleMode = SaleRestReceivable;
    s.accountCode = account;
    const auto posted = PostSale(Ctx(), s);
    if (!posted) return Outcome<QString>::Refused(posted.refusal());
    return s.docNo;
}

// Two screws at 8 come to 16 and 20 is tendered, so the customer hands over 4 more than the bill.
// The till return builds on this sale.
Outcome<QString> TillSale(const QString& account)
{
    pos::PosSale s;
    s.docNo = Line(SaleKind(), "8", "2");
    s.customerCode = kCustomer;
    s.warehouseCode = kMainWarehouse;
    s.handlerCode = kHandler;
    s.accountCode = account;
    s.paymentDecimals = 2;
    s.tendered = M("20");
    const auto posted = pos::PostPosSale(Ctx(), s);
    if (!posted) return Outcome<QString>::Refused(posted.refusal());
    return s.docNo;
}

// The number of the posting, or its refusal.
template <class T>
Outcome<QString> Numbered(const Outcome<T>& posted, const std::function<QString(const T&)>& number)
{
    // The refusal text is passed on unchanged because noAccountNoPosting reads its wording.
    // Callers have to spell out T, since it can't be deduced from a lambda handed in as a
    // std::function.
    if (!posted) return Outcome<QString>::Refused(posted.refusal());
    return number(*posted);
}

// For postings whose outcome carries no value. The number stays empty for withdrawal, deposit and
// transfer, which is harmless because those kinds have no remove function that would need it.
Outcome<QString> Posted(const Outcome<>& posted, const QString& number = QString())
{
    if (!posted) return Outcome<QString>::Refused(posted.refusal());
    return number;
}

// The number returned is the one DeleteRegisterEntry later searches for in kzm_ysyfk.
Outcome<QString> Registered(finance::Register r, const QString& partner, const QString& account)
{
    return Numbered<finance::RegisterPosted>(
        finance::AddRegisterEntry(Ctx(), r, {partner, kDate, M("50"), kHandler, account, QStringLiteral("登记")}),
        [](const finance::RegisterPosted& p) { return p.docNo; });
}

// Settles 25 of the 40 that the setup left open, so the amount stays below what is owed. One
// Settlement serves both sides; the flag picks the partner and the engine call.
Outcome<QString> Spread(bool customer, const QString& account)
{
    const Settlement in{customer ? kCustomer : kSupplier, QString(), kDate, M("25"), Shortfall::Owed,
                        QStringLiteral("现金"), account, kHandler, QStringLiteral("分配"), kMainWarehouse};
    const auto posted = customer ? PostCustomerReceipt(Ctx(), in) : purchasing::PostSupplierPayment(Ctx(), in);
    return Numbered<SettlementPosted>(posted, [](const SettlementPosted& p) { return p.docNo; });
}

// The posting gives back a numeric id rather than a document number. It is dropped for an empty
// string, as neither the expense nor the income kind has a removal.
Outcome<QString> ExpenseOrIncome(finance::EntrySide side, const QString& account)
{
    const bool income = side == finance::EntrySide::Income;
    const auto posted = finance::PostExpenseIncome(
        Ctx(), {side, income ? QStringLiteral("租金") : QStringLiteral("房租"), M("12"), kHandler, account, QString()});
    return Numbered<qint64>(posted, [](const qint64&) { return QString(); });
}

// The engine deletes by row id while the tests carry document numbers, so the id is looked up
// first. The result is reduced to a bare outcome to fit CashKind's remove, keeping the refusal
// text.
Outcome<> DeleteRegisterEntry(finance::Register r, const QString& no)
{
    const qint64 id = QueryScalar("select id from kzm_ysyfk where gl_djh=?", {no}).toLongLong();
    const auto deleted = finance::DeleteRegisterEntry(Ctx(), r, id);
    return deleted ? Outcome<>::Ok() : Outcome<>::Refused(deleted.refusal());
}

// A kind of posting that writes cash rows.
struct CashKind {
    // When false, the chosen account is expected to move even with the switch off.
    bool followsSwitch = true; // the window offers its account only while cash and bank are kept
    // Runs before the balances and the last journal id are recorded. Its own postings go to kFirst
    // and so leave the chosen account untouched.
    std::function<void()> setup{};
    // The one function every entry has to set: it is called without a check, and calling an empty
    // std::function throws. The other two are tested before use.
    std::function<Outcome<QString>(const QString& account)> post; // gives the document's number
    std::function<Outcome<>(const QString& no)> remove{};          // none: the kind is not deleted
    // Counts rows, not money, and only rows written by post itself; rows from setup are older than
    // the recorded id and are never counted.
    int rowsLeftByRemoval = 0; // journal rows of `post` that stay after the removal (a till return's bill)
    QString alsoMoved{};       // a second account the posting names (a transfer's target)
};

// The tests refer to an entry by its index here, and its name becomes the label of the test row. A
// new kind of cash posting needs only a new entry to be covered by both tests. Designated
// initializers have to follow the order in which CashKind declares its fields.
const QList<QPair<const char*, CashKind>>& Kinds()
{
    // Built on the first call and kept for the whole run, so references to entries stay valid.
    // Building it only stores the lambdas; nothing is posted until a test calls them.
    static const QList<QPair<const char*, CashKind>> kinds = {
        {"purchase",
         {.post = [](const QString& a) { return Purchase(a); },
          .remove = [](const QString& no) { return purchasing::DeleteSupplierDocument(Ctx(), no, "录错了"); }}},
        {"purchase return",
         {.setup = [] { Must(Purchase(kFirst)); },
          .post =
              [](const QString& a) {
                  // Returns 2 of the 10 screws the setup bought. 2 at 4 makes 8, and all 8 is
                  // received in cash, so nothing of the return is left to settle.
                  purchasing::PurchaseReturn r;
                  r.docNo = Line(purchasing::PurchaseReturnKind(), "4", "2");
                  r.supplierCode = kSupplier;
                  r.warehouseCode = kMainWarehouse;
                  r.handlerCode = kHandler;
                  r.date = kDate;
                  r.received = M("8");
                  r.accountCode = a;
                  // The number is captured from the document because it was reserved before the
                  // posting; the posting's result is not asked for it.
                  return Numbered<purchasing::ReturnPostingResult>(
                      purchasing::PostPurchaseReturn(Ctx(), r),
                      [no = r.docNo](const purchasing::ReturnPostingResult&) { return no; });
              },
          .remove = [](const QString& no) { return purchasing::DeleteSupplierDocument(Ctx(), no, "录错了"); }}},
        {"sale",
         {.post = [](const QString& a) { return PostedSale(a); },
          .remove = [](const QString& no) { return DeleteCustomerDocument(Ctx(), no, "录错了"); }}},
        {"customer return",
         {.setup = [] { Must(PostedSale(kFirst)); },
          .post =
              [](const QString& a) {
                  // One of the 5 screws sold by the setup comes back, and its full price of 8 is
                  // refunded.
                  CustomerReturn r;
                  r.docNo = Line(CustomerReturnKind(), "8", "1");
                  r.customerCode = kCustomer;
                  r.warehouseCode = kMainWarehouse;
                  r.handlerCode = kHandler;
                  r.date = kDate;
                  r.refund = M("8");
                  r.accountCode = a;
                  return Numbered<CustomerReturnResult>(PostCustomerReturn(Ctx(), r),
                                                        [no = r.docNo](const CustomerReturnResult&) { return no; });
              },
          .remove = [](const QString& no) { return DeleteCustomerDocument(Ctx(), no, "录错了"); }}},
        {"lent-goods sale",
         {.setup =
              [] {
                  const QString no = daily::ReserveLendingNo(kDate);
                  // The goods are lent without a price; the conversion to a sale sets it to 8.
                  AddDocumentLine(Ctx(), no, {.goods = kScrew, .qty = M("3"), .price = {}});
                  Must(daily::SaveLending(Ctx(), {no, kCustomer, kMainWarehouse, kHandler, kDate, QString()}));
              },
          .post =
              [](const QString& a) {
                  daily::LentConversion c;
                  // The setup saves the only lending in this fresh database, so the flag alone
                  // finds its row. The conversion starts from that row's id, and no line is
                  // entered under the new sale number as it is for an ordinary sale.
                  c.lentId = QueryScalar("select id from kzm_jhgl where jh_flag='j'").toLongLong();
                  c.docNo = ReserveDocNo(SaleKind(), kDate);
                  c.handlerCode = kHandler;
                  c.date = kDate;
                  c.price = M("8");
                  c.paid = M("16");
                  c.settleMode = SaleRestReceivable;
                  c.accountCode = a;
                  return Numbered<daily::LentConversionResult>(
                      daily::PostLentConversion(Ctx(), c),
                      [no = c.docNo](const daily::LentConversionResult&) { return no; });
              },
          .remove = [](const QString& no) { return DeleteCustomerDocument(Ctx(), no, "录错了"); }}},
        {"till sale",
         {.post = [](const QString& a) { return TillSale(a); },
          .remove = [](const QString& no) { return DeleteCustomerDocument(Ctx(), no, "收错了"); }}},
        {"till return", // paid back from the account its bill was paid into
         {.post =
              [](const QString& a) -> Outcome<QString> {
                  // The bill is made here and not in setup because it has to be paid into the
                  // account under test: the return itself is given no account. Both postings
                  // therefore fall into the measured span, and after the return is deleted the
                  // bill's journal row remains, hence rowsLeftByRemoval of 1.
                  const Outcome<QString> bill = TillSale(a);
                  // Without an account the bill is already refused, and that refusal is what
                  // noAccountNoPosting checks. Unwrapping with Must here would break that case.
                  if (!bill) return bill;
                  const QList<pos::PosReturnLine> lines = Must(pos::ReturnableLines(*bill, kScrew));
                  // One of the two screws on the bill is returned, which matches the refund of 8
                  // passed below.
                  const pos::PosReturnLine line = Must(pos::WithReturnQuantity(lines.first(), M("1")));
                  return Numbered<pos::PosReturnResult>(pos::PostPosReturn(Ctx(), {*bill, {line}, M("8"), 2}),
                                                        [](const pos::PosReturnResult& r) { return r.docNo; });
              },
          .remove = [](const QString& no) { return DeleteCustomerDocument(Ctx(), no, "退错了"); },
          .rowsLeftByRemoval = 1}},
        {"register receipt",
         {.followsSwitch = false,
          .post = [](const QString& a) { return Registered(finance::Register::Receipt, kCustomer, a); },
          .remove = [](const QString& no) { return DeleteRegisterEntry(finance::Register::Receipt, no); }}},
        {"register payment",
         {.followsSwitch = false,
          .post = [](const QString& a) { return Registered(finance::Register::Payment, kSupplier, a); },
          .remove = [](const QString& no) { return DeleteRegisterEntry(finance::Register::Payment, no); }}},
        {"spread receipt",
         {.setup = [] { Must(PostedSale(kFirst, "0")); }, .post = [](const QString& a) { return Spread(true, a); }}},
        {"spread payment",
         {.setup = [] { Must(Purchase(kFirst, "0")); }, .post = [](const QString& a) { return Spread(false, a); }}},
        {"expense",
         {.followsSwitch = false,
          .post = [](const QString& a) { return ExpenseOrIncome(finance::EntrySide::Expense, a); }}},
        {"income",
         {.followsSwitch = false,
          .post = [](const QString& a) { return ExpenseOrIncome(finance::EntrySide::Income, a); }}},
        {"withdrawal",
         {.followsSwitch = false,
          .post = [](const QString& a) { return Posted(finance::PostWithdrawal(Ctx(), {a, kHandler, M("7"), QString()})); }}},
        {"deposit",
         {.followsSwitch = false,
          .post = [](const QString& a) { return Posted(finance::PostDeposit(Ctx(), {a, kHandler, M("7"), QString()})); }}},
        {"transfer",
         {.followsSwitch = false,
          .post =
              [](const QString& a) {
                  // Moves 5 from the chosen account to kOther, so two accounts change, one by -5
                  // and the other by +5. The test learns of the second through alsoMoved.
                  return Posted(finance::PostTransfer(Ctx(), {a, kOther, kHandler, M("5"), QString()}));
              },
          .alsoMoved = kOther}},
        {"outsourcing fee",
         {.setup =
              [] {
                  // The materials are staged under the key K-WF before the order is posted, and
                  // the order names the same key; the two texts have to match.
                  production::StageOrderMaterials(Ctx(), QStringLiteral("K-WF"), kProduct, M("3"));
                  Must(production::PostOutsourcedOrder(Ctx(), {kProduct, kSupplier, QStringLiteral("100001"), kHandler,
                                                               kDate, kDate, M("3"), M("2"), QString(), QString(),
                                                               QStringLiteral("K-WF")}));
              },
          .post =
              [](const QString& a) {
                  // Setup hands nothing over, so the order number is read back from the table. No
                  // filter is needed while the setup posts a single order.
                  const QString order = QueryScalar("select gl_djh from kzm_wfjgd");
                  return production::PostOutsourcingReceipt(
                      Ctx(), {order, kMainWarehouse, kHandler, kDate, M("2"), M("3"), a, QString()});
              }}},
        {"transfer sale",
         {.post =
              [](const QString& a) {
                  // Line can't be used here, since it always enters screws and sets neither
                  // supplier nor transfer price. Four washers at 3 make 12, which is paid in full;
                  // the supplier's price for them is 2 each.
                  TransferSale s;
                  s.docNo = ReserveDocNo(SaleKind(), kDate);
                  AddDocumentLine(Ctx(), s.docNo,
                                  {.goods = kWasher, .qty = M("4"), .price = M("3"), .supplier = kSupplier,
                                   .transferPrice = M("2")});
                  s.customerCode = kCustomer;
                  s.warehouseCode = kMainWarehouse;
                  s.handlerCode = kHandler;
                  s.date = kDate;
                  s.paid = M("12");
                  s.accountCode = a;
                  return Numbered<TransferSalePostingResult>(
                      PostTransferSale(Ctx(), s), [no = s.docNo](const TransferSalePostingResult&) { return no; });
              },
          .remove = [](const QString& no) { return DeleteTransferSale(Ctx(), no, "录错了"); }}},
    };
    return kinds;
}

// Lists every account by its code, including those that did not move, so that two snapshots can be
// compared entry by entry.
QMap<QString, Money> Balances()
{
    QMap<QString, Money> out;
    for (const QString& row : Rows("select yh_sn, yh_zje from kzm_yhzh order by id"))
        out.insert(row.section('|', 0, 0), Money::fromString(row.section('|', 1)));
    return out;
}

// What the journal rows after `id` put on each account (by code; rows naming
// no account under "?").
QMap<QString, Money> Booked(qint64 afterId)
{
    // Journal rows hold the account's name, not its code, so the code is looked up by name; min
    // keeps the lookup to one value should two accounts share a name. Amounts are signed and
    // several rows on one account add up: a transfer of 5 gives -5 on 100002 and +5 on 100003.
    QMap<QString, Money> out;
    for (const QString& row : Rows("select coalesce((select min(a.yh_sn) from kzm_yhzh a where a.yh_name=j.xj_kmmc), '?'), "
                                   "j.xj_je from kzm_xjyh j where j.id>? order by j.id",
                                   {SqlValue(afterId)}))
        out[row.section('|', 0, 0)] += Money::fromString(row.section('|', 1));
    return out;
}

// Gives the change per account since the snapshot and leaves out accounts whose balance is the
// same. An account absent from the snapshot counts as having started at zero.
QMap<QString, Money> Moved(const QMap<QString, Money>& before)
{
    QMap<QString, Money> out;
    const QMap<QString, Money> after = Balances();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.value() != before.value(it.key())) out.insert(it.key(), it.value() - before.value(it.key()));
    return out;
}

// Drops what is zero: an account booked for nothing did not move.
QMap<QString, Money> NonZero(QMap<QString, Money> m)
{
    // Booked can hold an account whose rows cancel out, while Moved never lists an unchanged one,
    // so this brings both to the same form before they are compared. The map is taken by value,
    // leaving the caller's untouched, and erase already returns the next position.
    for (auto it = m.begin(); it != m.end();) it = it.value().isZero() ? m.erase(it) : std::next(it);
    return m;
}

// An empty journal gives 0, so a later search for ids above it finds every row.
qint64 LastCashRow()
{
    return QueryScalar("select coalesce(max(id), 0) from kzm_xjyh").toLongLong();
}

// Each kind yields two rows with both switches and one, with cash and bank kept, without. Kinds
// that ignore the switch get both rows too, which shows that it makes no difference to them.
void AddKindRows(bool bothSwitches)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("kept");
    for (int i = 0; i < Kinds().size(); ++i) {
        QTest::newRow(QByteArray(Kinds()[i].first) + (bothSwitches ? ", cash and bank kept" : "")) << i << true;
        if (bothSwitches) QTest::newRow(QByteArray(Kinds()[i].first) + ", cash and bank off") << i << false;
    }
}

} // namespace

class TestCashAccounts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before any test. The kinds of all five modules are registered
    // because the table reserves numbers and posts documents across them.
    void initTestCase()
    {
        purchasing::RegisterDocumentKinds();
        sales::RegisterDocumentKinds();
        finance::RegisterDocumentKinds();
        production::RegisterDocumentKinds();
        daily::RegisterDocumentKinds();
    }

    void theRuleChoosesTheAccount_data()
    {
        AddKindRows(true);
    }

    // The window chose the second account: it moves where the window offers
    // a choice, the first account where it offers none; every row names the
    // account it moved, and a deletion gives the money back.
    void theRuleChoosesTheAccount()
    {
        QFETCH(int, kind);
        QFETCH(bool, kept);
        const CashKind& k = Kinds()[kind].second;
        TestDatabase db;
        Seed();
        CashBank(kept);
        if (k.setup) k.setup();
        const QMap<QString, Money> before = Balances();
        const qint64 last = LastCashRow();

        const QString no = Must(k.post(kChosen));
        // A purchase given 100002 while the switch is off has to land on 100001; an expense given
        // 100002 lands there with the switch on or off.
        const QString account = kept || !k.followsSwitch ? kChosen : kFirst;
        const QMap<QString, Money> booked = Booked(last);
        QVERIFY2(!booked.isEmpty(), "no journal row");
        QVERIFY2(!booked.contains("?"), "a journal row names no account");
        QStringList named = booked.keys();
        QStringList expected{account};
        if (!k.alsoMoved.isEmpty()) expected << k.alsoMoved;
        // The keys of a QMap come out in ascending order, so the expected codes are sorted to
        // match and the comparison does not depend on the order they were added.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(named, expected);
        // The journal and the balances are stored separately; this holds them to the same amounts,
        // account by account.
        QCOMPARE(Moved(before), NonZero(booked));
        // Without this, a posting that booked only zeros and moved nothing would pass the
        // comparison above, as both sides would be empty.
        QVERIFY(!NonZero(booked).isEmpty());

        if (!k.remove) return;
        Must(k.remove(no));
        // A deletion takes the posting's journal rows away rather than adding opposite ones, so
        // for a purchase the count falls back to 0.
        QCOMPARE(QueryScalar("select count(*) from kzm_xjyh where id>?", {SqlValue(last)}).toInt(), k.rowsLeftByRemoval);
        // Measured against the same snapshot as before: for most kinds both sides are now empty,
        // meaning the balances are back where they were. For the till return both still show the
        // bill.
        QCOMPARE(Moved(before), NonZero(Booked(last)));
    }

    void noAccountNoPosting_data()
    {
        // Only the kept setting is tested, since with the switch off the first account stands in
        // for kinds that follow it and no refusal is due.
        AddKindRows(false);
    }

    // With cash and bank kept, a window that names no account is refused in
    // its own words (the windows that always name one too); nothing is written.
    void noAccountNoPosting()
    {
        QFETCH(int, kind);
        const CashKind& k = Kinds()[kind].second;
        if (!k.alsoMoved.isEmpty()) QSKIP("a transfer names both accounts");
        TestDatabase db;
        Seed();
        CashBank(true);
        // The setup names kFirst itself, so it succeeds although the switch is on. The dump
        // follows it, so its documents don't show up as changes.
        if (k.setup) k.setup();
        const auto before = FullDump();
        const Outcome<QString> posted = k.post(QString());
        QVERIFY(!posted);
        // A refusal alone proves little, as a missing line or lack of stock would also refuse. The
        // text has to speak of the account or of the way of paying.
        QVERIFY2(posted.refusal().contains("账户") || posted.refusal().contains("付款方式"), qPrintable(posted.refusal()));
        // The lines entered and the number reserved stay, as a window keeps them.
        QCOMPARE(ChangedTablesExcept(before, FullDump(), {"kzm_djyl", "kzm_jhsp", "kzm_thsp", "kzm_lsxssp", "kzm_xsthsp"}),
                 QStringList());
    }
};

KZM_TEST_GUILESS(TestCashAccounts)

} // namespace test_cash_accounts

#include "test_cash_accounts.moc"
