/*
 * Runs a window of two tabs that serves both the issue of goods to a department and their return,
 * with the kind fixed at construction. The first tab works on the document in progress: lines are
 * added, changed and deleted under docNo, and btnOKClick checks, asks, posts and then prepares the
 * next document. The second tab hands SQL builders, report layouts and grid columns to a
 * DocQueryTab, whose callbacks read the filters when they are called. Both tabs print documents
 * through loadForm, which fills the shared query Q_GoodsPrin.
 */
#include "production/bmly.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/dept.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/toast.h"
#include "production/bmly_add.h"
#include "production/bmly_sele.h"
#include "production/engine/bmly_query.h"
#include "production/engine/bmly_rules.h"
#include "production/engine/documentkinds.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Bmly> F_Bmly;
QPointer<TF_Bmth> F_Bmth;

namespace {

// A free function, since the base class constructor needs the description of the kind before kind_
// is set.
const DocumentKind& DepartmentEntryKind(DepartmentKind kind)
{
    return kind == DepartmentKind::Return ? DepartmentReturnKind() : RequisitionKind();
}

} // namespace

// Q_Bmlysp is a second name for the base class's lines_, not a query of its own. kind_ is set
// before the body runs, which matters because text and isReturn read it while the tabs are built.
TDepartmentEntry::TDepartmentEntry(const QString& instanceName, const QString& caption, DepartmentKind kind,
                                   QWidget* parent)
    : TCostedEntry(instanceName, caption, DepartmentEntryKind(kind), QStringLiteral("Q_Bmlysp"), parent),
      Q_Bmlysp(lines_), kind_(kind)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // The entry page must be added first: entryShown, FormActivate, the F2 binding and the tab
    // handler rely on index 0 for entry and 1 for the query. The total is the sum of ly_zje over
    // the lines in kzm_bmlysp that carry the document's number.
    cxPage->addTab(buildEntryPage({text("部门领用", "部门退回"), QStringLiteral("领用仓库："), QStringLiteral("领用部门："),
                                   QStringLiteral("备         注："), text("领用商品添加", "退回商品添加"),
                                   [](const QString& no) { return DepartmentLinesSql(no); },
                                   QStringLiteral("select sum(ly_zje) from kzm_bmlysp where gl_djh=?"),
                                   [](DataGrid* g) {
                                       g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)
                                           .count(QStringLiteral("记录数："));
                                       g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
                                       g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
                                       g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
                                       g->addColumn(QStringLiteral("ly_dj"), QStringLiteral("单价"), 90).money();
                                       g->addColumn(QStringLiteral("ly_sl"), QStringLiteral("领用数量"), 80).quantity().sum();
                                       g->addColumn(QStringLiteral("ly_zje"), QStringLiteral("总成本"), 100).money().sum();
                                   }}),
                   text("部门领用单", "部门退回单"));
    buildQueryTab();
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Guarded([this] { enterQueryTab(); });
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(cxPage);
    resize(1060, 640);
}

// Picks the wording by kind: text("领用日期", "退回日期") gives "退回日期" in a return window. The bytes are
// read as UTF-8.
QString TDepartmentEntry::text(const char* requisition, const char* ret) const
{
    return QString::fromUtf8(isReturn() ? ret : requisition);
}

bool TDepartmentEntry::entryShown() const
{
    return cxPage->currentIndex() == 0;
}

