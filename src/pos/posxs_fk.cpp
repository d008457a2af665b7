/*
 * Takes the cash payment of a bill, with an optional round-off, and prints receipts. run() keeps
 * the request and opens the payment dialog, FormActivate works out the amounts, and btnSaveClick
 * posts the sale and stores the result that run() returns. The round-off dialog is asked from
 * btnMlClick and hands back one checked amount, which the payment dialog keeps in roundOff_ until
 * the next activation. The receipt functions at the end work from the bill number, so a bill can
 * be printed again later without either dialog.
 */
#include "pos/posxs_fk.h"

#include "core/numfmt.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "pos/engine/cashdrawer.h"
#include "pos/engine/possettings.h"
#include "pos/engine/posxs_lines.h"
#include "pos/engine/posxs_payment.h"
#include "pos/engine/posxs_receipt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Fk> F_Posxs_Fk;
QPointer<TF_Posxs_Ml> F_Posxs_Ml;

namespace {

QFont PaymentFont(QFont f, int by)
{
    f.setPointSize(f.pointSize() + by);
    return f;
}

} // namespace

TF_Posxs_Fk::TF_Posxs_Fk(QWidget* parent) : TForm(QStringLiteral("F_Posxs_Fk"), QStringLiteral("付款"), parent)
{
    auto* box = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("RzPanel_Fk"));
    auto* g = new QGridLayout(panel);
    const QFont big = PaymentFont(font(), 6);
    auto caption = [&](const QString& text, int row) {
        auto* l = new QLabel(text, panel);
        l->setFont(big);
        g->addWidget(l, row, 0, Qt::AlignRight);
    };
    caption(QStringLiteral("应付金额："), 0);
    yfje = MakeLabel(panel, QString(), QStringLiteral("yfje"));
    yfje->setFont(big);
    SetRole(yfje, QStringLiteral("money"));
    g->addWidget(yfje, 0, 1);
    caption(QStringLiteral("付款金额："), 1);
    tfkje = new CurrencyEdit(panel, QStringLiteral("tfkje"));
    tfkje->setAmount(true);
    tfkje->setFont(big);
    g->addWidget(tfkje, 1, 1);
    caption(QStringLiteral("找零金额："), 2);
    tzlje = MakeEdit(panel, QStringLiteral("tzlje"));
    tzlje->setReadOnly(true);
    tzlje->setFont(big);
    SetRole(tzlje, QStringLiteral("alert"));
    g->addWidget(tzlje, 2, 1);
    caption(QStringLiteral("抹零金额："), 3);
    tmlje = MakeEdit(panel, QStringLiteral("tmlje"));
    tmlje->setReadOnly(true);
    tmlje->setFocusPolicy(Qt::NoFocus);
    tmlje->setFont(big);
    g->addWidget(tmlje, 3, 1);
    // Stays hidden: it carries the round-off wording from btnMlClick to btnSaveClick, which posts
    // it as the payment note.
    tnote = MakeEdit(panel, QStringLiteral("tnote"), 200);
    tnote->hide();
    auto* printRow = new QHBoxLayout;
    chkXp = new QCheckBox(QStringLiteral("打印小票(F4)"), panel);
    chkXp->setObjectName(QStringLiteral("chkXp"));
    // Only what the cashier chooses is remembered, and FormActivate uses it for later bills too. A
    // tick made while preparing_ is set may come from the settings and must not count as a choice.
    connect(chkXp, &QCheckBox::toggled, this, [this](bool on) {
        if (!preparing_) receiptChosen_ = on;
    });
    txp = new QSpinBox(panel);
    txp->setObjectName(QStringLiteral("txp"));
    txp->setRange(1, 99);
    printRow->addWidget(chkXp);
    printRow->addStretch(1);
    printRow->addWidget(txp);
    printRow->addWidget(new QLabel(QStringLiteral("份"), panel));
    g->addLayout(printRow, 4, 0, 1, 2);
    box->addWidget(panel);

    btnMl = KeyButton(this, QStringLiteral("btnMl"), QStringLiteral("抹零"), Qt::Key_F3, [this] { btnMlClick(); });
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("取消(Esc)"), [this] { reject(); });
    box->addLayout(ButtonBar({btnMl, btnSave, btnExit}));
    bindKey(Qt::Key_F2, [this] { tfkje->setFocus(); });
    bindKey(Qt::Key_F4, [this] {
        chkXp->setChecked(true);
        txp->setFocus();
    });
    ConfirmOnEnter(this, btnSave);
    // Both signals are connected: textEdited follows the cashier's keystrokes but is not emitted
    // when the program sets the text, and valueChanged reports a change of the value.
    connect(tfkje, &CurrencyEdit::valueChanged, this, [this](Money) { updateChange(); });
    connect(tfkje, &QLineEdit::textEdited, this, [this](const QString&) { updateChange(); });
    setFixedSize(sizeHint().expandedTo(QSize(420, 300)));
}

