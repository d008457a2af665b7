/*
 * Enters transfers of goods from one warehouse to another on the first tab and searches them on
 * the second. The lines of a document in entry are stored under its number as they are added,
 * changed or imported, and the grid is read again after each step; doc_ manages the number and
 * those lines. Saving checks the fields, asks, posts, and then prepares the next document through
 * the same prepare() that runs when the window is shown. Captions come from texts_, so one window
 * can serve under different wordings.
 */
#include "inventory/kcdb.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "inventory/engine/docquery.h"
#include "platform/docentry.h"
#include "platform/docpanels.h"
#include "platform/docquerytab.h"
#include "inventory/kcdb_add.h"
#include "inventory/kcdb_cx.h"
#include "inventory/kcdb_import.h"
#include "inventory/engine/documentkinds.h"
#include "inventory/engine/kcdb_posting.h"
#include "inventory/engine/kcdb_rules.h"
#include "inventory/kcdb_sele.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/pickers.h"
#include "platform/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kcdb> F_Kcdb;

namespace {

// Layout for when the report file cannot be loaded, shared by showTransfer and printDocument. Its
// placeholders must match the names set by StockTransferReportVariables and the fields of
// TransferPrintLinesSql.
const char* const kFallbackLayout =
    "{{page size=A4 orientation=portrait margins=10}}"
    "<p align=\"center\" style=\"font-size:16pt; font-weight:bold\">库存调拨单</p>"
    "<table width=\"100%\"><tr><td>单号：{{gl_djh}}</td><td>调出仓库：{{ckOut}}</td><td>调入仓库：{{ckIn}}</td>"
    "<td>开单日期：{{jhDate}}</td></tr></table>"
    "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">"
    "<thead><tr><th>商品名称</th><th>单位</th><th>规格型号</th><th>数量</th><th>颜色</th></tr></thead>"
    "{{#rows}}<tr><td>{{g_name}}</td><td>{{dw_name}}</td><td>{{gg_name}}</td><td align=\"right\">{{db_sl|qty}}</td>"
    "<td>{{color_name}}</td></tr>{{/rows}}"
    "<tr><td colspan=\"3\">合计</td><td align=\"right\">{{@sum db_sl|qty}}</td><td></td></tr></table>"
    "<p>经办人：{{uName}}　操作员：{{a_name}}</p>";

} // namespace

TF_Kcdb::TF_Kcdb(QWidget* parent) : TF_Kcdb(TransferWindowTexts(), parent)
{
}

// texts_ and doc_ are ready before the body runs, as both tab builders use them. The entry tab has
// to be added first: FormActivate and the tab change handler count on index 0 for entry and 1 for
// the query.
TF_Kcdb::TF_Kcdb(const TransferWindowTexts& texts, QWidget* parent)
    : TForm(texts.instance, texts.caption, parent), texts_(texts), doc_(new DocEntry(this, TransferKind()))
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->addTab(buildEntryTab(), texts_.entryTab);
    buildQueryTab();
    auto* main = new QVBoxLayout(this);
    main->addWidget(cxPage);
    resize(900, 600);
}

QWidget* TF_Kcdb::buildEntryTab()
{
    auto* page = new QWidget(cxPage);
    gldjh = doc_->makeNumber(page, QStringLiteral("gldjh"));
    comCk = MakeCombo(page, QStringLiteral("comCk"));
    comCk2 = MakeCombo(page, QStringLiteral("comCk2"));
    comUser = MakeCombo(page, QStringLiteral("comUser"));
    ConnectStaffCombo(comUser, StaffScope::Stock);
    // When someone was picked, the list is filled again before the choice is put in, so the refill
    // cannot undo the selection. A cancelled picker changes nothing.
    btnUser = PickerButton(page, QStringLiteral("btnUser"), [this] {
        if (const auto c = PickStaff(this)) {
            FillStaffCombo(comUser, StaffScope::Stock);
            PutPickerChoice(comUser, *c);
        }
    });
    dateCg = doc_->makeDate(page, QStringLiteral("dateCg"));
    tnote = MakeEdit(page, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);

    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("添加商品"), Qt::Key_F2, [this] { btnAddOldClick(); });
    // The callbacks go in as change, delete, print and preview, and the buttons come back as a
    // tuple whose order must match the tie. For printDocument, false prints and true previews.
    std::tie(btnModi, btnDel, btnPrin) =
        doc_->makeLineButtons(page, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                              [this] { printDocument(false); }, [this] { printDocument(true); });
    auto* inout = new QMenu(this);
    inout->addAction(QStringLiteral("从Excel导入库存调拨单(&E)"), this, [this] { Guarded([this] { importLines(); }); });
    inout->addAction(QStringLiteral("导出库存调拨单到Excel(&X)"), this,
                     [this] { Guarded([this] { ExportGridWithDialog(cxGrid, this); }); });
    btnInOut = MenuButton(page, QStringLiteral("btnInOut"), QStringLiteral("导入、导出"), inout);
    btnInOut->setToolTip(QStringLiteral("模板中标题为红色的列,要求必须输入！"));
    // Hides the whole button, so where import is not offered the export in the same menu is out of
    // reach as well.
    btnInOut->setVisible(texts_.importOffered);
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();

    // Creates cxGrid, and so has to run before the layout below takes it in.
    buildLines(page);
    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, QStringLiteral("单号："), gldjh);
    AddField(fields, 0, 1, QStringLiteral("调拨日期："), dateCg);
    AddField(fields, 1, 0, texts_.out + QStringLiteral("："), comCk);
    AddField(fields, 1, 1, texts_.in + QStringLiteral("："), comCk2);
    AddField(fields, 2, 0, QStringLiteral("经办人："), FieldWithButton(comUser, btnUser));
    AddField(fields, 2, 1, texts_.note, tnote);
    auto* l = new QVBoxLayout(page);
    l->addLayout(fields);
    l->addWidget(cxGrid, 1);
    l->addLayout(ButtonBar({btnAddOld, btnModi, btnDel, btnPrin, btnInOut, btnOK, btnCancel}));
    return page;
}

