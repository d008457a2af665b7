// The amount and quantity edits of the line dialogs, the registers, the
// price list, the goods card, the cost correction, the audit boxes and the
// receipt window keep every figure whole: a preset of 123,456,789.12 is
// shown in the one money format (amounts), edited whole on focus, kept whole
// on leaving and stored whole on confirming; an amount of 1014940.55 typed
// is stored whole; a customer owing 1,014,940.55 is offered and pays that
// much.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/numfmt.h"
#include "core/ledger.h"
#include "core/settlement.h"
#include "core/posting.h"
#include "daily/bjgl_sele.h"
#include "finance/yskdj_sele.h"
#include "accountswindow.h"
#include "dialogs.h"
#include "fixture.h"
#include "inventory/cfkb_sele.h"
#include "inventory/kccx_jj.h"
#include "masterdata/settlementwindow.h"
#include "masterdata/spxxgl_edit.h"
#include "masterdata/spxxgl_price.h"
#include "messages.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "purchasing/cgjh_pending.h"
#include "purchasing/cgjh_sele.h"
#include "purchasing/cgth_sele.h"
#include "sales/spxs_check.h"
#include "sales/spxs_sele.h"
#include "sales/wlzwkh.h"
#include "sales/wlzwkh_sk.h"
#include "sales/xsth_sele.h"
#include "shell/mainform.h"
#include "shell/subsystems.h"
#include "shots.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QScopeGuard>
#include <QtTest>

namespace test_amount_edits {

namespace {

// These keys tie the seeded rows to the requests the tests make. The supplier, customer and goods
// rows are inserted below, while the warehouse number is only referred to: no seed here inserts a
// warehouse.
const QString kScrew = QStringLiteral("10010001");
const QString kMainWarehouse = QStringLiteral("100001");
const QString kSupplier = QStringLiteral("200001");
const QString kCustomer = QStringLiteral("100002");
// Marks the staged sale lines of this test, so they can be deleted and found without touching
// others.
const QString kStagingKey = QStringLiteral("amount-edits");

// Built from text, so no binary floating point rounding enters the expected figure. It takes 12
// characters plain and 14 with separators, which makes a cut at a shorter width show up.
Money Big()
{
    return Money::fromString("123456789.12");
}

// The figure the tests type: 10 characters as keyed in, 12 once shown as 1,014,940.55.
Money Typed()
{
    return Money::fromString("1014940.55");
}

// Sends the focus event straight to the widget, so its handlers run even if the window is not
// active and the real keyboard focus stays where it was. sendEvent is synchronous, so the caller
// can read the new text on the next line and the event may live on the stack.
void Focus(QWidget* w, QEvent::Type type)
{
    QFocusEvent e(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// Every edit a clerk can type into is focused and left: the value stays
// whole throughout, an amount is shown in the one money format, and the
// edit form holds the value whole.
QStringList FocusAndLeave(QWidget* d)
{
    // Faults are collected, not asserted, so one run reports all the bad edits by name. Callers
    // compare the result with an empty list, and a failure then prints what was wrong.
    QStringList faults;
    for (CurrencyEdit* e : d->findChildren<CurrencyEdit*>()) {
        // isVisibleTo(d) asks whether the edit would show along with the dialog, so edits hidden
        // on purpose are left out. Disabled and read-only edits are skipped because nobody can
        // type into them.
        if (!e->isVisibleTo(d) || !e->isEnabled() || e->isReadOnly()) continue;
        const QString where = d->objectName() + QLatin1Char('.') + e->objectName();
        // The value before any focus change is the yardstick for the checks that follow.
        const Money v = e->value();
        if (e->isEditing()) {
            // The edit the dialog gave the focus to shows its edit form: leave it first.
            if (Money::parse(e->text()) != v) faults << where + ": edited " + e->text() + " for " + v.toString();
            Focus(e, QEvent::FocusOut);
        }
        const QString shown = e->text();
        // Only amounts must match the money format. Other edits may show their value differently,
        // but must return to the same text after being left.
        if (e->isAmount() && shown != FormatAmount(v)) faults << where + ": shown " + shown;
        Focus(e, QEvent::FocusIn);
        // The edit text is parsed and compared as a number, so its form may differ from the shown
        // one while its digits may not. A cost of 123456789.1234 is shown as 123,456,789.12, yet
        // its edit text must still hold all four places.
        if (Money::parse(e->text()) != v) faults << where + ": edited " + e->text() + " for " + v.toString();
        Focus(e, QEvent::FocusOut);
        // Value and text are both checked, since a value cut on leaving could still look right
        // with two places, and a whole value could be shown wrongly.
        if (e->value() != v || e->text() != shown) faults << where + ": left " + e->text() + " for " + shown;
    }
    return faults;
}

// A clerk selects the edit's text and types over it.
void TypeInto(CurrencyEdit* e, const QString& text)
{
    // Focus comes first because it switches the edit to its edit form; the selection then covers
    // that text, and the first key replaces it. Leaving at the end brings back the shown form, so
    // callers check text() only after this returns.
    Focus(e, QEvent::FocusIn);
    e->selectAll();
    QTest::keyClicks(e, text);
    Focus(e, QEvent::FocusOut);
}

// One goods item, a supplier and a customer for the line dialogs.
void SeedLineBooks()
{
    // Also sets the operator name, so tests that call this need no separate login for it.
    CurrentOperatorName = QStringLiteral("admin");
    // Both prices start at 1, far from the figures under test, so a large price found later cannot
    // come from this seed.
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_jy, g_sptm, dw_name, "
            "gg_name, color_name, gc_cid, gc_sn) values (?, '螺丝', 'LS', 1, 1, 0, 1, 1, 0, 0, '6901', '盒', 'M6', '红色', 2, '1000')",
            {kScrew});
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values ('100002', '张三', 0, 0, 1, 1, 1)");
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_tele, ghs_address, ghs_lwje, ghs_default, ghs_pl, "
            "ghs_forbid) values (?, '甲厂', 'JC', '0571-1', '杭州', 0, 0, 0, 0)",
            {kSupplier});
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_tele, kh_address, kh_lwje, kh_default, kh_pl, kh_forbid) "
            "values (?, '华南商贸', 'HNSM', '020-1234', '广州', 0, 0, 0, 0)",
            {kCustomer});
}