std::optional<PosSaleResult> TF_Posxs_Fk::run(const PosPaymentRequest& request)
{
    request_ = request;
    // Without the reset, a cancelled payment would return the result of the bill paid before it.
    posted_.reset();
    exec();
    return posted_;
}

void TF_Posxs_Fk::FormActivate()
{
    // Holds back updateChange and the receipt choice while the boxes are filled one after another;
    // the change is worked out once, after the flag is cleared.
    preparing_ = true;
    payable_ = PosPayable(request_.total, request_.sale.paymentDecimals);
    // Kept for display: payable_ is already without it, so it plays no part in the change or in
    // the check on saving.
    cut_ = PayableCut(request_.total, request_.sale.paymentDecimals);
    roundOff_ = Money();
    yfje->setText(FormatAmount(payable_));
    showWrittenOff();
    tzlje->setText(FormatAmount(Money()));
    tnote->clear();
    tfkje->setValue(payable_);
    const ReceiptSettings print = CurrentReceiptSettings();
    chkXp->setChecked(receiptChosen_ || print.printAfterPayment);
    txp->setValue(ReceiptCopies(print));
    preparing_ = false;
    updateChange();
    tfkje->setFocus();
    tfkje->selectAll();
}

void TF_Posxs_Fk::updateChange()
{
    if (preparing_) return;
    // The round-off counts as if it had been paid. With 98.60 payable, 0.60 rounded off and 100.00
    // tendered, the change is 100.00 + 0.60 - 98.60 = 2.00; a negative figure shows what is still
    // owed.
    tzlje->setText(FormatAmount(tfkje->value() + roundOff_ - payable_));
}

// With a cut of 0.04 and a round-off of 0.60 the box shows 0.64.
void TF_Posxs_Fk::showWrittenOff()
{
    // The cents the payment decimals leave off the total and the round-off
    // the cashier gives, as the receipt prints them.
    tmlje->setText(FormatAmount(cut_ + roundOff_));
}

void TF_Posxs_Ml::btnOKClick()
{
    const std::optional<Money> amount = Money::parse(tmlje->text().trimmed());
    if (!amount) {
        ShowInfo(QStringLiteral("抹零金额不能为负数，请重新输入！"));
        return;
    }
    // The check takes the amount payable and the limit of the current operator; a refusal leaves
    // the dialog open, so chosen_ receives only an accepted amount.
    const Outcome<> ok = CheckRoundOff(payable_, *amount, RoundOffLimit(CurrentOperatorName));
    if (!ok) {
        ShowInfo(ok.refusal());
        tmlje->setFocus();
        return;
    }
    chosen_ = *amount;
    closeWithoutAsking(QDialog::Accepted);
}

void TF_Posxs_Fk::btnMlClick()
{
    // ask() gets the full payable amount, so a second round-off replaces the first instead of
    // adding to it. Cancelling leaves the earlier one in force.
    const std::optional<Money> amount = Kept(F_Posxs_Ml)->ask(payable_);
    if (!amount) return;
    roundOff_ = *amount;
    showWrittenOff();
    const QString note = QStringLiteral("抹零金额") + FormatAmountYuan(roundOff_);
    tnote->setText(tnote->text() + note);
    preparing_ = true;
    tfkje->setValue(payable_ - roundOff_);
    preparing_ = false;
    updateChange();
    tfkje->setFocus();
}