// Binds the grid and doc_ to one query owned by this window. The grid reads its lines with the
// same SQL the printout uses, so both show the same rows.
void TF_Kcdb::buildLines(QWidget* page)
{
    Query* lines = F_DataModule->ownQuery(this, QStringLiteral("Q_Dbsp"));
    cxGrid = doc_->makeGrid(page, lines, [this] { btnModiClick(); }, QStringLiteral("cxGrid"));
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    cxGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
    cxGrid->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid->addColumn(QStringLiteral("db_sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGrid->setQuery(lines);
    doc_->setLinesSql([](const QString& no) { return TransferPrintLinesSql(no); });
    // Locks the sending warehouse as soon as the document has a line, because the lines were
    // picked for that warehouse; deleting the last line frees it again. The receiving warehouse
    // stays open to change. A new number runs the same code, since it can bring a different set of
    // lines.
    doc_->onLinesChanged = [this] {
        const bool lines = doc_->lineCount() > 0;
        doc_->setLinesShown(lines);
        comCk->setEnabled(!lines);
    };
    doc_->onRenumbered = doc_->onLinesChanged;
    doc_->setLinesMenu([this](QMenu* m) {
        FillDocLinesMenu(m, doc_->linesMenu('W', [this] { btnAddOldClick(); }, [this] { btnModiClick(); },
                                            [this] { btnDelClick(); }, [this] { printDocument(false); },
                                            [this] { printDocument(true); }));
    });
}

// Gives the query tab its SQL, reports and columns as callbacks, so the tab itself needs to know
// nothing about transfers.
void TF_Kcdb::buildQueryTab()
{
    queryTab = new DocQueryTab(cxPage, {.queries = QStringLiteral("Q_Db")});
    DocQueryTab* t = queryTab;
    // Builds the query values at the moment of each call, so the callbacks below see the dates and
    // filters then in force and not those from construction.
    auto transfers = [this, t] {
        return TransferQuery{t->from(), t->to(), filterOut_, filterIn_, filterHandler_};
    };
    t->documentsSql = [transfers] { return TransferDocumentsSql(transfers()); };
    t->summarySql = [transfers] { return TransferSummarySql(transfers()); };
    t->detailSql = [transfers] { return TransferDetailSql(transfers()); };
    t->linesSql = [](const QString& no) { return TransferLinesSql(no); };
    t->goodsDocumentsSql = [transfers](const QString& g) { return TransferGoodsDocumentsSql(transfers(), g); };
    // Choosing another view drops the three filters, so a restriction set for one view does not
    // silently narrow the next.
    t->viewChosen = [this] { filterOut_ = filterIn_ = filterHandler_ = QString(); };
    // Filters change and the query runs only when the dialog returns a choice; leaving it keeps
    // the present result.
    t->filter = [this, t] {
        if (const auto c = Kept(F_Kcdb_Cx)->run()) {
            filterOut_ = c->sending;
            filterIn_ = c->receiving;
            filterHandler_ = c->handler;
            t->runQuery();
        }
    };
    t->showDocument = [this](const QString& no) { showTransfer(no); };
    using V = DocQueryTab::View;
    const TransferWindowTexts x = texts_;
    // Summary and detail have their own column sets, and every other view gets the document list.
    // The texts are held as a copy in the callback. Field names must match those of the SQL for
    // the view.
    t->listReport = [x](V v) -> ListReport {
        if (v == V::Summary)
            return {.title = QStringLiteral("库存调拨货品汇总表"),
                    .columns = {{"g_sn", "货品编号"}, {"g_name", "货品名称"}, {"dw_name", "单位"}, {"sl", x.qty, "qty"},
                                {"gg_name", "规格型号"}, {"color_name", "颜色"}, {"g_bz", "备注"}},
                    .footer = QStringLiteral("记录数：{{@count}}　合计 {{@sum sl|qty}}")};
        if (v == V::Detail)
            return {.title = QStringLiteral("库存调拨货品明细表"),
                    .columns = {{"gl_djh", x.number}, {"db_dbrq", x.date}, {"g_name", "货品名称"},
                                {"db_sl", x.qty, "qty"}, {"dcck", x.out}, {"drck", x.in},
                                {"u_name", "经办人"}, {"db_note", "备注"}},
                    .footer = QStringLiteral("记录数：{{@count}}　合计 {{@sum db_sl|qty}}")};
        return {.title = QStringLiteral("库存调拨货品单据表"),
                .columns = {{"gl_djh", "单据号"}, {"db_dbrq", "日期"}, {"dcck", x.out}, {"drck", x.in},
                            {"u_name", "经办人"}, {"a_name", "操作员"}, {"db_note", "备注"}},
                .footer = QStringLiteral("记录数：{{@count}}")};
    };
    // Shortens the column calls below and returns the column, so that count() and sum() can be
    // chained. A width not given is 80.
    auto col = [](DataGrid* g, const QString& f, const QString& c, int w = 80) -> GridColumn& {
        return g->addColumn(f, c, w);
    };
    col(t->cxGrid2, "gl_djh", "单据号", 120).count(QStringLiteral("单据合计："));
    col(t->cxGrid2, "dcck", x.out);
    col(t->cxGrid2, "drck", x.in);
    col(t->cxGrid2, "db_dbrq", "调拨日期");
    col(t->cxGrid2, "u_name", "经办人");
    col(t->cxGrid2, "a_name", "操作员");
    col(t->cxGrid2, "db_note", "备注", 150);
    col(t->cxGrid3, "g_sn", "商品编号").count(QStringLiteral("商品合计："));
    col(t->cxGrid3, "g_name", "商品名称", 150);
    col(t->cxGrid3, "db_sl", "数量").quantity().sum().redFooter();
    col(t->cxGrid3, "dw_name", "单位", 50);
    col(t->cxGrid3, "gg_name", "规格型号");
    col(t->cxGrid3, "color_name", "颜色", 50);
    col(t->cxGrid4, "g_sn", "商品编号").count(QStringLiteral("合计："));
    col(t->cxGrid4, "g_name", "商品名称", 150);
    col(t->cxGrid4, "sl", x.qty).quantity().sum();
    col(t->cxGrid4, "dw_name", "单位", 50);
    col(t->cxGrid4, "gg_name", "规格型号");
    col(t->cxGrid4, "color_name", "颜色", 50);
    if (x.summaryMaker) col(t->cxGrid4, "g_sccs", "生产厂商");
    col(t->cxGrid4, "g_bz", "备注", 150);
    col(t->cxGrid5, "gl_djh", x.number, 120).count(QStringLiteral("单据合计："));
    col(t->cxGrid5, "g_sn", "商品编号");
    col(t->cxGrid5, "db_sl", x.qty).quantity().sum();
    col(t->cxGrid5, "dcck", x.out);
    col(t->cxGrid5, "drck", x.in);
    col(t->cxGrid5, "db_dbrq", x.date);
    col(t->cxGrid5, "u_name", "经办人");
    col(t->cxGrid5, "a_name", "操作员");
    col(t->cxGrid5, "db_note", "备注", 150);
    col(t->cxGrid6, "db_dbrq", x.date).count(QStringLiteral("合计："));
    col(t->cxGrid6, "gl_djh", x.number, 120);
    col(t->cxGrid6, "g_sn", "商品编号");
    col(t->cxGrid6, "g_name", "商品名称", 150);
    col(t->cxGrid6, "dcck", x.out);
    col(t->cxGrid6, "drck", x.in);
    col(t->cxGrid6, "db_sl", x.qty).quantity().sum();
    col(t->cxGrid6, "u_name", "经办人");
    col(t->cxGrid6, "a_name", "操作员");
    col(t->cxGrid6, "db_note", "备注", 150);
    cxPage->addTab(t, texts_.queryTab);
    // Index 1 is the query tab. Going back to the entry tab runs nothing, so the document in entry
    // stays as it was.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Guarded([this] { enterQueryTab(); });
    });
}

