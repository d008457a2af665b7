/*
 * Enters a processing order on one tab and shows the orders waiting for audit on the other.
 * Products are added, changed and deleted as stored lines under the current document number, so
 * those handlers end by having doc_ refresh the grid. Saving checks the header values, asks for
 * the mode, then posts the order or stores it as pending. A successful save runs prepareDocument,
 * which starts a new number; a failed one leaves the order on screen. Closing the window gives the
 * number up.
 */
#include "production/cpjg.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "masterdata/dept.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "production/cpjg_add.h"
#include "production/cpjg_pending.h"
#include "production/cpjg_sele.h"
#include "production/cppl.h"
#include "production/engine/cpjg_posting.h"
#include "production/engine/cpjg_rules.h"
#include "production/engine/documentkinds.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Cpjg> F_Cpjg;

namespace {

// The code of a combo's chosen item; its action item ("新增经办人.....",
// "添加新部门...") chooses nothing.
QString ChosenCode(const QComboBox* c)
{
    const QString code = CurrentComboCode(c);
    return code == QStringLiteral("-1") ? QString() : code;
}

} // namespace

TF_Cpjg::TF_Cpjg(QWidget* parent)
    : TForm(QStringLiteral("F_Cpjg"), QStringLiteral("产品加工"), parent), doc_(new DocEntry(this, ProcessingOrderKind()))
{
    // Created before the tabs are built, since buildTab1 binds the lines grid to Q_Scjgdlb and
    // would otherwise use an unset pointer.
    Q_Scjgdlb = F_DataModule->ownQuery(this, QStringLiteral("Q_Scjgdlb"));
    Q_Scjgdwsh = F_DataModule->ownQuery(this, QStringLiteral("Q_Scjgdwsh"));
    Q_Scjgdwshlb = F_DataModule->ownQuery(this, QStringLiteral("Q_Scjgdwshlb"));

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxTab1 = buildTab1();
    cxTab2 = buildTab2();
    cxPage->addTab(cxTab1, QStringLiteral("产品生产单"));
    cxPage->addTab(cxTab2, QStringLiteral("待审核生产单"));
    // Switching to the waiting orders searches them afresh.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        // Going back to the entry tab, index 0, starts no search; prepareDocument relies on this
        // when it selects that tab.
        if (i != 1) return;
        tchkKey->clear();
        Guarded([this] { btnSearch2Click(); });
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(cxPage);
    resize(1060, 640);
    setMinimumSize(900, 560);

    // comUser and comDept are made in buildTab1, so these connections have to come after it.
    ConnectStaffCombo(comUser, StaffScope::Purchase);
    ConnectDeptCombo(comDept);
}

