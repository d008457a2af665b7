/*
 * Runs the entry of a lending document: its header, its goods lines and the saving of both.
 * DocEntry holds the document number; lines are added, changed and deleted under that number, and
 * the grid rereads them after each such step. Saving passes the number and the header fields to
 * SaveLending, then prepares the next document in the same window. Activation decides whether a
 * document under way goes on or a new one starts. Printing reads the lines again through a query
 * of its own.
 */
#include "daily/khjhgl_jh.h"

#include "core/codes.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/lookups.h"
#include "core/query.h"
#include "daily/engine/documentkinds.h"
#include "daily/engine/khjhgl_jh_posting.h"
#include "daily/engine/khjhgl_query.h"
#include "daily/khjhgl_jh_add.h"
#include "daily/khjhgl_jh_sele.h"
#include "masterdata/partneraccounts.h"
#include "masterdata/partnerinfo.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/docentry.h"
#include "platform/docpanels.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/openers.h"
#include "platform/report.h"
#include "platform/toast.h"
#include "sales/salecustomer.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

QPointer<TF_Khjhgl_Jh> F_Khjhgl_Jh;

namespace {

// The grid, the line editing and the closing share this one query, so its current row is the line
// that btnModiClick works on.
Query* LendingLines()
{
    return F_DataModule->query(QStringLiteral("Q_Jhadd"));
}

} // namespace

TF_Khjhgl_Jh::TF_Khjhgl_Jh(QWidget* parent)
    : TForm(QStringLiteral("F_Khjhgl_Jh"), QStringLiteral("新增借货"), parent), doc_(new DocEntry(this, LendingKind()))
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(doc_->makeTitle(this, QStringLiteral("客户借货"), QStringLiteral("gldjh")));
    gldjh = doc_->numberLabel();
    buildHeader(layout);
    RzPanelKh = new PartnerPanel(this, {PartnerSide::Customer}, this);
    RzPanelKh->onChosen = [this](const QString& code, const QString& name) { takeCustomer(code, name); };
    // Typing in the customer field searches the list; the customer changes only when one is chosen.
    connect(tkh, &QLineEdit::textEdited, this, [this](const QString& text) {
        Guarded([&] {
            RzPanelKh->showPanel();
            RzPanelKh->filter(text.trimmed());
        });
    });
    buildLines();
    // The customer list is laid over the grid, so buildLines has to run before this.
    RzPanelKh->placeOver(layout, cxGridView);

    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("添加商品"), Qt::Key_F2, [this] { btnAddOldClick(); });
    std::tie(btnModi, btnDel, btnPrin) = doc_->makeLineButtons(this, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                                                               [this] { printDj(); }, [this] { previewDj(); });
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    layout->addLayout(ButtonBar({btnAddOld, btnModi, btnDel, btnPrin, btnOK, btnCancel}));
    resize(900, 560);
    setMinimumSize(800, 480);
}

TF_Khjhgl_Jh::~TF_Khjhgl_Jh() = default;