// Clears the filters before the query runs, since the query reads them; each entry into the tab
// thus starts unfiltered.
void TF_Kcdb::enterQueryTab()
{
    filterOut_ = filterIn_ = filterHandler_ = QString();
    queryTab->reset();
    queryTab->runQuery();
}

// Previews a transfer found by the query. Date, handler and both warehouses are taken from the
// current grid row and not looked up by number, so that row must be the one the number came from.
// In the summary view the upper grid lists goods, so the document row is in cxGrid5.
void TF_Kcdb::showTransfer(const QString& no)
{
    const Query* row = queryTab->view() == DocQueryTab::View::Summary ? queryTab->cxGrid5->query()
                                                                       : queryTab->upperGrid()->query();
    Report r;
    if (!r.loadFromFileOrEmpty(Report::templatePath(texts_.form))) r.setTemplate(QString::fromUtf8(kFallbackLayout));
    const auto vars = StockTransferReportVariables(no, row->str(QStringLiteral("db_dbrq")), row->str(QStringLiteral("u_name")),
                                                   row->str(QStringLiteral("dcck")), row->str(QStringLiteral("drck")));
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    // The shared print query is filled just before use and closed after the preview has returned.
    Query* lines = F_DataModule->Q_GoodsPrin;
    const SqlText s = TransferPrintLinesSql(no);
    OpenQuery(lines, s.sql, s.params);
    r.setDataset(lines);
    r.preview(this);
    lines->close();
}