QWidget* TF_Cpjg::buildTab1()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab1"));
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(doc_->makeTitle(tab, QStringLiteral("产品生产单"), QStringLiteral("gldjh")));
    gldjh = doc_->numberLabel();

    comCk = MakeCombo(tab, QStringLiteral("comCk"));
    dateCg = doc_->makeDate(tab, QStringLiteral("dateCg"));
    comDept = MakeCombo(tab, QStringLiteral("comDept"));
    comUser = MakeCombo(tab, QStringLiteral("comUser"));
    tnote = MakeEdit(tab, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("收货仓库："), comCk);
    AddField(fields, 0, 1, QStringLiteral("开单日期："), dateCg);
    AddField(fields, 0, 2, QStringLiteral("生产部门："), comDept);
    AddField(fields, 1, 0, QStringLiteral("经办人："), comUser);
    AddField(fields, 1, 1, QStringLiteral("备注："), tnote, 3);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);
    layout->addLayout(fields);

    cxGridView = doc_->makeGrid(tab, Q_Scjgdlb, [this] { btnModiClick(); });
    cxGridView->addColumn(QStringLiteral("g_sn"), QStringLiteral("产品编号"), 110).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("产品名称"), 220);
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 120);
    cxGridView->addColumn(QStringLiteral("jg_sl"), QStringLiteral("生产数量"), 90).quantity().sum();
    cxGridView->addColumn(QStringLiteral("jg_cb"), QStringLiteral("生产成本"), 100).money().sum();
    cxGridView->addColumn(QStringLiteral("jg_zcb"), QStringLiteral("产品总成本"), 120).money().sum();
    cxGridView->setQuery(Q_Scjgdlb);
    // The placeholder takes the document number. The left join keeps a line whose goods record is
    // gone, with blank name, unit and specification, and ordering by id gives the same row order
    // after a refresh.
    doc_->setLinesSql(QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name from kzm_scjgdlb l "
                                     "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"));
    doc_->onLinesChanged = [this] { doc_->setLinesShown(lineCount() > 0); };
    doc_->setLinesMenu([this](QMenu* m) {
        DocLinesMenu menu = doc_->linesMenu('W', [this] { btnAddClick(); }, [this] { btnModiClick(); },
                                            [this] { btnDelClick(); }, [this] { printDj(1); }, [this] { previewDj(); });
        menu.add.caption = QStringLiteral("加工产品添加(&W)");
        FillDocLinesMenu(m, menu);
    });
    layout->addWidget(cxGridView, 1);

    // F2 picks products only while the entry tab is shown; F9 below is given no such condition.
    btnAdd = KeyButton(this, QStringLiteral("btnAdd"), QStringLiteral("加工产品添加"), Qt::Key_F2,
                       [this] { return cxPage->currentIndex() == 0; }, [this] { btnAddClick(); });
    btnPl = KeyButton(this, QStringLiteral("btnPl"), QStringLiteral("新配料单添加"), Qt::Key_F9, [this] { btnPlClick(); });
    // The tie takes the buttons by position, so its order must match the one makeLineButtons
    // returns them in.
    std::tie(btnModi, btnDel, btnPrin) = doc_->makeLineButtons(tab, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                                                               [this] { printDj(1); }, [this] { previewDj(); });
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    layout->addLayout(ButtonBar({btnAdd, btnPl, btnModi, btnDel, btnPrin, btnOK, btnCancel}));
    return tab;
}

QString TF_Cpjg::docNo() const
{
    return doc_->no();
}

int TF_Cpjg::lineCount() const
{
    return doc_->lineCount();
}

ProcessingOrder TF_Cpjg::orderValues() const
{
    // The values are filled by position: number, warehouse, handler, department, date, note. They
    // are passed as plain strings, so swapping handler and department would still compile. The
    // widgets are read at each call, once for the check and again for the save.
    return {docNo(), ChosenCode(comCk), ChosenCode(comUser), ChosenCode(comDept),
            dateCg->date().toString(QStringLiteral("yyyy-MM-dd")), tnote->text()};
}

void TF_Cpjg::FormActivate()
{
    prepareDocument();
}

