/*
 * Adjusts the materials an outside processor holds for its orders: a positive quantity sends more,
 * a negative one takes some back. The lines are not kept in memory but staged in the database
 * under the window's document number, and that number is the key shared by the main window, the
 * line picker and the print. The main window opens the picker for the chosen processor; the picker
 * stages order lines one by one, asking for each quantity in a small dialog. Back in the main
 * window the lines are reloaded, may be changed or deleted, and are posted together on saving.
 */
#include "production/wftz.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/query.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/datepopup.h"
#include "platform/decimals.h"
#include "platform/docentry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/numfmt.h"
#include "platform/report.h"
#include "production/engine/documentkinds.h"
#include "production/outsourcingforms.h"
#include "production/engine/wfcx_query.h"
#include "production/engine/wfjg_rules.h"
#include "production/engine/wftz_posting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Wftz> F_Wftz;

namespace {

// One day format for the posting, the printed form and the picker's period.
QString AdjustmentDay(const QDateEdit* d)
{
    return d->date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Only supplies captions to the shared quantity dialog. The note tells the user about the sign:
// positive adds material, negative reduces or returns it.
TF_Wftz_Sele::TF_Wftz_Sele(QWidget* parent)
    : TMaterialQtyDialog({QStringLiteral("F_Wftz_Sele"), QStringLiteral("物料调整"), QStringLiteral("物料编号："),
                          QStringLiteral("物料名称："), QStringLiteral("调整数量："),
                          QStringLiteral("注：整数为增加物料，负数为减少(退回)物料。"), true},
                         parent)
{
}

// Asks for one line's quantity. The write itself is done by the accept callback in the request, so
// a caller has nothing to store when a quantity comes back and only reloads its list; an empty
// result means the dialog was left.
std::optional<Money> AskAdjustmentQty(const AdjustmentQtyRequest& request, QWidget* parent)
{
    TF_Wftz_Sele dialog(parent);
    return ExecLineDialog(&dialog, request);
}

// --- the adjustment window -----------------------------------------------------------

TF_Wftz::TF_Wftz(QWidget* parent) : TForm(QStringLiteral("F_Wftz"), QStringLiteral("外发加工物料调整"), parent)
{
    Q_Wftz = F_DataModule->ownQuery(this, QStringLiteral("Q_Wftz"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // Has to exist before the controls below, as the title, date field, grid and several buttons
    // are made through it.
    doc_ = std::make_unique<DocEntry>(this, MaterialAdjustmentKind());
    layout->addLayout(doc_->makeTitle(this, QStringLiteral("外发物料调整"), QStringLiteral("gldjh")));
    gldjh = doc_->numberLabel();

    tghs = MakeEdit(this, QStringLiteral("tghs"));
    RefusePunctuation(tghs);
    // The panel is built later in this constructor; the lambda looks it up only when clicked.
    btnSeleGhs = PickerButton(this, QStringLiteral("btnSeleGhs"), [this] { RzPanelGhs->showAll(processor_); });
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    dateCg = doc_->makeDate(this, QStringLiteral("dateCg"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tnote = MakeEdit(this, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("外发厂商："), FieldWithButton(tghs, btnSeleGhs));
    AddField(fields, 0, 1, QStringLiteral("调整仓库："), comCk);
    AddField(fields, 0, 2, QStringLiteral("调整日期："), dateCg);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);
    layout->addLayout(fields);

    RzPanelGhs = new PartnerPanel(this, {PartnerSide::Supplier}, this);
    // Code and name are set together: posting and the picker work with the code, the field shows
    // the name. setText does not emit textEdited, so the handler below does not open the panel
    // again.
    RzPanelGhs->onChosen = [this](const QString& code, const QString& name) {
        processor_ = code;
        tghs->setText(name);
    };
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& text) {
        RzPanelGhs->filter(text.trimmed());
        RzPanelGhs->showPanel();
    });

    // The lines are the adjustment lines staged under the window's number.
    cxGridView = doc_->makeGrid(this, Q_Wftz, [this] { btnModiClick(); });
    // The number is passed in at each load, so the same callback serves the next document after a
    // save. The picker and the print build this query with the same key and therefore show the
    // same lines.
    doc_->setLinesSql([](const QString& no) { return StagedMaterialsSql(no, true); });
    OutsourcingMaterialColumns(cxGridView, QStringLiteral("调整数量"), QStringLiteral("调整总成本"));
    cxGridView->setQuery(Q_Wftz);
    auto* lines = new QVBoxLayout;
    RzPanelGhs->placeOver(lines, cxGridView);
    layout->addLayout(lines, 1);

    auto* bottom = new QGridLayout;
    AddField(bottom, 0, 0, QStringLiteral("经办人："), comUser);
    AddField(bottom, 0, 1, QStringLiteral("备    注："), tnote);
    bottom->setColumnStretch(3, 1);
    layout->addLayout(bottom);

    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("调整商品添加"), Qt::Key_F2,
                          [this] { btnAddOldClick(); });
    btnModi = doc_->makeModifyButton(this, [this] { btnModiClick(); });
    btnDel = doc_->makeDeleteButton(this, [this] { btnDelClick(); });
    btnPrin = MakeButton(this, QStringLiteral("btnPrin"), QStringLiteral("打印"), [this] { btnPrinClick(); });
    doc_->showWithLines({btnModi, btnDel, btnPrin});
    // Modify, delete and print make sense only with lines, so the three buttons appear with the
    // first line and go with the last.
    doc_->onLinesChanged = [this] { doc_->setLinesShown(doc_->lineCount() > 0); };
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    layout->addLayout(ButtonBar({btnAddOld, btnModi, btnDel, btnPrin, btnOK, btnCancel}));
    resize(980, 600);
    setMinimumSize(880, 520);
}

TF_Wftz::~TF_Wftz() = default;

// Prepares an empty adjustment, both when the window opens and after each save. The order matters:
// the date is set before startNew, and the lines are loaded after it because they are looked up by
// the new document's number.
void TF_Wftz::FormActivate()
{
    DocEntry::Preparing preparing(*doc_);
    RzPanelGhs->hide();
    RzPanelGhs->prepare();
    dateCg->setDate(QDate::currentDate());
    doc_->startNew();
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (comCk->count() > 0) comCk->setCurrentIndex(0);
    FillStaffCombo(comUser, StaffScope::Purchase);
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    tghs->clear();
    tnote->clear();
    openLines();
}

// Reads the staged lines again. Call it after anything that adds, changes or deletes one, since
// those calls write to the database and not to the grid.
void TF_Wftz::openLines()
{
    doc_->refresh();
}

// The processor is required first because the picker lists only that processor's order lines. The
// reload does not depend on how the picker was closed: its lines are staged as soon as each is
// accepted.
void TF_Wftz::btnAddOldClick()
{
    if (tghs->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择外发厂商！"));
        return;
    }
    PickAdjustmentLines({processor_, tghs->text(), doc_->no()}, this);
    openLines();
}

void TF_Wftz::btnModiClick()
{
    if (Q_Wftz->isEmpty()) return;
    const qint64 id = Q_Wftz->field(QStringLiteral("id")).asInt64();
    // The key and the line's id are copied into the callback, so it keeps pointing at this line
    // whatever happens to the query's cursor meanwhile.
    const auto accept = [key = doc_->no(), id](Money qty) { return SetAdjustmentLineQty(key, id, qty); };
    if (AskAdjustmentQty({Q_Wftz->str(QStringLiteral("pl_gsn")), Q_Wftz->money(QStringLiteral("pl_zsl")), accept}, this)) {
        openLines();
        // The reload loses the grid's position, so the cursor is put back on the line just
        // changed.
        Q_Wftz->locate(QStringLiteral("id"), id);
    }
}

// Takes effect in the staged lines at once, without waiting for the adjustment to be saved.
void TF_Wftz::btnDelClick()
{
    if (Q_Wftz->isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的材料吗？"))) return;
    DeleteStagedMaterial(doc_->no(), Q_Wftz->field(QStringLiteral("id")).asInt64());
    openLines();
}

// Posts the header together with the lines staged under the document number. A refusal is shown
// and leaves input and lines in place; success starts a fresh adjustment and returns true, which
// the closing question relies on.
bool TF_Wftz::btnOKClick()
{
    const QString handler = CurrentComboCode(comUser);
    // An emptied name field counts as no processor, even though processor_ may still hold the code
    // chosen before. A handler code of -1 is likewise passed on as empty. The document number
    // appears twice because it is also the key of the staged lines.
    const MaterialAdjustment a{tghs->text().trimmed().isEmpty() ? QString() : processor_, CurrentComboCode(comCk),
                               handler == QStringLiteral("-1") ? QString() : handler, AdjustmentDay(dateCg),
                               tnote->text(), doc_->no(), doc_->no()};
    const Outcome<QString> posted = PostMaterialAdjustment(PostingContext::Current(), a);
    if (!posted) {
        ShowInfo(WithHandlerHint(posted.refusal(), StaffScope::Purchase));
        return false;
    }
    FormActivate();
    return true;
}

// Prints the lines as staged, so an adjustment can be printed before it is saved. With no lines
// there is nothing to print.
void TF_Wftz::btnPrinClick()
{
    if (Q_Wftz->isEmpty()) return;
    Report r;
    r.loadFromFile(Report::templatePath(QStringLiteral("wftzd.fr3")));
    const auto set = [&r](const char* name, const QString& value) { r.setVariable(QString::fromLatin1(name), value); };
    set("gldjh", gldjh->text());
    set("uName", CurrentComboCode(comUser) == QStringLiteral("-1") ? QString() : comUser->currentText());
    set("jhDate", AdjustmentDay(dateCg));
    set("ckName", comCk->currentText());
    set("Note", tnote->text().trimmed());
    SetProcessorVariables(r, processor_);
    const SqlText lines = StagedMaterialsSql(doc_->no(), true);
    OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
    r.preview(this);
    // Closed only after the preview returns, because the report reads its rows from this shared
    // query.
    F_DataModule->Q_GoodsPrin->close();
}

// The save callback passes on the result of btnOKClick, so a refused save is not mistaken for a
// finished one.
bool TF_Wftz::FormCloseQuery()
{
    // Unsaved staged lines go with the number when the window closes.
    return doc_->askOnClose([this] { return btnOKClick(); }, [] {});
}

// A reserved document is open here even after a save, since FormActivate starts the next one
// straight away.
void TF_Wftz::FormClose()
{
    doc_->giveUp();
    Q_Wftz->close();
}

// --- choosing lines -------------------------------------------------------------------

namespace {

// Turns the general staged picker into the one for adjustments. The caption over the search box
// names product, material code and document number, which are the fields given to setKeywordFields
// in the constructor; change the two together.
masterdata::StagedPickerShape AdjustmentPickerShape()
{
    masterdata::StagedPickerShape shape;
    shape.goodsGrid = QStringLiteral("cxGrid1");
    shape.stagedGrid = QStringLiteral("cxGrid2");
    shape.seleTip = QString();
    shape.keyCaption = QStringLiteral("商品编号或名称或单据号：");
    shape.deleteQuestion = QStringLiteral("您确定要删除当前选中的物料吗？");
    shape.stagedMenu = false;
    shape.oneButtonRow = true;
    return shape;
}

} // namespace

TF_Wftz_Add::TF_Wftz_Add(QWidget* parent)
    : TStagedGoodsPicker(QStringLiteral("F_Wftz_Add"), QStringLiteral("调整商品添加"), AdjustmentPickerShape(), parent)
{
    // The base class owns both grids; these are just second names for them. The upper list offers
    // order lines, the other shows what has been staged.
    cxGrid1 = goodsGrid;
    cxGrid2 = stagedGrid;
    // The orders' lines are the only list.
    cxPage->setTabVisible(1, false);
    cxPage->tabBar()->hide();
    ghsname = MakeLabel(this, QString(), QStringLiteral("ghsname"));
    SetRole(ghsname, QStringLiteral("strong"));
    guideRow->addWidget(ghsname, 1);
    tdate11 = MakeDateEdit(this, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(this, QStringLiteral("tdate12"));
    // Choosing a period from the popup runs the search through the same method as the button.
    btnMenu1 = DatePopup(this, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu1"));
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnSearch1Click(); });
    auto* period = new QHBoxLayout;
    AddPeriodFields(period, tdate11, tdate12, btnMenu1);
    period->addWidget(btnSearch1);
    period->addStretch(1);
    aboveLists->addLayout(period);

    cxGrid1->setKeywordFields({QStringLiteral("gname"), QStringLiteral("pl_gsn"), QStringLiteral("gl_djh")});
    cxGrid1->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 125).count(QStringLiteral("记录数："));
    cxGrid1->addColumn(QStringLiteral("gname"), QStringLiteral("加工产品"), 150);
    cxGrid1->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 100);
    cxGrid1->addColumn(QStringLiteral("plname"), QStringLiteral("配料"), 150);
    cxGrid1->addColumn(QStringLiteral("pl_zsl"), QStringLiteral("需要数量"), 90).quantity();
    cxGrid1->addColumn(QStringLiteral("pl_zcb"), QStringLiteral("总成本"), 90).money();
    cxGrid1->addColumn(QStringLiteral("de_name"), QStringLiteral("外发部门"), 90);
    cxGrid1->addColumn(QStringLiteral("wfsh"), QStringLiteral("状态"), 60);
    cxGrid1->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Wftz1")));

    cxGrid2->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 125).count(QStringLiteral("记录数："));
    cxGrid2->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 100);
    cxGrid2->addColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 180);
    cxGrid2->addColumn(QStringLiteral("pl_zsl"), QStringLiteral("调整数量"), 90).quantity().sum();
    cxGrid2->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Wftz2")));
}