// The wanted tab is stored before exec(), because FormActivate reads it.
void TF_Kcdb::open(const TransferWindowRequest& r)
{
    queryTab_ = r.queryTab;
    exec();
}

void TF_Kcdb::FormActivate()
{
    {
        // Signals are blocked so that the tab change does not enter the query tab by itself. The
        // call below does it once, also when that tab was already in front and no signal would
        // come.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(queryTab_ ? 1 : 0);
    }
    if (queryTab_) enterQueryTab();
    // The request counts for one showing. The entry tab is prepared even when the query tab is in
    // front, so switching to it finds a usable document.
    queryTab_ = false;
    prepare();
}

// Sets up the entry tab, on showing and again after a successful save. The number is settled
// before the lines are read, as they are found by it.
void TF_Kcdb::prepare()
{
    tnote->clear();
    {
        // Keeps the date's change handlers from running while the number is still undecided.
        const QSignalBlocker block(dateCg);
        dateCg->setDate(QDate::currentDate());
    }
    // A number this copy still holds for today keeps its lines.
    const QString no = docNo();
    // Characters 3 to 8 of the number hold the day, such as 240517 in XX2405170001. A new number
    // is started when there is none, when its day is not today, or when it is no longer held;
    // otherwise lines entered earlier show up again.
    if (no.isEmpty() || no.mid(2, 6) != QDate::currentDate().toString(QStringLiteral("yyMMdd")) || !HoldsDocNo(no))
        doc_->startNew();
    FillStaffCombo(comUser, StaffScope::Stock);
    // The first entry is chosen only when the list has more than one; with one or none, nothing is
    // selected.
    comUser->setCurrentIndex(comUser->count() > 1 ? 0 : -1);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    SelectComboCode(comCk, DefaultWarehouseCode());
    FillCodeCombo(comCk2, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    // The receiving warehouse starts at the second entry whatever the sending one is, and stays
    // empty when there is just one warehouse. Both can still be the same at this point.
    comCk2->setCurrentIndex(comCk2->count() > 1 ? 1 : -1);
    reloadLines();
}

void TF_Kcdb::reloadLines()
{
    doc_->refresh();
}

// The sending warehouse's code goes to the picker with the document number, so at least one
// warehouse must exist. Focus moves on to the handler only if lines were added, but the grid is
// read again in any case.
void TF_Kcdb::btnAddOldClick()
{
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (const auto picked = pickLines({docNo(), CurrentComboCode(comCk), docNo()}); picked && picked->count > 0)
        comUser->setFocus();
    reloadLines();
}

// Takes the line id before the dialog opens and writes only if a quantity comes back. The number
// of lines cannot change here, so refreshing the query is enough and reloadLines() is not needed.
void TF_Kcdb::btnModiClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    Query* q = cxGrid->query();
    TransferLineRequest r;
    r.mode = TransferLineRequest::Mode::DocumentLine;
    r.goods = q->str(QStringLiteral("g_sn"));
    r.warehouse = CurrentComboCode(comCk);
    r.qty = q->money(QStringLiteral("db_sl"));
    if (const std::optional<Money> qty = editLine(r)) {
        SetTransferLineQty(*id, *qty);
        q->refresh();
    }
}