void TF_Cpjg::prepareDocument()
{
    // Held until the function returns, so that setting the date and filling the combos below
    // happen while the document counts as being prepared.
    DocEntry::Preparing preparing(*doc_);
    cxPage->setCurrentIndex(0);
    doc_->setLinesShown(false);
    tnote->clear();
    // The order left on screen gives up its number with any lines not saved.
    doc_->startNew();
    doc_->refresh();
    dateCg->setDate(QDate::currentDate());

    FillStaffCombo(comUser, StaffScope::Purchase);
    // The first entry is chosen only from a list of two or more; a shorter list keeps what
    // FillStaffCombo left.
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (!SelectComboCode(comCk, DefaultWarehouseCode()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    FillDeptCombo(comDept);
    if (comDept->count() > 1) comDept->setCurrentIndex(0);
}

// --- saving -------------------------------------------------------------------

bool TF_Cpjg::btnOKClick()
{
    // Every check before the question: nothing is written before they pass.
    if (const Outcome<> ok = CheckProcessingOrderSave(orderValues()); !ok) {
        ShowInfo(WithHandlerHint(ok.refusal(), StaffScope::Purchase));
        return false;
    }
    // A cancelled question gives no mode, so neither branch below is taken and false is returned;
    // FormCloseQuery then keeps the window open.
    const std::optional<SaveMode> mode = AskProcessingSaveMode(this);
    if (mode == SaveMode::Post) return saveCheckedValue();
    if (mode == SaveMode::Pending) return saveNoCheckedValue();
    return false;
}

bool TF_Cpjg::saveCheckedValue()
{
    // One transaction: a failure leaves nothing posted and the order on
    // screen as it was, to be saved again.
    if (const Outcome<int> posted = PostProcessingOrder(PostingContext::Current(), orderValues()); !posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    // Only after a successful posting: prepareDocument gives up the number on screen, and doing so
    // after a refusal would drop the lines the operator wants to save again.
    prepareDocument();
    return true;
}

bool TF_Cpjg::saveNoCheckedValue()
{
    if (const Outcome<int> saved = SavePendingProcessingOrder(PostingContext::Current(), orderValues()); !saved) {
        ShowInfo(saved.refusal());
        return false;
    }
    prepareDocument();
    return true;
}

bool TF_Cpjg::FormCloseQuery()
{
    // Yes closes only when the order was saved; a refused or cancelled save
    // keeps the window open with its lines. No leaves them to be given up
    // with the number when the window closes.
    return doc_->askOnClose([this] { return btnOKClick(); }, [] {});
}

void TF_Cpjg::FormClose()
{
    doc_->giveUp();
    // Q_GoodsPrin belongs to the shared data module and not to this window, so it could stay open
    // if it were not closed here.
    for (Query* q : {Q_Scjgdlb, Q_Scjgdwsh, Q_Scjgdwshlb, F_DataModule->Q_GoodsPrin}) q->close();
}

// --- lines ----------------------------------------------------------------------

void TF_Cpjg::btnAddClick()
{
    PickProcessingProducts({ProcessingTarget::Entry, docNo(), docNo()}, this);
    doc_->refresh();
}

void TF_Cpjg::btnPlClick()
{
    Kept(F_Cppl)->exec();
}

void TF_Cpjg::btnModiClick()
{
    // No current line, for example in an empty grid, gives no id and the click does nothing.
    const auto id = doc_->currentLineId();
    if (!id) return;
    ProcessingLineRequest r;
    r.mode = ProcessingLineRequest::Mode::ChangeEntry;
    r.product = Q_Scjgdlb->str(QStringLiteral("g_sn"));
    r.docNo = docNo();
    r.qty = Q_Scjgdlb->money(QStringLiteral("jg_sl"));
    EditProcessingLine(r, this);
    doc_->refresh();
    // The refresh reads the lines anew, so the row is found again by the id noted before the
    // dialog opened.
    Q_Scjgdlb->locate(QStringLiteral("id"), *id);
}

void TF_Cpjg::btnDelClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的产品吗？"))) return;
    if (const Outcome<> deleted = DeleteProcessingProduct(ProcessingTarget::Entry, docNo(), *id);
        !deleted)
        ShowInfo(deleted.refusal());
    // Runs after a refusal too, so the grid shows what is stored and not what was expected.
    doc_->refresh();
}

// --- printing ---------------------------------------------------------------------

void TF_Cpjg::loadReport(Report& r) const
{
    // Handler and department names are blanked when their action item is chosen, as the combo's
    // text would then be the action's caption. Printing and preview both load the report here, so
    // they show the same values.
    LoadProcessingReport(r, {ProcessingTarget::Entry, docNo(), comCk->currentText(), ChosenCode(comUser).isEmpty() ? QString() : comUser->currentText(),
                             dateCg->date().toString(QStringLiteral("yyyy-MM-dd")),
                             ChosenCode(comDept).isEmpty() ? QString() : comDept->currentText(), CurrentOperatorName});
}

void TF_Cpjg::printDj(int copies)
{
    doc_->print([this](Report& r) { loadReport(r); }, copies);
}

void TF_Cpjg::previewDj()
{
    doc_->preview([this](Report& r) { loadReport(r); });
}

} // namespace production
