/*
 * Takes money from a customer or pays a supplier through one set of dialogs, whose wording, tables
 * and posting function come from a SettlementWindowSpec. RunSettlement is the entry: it may first
 * ask whether the money is for one document or spread, then hands the request to the settlement
 * window and shows it modally. On activation the window loads the outstanding balance and reserves
 * a number. On OK it checks the input, asks how a shortfall is settled and calls the spec's
 * posting function. The dialogs are kept and shown again, so each run or activation resets the
 * earlier result, and a cancelled dialog returns nothing.
 */
#include "masterdata/settlementwindow.h"

#include "core/comm.h"
#include "core/posting.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"
#include "masterdata/fkfs.h"
#include "masterdata/yhzh.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// Shown in the account box as an action instead of an account. Its code is kActionCode, which
// btnOKClick clears before it checks the account.
const QString kNewAccountItem = QStringLiteral("新增付款账户.....");

// Radio buttons with the same parent exclude one another, so the choices of one dialog must all be
// made with the same group box as parent.
QRadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

// The document radio has no caption yet because the document number is known only when run() is
// called.
SettlementModeDialog::SettlementModeDialog(const SettlementModeWords& words, QWidget* parent)
    : TForm(words.instanceName, words.caption, parent), verb_(words.verb)
{
    group = new QGroupBox(words.groupCaption, this);
    group->setObjectName(QStringLiteral("group"));
    rZd = MakeRadio(group, QStringLiteral("rZd"), words.spreadCaption);
    rDj = MakeRadio(group, words.documentRadioName, QString());
    auto* g = new QVBoxLayout(group);
    g->addWidget(rZd);
    g->addWidget(rDj);
    // Only this button sets chosen_. Cancel just closes the dialog, so run() then returns the
    // empty value it started with.
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] {
        chosen_ = rZd->isChecked() ? SettlementMode::Spread : SettlementMode::ForDocument;
        closeWithoutAsking();
    });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(320, 170);
}

// The dialog is kept between uses and would otherwise still show the last choice. Each opening
// starts with the document preselected.
void SettlementModeDialog::FormActivate()
{
    rDj->setChecked(true);
}

std::optional<SettlementMode> SettlementModeDialog::run(const QString& documentNo)
{
    // Clears the answer of the previous run, which a cancel would otherwise return again.
    chosen_.reset();
    rDj->setText(QStringLiteral("为单据") + documentNo + verb_);
    exec();
    return chosen_;
}

// The prepayment radio is made only when the words have a caption for it. In the spread dialogs
// rYfk therefore stays null, and code using it must test for that first.
ShortfallDialog::ShortfallDialog(const ShortfallWords& words, QWidget* parent)
    : TForm(words.instanceName, words.caption, parent), words_(words)
{
    auto* group = new QGroupBox(QStringLiteral("差额处理选项"), this);
    group->setObjectName(QStringLiteral("group"));
    text1 = MakeLabel(group, words.line1, QStringLiteral("Label1"));
    text2 = MakeLabel(group, words.line2, QStringLiteral("Label2"));
    auto* g = new QVBoxLayout(group);
    g->addWidget(text1);
    g->addWidget(text2);
    if (!words.prepayment.isEmpty()) {
        rYfk = MakeRadio(group, QStringLiteral("rYfk"), QString());
        g->addWidget(rYfk);
    }
    rYh = MakeRadio(group, words.writeOffName, QString());
    rQk = MakeRadio(group, QStringLiteral("rQk"), QString());
    g->addWidget(rYh);
    g->addWidget(rQk);
    tdate = MakeDateEdit(group, QStringLiteral("tdate"));
    auto* f = new QGridLayout;
    AddField(f, 0, 0, QStringLiteral("还款提醒时间："), tdate);
    g->addLayout(f);
    // The reminder date belongs to what stays owed.
    connect(rQk, &QRadioButton::toggled, tdate, &QWidget::setEnabled);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] {
        // Owed is the fallback when neither of the other two is checked. The null test comes first
        // because a spread dialog has no prepayment radio.
        chosen_ = rYfk && rYfk->isChecked() ? Shortfall::Prepayment
                  : rYh->isChecked()        ? Shortfall::WriteOff
                                            : Shortfall::Owed;
        closeWithoutAsking();
    });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(ButtonBar({btnOK, btnCancel}));
    // The dialog is 30 pixels lower when the prepayment choice is left out.
    resize(380, words.prepayment.isEmpty() ? 230 : 260);
}