// Goes through reloadLines() because removing the last line must hide the lines state and free the
// sending warehouse.
void TF_Kcdb::btnDelClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗？"))) return;
    DeleteTransferLine(*id);
    reloadLines();
}

// True only when the document was posted; FormCloseQuery decides on that. The checks come before
// the question, so nobody confirms a document that is then refused for a missing field.
bool TF_Kcdb::btnOKClick()
{
    const Outcome<> ok = CheckTransferSave({cxGrid->query()->recordCount(), comUser->currentText().trimmed(),
                                            comCk->currentText().trimmed(), comCk2->currentText().trimmed()});
    if (!ok) {
        ShowInfo(WithHandlerHint(ok.refusal(), StaffScope::Stock));
        return false;
    }
    if (!AskYesNo(QStringLiteral("单据保存后不能再修改，是否确认保存？"))) return false;
    StockTransfer t;
    t.docNo = docNo();
    // The checks above work on the names shown, whereas posting gets the codes behind the entries.
    t.fromWarehouse = CurrentComboCode(comCk);
    t.toWarehouse = CurrentComboCode(comCk2);
    t.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    t.handlerCode = CurrentComboCode(comUser);
    t.note = tnote->text();
    // A refusal returns before prepare(), so the number, fields and lines stay for another try.
    const Outcome<int> posted = post(t);
    if (!posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    // The posted number is no longer held: the preparation reserves the next.
    prepare();
    return true;
}

// Prints the document in entry from the fields on screen, so it works before saving. Warehouses
// are compared by trimmed name, which also refuses when both are empty.
void TF_Kcdb::printDocument(bool preview)
{
    if (comCk->currentText().trimmed() == comCk2->currentText().trimmed()) {
        ShowInfo(QStringLiteral("调出仓库与调入仓库不能相同！"));
        return;
    }
    Query* lines = F_DataModule->Q_GoodsPrin;
    // Handed to doc_, which calls it to fill the report. It opens the shared print query as the
    // dataset, so that query is closed only after printing or preview is over.
    const auto load = [this, lines](Report& r) {
        if (!r.loadFromFileOrEmpty(Report::templatePath(texts_.form)))
            r.setTemplate(QString::fromUtf8(kFallbackLayout));
        const auto vars = StockTransferReportVariables(docNo(), dateCg->date().toString(QStringLiteral("yyyy-MM-dd")),
                                                       comUser->currentText().trimmed(), comCk->currentText().trimmed(),
                                                       comCk2->currentText().trimmed());
        for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
        const SqlText s = TransferPrintLinesSql(docNo());
        OpenQuery(lines, s.sql, s.params);
        r.setDataset(lines);
    };
    if (preview) doc_->preview(load);
    else doc_->print(load, 1);
    lines->close();
}

// The import is given the current number to work under, so the lines are read again afterwards to
// show them.
void TF_Kcdb::importLines()
{
    Kept(F_Kcdb_Import)->run(docNo());
    reloadLines();
}

// btnAddOldClick, btnModiClick and btnOKClick reach the picker, the line dialog and the posting
// through this and the next two methods, which keeps those calls out of the button code.
std::optional<PickedLines> TF_Kcdb::pickLines(const TransferPickRequest& r)
{
    return PickTransferLines(r, this);
}

std::optional<Money> TF_Kcdb::editLine(const TransferLineRequest& r)
{
    return EditTransferLine(r, this);
}

Outcome<int> TF_Kcdb::post(const StockTransfer& t)
{
    return PostStockTransfer(PostingContext::Current(), t);
}

// Passes doc_ the two ways out: save, or drop the lines stored under the number. saved starts as
// false, so a save that fails with an error counts as not saved.
bool TF_Kcdb::FormCloseQuery()
{
    return doc_->askOnClose(
        [this] {
            bool saved = false;
            Guarded([&] { saved = btnOKClick(); });
            // A refused save keeps the window open with the document as it was.
            return saved;
        },
        [this] { ClearTransferLines(docNo()); });
}

// The lines are counted by number in the database, so closing the grid's query first does no harm.
// A number that still has lines is kept, and prepare() takes it up again if it is still valid that
// day.
void TF_Kcdb::FormClose()
{
    cxGrid->query()->close();
    // A number left without lines is given up; the next showing reserves one.
    if (TransferLineCount(docNo()) == 0) doc_->giveUp();
}

} // namespace inventory