// The line dialogs: each opened on a line of the given price and quantity,
// driven by `drive` once shown, and confirmed with "确定"; gives the price and
// quantity stored, nothing when the dialog was left.
enum Dialog { Purchase, PurchaseReturn, Sale, CustomerReturn, Split, Bundle, Quotation };

struct Stored {
    Money price, quantity;
};

// Queues an answer for the chosen dialog, then calls the function that opens it. While that call
// runs, the answer lets `drive` work on the dialog and clicks btnOK. The outcome is returned as
// price and quantity whatever the dialog's own result type, so one test body can cover them all.
std::optional<Stored> OpenLine(Dialog dialog, Money price, Money quantity, const std::function<void(QDialog*)>& drive)
{
    // `drive` is captured by copy because the answer is stored and called later. A failed check
    // inside `drive` returns from `drive` alone, so the confirming click below still takes place.
    const auto answer = [drive](QWidget* w) {
        auto* d = static_cast<QDialog*>(w);
        drive(d);
        auto* ok = d->findChild<QAbstractButton*>(QStringLiteral("btnOK"));
        QVERIFY(ok);
        ok->click();
    };
    // Dialogs are matched by object name, which lets the same answer serve all the dialog classes.
    // The captured pointer stays valid because the names are string literals.
    const auto is = [](const char* name) {
        return [name](QWidget* w) { return w->objectName() == QLatin1String(name); };
    };
    switch (dialog) {
    case Purchase: {
        // The answer has to be queued before the call below, which comes back only when the dialog
        // is done. The other cases keep the same order.
        AnswerNextDialogMatching(is("F_Cgjh_Sele"), answer);
        const auto line = purchasing::EditPurchaseLine({purchasing::PurchaseLineRequest::Mode::Modify, kScrew,
                                                        kMainWarehouse, purchasing::PurchaseLineRequest::Stock::Warehouse,
                                                        kSupplier, price, quantity});
        if (!line) return std::nullopt;
        return Stored{line->price, line->quantity};
    }
    case PurchaseReturn: {
        AnswerNextDialogMatching(is("F_Cgth_Sele"), answer);
        const auto line = purchasing::EditReturnLine(
            {purchasing::ReturnLineRequest::Mode::Modify, kScrew, kSupplier, price, quantity});
        if (!line) return std::nullopt;
        return Stored{line->price, line->quantity};
    }
    case Sale: {
        // A staged line of the goods picker, changed where it is stored.
        ExecSql("delete from kzm_tempspxf where yl_djh=?", {kStagingKey});
        ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, t_ph, yl_djh) "
                "values (?, ?, ?, ?, 1, 'admin', '', ?)",
                {kScrew, price, quantity, price, kStagingKey});
        // Takes the highest id as the row just inserted, which relies on ids rising with each
        // insert.
        const qint64 id = QueryScalar("select max(id) from kzm_tempspxf").toLongLong();
        AnswerNextDialogMatching(is("F_Spxs_Sele"), answer);
        sales::SaleLineTarget t{sales::SaleLineMode::ModifyStaged, kScrew, {}, id, kMainWarehouse, {}, kStagingKey};
        if (!sales::EditSaleLine(t, kCustomer)) return std::nullopt;
        // The dialog reports only whether it was confirmed, so the figures are read back from the
        // staged row, by the id it was opened on.
        return Stored{Money::fromString(QueryScalar("select ts_dj from kzm_tempspxf where id=?", {id})),
                      Money::fromString(QueryScalar("select ts_sl from kzm_tempspxf where id=?", {id}))};
    }
    case CustomerReturn: {
        AnswerNextDialogMatching(is("F_Xsth_Sele"), answer);
        const auto line = sales::EditCustomerReturnLine(
            {sales::CustomerReturnLineEdit::Mode::Modify, kScrew, kMainWarehouse, kCustomer, price, quantity, {}});
        if (!line) return std::nullopt;
        return Stored{line->price, line->quantity};
    }
    case Split:
    case Bundle: {
        // Split and bundle share one request type and differ only in kind and form name.
        const bool split = dialog == Split;
        AnswerNextDialogMatching(is(split ? "F_Cfkb_Sele" : "F_Cfkb_Sele2"), answer);
        const auto line = inventory::EditSplitBundleLine({split ? inventory::CfkbKind::Split : inventory::CfkbKind::Bundle,
                                                          inventory::SplitBundleLineRequest::Mode::Staged, kScrew,
                                                          price, quantity, kMainWarehouse});
        if (!line) return std::nullopt;
        return Stored{line->cost, line->qty};
    }
    case Quotation: {
        AnswerNextDialogMatching(is("F_Bjgl_Modi"), answer);
        const auto quoted = daily::AskQuotePrice({kScrew, daily::QuotePriceLabel(daily::QuoteSide::Customer), price},
                                                 daily::QuotePriceUse::Modify);
        if (!quoted) return std::nullopt;
        // A quotation asks for a price only, so the quantity passed in is handed back unchanged.
        // That is why its data row switches the quantity round off.
        return Stored{*quoted, quantity};
    }
    }
    // Reached only by a value outside the enum, which is possible because the test casts a plain
    // int to Dialog.
    return std::nullopt;
}