void ShortfallDialog::FormActivate()
{
    // The kept dialog would otherwise still show the date of its last use. The date is enabled
    // because run() has just preselected the choice it belongs to.
    tdate->setDate(QDate::currentDate());
    tdate->setEnabled(true);
}

// Puts the amounts into the captions, preselects "owed" and waits for the answer. The write-off
// can differ from the shortfall, so it has its own amount; the other choices show the whole
// shortfall.
std::optional<Shortfall> ShortfallDialog::run(Money shortfall, Money writeOff)
{
    chosen_.reset();
    const QString amount = FormatAmountYuan(shortfall);
    const bool writeOffAllowed = writeOff > Money();
    if (rYfk) rYfk->setText(words_.prepayment + amount);
    // With nothing to write off, the caption shows the full shortfall and the radio is disabled
    // below. For a shortfall of 20 and a write-off of 0 it reads 20 but can't be chosen; with a
    // write-off of 15 it reads 15 and can.
    rYh->setText(words_.writeOff + FormatAmountYuan(writeOffAllowed ? writeOff : shortfall) + words_.writeOffTail);
    rQk->setText(words_.owed + amount);
    rYh->setEnabled(writeOffAllowed);
    rQk->setChecked(true);
    exec();
    return chosen_;
}

// Builds the controls once; everything that depends on the partner or document is filled in
// FormActivate. The spec is copied, but the side and kind it points to are not, and `kept` is held
// by reference, so all three must outlive the window.
SettlementWindow::SettlementWindow(const SettlementWindowSpec& spec, SettlementWindows& kept, QWidget* parent)
    : TForm(spec.instanceName, spec.caption, parent), spec_(spec), kept_(kept)
{
    auto* top = new QGroupBox(spec.partnerCaption, this);
    top->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* tl = new QVBoxLayout(top);
    partnerName = MakeLabel(top, QString(), spec.partnerLabelName);
    SetRole(partnerName, QStringLiteral("strong"));
    tl->addWidget(partnerName);

    auto* f = new QGridLayout;
    qkje = AddInfo(f, 0, 0, QStringLiteral("欠款金额："), QStringLiteral("qkje"));
    // AddInfo doesn't hand back the caption it makes, so it is fetched from the grid cell.
    // FormActivate changes its text, so the balance has to stay the field at row 0, column 0.
    qkjeCaption = qobject_cast<QLabel*>(f->itemAtPosition(0, 0)->widget());
    qkje->setStyleSheet(QStringLiteral("color: #d00000;"));
    ldjh = AddInfo(f, 0, 1, QStringLiteral("单        号："), QStringLiteral("ldjh"));
    SetRole(ldjh, QStringLiteral("docno"));
    tfkje = new CurrencyEdit(this, QStringLiteral("tfkje"));
    tfkje->setAmount(true);
    AddField(f, 1, 0, spec.amountCaption, tfkje);
    lCredit = MakeLabel(this, QString(), QStringLiteral("lCredit"));
    lCredit->setStyleSheet(QStringLiteral("color: #d00000;"));
    lCredit->hide();
    tdate = MakeDateEdit(this, QStringLiteral("tdate"));
    AddField(f, 1, 1, spec.dateCaption, tdate);
    comFkfs = MakeCombo(this, QStringLiteral("comFkfs"));
    ConnectPaymentMethodCombo(comFkfs);
    AddField(f, 2, 0, spec.methodCaption, comFkfs);
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    AddField(f, 2, 1, QStringLiteral("经办人："), comUser);
    comYhzh = MakeCombo(this, QStringLiteral("comYhzh"));
    LYhzh = MakeLabel(this, spec.accountCaption, QStringLiteral("LYhzh"));
    f->addWidget(LYhzh, 3, 0);
    f->addWidget(comYhzh, 3, 1);
    // Choosing the action entry opens the account list. The box is then filled again so that new
    // accounts appear, and the first entry after the action is selected if there is one.
    ConnectActionItem(comYhzh, [this] {
        OpenAccountList(this);
        fillAccounts();
        if (comYhzh->count() > 1) comYhzh->setCurrentIndex(1);
    });
    tnote = MakeEdit(this, QStringLiteral("tnote"), 32);
    RefusePunctuation(tnote);
    AddField(f, 3, 1, QStringLiteral("附加说明："), tnote);
    // The number follows the date.
    connect(tdate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        Guarded([&] { ldjh->setText(RenumberDocument(*spec_.kind, ldjh->text(), d.toString(QStringLiteral("yyyy-MM-dd")))); });
    });

    gridGroup = new QGroupBox(spec.gridGroup, this);
    gridGroup->setObjectName(QStringLiteral("RzGroupBox2"));
    cxGrid = new DataGrid(gridGroup, QStringLiteral("cxGridView"));
    cxGrid->addColumn(QStringLiteral("djh"), QStringLiteral("单据编号"), 130).count(QStringLiteral("单据数量:"));
    // The open documents' own figures, captioned as theirs: what the partner
    // owes as a whole is the balance above, which its ledger keeps (register
    // entries that reach no document among it).
    const bool customers = spec.side->ledgerKind == QLatin1String("kh");
    const QList<QPair<QString, QString>> amounts{
        {QStringLiteral("yfje"), customers ? QStringLiteral("单据应收") : QStringLiteral("单据应付")},
        {QStringLiteral("sfje"), customers ? QStringLiteral("单据实收") : QStringLiteral("单据实付")},
        {QStringLiteral("yhje"), QStringLiteral("优惠金额")},
        {QStringLiteral("wfje"), QStringLiteral("单据欠款")}};
    for (const auto& [field, caption] : amounts) cxGrid->addColumn(field, caption, 100).money().sum().redFooter();
    // Each side uses its own named query, chosen by the ledger kind. The statement is set on every
    // activation, since it depends on the partner.
    Q_Qk = F_DataModule->ownQuery(this, spec.side->ledgerKind == QLatin1String("kh") ? QStringLiteral("Q_KhQk")
                                                                                   : QStringLiteral("Q_GhsQk"));
    cxGrid->setQuery(Q_Qk);
    auto* gl = new QVBoxLayout(gridGroup);
    gl->addWidget(cxGrid);

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    btnPrin = KeyButton(this, QStringLiteral("btnPrin"), QStringLiteral("打印"), Qt::Key_F8, [this] { btnPrinClick(); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(top);
    v->addLayout(f);
    v->addWidget(lCredit);
    v->addWidget(gridGroup, 1);
    v->addLayout(ButtonBar({btnPrin, btnOK, btnCancel}));
    resize(680, 480);
    // Must follow resize(), because it freezes whatever size the window has at that moment.
    if (spec.fixedSize) setFixedSize(size());
}

ShortfallDialog* SettlementWindow::shortfallDialog(bool forDocument)
{
    // A reference, so the new dialog is stored in the kept set itself. The QPointer becomes null
    // if the dialog is destroyed, and the next call then makes a new one.
    QPointer<ShortfallDialog>& d = forDocument ? kept_.forDocument : kept_.spread;
    if (!d) d = new ShortfallDialog(forDocument ? spec_.forDocument : spec_.spread, KeptWindowParent());
    return d;
}

// Only stores the request. FormActivate reads it, so this has to be called before the window is
// shown.
void SettlementWindow::setRequest(const QString& partnerCode, const QString& documentNo, const QString& warehouseCode)
{
    partnerCode_ = partnerCode;
    documentNo_ = documentNo;
    warehouseCode_ = warehouseCode;
}

// Expects the credit as a positive amount; the caller negates the negative outstanding balance.
QString SettlementWindow::creditLine(Money paidAhead) const
{
    return spec_.side->ledgerKind == QLatin1String("kh")
               ? QStringLiteral("该客户有预付款%1 元，没有欠款。").arg(FormatAmount(paidAhead))
               : QStringLiteral("我方已预付该供货商%1 元，没有欠款。").arg(FormatAmount(paidAhead));
}

// Refilling doesn't settle which entry is selected, so each caller sets the selection itself
// afterwards.
void SettlementWindow::fillAccounts()
{
    FillCodeCombo(comYhzh, QStringLiteral("kzm_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                  QStringLiteral("id"), kNewAccountItem);
}

bool SettlementWindow::chosenAccountStands(const QString& code)
{
    // The accounts as the books hold them now: one deleted in another copy
    // of the program leaves the box, and the clerk chooses again.
    fillAccounts();
    // Without a selectable account the box is left with nothing selected, so that no other account
    // is posted by accident.
    if (code.isEmpty() || !SelectComboCode(comYhzh, code)) {
        comYhzh->setCurrentIndex(-1);
        return false;
    }
    return true;
}

// Brings the kept window to a fresh state for the current request. The old result goes first, so
// that closing without posting makes posted() return nothing.
void SettlementWindow::FormActivate()
{
    posted_.reset();
    // The partner code is passed as a parameter, while the names are put into the text. If several
    // rows had the same code, the one with the lowest id would give the name.
    const PartnerTable& p = *spec_.side->partners;
    // Table and column names come from the program.
    partnerName->setText(QueryScalar(
        QStringLiteral("select %1 from %2 where %3=? order by id limit 1").arg(p.nameColumn, p.table, p.codeColumn),
        {partnerCode_}));
    outstanding_ = SettlementOutstanding(*spec_.side, partnerCode_, documentNo_);
    // Without cash and bank accounts kept, the account field is hidden, and btnOKClick neither
    // passes nor demands an account.
    const bool accounts = CashBankKept();
    LYhzh->setVisible(accounts);
    comYhzh->setVisible(accounts);
    qkjeCaption->setText(documentNo_.isEmpty() ? QStringLiteral("欠款金额：") : QStringLiteral("单据欠款："));
    qkje->setText(FormatAmount(outstanding_));
    ApplyAmountDecimals(tfkje);
    // A partner in credit is owed nothing: the amount starts at 0 and a line
    // says how much is paid ahead.
    const bool inCredit = outstanding_ < Money();
    // With an outstanding balance of -50 the amount starts at 0 and the credit line shows 50. With
    // 120 outstanding it starts at 120 and the line stays hidden.
    tfkje->setValue(inCredit ? Money() : outstanding_);
    lCredit->setText(inCredit ? creditLine(-outstanding_) : QString());
    lCredit->setVisible(inCredit);
    {
        // Setting the date would otherwise fire dateChanged and renumber the number left from the
        // last opening, which is given up just below.
        const QSignalBlocker block(tdate);
        tdate->setDate(QDate::currentDate());
    }
    // The number shown is this window's own until it is posted or given up.
    GiveUpDocNo(ldjh->text());
    // The reservation uses the date field, so today's date must be set first. Later date changes
    // are handled by the dateChanged connection.
    ldjh->setText(ReserveDocNo(*spec_.kind, tdate->date().toString(QStringLiteral("yyyy-MM-dd"))));
    tnote->clear();
    FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), spec_.handlerCondition, QString());
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    FillPaymentMethodCombo(comFkfs);
    // Entry 0 is not taken as a payment method: the first one after it is preselected, and
    // btnOKClick passes an empty method for index 0 or none.
    comFkfs->setCurrentIndex(comFkfs->count() > 1 ? 1 : -1);
    fillAccounts();
    comYhzh->setCurrentIndex(comYhzh->count() > 1 ? 1 : -1);
    // Lists the partner's open items even when the money is for a single document, because the
    // statement gets only the partner code.
    const SqlText items = OpenItemsStatement(*spec_.side, partnerCode_);
    Q_Qk->setSql(items.sql, items.params);
    Q_Qk->open();
    tfkje->setFocus();
}

void SettlementWindow::FormClose()
{
    Q_Qk->close();
    GiveUpDocNo(ldjh->text());
}

// Each failed check shows a message and leaves the window open with its values, so the clerk can
// correct them. Nothing is posted before the final question is answered with yes.
void SettlementWindow::btnOKClick()
{
    const SettlementSide& s = *spec_.side;
    const bool single = !documentNo_.isEmpty();
    const Money r = tfkje->value();
    if (!tfkje->isValid() || r <= Money()) {
        ShowInfo(s.notPositive);
        return;
    }
    // The values are matched to the fields of Settlement by position, so their order must follow
    // its declaration. The choice starts as None and changes only for a shortfall. The warehouse
    // is passed only for a spread.
    Settlement in{partnerCode_,
                  documentNo_,
                  tdate->date().toString(QStringLiteral("yyyy-MM-dd")),
                  r,
                  Shortfall::None,
                  comFkfs->currentIndex() > 0 ? comFkfs->currentText() : QString(),
                  CashBankKept() ? CurrentComboCode(comYhzh) : QString(),
                  CurrentComboCode(comUser),
                  tnote->text(),
                  single ? QString() : warehouseCode_,
                  ldjh->text()};
    if (in.accountCode == kActionCode) in.accountCode.clear();
    if (in.handlerCode.isEmpty() || in.handlerCode == kActionCode) {
        ShowInfo(QStringLiteral("请选择经办人！"));
        return;
    }
    // The account code was copied into `in` beforehand, because this check refills the box and so
    // loses its selection.
    if (CashBankKept() && !chosenAccountStands(in.accountCode)) {
        ShowInfo(s.cashSign > 0 ? QStringLiteral("请选择收款账户！") : QStringLiteral("请选择付款账户！"));
        return;
    }
    // With 100 outstanding and 80 entered, the dialog asks about the missing 20. With 100 or more
    // entered it is skipped and the choice stays None.
    if (r < outstanding_) {
        // For one document the write-off is always worked out; for a spread only if the partner
        // allows automatic write-off. Otherwise zero is passed, which disables that choice in the
        // dialog.
        const bool offered = single || AutomaticWriteOffAllowed(s, partnerCode_);
        const std::optional<Shortfall> choice = shortfallDialog(single)->run(
            outstanding_ - r, offered ? SettlementWriteOff(s, partnerCode_, documentNo_, r) : Money());
        // Cancelling the shortfall dialog returns to the window with nothing posted.
        if (!choice) return;
        in.choice = *choice;
    }
    if (!AskYesNo(QStringLiteral("单据保存后不能修改，是否确认保存？\n\n管理员可以在往来账目中删除错误的单据！"))) return;
    const Outcome<SettlementPosted> done = spec_.post(PostingContext::Current(), in);
    // A refusal keeps the window open and posted_ empty, so the clerk can change the input and try
    // again.
    if (!done) {
        ShowInfo(done.refusal());
        return;
    }
    // Shows the number the posting returned, which is also the one RunSettlement's caller
    // receives.
    ldjh->setText(done->docNo);
    posted_ = *done;
    closeWithoutAsking();
}

// Takes the money, date, handler and note from the controls, so the voucher can be printed before
// posting. The partner's name, phone and address are read from its table, and stay empty if no row
// is found.
QHash<QString, QString> SettlementWindow::voucherVariables() const
{
    const PartnerTable& p = *spec_.side->partners;
    Query q(QStringLiteral("VoucherPartner"));
    // Table and column names come from the program.
    q.setSql(QStringLiteral("select %1, %2, %3 from %4 where %5=? order by id limit 1")
                 .arg(p.nameColumn, spec_.partnerTele, spec_.partnerAddress, p.table, p.codeColumn),
             {partnerCode_});
    q.open();
    const Money r = tfkje->value();
    QHash<QString, QString> v{
        {QStringLiteral("bTitle"), CompanyShortName + spec_.voucherTitle},
        {QStringLiteral("comName"), CompanyName},
        {QStringLiteral("comTele"), CompanyPhone},
        {QStringLiteral("comAddress"), CompanyAddress},
        {spec_.voucherPartner + QStringLiteral("Name"), q.isEmpty() ? QString() : q.text(0, 0)},
        {spec_.voucherPartner + QStringLiteral("Tele"), q.isEmpty() ? QString() : q.text(0, 1)},
        {spec_.voucherPartner + QStringLiteral("Address"), q.isEmpty() ? QString() : q.text(0, 2)},
        {QStringLiteral("aname"), CurrentOperatorName},
        {QStringLiteral("uname"), comUser->currentText()},
        {QStringLiteral("djh"), ldjh->text()},
        {QStringLiteral("jhDate"), tdate->date().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("fkfs"), comFkfs->currentIndex() > 0 ? comFkfs->currentText() : QString()},
        {QStringLiteral("pnote"), tnote->text()},
        {QStringLiteral("sf"), AmountInCapitals(r)},
    };
    const VoucherDigits digits = VoucherDigitCells(r);
    // Names and cells run in parallel: the cell at position i is stored under the name at position
    // i.
    for (size_t i = 0; i < digits.cells.size(); ++i) v.insert(VoucherDigits::Names()[i], digits.cells[i]);
    return v;
}

void SettlementWindow::btnPrinClick()
{
    Report report;
    report.loadFromFile(Report::templatePath(spec_.voucherFile));
    // Variables are cleared after loading the template and before the window's own are set, so the
    // order of these calls matters.
    report.clearVariables();
    const QHash<QString, QString> v = voucherVariables();
    for (auto it = v.cbegin(); it != v.cend(); ++it) report.setVariable(it.key(), it.value());
    report.preview(this);
}

namespace {

// The words of one side's shortfall dialog of one document (`one`) or of a spread.
ShortfallWords ShortfallWordsOf(PartnerSide side, bool one)
{
    const bool customers = IsCustomer(side);
    const BySide n{side};
    ShortfallWords w;
    // The suffixes run opposite ways: the name ending in 2 is the spread dialog for customers but
    // the single-document dialog for suppliers.
    w.instanceName =
        n(one ? "F_WlzwKh_Sk_Chae" : "F_Wlzwkh_Sk_Chae2", one ? "F_Wlzwghs_Fukuan_Chae2" : "F_WlzwGhs_Fukuan_Chae");
    w.caption = QStringLiteral("差额处理");
    w.line1 = n("收款金额小于该单据欠款金额，", one ? "付款金额小于该单据欠款金额，" : "付款金额小于我方欠款金额，");
    w.line2 = customers || one ? QStringLiteral("请在下面选项中对差额的处理做出选择：")
                               : QStringLiteral("请在下面选项中对差额的处理作出选择：");
    // Left empty for a spread, which makes ShortfallDialog leave out the prepayment radio.
    if (one) w.prepayment = n("从客户预付款中扣除", "从我方预付款中扣除");
    w.writeOffName = customers || one ? QStringLiteral("rYh") : QStringLiteral("rHx");
    w.writeOff = n("该单据对客户欠款", one ? "该单据对我方欠款" : "对我方欠款");
    w.writeOffTail = QStringLiteral("进行核销");
    w.owed = n("该单据客户欠款", one ? "该单据我方欠款" : "我方欠款");
    return w;
}

} // namespace

SettlementWindowSpec SettlementSpecOf(PartnerSide side, const SettlementSide& books,
                                      std::function<Outcome<SettlementPosted>(const PostingContext&, const Settlement&)> post,
                                      const DocumentKind& kind)
{
    const bool customers = IsCustomer(side);
    const BySide n{side}; // each word as the customer receipt has it, then the supplier payment
    // Designated initializers must keep the order in which the struct declares its fields. `books`
    // and `kind` are stored as pointers, so the caller's objects must live as long as the spec and
    // any window made from it.
    SettlementWindowSpec s{.side = &books,
                           .post = std::move(post),
                           .kind = &kind,
                           .partnerCaption = n("客户名称：", "供货商名称："),
                           .partnerLabelName = n("khname", "ghsname"),
                           .amountCaption = n("收款金额：", "付款金额："),
                           .methodCaption = n("收款方式：", "付款方式："),
                           .dateCaption = n("收款日期：", "付款日期："),
                           .accountCaption = n("收款账户：", "付款账户："),
                           .gridGroup = n("将会自动补齐差额的单据", "将会自动补齐差额的单据(说明：此处只对采购单进行差额处理)"),
                           .handlerCondition = n("where u_xs<>0 and u_name<>'' and u_name is not null",
                                                 "where u_cg<>0 and u_name<>'' and u_name is not null"),
                           .voucherFile = n("khsk.fr3", "ghsfukuan.fr3"),
                           .voucherTitle = n("收款单", "付款单"),
                           .voucherPartner = n("kh", "ghs"),
                           .partnerTele = n("kh_tele", "ghs_tele"),
                           .partnerAddress = n("kh_address", "ghs_address"),
                           .instanceName = n("F_WlzwKh_SK", "F_WlzwGhs_FuKuan"),
                           .caption = n("收款单(客户)", "付款单(供货商)"),
                           .fixedSize = !customers,
                           .mode = {n("F_Wlzwkh_Skfs", "F_WlzwGhs_FK1"), n("选择收款方式", "选择付款方式"),
                                    n("收款方式", "付款方式"), n("自动分配收款单", "自动分配付款单"), n("rDj", "rFk"),
                                    n("收款", "付款")},
                           .forDocument = ShortfallWordsOf(side, true),
                           .spread = ShortfallWordsOf(side, false)};
    return s;
}

std::optional<SettlementPosted> RunSettlement(SettlementWindows& kept, const SettlementWindowSpec& spec,
                                              const QString& partnerCode, const QString& documentNo,
                                              const QString& warehouseCode)
{
    // The windows are built from the spec of the first call and kept. A later call with another
    // spec would still show the first one's words and posting, so each side needs its own `kept`.
    if (!kept.mode) kept.mode = new SettlementModeDialog(spec.mode, KeptWindowParent());
    if (!kept.window) kept.window = new SettlementWindow(spec, kept, KeptWindowParent());
    SettlementModeDialog* mode = kept.mode;
    SettlementWindow* window = kept.window;
    const SettlementSide& side = *spec.side;
    QString forDocument;
    // The mode question appears only for a document with this side's prefix and something
    // outstanding. Otherwise forDocument stays empty and the money is spread without asking. The
    // prefix is tested first, so the balance is not looked up for other documents.
    if (!documentNo.isEmpty() && documentNo.startsWith(side.docPrefix) &&
        SettlementOutstanding(side, partnerCode, documentNo) > Money()) {
        const std::optional<SettlementMode> m = mode->run(documentNo);
        // Cancelling the mode dialog ends the whole run before the settlement window is shown.
        if (!m) return std::nullopt;
        if (*m == SettlementMode::ForDocument) forDocument = documentNo;
    }
    window->setRequest(partnerCode, forDocument, warehouseCode);
    window->exec();
    // Holds the result of this showing only, since FormActivate clears the previous one.
    return window->posted();
}

} // namespace masterdata