void TF_Posxs_Fk::btnSaveClick()
{
    // The amount as typed, or as shown once the cashier left the box.
    const std::optional<Money> tendered = tfkje->isValid() ? std::optional<Money>(tfkje->value()) : std::nullopt;
    // An unreadable amount is treated like one that is too small. Paying exactly what is due
    // passes: 98.00 + 0.60 - 98.60 is 0, while 97.99 gives -0.01 and is refused.
    if (!tendered || *tendered + roundOff_ - payable_ < Money()) {
        ShowInfo(QStringLiteral("付款金额不足，不能保存！"));
        tfkje->setFocus();
        return;
    }
    // Works on a copy, so a refused posting leaves request_ as it was and the cashier can try
    // again.
    PosSale sale = request_.sale;
    sale.kind = PaymentKind::Cash;
    sale.tendered = *tendered;
    sale.roundOff = roundOff_;
    sale.paymentNote = tnote->text().trimmed();
    const Outcome<PosSaleResult> r = PostPosSale(PostingContext::Current(), sale);
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    posted_ = *r;
    const bool print = chkXp->isChecked();
    const int copies = txp->value();
    closeWithoutAsking(QDialog::Accepted);
    // The sale stands whatever the printer or the drawer do.
    if (print) PrintPosReceipt(sale.docNo, copies);
    if (CurrentReceiptSettings().openDrawer) {
        const Outcome<bool> opened = OpenCashDrawer();
        if (!opened) ShowInfo(opened.refusal());
    }
}

TF_Posxs_Ml::TF_Posxs_Ml(QWidget* parent) : TForm(QStringLiteral("F_Posxs_Ml"), QStringLiteral("抹零操作"), parent)
{
    auto* g = new QGridLayout(this);
    xfje = AddInfo(g, 0, 0, QStringLiteral("消费金额："), QStringLiteral("xfje"));
    SetRole(xfje, QStringLiteral("money"));
    tmlje = new CurrencyEdit(this, QStringLiteral("tmlje"));
    tmlje->setAmount(true);
    AddField(g, 1, 0, QStringLiteral("抹零金额："), tmlje);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    auto* quit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("取消(Esc)"), [this] { reject(); });
    g->addLayout(ButtonBar({btnOK, quit}), 2, 0, 1, 2);
    ConfirmOnEnter(this, btnOK);
    setFixedSize(sizeHint().expandedTo(QSize(300, 140)));
}

std::optional<Money> TF_Posxs_Ml::ask(Money payable)
{
    payable_ = payable;
    chosen_.reset();
    exec();
    return chosen_;
}

void TF_Posxs_Ml::FormActivate()
{
    xfje->setText(FormatAmount(payable_));
    tmlje->setValue(Money());
    tmlje->setFocus();
    tmlje->selectAll();
}

void FillPosReceipt(Report& report, const QString& docNo)
{
    report.loadFromFile(Report::templatePath(ReceiptTemplateFile(CurrentReceiptSettings())));
    report.clearVariables();
    for (const auto& [name, value] : PosReceiptVariables(docNo)) report.setVariable(name, value);
    const SqlText rows = PosReceiptLinesSql(docNo);
    // Q_GoodsPrin belongs to the shared data module, so filling another receipt replaces these
    // rows; print one report before filling the next.
    F_DataModule->Q_GoodsPrin->setSql(rows.sql, rows.params);
    F_DataModule->Q_GoodsPrin->open();
    report.setDataset(F_DataModule->Q_GoodsPrin);
}

QString PosReceiptPrinter()
{
    const int index = CurrentReceiptSettings().printerIndex;
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // The setting is a position in the system's list of printers, counted from 0. With three
    // printers, 0 to 2 pick one, while -1 or 3 gives an empty name.
    return index >= 0 && index < printers.size() ? printers.at(index) : QString();
}

void PrintPosReceipt(const QString& docNo, int copies)
{
    Guarded([&] {
        Report report;
        FillPosReceipt(report, docNo);
        report.printDirect(copies, PosReceiptPrinter());
    });
}

} // namespace pos