// A customer owing `owed` on one sale of `day`, with the day's figures the
// sale posted.
QString SeedOwingCustomer(Money owed, const QDate& day)
{
    // The same amount goes into the customer's balance, the sale and its line, the ledger entry
    // and the day and month figures, so these agree before a payment is made. The customer must
    // not exist yet, as it is inserted here.
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_tele, kh_address, kh_lwje, kh_default, kh_pl, kh_forbid) "
            "values (?, '华南商贸', 'HNSM', '020-1234', '广州', ?, 0, 0, 0)",
            {kCustomer, owed});
    // For 1 March 2024 the sale number becomes XS2403010100001: the prefix, the date as yyMMdd,
    // then a fixed tail.
    const QString date = day.toString("yyyy-MM-dd"), sale = "XS" + day.toString("yyMMdd") + "0100001";
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, "
            "ls_qk) values (?, ?, ?, ?, ?, 0, 0, '', '', 'admin', 1)",
            {sale, kCustomer, kMainWarehouse, date, owed});
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) values (?, ?, 1, ?)", {sale, kScrew, owed});
    // The ledger entry carries the sale's number in gl_djh and nothing paid, which makes the whole
    // amount open on that sale.
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
            "gl_djh) values (?, ?, 0, ?, 0, 0, ?, 'kh', 'XS', 1, ?)",
            {kCustomer, date, owed, owed, sale});
    ExecSql("insert into kzm_tempyyfx (yy_rq, yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr, a_name) "
            "values (?, 0, 0, 0, ?, 0, ?, 'admin')",
            {date, owed, owed});
    // The first seven characters of the date form the month key, so 2024-03-01 is booked under
    // 2024-03.
    ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_cgsl, js_cgje, js_xssl, js_xsje, js_xscb, js_xslr) "
            "values (?, ?, 0, 0, 0, 0, 0, ?, 0, ?)",
            {date.left(7), kMainWarehouse, owed, owed});
    return sale;
}

} // namespace

