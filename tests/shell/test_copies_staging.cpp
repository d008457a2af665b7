// Two copies of the program under one login, each entering a document in the
// same kind of window at the same time: copy A opens its window and stages
// its lines (or, at the till, holds its bill), copy B (another process) opens
// the same window and stages its own, A saves, then B saves. Each saved document carries exactly the lines
// its own window staged: opening a window in one copy never empties the
// other's staging, and a save never takes the other's lines.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/schema.h"
#include "daily/engine/bjgl_rules.h"
#include "daily/engine/documentkinds.h"
#include "daily/engine/khjhgl_jh_posting.h"
#include "fixture.h"
#include "inventory/engine/cfkb_posting.h"
#include "inventory/engine/cfkb_rules.h"
#include "inventory/engine/documentkinds.h"
#include "inventory/engine/kcdb_posting.h"
#include "inventory/engine/kcdb_rules.h"
#include "pos/engine/posxs_held.h"
#include "pos/engine/posxs_lines.h"
#include "pos/engine/posxs_posting.h"
#include "production/engine/bmly_posting.h"
#include "production/engine/bmly_rules.h"
#include "production/engine/cpjg_posting.h"
#include "production/engine/cpjg_rules.h"
#include "production/engine/documentkinds.h"
#include "production/engine/lltl_posting.h"
#include "production/engine/scrk_posting.h"
#include "production/engine/scrk_rules.h"
#include "production/engine/wfjg_posting.h"
#include "production/engine/wfjg_rules.h"
#include "production/engine/wftz_posting.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/documentkinds.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/spxs_add_rules.h"
#include "sales/engine/spxs_posting.h"
#include "sales/engine/spxs_rules.h"
#include "shell/subsystems.h"
#include "testmain.h"
#include "workstations.h"

#include "../production/productionfixture.h"

#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <functional>