void TF_Khjhgl_Jh::buildHeader(QVBoxLayout* layout)
{
    // The customer comes from the list only: typing searches the list.
    tkh = MakePartnerEdit(this, QStringLiteral("tkh"));
    tkh->setMaxLength(32);
    // The two panels are created after this button. That works because the lambda reads the
    // members when clicked, not while the header is built.
    btnSeleGhs = PickerButton(this, QStringLiteral("btnSeleGhs"), [this] {
        RzPanel_Kh1->hide();
        RzPanelKh->showAll(customerCode_);
    });
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    dateCg = doc_->makeDate(this, QStringLiteral("dateCg"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tnote = MakeEdit(this, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("客户名称："), FieldWithButton(tkh, btnSeleGhs));
    AddField(fields, 0, 1, QStringLiteral("出货仓库："), comCk);
    AddField(fields, 0, 2, QStringLiteral("借货日期："), dateCg);
    AddField(fields, 1, 0, QStringLiteral("经办人："), comUser);
    AddField(fields, 1, 1, QStringLiteral("备         注："), tnote, 3);
    // The three label and field pairs take columns 0 to 5, so the odd columns hold the fields and
    // share the spare width.
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);

    PopupDetail = new QMenu(this);
    PopupDetail->setObjectName(QStringLiteral("PopupDetail"));
    PopupDetail->addAction(QStringLiteral("客户详细信息(&W)"), this, [this] {
        Guarded([this] {
            // The code is read when the action runs, so it is that of the customer chosen by then.
            // The list is reloaded afterwards to show what may have been changed in the customer's
            // window.
            ShowPartnerInfo(PartnerSide::Customer, customerCode_, this);
            RzPanelKh->reload();
        });
    });
    AddCustomerQueryActions(PopupDetail,
                            {QStringLiteral("客户往来帐务(&X)"), QStringLiteral("消费信息查询(&Y)"),
                             QStringLiteral("退货信息查询(&Z)")},
                            [this] { return tkh->text().trimmed(); }, [this] { RzPanelKh->reload(); });
    // The menu is passed to the panel's constructor, so it must be created before it.
    RzPanel_Kh1 = new PartnerAccountPanel(PartnerSide::Customer,
                                          {QStringLiteral("urlYsje"), QStringLiteral("urlSsje"), QStringLiteral("urlWsje"),
                                           QStringLiteral("btnDetail")},
                                          PopupDetail, this);
    auto* head = new QHBoxLayout;
    head->addLayout(fields, 1);
    head->addWidget(RzPanel_Kh1);
    layout->addLayout(head);
}

void TF_Khjhgl_Jh::buildLines()
{
    cxGridView = doc_->makeGrid(this, LendingLines(), [this] { btnModiClick(); });
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220).count(QStringLiteral("商品种类："));
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 70);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 130);
    cxGridView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 80);
    cxGridView->addColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 90).quantity().sum();
    cxGridView->setQuery(LendingLines());
    // The number comes in as an argument, so the same function serves each new document without
    // being set again.
    doc_->setLinesSql([](const QString& no) { return LendingDocumentLinesSql(no); });
    // Keeps the buttons and the warehouse lock in step with the number of lines.
    doc_->onLinesChanged = [this] { setButtons(); };
    doc_->setLinesMenu([this](QMenu* m) {
        // Counted while the menu is being filled, so the customer submenu is enabled only if the
        // document has lines at that moment.
        const bool lines = lineCount() > 0;
        DocLinesMenu menu = doc_->linesMenu('T', [this] { btnAddOldClick(); }, [this] { btnModiClick(); },
                                            [this] { btnDelClick(); }, [this] { printDj(); }, [this] { previewDj(); });
        // The count is captured by value because it is a local of the outer function. The inner m
        // is the menu handed to ownMenus and hides the outer one.
        menu.ownMenus = [this, lines](QMenu* m) {
            QMenu* kh = m->addMenu(QStringLiteral("客户信息(&Y)"));
            kh->setEnabled(lines);
            kh->addAction(QStringLiteral("客户详细信息(&Y)"), this,
                          [this] { Guarded([this] { ShowPartnerInfo(PartnerSide::Customer, customerCode_, this); }); });
            AddOpenerAction<CustomerAccountsRequest>(
                kh, QStringLiteral("客户往来账务(&Z)"), [this] { return CustomerAccountsRequest{tkh->text().trimmed()}; },
                [this] { RzPanelKh->reload(); });
        };
        FillDocLinesMenu(m, menu);
    });
}

QString TF_Khjhgl_Jh::docNo() const
{
    return doc_->no();
}

int TF_Khjhgl_Jh::lineCount() const
{
    return doc_->lineCount();
}