void TDepartmentEntry::buildQueryTab()
{
    using V = DocQueryTab::View;
    using C = DocQueryTab::Command;
    using L = DocQueryTab::List;
    DocQueryTab::Spec spec;
    spec.queries = QStringLiteral("Q_Bmly");
    spec.documents = QStringLiteral("cxGrid11View");
    spec.lines = QStringLiteral("cxGrid12View");
    spec.summary = QStringLiteral("cxGrid21View");
    spec.goodsDocuments = QStringLiteral("cxGrid22View");
    spec.detail = QStringLiteral("cxGrid3View");
    spec.goodsLabel = QStringLiteral("lName");
    spec.goodsDocumentsCaption = QString();
    spec.keywordCaption = QStringLiteral("单据编号信息：");
    spec.search = QStringLiteral("btnSearch2");
    spec.searchCaption = QStringLiteral("查询(F2)");
    spec.searchBesideViews = true;
    spec.filter = QStringLiteral("btnFilter");
    spec.viewOrder = {V::Summary, V::Detail, V::Documents};
    spec.commands = {C::View, C::Exit, C::Print, C::Export};
    spec.openingLists = {L::Documents, L::GoodsDocuments, L::Detail};
    queryTab = new DocQueryTab(cxPage, spec);
    DocQueryTab* t = queryTab;
    t->setObjectName(QStringLiteral("cxTab2"));
    t->tchkKey->setObjectName(QStringLiteral("tKey"));
    t->keyLabel->setObjectName(QStringLiteral("lDisp"));

    comDeptcx = MakeCombo(t, QStringLiteral("comDeptcx"));
    t->extras->addSpacing(12);
    t->extras->addWidget(MakeLabel(t, QStringLiteral("领用部门：")));
    t->extras->addWidget(comDeptcx);
    btn_Dele = MakeButton(t, QStringLiteral("btn_Dele"), QStringLiteral("删除单据"), [this] { Guarded([this] { btn_DeleClick(); }); });
    t->insertCommand(btn_Dele, C::Exit);
    bindKeyWhen(Qt::Key_F2, [this] { return cxPage->currentIndex() == 1; }, [this] { btnSearch2Click(); });

    // Collects the filters at the moment of the call, so each statement uses what the controls
    // show then. The callbacks hold copies of this lambda and of t, because they run after this
    // method has returned.
    auto query = [this, t] {
        DepartmentQuery q{kind_, t->from(), t->to(), t->keyword(), ChosenItemCode(comDeptcx)};
        return q;
    };
    t->documentsSql = [query] { return DepartmentDocumentsSql(query()); };
    t->summarySql = [query] { return DepartmentSummarySql(query()); };
    t->detailSql = [query] { return DepartmentDetailSql(query()); };
    t->linesSql = [](const QString& no) { return DepartmentLinesSql(no); };
    // A summary row stands for one goods in one department, so the goods code alone is not enough:
    // the department code is read from the current row of cxGrid4. Building the statement also
    // sets the heading, for example "A--B" for department A and goods B.
    t->goodsDocumentsSql = [query, t](const QString& goods) {
        const Query* s = t->cxGrid4->query();
        t->lGoods->setText(s->str(QStringLiteral("de_name")) + QStringLiteral("--") + s->str(QStringLiteral("g_name")));
        return DepartmentSummaryLinesSql(query(), goods, s->str(QStringLiteral("de_sn")));
    };
    // Changes the caption only: the typed keyword stays and goes into the next statement.
    t->viewChosen = [t] {
        t->keyLabel->setText(t->view() == V::Documents ? QStringLiteral("单据编号信息：") : QStringLiteral("商品名称编号："));
    };
    t->showDocument = [this](const QString& no) { showPosted(no); };

    const QString day = text("领用日期", "退回日期");
    const QString qty = text("领用数量", "退回数量");
    const QString dept = text("领用部门", "退回部门");
    const QString title = text("部门领用", "部门退回");
    // Captures by copy, because day, qty, dept and title are locals that are gone when a report is
    // asked for. The first string of each column is a field name that the view's grid uses too, so
    // a field renamed in the SQL has to be renamed in both places.
    t->listReport = [=, this](V v) -> ListReport {
        ListReport r;
        r.printDate = QStringLiteral("打印时间：{{@time}}");
        if (v == V::Summary) {
            r.title = title + QStringLiteral("商品汇总表");
            r.columns = {{"de_name", dept}, {"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"dw_name", "单位"},
                         {"gg_name", "规格型号"}, {"color_name", "颜色"}, {"zsl", qty, "qty"},
                         {"zje", text("领用总成本", "退回总成本"), "money"}};
            r.footer = QStringLiteral("合计　{{@sum zsl|qty}}　{{@sum zje|money}}");
        } else if (v == V::Detail) {
            r.title = title + QStringLiteral("商品明细表");
            // The journal has its own field names: the department arrives as ghs_name and the date
            // as gl_kdrq, unlike de_name and ly_rq in the document view.
            r.columns = {{"gl_djh", "单据号"},   {"gl_kdrq", day},       {"g_name", "商品名称"},      {"dw_name", "单位"},
                         {"gg_name", "规格型号"}, {"color_name", "颜色"}, {"gl_sl", "数量", "qty"},   {"gl_zje", "总成本", "money"},
                         {"g_sn", "商品编号"},   {"gl_dj", "单价", "money"}, {"ghs_name", dept},     {"ck_name", "仓库"},
                         {"u_name", "经办人"},   {"a_name", "操作员"}};
            r.footer = QStringLiteral("合计　{{@sum gl_sl|qty}}　{{@sum gl_zje|money}}");
        } else {
            r.title = title + QStringLiteral("单据表");
            r.columns = {{"gl_djh", "单据号"}, {"ly_rq", day},         {"ck_name", "仓库"},   {"de_name", dept},
                         {"u_name", "经办人"}, {"a_name", "操作员"},   {"zsl", qty, "qty"},   {"ly_note", "备注"},
                         {"zje", text("领用总成本", "退回总成本"), "money"}};
            r.footer = QStringLiteral("合计　{{@sum zsl|qty}}　{{@sum zje|money}}");
        }
        return r;
    };

    auto col = [](DataGrid* g, const QString& f, const QString& c, int w = 80) -> GridColumn& { return g->addColumn(f, c, w); };
    col(t->cxGrid2, "gl_djh", "单据号", 120).count(QStringLiteral("记录数："));
    col(t->cxGrid2, "ly_rq", day, 90);
    col(t->cxGrid2, "zsl", text("领用总数量", "退回总数量")).quantity().sum();
    col(t->cxGrid2, "zje", "总成本", 100).money().sum();
    col(t->cxGrid2, "ck_name", "仓库名称");
    col(t->cxGrid2, "de_name", "生产部门");
    col(t->cxGrid2, "u_name", "经办人");
    col(t->cxGrid2, "a_name", "操作员");
    col(t->cxGrid2, "ly_note", "备注", 150);
    // These columns take the fields of DepartmentLinesSql, which also feeds the entry page and the
    // printed form, so a change to that statement reaches all three.
    col(t->cxGrid3, "gl_djh", "单据号", 120).count(QStringLiteral("记录数："));
    col(t->cxGrid3, "g_sn", "商品编号");
    col(t->cxGrid3, "g_name", "商品名称", 150);
    col(t->cxGrid3, "gg_name", "规格型号");
    col(t->cxGrid3, "color_name", "颜色", 50);
    col(t->cxGrid3, "dw_name", "单位", 50);
    col(t->cxGrid3, "ly_dj", "单价").money();
    col(t->cxGrid3, "ly_sl", qty).quantity().sum();
    col(t->cxGrid3, "ly_zje", "总成本", 100).money().sum();
    // goodsDocumentsSql also reads de_sn from this grid's query, although no column shows it.
    col(t->cxGrid4, "de_name", text("领用单位", "退回单位"), 100).count(QStringLiteral("记录数："));
    col(t->cxGrid4, "g_sn", "商品编号");
    col(t->cxGrid4, "g_name", "商品名称", 150);
    col(t->cxGrid4, "dw_name", "单位", 50);
    col(t->cxGrid4, "gg_name", "规格型号");
    col(t->cxGrid4, "color_name", "颜色", 50);
    col(t->cxGrid4, "zsl", "总数量").quantity().sum();
    col(t->cxGrid4, "zje", "总成本", 100).money().sum();
    col(t->cxGrid5, "gl_djh", "单据号", 120).count(QStringLiteral("记录数："));
    col(t->cxGrid5, "ly_rq", day, 90);
    col(t->cxGrid5, "ck_name", "仓库");
    col(t->cxGrid5, "de_name", dept);
    col(t->cxGrid5, "ly_sl", qty).quantity().sum();
    col(t->cxGrid5, "ly_dj", "单价").money();
    col(t->cxGrid5, "ly_zje", "总成本", 100).money().sum();
    col(t->cxGrid5, "u_name", "经办人");
    col(t->cxGrid5, "a_name", "操作员");
    col(t->cxGrid5, "ly_note", "备注", 150);
    col(t->cxGrid6, "gl_djh", "单据号", 120).count(QStringLiteral("记录数："));
    col(t->cxGrid6, "gl_kdrq", day, 90);
    col(t->cxGrid6, "g_sn", "商品编号");
    col(t->cxGrid6, "g_name", "商品名称", 150);
    col(t->cxGrid6, "dw_name", "单位", 50);
    col(t->cxGrid6, "gg_name", "规格型号");
    col(t->cxGrid6, "color_name", "颜色", 50);
    col(t->cxGrid6, "gl_dj", "单价").money();
    col(t->cxGrid6, "gl_sl", "数量").quantity().sum();
    col(t->cxGrid6, "gl_zje", "总成本", 100).money().sum();
    col(t->cxGrid6, "ghs_name", dept);
    col(t->cxGrid6, "ck_name", "仓库");
    col(t->cxGrid6, "u_name", "经办人");
    col(t->cxGrid6, "a_name", "操作员");
    cxPage->addTab(t, text("部门领用查询", "部门退回查询"));
}

DepartmentDocument TDepartmentEntry::documentValues() const
{
    return header_->values(kind_, docNo());
}

// Goes back to the entry tab without raising currentChanged. The inner braces end the blocking
// before prepare runs, so tab signals work again from there on.
void TDepartmentEntry::FormActivate()
{
    {
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    prepare();
}

// No handler or department is preselected, so a choice made for the last document does not slip
// into the next. comDeptcx is reset after the fill, because Qt makes the first item added to an
// empty combo current.
void TDepartmentEntry::prepareMore()
{
    comUser->setCurrentIndex(-1);
    comDept->setCurrentIndex(-1);
    FillCodeCombo(comDeptcx, QStringLiteral("kzm_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                  QStringLiteral("id"), QStringLiteral("所有部门"));
    comDeptcx->setCurrentIndex(-1);
}

// Goods are picked for the chosen warehouse, so there must be one. The picker writes confirmed
// lines straight to this document's number, which is why the list is read again afterwards.
void TDepartmentEntry::btnAddOldClick()
{
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    PickDepartmentGoods({isReturn(), CurrentComboCode(comCk), docNo(), docNo()}, this);
    doc_->refresh();
}

// The dialog starts from the line's present quantity and gives back the new one with the stock it
// showed; both go to ChangeDepartmentLine. The list is read again even after a refusal, and locate
// then puts the cursor back on the same line.
void TDepartmentEntry::btnModiClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    const DepartmentLineRequest r{isReturn(), CurrentComboCode(comCk), Q_Bmlysp->str(QStringLiteral("g_sn")),
                                  Q_Bmlysp->money(QStringLiteral("ly_sl"))};
    if (const auto line = EditDepartmentLine(r, this)) {
        if (const auto ok = ChangeDepartmentLine(isReturn(), line->shownStock, docNo(), *id, line->qty); !ok)
            ShowInfo(ok.refusal());
        doc_->refresh();
        Q_Bmlysp->locate(QStringLiteral("id"), *id);
    }
}

void TDepartmentEntry::btnDelClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的产品吗？"))) return;
    DeleteDepartmentLine(docNo(), *id);
    doc_->refresh();
}

// After a refusal, or a No to the question, the document stays on screen to be corrected. Only a
// successful posting goes on to prepare.
bool TDepartmentEntry::btnOKClick()
{
    const DepartmentDocument d = documentValues();
    // Every check before anything is asked or written.
    if (const auto ok = CheckDepartmentSave(d); !ok) {
        ShowInfo(WithHandlerHint(ok.refusal(), StaffScope::Purchase));
        return false;
    }
    if (!AskYesNo(QStringLiteral("单据保存后不能再修改，是否确认保存？"))) return false;
    if (const Outcome<int> posted = PostDepartmentDocument(PostingContext::Current(), d); !posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    ShowToast(QStringLiteral("信息已成功保存！"));
    prepare();
    return true;
}

// The lines are opened in a query shared through the data module and left open, because the report
// still reads from it after this method returns. Loading a second form meanwhile would replace the
// rows of the first.
void TDepartmentEntry::loadForm(Report& r, const QHash<QString, QString>& vars, const QString& no) const
{
    r.loadFromFileOrEmpty(Report::templatePath(isReturn() ? QStringLiteral("bmthd.fr3") : QStringLiteral("bmlyd.fr3")));
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    const SqlText s = DepartmentLinesSql(no);
    OpenQuery(F_DataModule->Q_GoodsPrin, s.sql, s.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

void TDepartmentEntry::loadDocumentReport(Report& r) const
{
    loadForm(r, header_->formVariables(), docNo());
}

// Takes the header from the posted document, not from header_, which belongs to the document being
// entered. The query is closed only after preview, which needs its rows.
void TDepartmentEntry::showPosted(const QString& no)
{
    Report r;
    loadForm(r, PostedDepartmentVariables(no), no);
    r.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

// Entering the tab drops the old keyword and restores the document caption before the search, so
// an earlier keyword does not narrow the first list.
void TDepartmentEntry::enterQueryTab()
{
    queryTab->reset();
    queryTab->tchkKey->clear();
    queryTab->keyLabel->setText(QStringLiteral("单据编号信息："));
    queryTab->runQuery();
}

void TDepartmentEntry::btnSearch2Click()
{
    queryTab->runQuery();
}

void TDepartmentEntry::btn_DeleClick()
{
    if (queryTab->view() != DocQueryTab::View::Documents) {
        ShowInfo(QStringLiteral("删除操作只能在单据表选项中进行！"));
        return;
    }
    const QString no = queryTab->focusedDocNo();
    if (no.isEmpty()) return;
    if (!AskYesNo(isReturn() ? QStringLiteral("您确定要删除当前选中的退回单据吗？")
                             : QStringLiteral("您确定要删除当前选中的领用单据吗？")))
        return;
    if (const Outcome<int> deleted = DeleteDepartmentDocument(PostingContext::Current(), no); !deleted)
        ShowInfo(deleted.refusal());
    // Also runs after a refusal, so a document that has meanwhile gone from the database
    // disappears from the list too.
    queryTab->runQuery();
}

// The base class does not know the query tab, so its lists are closed here.
void TDepartmentEntry::FormClose()
{
    TCostedEntry::FormClose();
    queryTab->closeLists();
}

// This window and TF_Bmth differ only in name, caption and kind; the behaviour follows from the
// kind passed here.
TF_Bmly::TF_Bmly(QWidget* parent)
    : TDepartmentEntry(QStringLiteral("F_Bmly"), QStringLiteral("部门领用"), DepartmentKind::Requisition, parent)
{
}

TF_Bmth::TF_Bmth(QWidget* parent)
    : TDepartmentEntry(QStringLiteral("F_Bmth"), QStringLiteral("部门退回"), DepartmentKind::Return, parent)
{
}

} // namespace production