namespace test_copies_staging {

using namespace production_test;

namespace {

// The three codes read the same but fill different fields: supplier, customer and cash account.
const QString kSupplier = QStringLiteral("100001"); // the seeded supplier
const QString kCustomer = QStringLiteral("100001"); // the seeded customer
const QString kAccount = QStringLiteral("100001");  // the seeded cash account

PostingContext Ctx()
{
    return PostingContext::Current();
}

// A refusal becomes an exception carrying its text, so a case stops at the step that was refused.
// In copy B this happens before "saved" is printed, and the parent then sees an empty document.
QString Must(const Outcome<QString>& o)
{
    if (!o) throw std::runtime_error(o.refusal().toStdString());
    return *o;
}

// For steps whose value the case does not use; a refusal still throws, as in Must.
template <class T>
void MustDo(const Outcome<T>& o)
{
    if (!o) throw std::runtime_error(o.refusal().toStdString());
}

// The lines of a saved document: "goods|quantity" in line order.
QString LinesOf(const char* sql, const QString& docNo)
{
    // The expected strings show the form of the result: columns joined by "|", rows by " / ". Each
    // query orders by id, because without a fixed row order the text could not be compared.
    return Dump(QString::fromLatin1(sql), {docNo});
}

// A window that stages lines: what opening it does (its number or key,
// the staging its picker empties on showing), what each copy stages (copy 0
// is A, 1 is B), what saving posts (the picker's confirmation, then the
// document), and the lines of a saved document, which must be each copy's own.
struct Window {
    const char* name;
    // Empty for most cases. Only the test process runs it, after Seed and before A opens; copy B
    // finds its effect in the shared books.
    std::function<void()> setup; // the books the case needs, before either copy starts
    // Gives the key that ties the steps together: stage writes under it and save collects by it,
    // so each copy must hold a key of its own.
    std::function<QString()> open;
    std::function<void(const QString& key, int copy)> stage;
    // Returns whatever the lines query searches by. That is the document number, except for
    // quotations, where it is the note.
    std::function<QString(const QString& key, int copy)> save;
    std::function<QString(const QString& doc)> lines;
    // Indexed by copy: 0 for A, 1 for B. The two differ in goods and quantity, so a line that
    // strayed into the other document changes the text.
    QString expected[2];
};

// The number doubles as the staging key. Clearing is limited to that number, and B does it while
// A's lines are already staged, so A's lines survive only if the two reservations give different
// numbers.
QString OpenNumbered(const DocumentKind& kind)
{
    const QString no = ReserveDocNo(kind, kDate);
    ClearScratch(no);
    return no;
}

// Built on the first call in each process. Both processes run the same program and so build the
// same list in the same order, which lets a bare index name the case across the process boundary.
// The lambdas capture nothing; the key passed in is their only link between steps.
const QList<Window>& Windows()
{
    using namespace production;
    static const QList<Window> windows = {
        {"outsourcing order", {}, [] { return OpenNumbered(OutsourcedOrderKind()); },
         [](const QString& key, int copy) {
             // What is staged is the product's materials, not the product. By the expected lines,
             // 2 of P1 need 4 of R1 and 1 of R2, while 5 of P2 need 5 of R1 and 1.25 of S1. R1
             // occurs in both documents, so its quantity also tells whether the lines were mixed.
             StageOrderMaterials(Ctx(), key, copy == 0 ? "P1" : "P2", M(copy == 0 ? "2" : "5"));
         },
         [](const QString& key, int copy) {
             // The last field is the key the lines were staged under, as the setup of the next
             // case shows with "K-setup". The product and quantity must repeat those given when
             // staging.
             return Must(PostOutsourcedOrder(Ctx(), {copy == 0 ? "P1" : "P2", kSupplier, kDept, kHandler, kDate, kDate,
                                                     M(copy == 0 ? "2" : "5"), M("1"), QString(), key, key}));
         },
         [](const QString& doc) { return LinesOf("select pl_gsn, pl_zsl from kzm_wfjgdpl where gl_djh=? order by id", doc); },
         {"R1|4 / R2|1", "R1|5 / S1|1.25"}},
        {"outsourcing adjustment",
         [] {
             // An adjustment refers to a line of an existing order, so one is posted first. At the
             // ratio of the case above, 10 of P1 give 20 of R1 and 5 of R2, one line for each copy
             // to adjust.
             StageOrderMaterials(Ctx(), "K-setup", "P1", M("10"));
             Must(PostOutsourcedOrder(Ctx(), {"P1", kSupplier, kDept, kHandler, kDate, kDate, M("10"), M("1"), QString(),
                                              {}, "K-setup"}));
         },
         [] { return OpenNumbered(MaterialAdjustmentKind()); },
         [](const QString& key, int copy) {
             // The id of the order line is looked up by goods, because it is known only once setup
             // has run. The books are fresh for each case, so the match comes from the setup
             // order.
             const QString line = QueryScalar("select id from kzm_wfjgdpl where pl_gsn=? order by id limit 1",
                                              {copy == 0 ? "R1" : "R2"});
             MustDo(StageAdjustmentLine(Ctx(), key, line.toLongLong(), M(copy == 0 ? "2" : "3")));
         },
         [](const QString& key, int) {
             return Must(PostMaterialAdjustment(Ctx(), {kSupplier, kParts, kHandler, kDate, QString(), key, key}));
         },
         [](const QString& doc) { return LinesOf("select pl_gsn, pl_zsl from kzm_wftzdpl where gl_djh=? order by id", doc); },
         {"R1|2", "R2|3"}},
        {"processing order", {}, [] { return OpenNumbered(ProcessingOrderKind()); },
         [](const QString& key, int copy) {
             MustDo(StageProcessingProduct(Ctx(), key, copy == 0 ? "P1" : "P2", M(copy == 0 ? "2" : "5")));
         },
         [](const QString& key, int) {
             // Confirming comes first: the posting is handed only the number and header fields,
             // not the lines, so these must already stand under that number. The later cases with
             // a confirm, copy or move step follow the same order.
             MustDo(ConfirmStagedProducts(key, ProcessingTarget::Entry, key));
             MustDo(PostProcessingOrder(Ctx(), {key, kMain, kHandler, kDept, kDate, QString()}));
             return key;
         },
         [](const QString& doc) { return LinesOf("select g_sn, jg_sl from kzm_scjgdlb where gl_djh=? order by id", doc); },
         {"P1|2", "P2|5"}},
        {"production in", {}, [] { return OpenNumbered(ProductionInKind()); },
         [](const QString& key, int copy) {
             // The last argument is the quantity, the one that appears in the expected lines; the
             // 6 is the same for both copies.
             MustDo(StageProductionLine(Ctx(), key, copy == 0 ? "P1" : "P2", M("6"), M(copy == 0 ? "2" : "5")));
         },
         [](const QString& key, int) {
             MustDo(ConfirmStagedProductionLines(key, ProductionTarget::Entry, key, 1));
             MustDo(PostProductionDocument(Ctx(), {ProductionKind::In, key, kMain, kHandler, kDept, kDate, QString(), {}}));
             return key;
         },
         [](const QString& doc) { return LinesOf("select g_sn, sc_sl from kzm_scrksp where gl_djh=? order by id", doc); },
         {"P1|2", "P2|5"}},
        {"department requisition", {}, [] { return OpenNumbered(RequisitionKind()); },
         [](const QString& key, int copy) {
             MustDo(StageDepartmentLine(Ctx(), key, false, M("100"), copy == 0 ? "R1" : "S1", M(copy == 0 ? "2" : "5")));
         },
         [](const QString& key, int) {
             // No outcome is checked at this step. A line lost here would show up as a refused
             // posting or in the comparison of the saved lines.
             ConfirmStagedDepartmentLines(key, false, key);
             MustDo(PostDepartmentDocument(
                 Ctx(), {DepartmentKind::Requisition, key, kParts, kHandler, kDept, kDate, QString(), {}}));
             return key;
         },
         [](const QString& doc) { return LinesOf("select g_sn, ly_sl from kzm_bmlysp where gl_djh=? order by id", doc); },
         {"R1|2", "S1|5"}},
        {"material pick", {}, [] { return OpenNumbered(inventory::TransferKind()); },
         [](const QString& key, int copy) {
             inventory::StageTransferLine(Ctx(), key, copy == 0 ? "R1" : "S1", M(copy == 0 ? "2" : "5"));
         },
         [](const QString& key, int) {
             inventory::CopyStagedToTransfer(key, key);
             // Shares the number kind, the staging and the line table with the stock transfer
             // below; only the posting call and its note differ.
             MustDo(PostMaterialPick(Ctx(), {key, kParts, kMain, kDate, kHandler, QStringLiteral("领料")}));
             return key;
         },
         [](const QString& doc) { return LinesOf("select g_sn, db_sl from kzm_dbsp where gl_djh=? order by id", doc); },
         {"R1|2", "S1|5"}},
        {"stock transfer", {}, [] { return OpenNumbered(inventory::TransferKind()); },
         [](const QString& key, int copy) {
             inventory::StageTransferLine(Ctx(), key, copy == 0 ? "R1" : "S1", M(copy == 0 ? "3" : "4"));
         },
         [](const QString& key, int) {
             inventory::CopyStagedToTransfer(key, key);
             MustDo(inventory::PostStockTransfer(Ctx(), {key, kParts, kMain, kDate, kHandler, QString()}));
             return key;
         },
         [](const QString& doc) { return LinesOf("select g_sn, db_sl from kzm_dbsp where gl_djh=? order by id", doc); },
         {"R1|3", "S1|4"}},
        {"split", {}, [] { return OpenNumbered(inventory::SplitDocumentKind()); },
         [](const QString& key, int copy) {
             inventory::StageSplitBundleLine(Ctx(), key, copy == 0 ? "R1" : "R2", M("1"), M(copy == 0 ? "2" : "5"), kMain);
         },
         [](const QString& key, int) {
             inventory::CopyStagedSplitBundleLines(key, inventory::CfkbKind::Split, key);
             MustDo(inventory::PostSplit(Ctx(), {key, kDate, kMain, kHandler, "P1", M("6"), M("1"), QString()}));
             return key;
         },
         [](const QString& doc) { return LinesOf("select g_sn, cf_sl from kzm_cfsp where gl_djh=? order by id", doc); },
         {"R1|2", "R2|5"}},
        {"purchase receipt", {}, [] { return OpenNumbered(purchasing::ReceiptKind()); },
         [](const QString& key, int copy) {
             purchasing::AddStagingLine(Ctx(), key, copy == 0 ? "R1" : "R2", M("3"), M(copy == 0 ? "2" : "5"));
         },
         [](const QString& key, int) {
             purchasing::MoveStagingToReceipt(key, key);
             purchasing::PurchaseReceipt r;
             r.docNo = key;
             r.supplierCode = kSupplier;
             r.warehouseCode = kMain;
             r.handlerCode = kHandler;
             r.date = kDate;
             r.accountCode = kAccount;
             MustDo(purchasing::PostPurchaseReceipt(Ctx(), r));
             return key;
         },
         [](const QString& doc) { return LinesOf("select g_sn, jh_sl from kzm_jhsp where j_sn=? order by id", doc); },
         {"R1|2", "R2|5"}},
        {"sale", {}, [] { return OpenNumbered(sales::SaleKind()); },
         [](const QString& key, int copy) {
             // Stage mode makes WriteSaleLine write under the key instead of into a document, and
             // the confirm step in save carries the lines over to the sale.
             sales::SaleLineTarget t;
             t.mode = sales::SaleLineMode::Stage;
             t.goodsCode = copy == 0 ? "P1" : "P2";
             t.warehouseCode = kMain;
             t.key = key;
             MustDo(sales::WriteSaleLine(Ctx(), t, {M("10"), M("1"), M(copy == 0 ? "2" : "5"), QString()}));
         },
         [](const QString& key, int) {
             MustDo(sales::ConfirmStagedSaleLines(key, sales::StagedSaleTarget::Sale, key));
             sales::Sale s;
             s.docNo = key;
             s.customerCode = kCustomer;
             s.warehouseCode = kMain;
             s.handlerCode = kHandler;
             s.date = kDate;
             s.accountCode = kAccount;
             MustDo(sales::PostSale(Ctx(), s));
             return key;
         },
         [](const QString& doc) { return LinesOf("select g_sn, ls_sl from kzm_lsxssp where gl_djh=? order by id", doc); },
         {"P1|2", "P2|5"}},
        {"lending", {}, [] { return OpenNumbered(daily::LendingKind()); },
         [](const QString& key, int copy) {
             daily::StageLendingLine(Ctx(), key, copy == 0 ? "P1" : "P2", M(copy == 0 ? "2" : "5"));
         },
         [](const QString& key, int) {
             daily::MoveStagedToLending(key, key);
             MustDo(daily::SaveLending(Ctx(), {key, kCustomer, kMain, kHandler, kDate, QString()}));
             return key;
         },
         [](const QString& doc) { return LinesOf("select g_sn, jh_sl from kzm_jhgl where gl_djh=? order by id", doc); },
         {"P1|2", "P2|5"}},
        {"till's held bill", {}, [] { return OpenNumbered(sales::SaleKind()); },
         [](const QString& key, int copy) {
             // Here staging includes holding the bill, so it is held bills, not loose lines, that
             // wait side by side while the other copy works. Each is held under its own number.
             MustDo(pos::RingUpGoods(Ctx(), key, kMain, copy == 0 ? "P1" : "P2", M(copy == 0 ? "2" : "5")));
             MustDo(pos::HoldBill(Ctx(), {key, kCustomer, kHandler, kMain, QString()}));
         },
         [](const QString& key, int) {
             // The recall takes the number, so each till gets back its own bill. It has to come
             // before the posting, which is given no lines.
             MustDo(pos::RecallHeldBill(key));
             pos::PosSale s;
             s.docNo = key;
             s.customerCode = kCustomer;
             s.warehouseCode = kMain;
             s.handlerCode = kHandler;
             s.accountCode = kAccount;
             s.paymentDecimals = 2;
             s.tendered = M("1000");
             MustDo(pos::PostPosSale(Ctx(), s));
             return key;
         },
         [](const QString& doc) { return LinesOf("select g_sn, pos_sl from kzm_posxssp where gl_djh=? order by id", doc); },
         {"P1|2", "P2|5"}},
        {"quotation entry", {}, [] { return ReserveScratchKey(); },
         [](const QString& key, int copy) {
             // The last argument is a price, not a quantity: the expected text shows it in the
             // column kb_bj.
             MustDo(daily::StageQuoteLine(Ctx(), key, daily::QuoteSide::Customer, copy == 0 ? "R1" : "R2",
                                          M(copy == 0 ? "3.5" : "4.5")));
         },
         [](const QString& key, int copy) {
             // The save is not asked for a document number, so the note marks the batch. The lines
             // query then finds A's and B's rows by kb_note.
             const QString note = copy == 0 ? QStringLiteral("A") : QStringLiteral("B");
             daily::QuoteBatch b{daily::QuoteSide::Customer, QStringLiteral("普通客户"), kCustomer, kHandler, note, kDate, key};
             MustDo(daily::SaveQuotations(b));
             return note;
         },
         [](const QString& doc) { return LinesOf("select g_sn, kb_bj from kzm_khbj where kb_note=? order by id", doc); },
         {"R1|3.5", "R2|4.5"}},
    };
    return windows;
}

// The books every case starts from: the production goods with formulas and
// stock, finished goods in stock to sell, lend and split, the month rows.
void Seed()
{
    // The processing goods come first, then 50 each of P1 and P2 in the main warehouse. The cases
    // take at most 5 of either product per copy, so stock does not run short when both copies
    // post.
    SeedProcessing();
    StockRow("P1", kMain, "50", "6");
    StockRow("P2", kMain, "50", "6");
}

// Copy B: the case's window opened and its lines staged, "ready" printed;
// told to go, the document saved and "saved <doc>" printed.
int CopyB(int index)
{
    // This process does not go through initTestCase, so it has to register the subsystems itself
    // before using a window.
    RegisterSubsystems();
    const Window& w = Windows().at(index);
    const QString key = w.open();
    w.stage(key, 1);
    // Printed only after staging is done, since the parent takes it as leave to let A save.
    std::printf("ready\n");
    // Standard output is a pipe here and therefore buffered. Without the flush "ready" would stay
    // in this process while it blocks on input, and the parent would wait until its timeout.
    std::fflush(stdout);
    char go[8];
    // End of input, as when the parent has gone, ends the copy without saving.
    if (!std::fgets(go, sizeof go, stdin)) return 1;
    // The save runs before anything is printed, so the line appears only for a document that was
    // saved.
    std::printf("saved %s\n", qPrintable(w.save(key, 1)));
    return 0;
}

// The second copy of the program, another process on the same books.
class SecondCopy {
public:
    // Starts this same executable again in worker mode. The index and the database path travel as
    // arguments, which is how the child comes to the same case and the same books.
    SecondCopy(int index, const QString& programDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed from the child's copy of the environment only; this process keeps its own
        // setting.
        env.remove(QStringLiteral("KZM_TEST_ENGINE"));
        p_.setProcessEnvironment(env);
        // Errors of the child appear among the test's own, while its standard output stays
        // reserved for the "ready" and "saved" lines.
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start(QCoreApplication::applicationFilePath(),
                 kzm_test::RestartArguments() << QStringLiteral("--worker") << QString::number(index) << programDir);
    }
    ~SecondCopy()
    {
        // A failed check leaves the test early, with the child still waiting for "go". It is
        // killed and then waited for, so that it no longer runs when the database it uses is taken
        // down.
        if (p_.state() != QProcess::NotRunning) p_.kill();
        p_.waitForFinished();
    }
    bool staged()
    {
        // Output may arrive in pieces, so it is collected until the whole line is there. The limit
        // of two minutes applies to each wait, not to the sum. A child that ends without "ready"
        // makes the wait fail, and the result is false.
        while (!out_.contains("ready\n")) {
            if (!p_.waitForReadyRead(120000)) return false;
            out_ += p_.readAllStandardOutput();
        }
        return true;
    }
    // Saves; the document saved, empty when it failed.
    QString save()
    {
        // Call this after staged() has returned true. The child saves once, then exits, so this
        // works a single time for each object.
        p_.write("go\n");
        // Waiting for the exit also sends the pending "go". A timeout, a crash and a nonzero exit
        // code all give an empty result.
        if (!p_.waitForFinished(120000) || p_.exitStatus() != QProcess::NormalExit || p_.exitCode() != 0) return {};
        out_ += p_.readAllStandardOutput();
        // The buffer still begins with "ready", so the lines are searched for the prefix. Its
        // length is 6: "saved X1" gives "X1".
        for (const QString& line : QString::fromUtf8(out_).split(u'\n'))
            if (line.startsWith(QLatin1String("saved "))) return line.mid(6);
        return {};
    }

private:
    QProcess p_;
    // Everything the child has printed so far; staged() and save() both add to it.
    QByteArray out_;
};

} // namespace

class TestCopiesStaging : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterSubsystems(); }

    void eachDocumentCarriesItsOwnLines_data()
    {
        QTest::addColumn<int>("index");
        // One row per window, named after it, so a failure names the window concerned.
        for (int i = 0; i < Windows().size(); ++i) QTest::newRow(Windows().at(i).name) << i;
    }

    void eachDocumentCarriesItsOwnLines()
    {
        QFETCH(int, index);
        // Declared before the second copy and so destroyed after it: the child has ended before
        // its books go away. Each row gets a database of its own.
        TestDatabase db;
        Seed();
        const Window& w = Windows().at(index);
        // Calling an empty std::function throws, and most cases have no setup.
        if (w.setup) w.setup();
        // A opens its window and stages; B opens the same window and stages.
        const QString keyA = w.open();
        w.stage(keyA, 0);
        // B starts only now, with A's lines already staged, so B's opening has something of A's
        // that it could wrongly empty.
        SecondCopy b(index, db.path());
        // A must not save before B has staged; otherwise the two windows would not have been open
        // together.
        QVERIFY(b.staged());
        // A saves, then B.
        const QString docA = w.save(keyA, 0);
        const QString docB = b.save();
        // An empty result means B refused, crashed or timed out; its reason is on the error
        // output.
        QVERIFY(!docB.isEmpty());
        QVERIFY(docA != docB);
        QCOMPARE(w.lines(docA), w.expected[0]);
        QCOMPARE(w.lines(docB), w.expected[1]);
        // Nothing either copy staged is left behind.
        for (const QString& t : SchemaScratchTables())
            QCOMPARE(QueryInt(QStringLiteral("select count(*) from %1 where yl_djh is not null").arg(t)), qint64(0));
    }
};

// Hands CopyB to the runner as the worker's entry point, so one executable serves as both the test
// and the second copy.
int Main(int argc, char** argv)
{
    return kzm_test::RaceMain<TestCopiesStaging>(argc, argv, CopyB);
}

KZM_TEST_MAIN(Main)

} // namespace test_copies_staging

#include "test_copies_staging.moc"