// The dates are set before the base class takes over, because listQuery reads them whenever the
// list is loaded.
void TF_Wftz_Add::FormActivate()
{
    ghsname->setText(request.processorName);
    const QPair<QDate, QDate> period = PeriodFor(PeriodItem::LastMonth, QDate::currentDate());
    tdate11->setDate(period.first);
    tdate12->setDate(period.second);
    TStagedGoodsPicker::FormActivate();
}

bool TF_Wftz_Add::FormCloseQuery()
{
    // The lines chosen are the adjustment's own: they stay for its window.
    return true;
}

void TF_Wftz_Add::btnSearch1Click()
{
    openGoods();
}

// Only the first tab has a list; for another tab the query is empty.
SqlText TF_Wftz_Add::listQuery(int tab) const
{
    if (tab != 0) return {};
    return AdjustableOrderLinesSql({AdjustmentDay(tdate11), AdjustmentDay(tdate12), QString(), request.processor});
}

// Uses the main window's document number as key, so lines staged on an earlier visit show up again
// here.
SqlText TF_Wftz_Add::stagedQuery() const
{
    return StagedMaterialsSql(stagingKey(), true);
}

// Stages the focused order line with the quantity the user enters. The staging returns the new
// line's id, but the dialog only needs to know whether it was accepted, so the result is reduced
// to accepted or refused with its reason.
void TF_Wftz_Add::stageLine(Query* goods)
{
    const qint64 orderLine = goods->field(QStringLiteral("id")).asInt64();
    const auto accept = [key = stagingKey(), orderLine](Money qty) -> Outcome<> {
        const Outcome<qint64> staged = StageAdjustmentLine(PostingContext::Current(), key, orderLine, qty);
        return staged ? Outcome<>::Ok() : Outcome<>::Refused(staged.refusal());
    };
    // A new line starts with the quantity entered last.
    if (const auto qty = AskAdjustmentQty({goods->str(QStringLiteral("pl_gsn")), lastQty_, accept}, this)) {
        // Remembered only when the quantity was accepted: after 5 for one line, the next one
        // starts at 5, and a cancelled dialog leaves that unchanged.
        lastQty_ = *qty;
        openStaged();
    }
}

// Starts from the line's own quantity and leaves lastQty_ alone, so a correction does not alter
// what the next new line begins with.
void TF_Wftz_Add::modifyLine(Query* staged)
{
    const qint64 id = staged->field(QStringLiteral("id")).asInt64();
    const auto accept = [key = stagingKey(), id](Money qty) { return SetAdjustmentLineQty(key, id, qty); };
    if (AskAdjustmentQty({staged->str(QStringLiteral("pl_gsn")), staged->money(QStringLiteral("pl_zsl")), accept}, this))
        openStaged();
}

// Asks nothing itself; the question's text is given to the base picker in AdjustmentPickerShape.
void TF_Wftz_Add::deleteLine(qint64 id)
{
    DeleteStagedMaterial(stagingKey(), id);
}

// Returns nothing because the result is the set of lines staged under the number in the request;
// the caller has to reload them. The dialog is new for each call, so the remembered quantity does
// not last from one visit to the next.
void PickAdjustmentLines(const AdjustmentPickRequest& request, QWidget* parent)
{
    TF_Wftz_Add dialog(parent);
    masterdata::ExecStagedPicker(&dialog, request);
}

} // namespace production