void TF_Khjhgl_Jh::FormActivate()
{
    // Coming back from its own dialogs the document under way stays.
    doc_->openLines();
    // The lines are opened first so that the count is up to date. A new document starts when there
    // is no number yet, when the number is no longer held, or when there are no lines. Coming back
    // with two lines under a held number therefore keeps the customer, the note and the date,
    // while with no lines the header is filled afresh too.
    if (docNo().isEmpty() || !HoldsDocNo(docNo()) || lineCount() == 0) prepareDocument();
    else setButtons();
}

void TF_Khjhgl_Jh::prepareDocument()
{
    // The guard covers the whole function, so the fields set below are filled while the entry is
    // in its preparing state.
    DocEntry::Preparing preparing(*doc_);
    RzPanelKh->hide();
    RzPanel_Kh1->hide();
    // The code and the shown name are set together; the code is what gets saved, the name only
    // what the user sees.
    customerCode_ = DefaultCustomerCode();
    tkh->setText(DefaultCustomerName());
    tnote->clear();
    // The new number has to be there before openLines below, which would otherwise read the lines
    // of the previous document.
    doc_->startNew();
    FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), QStringLiteral("where coalesce(u_kc, 0)<>0 and coalesce(u_name, '')<>''"),
                         QString());
    // With no user to offer, nothing is selected, and btnOKClick then refuses for want of a
    // handler.
    if (comUser->count() > 0) comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    // If the default warehouse is not in the list, the first one is taken. An empty list leaves
    // the text empty, which btnOKClick refuses.
    if (!SelectComboCode(comCk, DefaultWarehouseCode()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    dateCg->setDate(QDate::currentDate());
    doc_->openLines();
    setButtons();
    RzPanelKh->prepare();
}

void TF_Khjhgl_Jh::openLines()
{
    doc_->refresh();
}

void TF_Khjhgl_Jh::setButtons()
{
    // Goods are picked and edited with the chosen warehouse's code, and SaveLending receives one
    // warehouse for the whole document. Changing it between lines would mix the two, hence the
    // lock below; deleting the last line lifts it.
    const bool lines = lineCount() > 0;
    doc_->setLinesShown(lines);
    // The warehouse is fixed while the document has lines.
    comCk->setEnabled(!lines);
}

// Runs when a customer is chosen in the list. Typing alone does not get here, so until then
// customerCode_ keeps the previous customer whatever the field shows.
void TF_Khjhgl_Jh::takeCustomer(const QString& code, const QString& name)
{
    customerCode_ = code;
    tkh->setText(name);
    RzPanelKh->hide();
    // The default customer gets no account panel; it is hidden in case the customer before had
    // one.
    if (code == DefaultCustomerCode()) RzPanel_Kh1->hide();
    else RzPanel_Kh1->showFor(code);
}

// Returns true only after a successful save; the question on closing uses this to decide whether
// the window may go.
bool TF_Khjhgl_Jh::btnOKClick()
{
    QString refusal;
    // The checks form a chain and only the first failure is told: with neither lines nor handler,
    // the user hears about the lines.
    if (lineCount() == 0) refusal = QStringLiteral("还没有添加商品信息，不能保存！");
    else if (CurrentComboCode(comUser).isEmpty())
        refusal = QStringLiteral("请选择经办人！");
    else if (comCk->currentText().isEmpty()) refusal = QStringLiteral("请选择仓库！");
    if (!refusal.isEmpty()) {
        ShowInfo(WithHandlerHint(refusal, StaffScope::Stock));
        return false;
    }
    if (!AskYesNo(QStringLiteral("数据保存后不能再修改，是否确认保存？"))) return false;
    // No lines are passed. The document number alone ties the header to the lines entered under
    // it.
    const Lending l{docNo(),
                    customerCode_,
                    CurrentComboCode(comCk),
                    CurrentComboCode(comUser),
                    dateCg->date().toString(QStringLiteral("yyyy-MM-dd")),
                    tnote->text()};
    // One transaction: a refusal or failure leaves the document on screen as it was.
    const Outcome<int> saved = SaveLending(PostingContext::Current(), l);
    if (!saved) {
        ShowInfo(saved.refusal());
        return false;
    }
    ShowToast(QStringLiteral("信息保存成功！"));
    // Moves on to a new number at once; otherwise the next goods would be added under the document
    // just saved.
    prepareDocument();
    return true;
}

bool TF_Khjhgl_Jh::FormCloseQuery()
{
    // Yes closes only when the document was saved; a refused or declined
    // save keeps the window open with its lines.
    return doc_->askOnClose([this] { return btnOKClick(); }, [this] { doc_->giveUp(); });
}

void TF_Khjhgl_Jh::FormClose()
{
    // The question on closing is given giveUp as well, so one closing can call it twice and it has
    // to bear that.
    doc_->giveUp();
    // Closes the customer list, the document's lines and the print data, since the window itself
    // is kept.
    for (Query* q : {RzPanelKh->list(), LendingLines(), F_DataModule->Q_GoodsPrin}) q->close();
}

void TF_Khjhgl_Jh::btnAddOldClick()
{
    // Without a warehouse there is no code to hand to the goods picker, so it is not opened.
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    // Nothing is returned here to tell whether goods were added, so the lines are reread in either
    // case.
    PickLendingGoods({docNo(), CurrentComboCode(comCk), docNo()});
    doc_->refresh();
    comUser->setFocus();
}

void TF_Khjhgl_Jh::btnModiClick()
{
    // Empty when no line is current; there is then nothing to edit.
    const auto id = doc_->currentLineId();
    if (!id) return;
    // The goods code and the old quantity come from the query's current row. Leaving the editor
    // gives no quantity, and the line stays untouched.
    if (const auto qty = EditLendingLine({LendingLines()->str(QStringLiteral("g_sn")), CurrentComboCode(comCk),
                                          LendingLines()->money(QStringLiteral("jh_sl"))})) {
        UpdateLendingLine(docNo(), *id, *qty);
        doc_->refresh();
        // Rereading the lines can move the current row, so the edited line is found again by its
        // id.
        LendingLines()->locate(QStringLiteral("id"), *id);
    }
}

void TF_Khjhgl_Jh::btnDelClick()
{
    const auto id = doc_->currentLineId();
    // The question is asked only when a line is current, because the id is tested first.
    if (id && AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗？"))) {
        DeleteLendingLine(docNo(), *id);
        doc_->refresh();
    }
}

// Takes the header from the screen, so a document can be printed before it is saved. Warehouse and
// handler go out as the names shown in their lists, not as codes.
LendingPrintout TF_Khjhgl_Jh::printout() const
{
    return {customerCode_,
            tkh->text(),
            comCk->currentText(),
            dateCg->date().toString(QStringLiteral("yyyy-MM-dd")),
            tnote->text(),
            comUser->currentText()};
}

// Runs the same SQL as the grid but through Q_GoodsPrin, which leaves the grid's rows and current
// line alone. The query has to stay open while the report reads it, so it is not closed here.
void TF_Khjhgl_Jh::loadReport(Report& r) const
{
    r.loadFromFile(Report::templatePath(QStringLiteral("khjh.fr3")));
    const auto vars = LendingReportVariables(printout());
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    const SqlText lines = LendingDocumentLinesSql(docNo());
    OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

void TF_Khjhgl_Jh::printDj()
{
    doc_->print([this](Report& r) { loadReport(r); }, 1);
    // Closed only after print has returned, since the report draws its lines from this query;
    // previewDj keeps the same order.
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Khjhgl_Jh::previewDj()
{
    doc_->preview([this](Report& r) { loadReport(r); });
    F_DataModule->Q_GoodsPrin->close();
}

void ShowLendingDocument()
{
    // The window is reused between calls, so starting a new document is left to FormActivate, not
    // the constructor.
    Kept(F_Khjhgl_Jh)->exec();
}

} // namespace daily