// The tests run the same loop: seed a fresh database, queue an answer for the dialog, call the
// function that opens it, and compare what was stored with an exact Money value. They end by
// checking that no queued answer is left, since an unused one means a dialog never appeared and
// its checks never ran.
class TestAmountEdits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterSubsystems(); }

    // Kept windows hold queries of the test's database: each test starts
    // without them.
    void cleanup()
    {
        // Deleting a null pointer does nothing, so the list can name all the line dialogs although
        // a data row opens just one. Windows of the other tests are deleted by scope guards in
        // those tests; a new line dialog has to be added here.
        delete purchasing::F_Cgjh_Sele.data();
        delete purchasing::F_Cgth_Sele.data();
        delete sales::F_Spxs_Sele.data();
        delete sales::F_Xsth_Sele.data();
        delete inventory::F_Cfkb_Sele.data();
        delete inventory::F_Cfkb_Sele2.data();
        delete daily::F_Bjgl_Modi.data();
    }

    void lineDialogsKeepFiguresWhole_data()
    {
        // The enum travels as an int, which Qt Test can store without the enum being registered as
        // a meta type. priceEdit is the object name of the dialog's price edit and must match it
        // exactly, or findChild returns null.
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QString>("priceEdit");
        QTest::addColumn<bool>("quantityEdit");
        QTest::newRow("采购进货") << int(Purchase) << "tdj" << true;
        QTest::newRow("采购退货") << int(PurchaseReturn) << "tgpjjj" << true;
        QTest::newRow("商品销售") << int(Sale) << "tgsj" << true;
        QTest::newRow("客户退货") << int(CustomerReturn) << "tgsj" << true;
        QTest::newRow("商品拆分") << int(Split) << "tgpjjj" << true;
        QTest::newRow("商品捆绑") << int(Bundle) << "tgpjjj" << true;
        QTest::newRow("报价") << int(Quotation) << "tgsj" << false;
    }
    void lineDialogsKeepFiguresWhole()
    {
        QFETCH(int, dialog);
        QFETCH(QString, priceEdit);
        QFETCH(bool, quantityEdit);
        TestDatabase db;
        MessageRecorder messages; // questions (below cost, into negative stock) answered yes
        SeedLineBooks();
        const auto open = [&](Money price, Money quantity, const std::function<void(QDialog*)>& drive) {
            return OpenLine(Dialog(dialog), price, quantity, drive);
        };
        // The inner lambda copies `what`, because the outer argument is a temporary that is gone
        // by the time the dialog opens. The text also ends the screenshot name, as in
        // F_Cgjh_Sele_price.
        const auto presetKept = [](const QString& what) {
            return [what](QDialog* d) {
                QCOMPARE(FocusAndLeave(d), QStringList());
                ShootWindow(d, d->objectName() + QStringLiteral("_") + what);
            };
        };

        // The price preset, focused and left.
        auto stored = open(Big(), Money(1), presetKept(QStringLiteral("price")));
        QVERIFY(stored);
        QCOMPARE(stored->price, Big());
        QCOMPARE(stored->quantity, Money(1));

        // The quantity preset, focused and left.
        if (quantityEdit) {
            stored = open(Money(1), Big(), presetKept(QStringLiteral("quantity")));
            QVERIFY(stored);
            QCOMPARE(stored->price, Money(1));
            QCOMPARE(stored->quantity, Big());
        }

        // A price typed.
        stored = open(Money(1), Money(1), [&](QDialog* d) {
            auto* price = d->findChild<CurrencyEdit*>(priceEdit);
            QVERIFY(price);
            TypeInto(price, QStringLiteral("1014940.55"));
            QCOMPARE(price->text(), QString("1,014,940.55"));
        });
        QVERIFY(stored);
        QCOMPARE(stored->price, Typed());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The four registers' entry dialogs: an amount typed is stored whole;
    // changing the entry presets it whole, and focus, leave and confirm keep
    // it whole; typed over, the new amount is stored whole.
    void registersKeepFiguresWhole_data()
    {
        QTest::addColumn<int>("reg");
        QTest::newRow("应收款登记") << int(finance::Register::Receivable);
        QTest::newRow("收款登记") << int(finance::Register::Receipt);
        QTest::newRow("应付款登记") << int(finance::Register::Payable);
        QTest::newRow("付款登记") << int(finance::Register::Payment);
    }
    void registersKeepFiguresWhole()
    {
        QFETCH(int, reg);
        const auto r = finance::Register(reg);
        TestDatabase db;
        MessageRecorder messages;
        SeedLineBooks();
        // Receivables and receipts concern customers, payables and payments suppliers; the partner
        // number and name must come from the same side.
        const bool customer = r == finance::Register::Receivable || r == finance::Register::Receipt;
        const QString partner = customer ? kCustomer : kSupplier;
        const QString name = customer ? QStringLiteral("华南商贸") : QStringLiteral("甲厂");
        // A failed QCOMPARE returns from the test at once, so deletes written at the end would be
        // skipped. The guard runs on that path too, and before the database declared above it is
        // destroyed.
        const auto cleanUp = qScopeGuard([] {
            delete finance::F_Yskdj_Sele.data();
            delete finance::F_Ysksk_Sele.data();
            delete finance::F_Yfkdj_Sele.data();
            delete finance::F_Yfkfk_Sele.data();
        });
        // Adding due and paid lets one helper read all four registers, provided the entry fills
        // just one of the two. Nothing posted gives -1, which matches none of the expected
        // figures.
        const auto stored = [](const std::optional<finance::RegisterPosted>& posted) {
            const std::optional<LedgerRow> row = posted ? ReadLedgerRow(posted->id) : std::nullopt;
            return row ? row->due + row->paid : Money(-1);
        };
        const auto typeAndConfirm = [](const QString& text) {
            return [text](finance::RegisterEntryDialog* d) {
                TypeInto(d->tgsj, text);
                QCOMPARE(d->tgsj->text(), FormatAmount(Money::fromString(text)));
                d->btnOK->click();
            };
        };

        AnswerNextDialog<finance::RegisterEntryDialog>(typeAndConfirm(QStringLiteral("123456789.12")));
        // A new entry has no id yet, so 0 is passed.
        auto posted = finance::EditRegisterEntry(r, {finance::RegisterEntryRequest::Mode::Add, partner, name, 0});
        QCOMPARE(stored(posted), Big());

        // Reading posted->id is fine here: without a posted entry the comparison above gets -1,
        // fails and leaves the test.
        const qint64 id = posted->id;
        // Nothing is typed in this round, so the amount stored afterwards is the preset that went
        // through focus, leaving and confirming.
        AnswerNextDialog<finance::RegisterEntryDialog>([](finance::RegisterEntryDialog* d) {
            QCOMPARE(d->tgsj->value(), Big());
            QCOMPARE(FocusAndLeave(d), QStringList());
            d->btnOK->click();
        });
        posted = finance::EditRegisterEntry(r, {finance::RegisterEntryRequest::Mode::Modify, partner, name, id});
        QCOMPARE(stored(posted), Big());

        AnswerNextDialog<finance::RegisterEntryDialog>(typeAndConfirm(QStringLiteral("1014940.55")));
        posted = finance::EditRegisterEntry(r, {finance::RegisterEntryRequest::Mode::Modify, partner, name, id});
        QCOMPARE(stored(posted), Typed());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // A named price of the goods' price list: typed, it is stored whole;
    // changed again, its preset is kept whole through focus and leave; the
    // price chosen from the list is the whole one.
    void priceListKeepsPricesWhole()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedLineBooks();
        const auto cleanUp = qScopeGuard([] {
            delete masterdata::F_Spxxgl_Price.data();
            delete masterdata::F_Spxxgl_Price_Modi.data();
        });
        // Two dialogs are nested here. The list is answered first, and only inside that answer is
        // the one for the price dialog queued, just before btn_ModiClick opens it. `inside` fills
        // or checks the price, and saving is common to all rounds.
        const auto change = [](std::function<void(masterdata::TF_Spxxgl_Price_Modi*)> inside) {
            return [inside](masterdata::TF_Spxxgl_Price* prices) {
                prices->cxGrid->setCurrentRow(0);
                AnswerNextDialog<masterdata::TF_Spxxgl_Price_Modi>([inside](masterdata::TF_Spxxgl_Price_Modi* d) {
                    inside(d);
                    d->btnSave->click();
                });
                prices->btn_ModiClick();
                // The row is selected again after the change, so that btnOKClick picks the changed
                // price whatever the change did to the selection.
                prices->cxGrid->setCurrentRow(0);
                prices->btnOKClick();
            };
        };
        AnswerNextDialog<masterdata::TF_Spxxgl_Price>(change([](masterdata::TF_Spxxgl_Price_Modi* d) {
            TypeInto(d->tprice, QStringLiteral("123456789.12"));
        }));
        // Compared as an optional, so a list closed without a choice fails the check instead of
        // being dereferenced.
        QCOMPARE(masterdata::PickGoodsPrice(kScrew), std::optional<Money>(Big()));
        // The second round starts from the price saved by the first and types nothing, which tests
        // loading and saving back.
        AnswerNextDialog<masterdata::TF_Spxxgl_Price>(change([](masterdata::TF_Spxxgl_Price_Modi* d) {
            QCOMPARE(d->tprice->text(), QString("123,456,789.12"));
            QCOMPARE(FocusAndLeave(d), QStringList());
        }));
        QCOMPARE(masterdata::PickGoodsPrice(kScrew), std::optional<Money>(Big()));
        AnswerNextDialog<masterdata::TF_Spxxgl_Price>(change([](masterdata::TF_Spxxgl_Price_Modi* d) {
            TypeInto(d->tprice, QStringLiteral("1014940.55"));
        }));
        QCOMPARE(masterdata::PickGoodsPrice(kScrew), std::optional<Money>(Typed()));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The goods card: purchase and sale prices of 123,456,789.12 preset,
    // focused, left and saved stay whole; 1014940.55 typed is saved whole.
    void goodsCardKeepsPricesWhole()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedLineBooks();
        // The seeded prices of 1 are replaced directly in the table, so the first round tests
        // loading a large figure without any typing.
        ExecSql("update kzm_goods set g_jj=?, g_sj=? where g_sn=?", {Big(), Big(), kScrew});
        const auto cleanUp = qScopeGuard([] { delete masterdata::F_Spxxgl_Modi.data(); });
        // Reads both prices from the table and not from the card, so the checks see what was
        // really saved.
        const auto prices = [] {
            return QList<Money>{Money::fromString(QueryScalar("select g_jj from kzm_goods where g_sn=?", {kScrew})),
                                Money::fromString(QueryScalar("select g_sj from kzm_goods where g_sn=?", {kScrew}))};
        };
        AnswerNextDialog<masterdata::TF_Spxxgl_Modi>([](masterdata::TF_Spxxgl_Modi* w) {
            QCOMPARE(FocusAndLeave(w), QStringList());
            QCOMPARE(w->g_jj->text(), QString("123,456,789.12"));
            QCOMPARE(w->g_sj->text(), QString("123,456,789.12"));
            ShootWindow(w, w->objectName() + QStringLiteral("_123456789.12"));
            w->btnSaveClick();
        });
        QVERIFY(masterdata::ModifyGoodsItem(kScrew, nullptr).saved);
        // The outer parentheses are needed: QCOMPARE is a macro, and the comma inside the braces
        // would otherwise split the list into separate macro arguments.
        QCOMPARE(prices(), (QList<Money>{Big(), Big()}));
        AnswerNextDialog<masterdata::TF_Spxxgl_Modi>([](masterdata::TF_Spxxgl_Modi* w) {
            // Both prices are typed in one visit, so the second edit also shows that it does not
            // disturb the first.
            TypeInto(w->g_jj, QStringLiteral("1014940.55"));
            TypeInto(w->g_sj, QStringLiteral("1014940.55"));
            w->btnSaveClick();
        });
        QVERIFY(masterdata::ModifyGoodsItem(kScrew, nullptr).saved);
        QCOMPARE(prices(), (QList<Money>{Typed(), Typed()}));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // 修改均价 of the stock query: a cost of 123,456,789.1234 is preset with
    // its four places, shown in the money format, and stored whole when
    // confirmed; 1014940.55 typed is stored whole.
    void costCorrectionKeepsCostWhole()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedLineBooks();
        // Gives the correction a stock row to write to. Its cost of 0 differs from both expected
        // figures, so a correction that stores nothing is noticed.
        ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 0, 0, 0)", {kMainWarehouse, kScrew});
        const auto cleanUp = qScopeGuard([] { delete inventory::F_Kccx_Jj.data(); });
        const Money cost = Money::fromString("123456789.1234");
        const auto stored = [] {
            return Money::fromString(QueryScalar("select kc_cbj from kzm_kcsp where g_sn=? and ck_sn=?", {kScrew, kMainWarehouse}));
        };
        const inventory::CostCorrectionRequest request{kScrew, QStringLiteral("螺丝"), kMainWarehouse,
                                                       QStringLiteral("主仓库"), cost};
        AnswerNextDialog<inventory::TF_Kccx_Jj>([](inventory::TF_Kccx_Jj* d) {
            QCOMPARE(FocusAndLeave(d), QStringList());
            // Two places are shown although four are held. If leaving the edit took its value from
            // the shown text, 123456789.12 would be stored and the comparison with the four-place
            // cost would fail.
            QCOMPARE(d->txjj->text(), QString("123,456,789.12"));
            d->btnOK->click();
        });
        QVERIFY(Kept(inventory::F_Kccx_Jj)->run(request));
        QCOMPARE(stored(), cost);
        AnswerNextDialog<inventory::TF_Kccx_Jj>([](inventory::TF_Kccx_Jj* d) {
            TypeInto(d->txjj, QStringLiteral("1014940.55"));
            d->btnOK->click();
        });
        // The request is the same as before, so this round again starts from the four-place cost,
        // and typing has to replace it entirely.
        QVERIFY(Kept(inventory::F_Kccx_Jj)->run(request));
        QCOMPARE(stored(), Typed());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The audit boxes of the waiting receipt and sale: the paid amount
    // preset to a due of 123,456,789.12 is shown and edited whole.
    void auditBoxesShowThePaidAmountWhole()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedLineBooks();
        const auto cleanUp = qScopeGuard([] {
            delete purchasing::F_Cgjh_Check.data();
            delete sales::F_Spxs_Check.data();
        });
        // Serves both audit boxes, since it needs only a QDialog and an edit named tsfje. It
        // closes the box without confirming, which is why both calls below are expected to return
        // nothing accepted.
        const auto check = [](QDialog* d) {
            auto* paid = d->findChild<CurrencyEdit*>(QStringLiteral("tsfje"));
            QVERIFY(paid);
            QCOMPARE(paid->value(), Big());
            QCOMPARE(FocusAndLeave(d), QStringList());
            QCOMPARE(paid->text(), QString("123,456,789.12"));
            d->close();
        };
        // The values are given by position, so they must follow the field order of
        // PendingAuditRequest. The two large figures stand side by side and would not reveal a
        // swap.
        PendingAuditRequest request{QStringLiteral("JH240301010001"), {}, QStringLiteral("2024-03-01"),
                                    QStringLiteral("甲厂"), QStringLiteral("主仓库"), QStringLiteral("张三"),
                                    QStringLiteral("admin"), Big(), Big(), 0, {}};
        AnswerNextDialog<purchasing::TF_Cgjh_Check>(check);
        QVERIFY(!purchasing::AskPendingAudit(request));
        request.docNo = QStringLiteral("XS240301010001");
        AnswerNextDialog<sales::TF_Spxs_Check>(check);
        QVERIFY(!sales::AuditPendingSaleInDialog(request));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // 往来账务(客户) → 收款(F6) for a customer owing an amount wider than nine
    // characters, reached from the main window as a clerk does: the window
    // offers it whole, and confirming it pays it whole, nothing left owing
    // and no shortfall asked.
    void receiptOffersWhatIsOwedWhole_data()
    {
        // The shown text is written out instead of being computed with FormatAmount, so a wrong
        // formatter cannot confirm itself.
        QTest::addColumn<QString>("owed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1,014,940.55") << "1014940.55" << "1,014,940.55";
        QTest::newRow("123,456,789.12") << "123456789.12" << "123,456,789.12";
    }
    void receiptOffersWhatIsOwedWhole()
    {
        QFETCH(QString, owed);
        QFETCH(QString, shown);
        TestDatabase db;
        MessageRecorder messages;
        SeedLineBooks();
        // SeedLineBooks has already inserted this customer with nothing owing. The row is removed
        // so that SeedOwingCustomer can insert it under the same number with the debt.
        ExecSql("delete from kzm_khxx where kh_sn=?", {kCustomer});
        const QString sale = SeedOwingCustomer(Money::fromString(owed), QDate::currentDate());
        CurrentOperatorRole = QStringLiteral("100001");
        TF_MainForm main;
        // The queued answers refer to local variables of this test. Dropping them on every way out
        // keeps a later dialog from calling into variables that no longer exist.
        const auto cleanUp = qScopeGuard([] {
            DropDialogAnswers();
            delete sales::F_WlzwKh.data();
        });
        // Set by the outer answer. Without it, a menu click that opened nothing would go unnoticed
        // until the final figures.
        bool shown_ = false;
        AnswerNextDialogMatching(
            [](QWidget* d) { return dynamic_cast<masterdata::PartnerAccountsFrame*>(d) != nullptr; },
            [&](QWidget* d) {
                shown_ = true;
                auto* w = dynamic_cast<masterdata::PartnerAccountsFrame*>(d);
                // The key below goes to the widget with the focus, so the accounts window is made
                // the active one first.
                QApplication::setActiveWindow(w);
                // F6 leads through two dialogs, the settlement mode and then the settlement
                // window. Both answers are queued before the key is pressed, because both dialogs
                // come and go within that one key press.
                AnswerNextDialog<masterdata::SettlementModeDialog>(
                    [](masterdata::SettlementModeDialog* m) { m->btnOK->click(); });
                AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* s) {
                    QCOMPARE(s->tfkje->value(), Money::fromString(owed));
                    QCOMPARE(FocusAndLeave(s), QStringList());
                    QCOMPARE(s->tfkje->text(), shown);
                    ShootWindow(s, s->objectName() + QStringLiteral("_") + owed);
                    s->btnOK->click();
                });
                PressAtFocus(w, Qt::Key_F6);
                // Checked while the accounts window is still open, so a dialog that F6 failed to
                // bring up is reported at this point.
                QCOMPARE(PendingDialogAnswers(), 0);
                w->close();
            });
        // The window is reached through the menu buttons, so the test also covers the way from the
        // main form to the customer accounts.
        main.groupButton(2)->click();
        main.functionButton("btn_Menu2_Btn5")->click();
        QVERIFY(shown_);
        QCOMPARE(PendingDialogAnswers(), 0);
        // Paid equal to due alone would also hold if both were cut alike, so the next check
        // compares the paid amount with the original figure.
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxsd where gl_djh=? and ls_sfje=ls_yfje", {sale}), QString("1"));
        QCOMPARE(Money::fromString(QueryScalar("select ls_sfje from kzm_lsxsd where gl_djh=?", {sale})),
                 Money::fromString(owed));
        const auto balance = PartnerBalanceOf(QStringLiteral("kh"), kCustomer);
        QVERIFY(balance);
        // The balance is worked out apart from the sale row, so this also shows that the payment
        // reached the partner's account.
        QCOMPARE(balance->unpaid, Money());
        // A question about a difference would mean the offered amount fell short of the debt. The
        // recorder would have answered it without stopping the test, so the recorded texts are
        // searched for it.
        for (const QString& t : messages.texts()) QVERIFY2(!t.contains(QStringLiteral("差额")), qPrintable(t));
    }
};

KZM_TEST(TestAmountEdits)

} // namespace test_amount_edits

#include "test_amount_edits.moc"
