/*
 * Puts a ready-made document query tab into a form and gives it the list of stock documents and
 * payments to work on. The constructor builds the tab from a spec, takes its widgets and queries
 * over as member pointers, then adds columns and callbacks, so the tab has to exist before either
 * step. Activation clears the search and runs the list; from then on the tab asks the callbacks
 * for its SQL, its caption and its reaction to search and view. A search only filters the rows
 * already loaded and then reloads the goods lines.
 */
#include "statistics/djcx.h"

#include "core/query.h"
#include "core/textutil.h"
#include "inventory/documentpreview.h"
#include "platform/decimals.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "statistics/engine/djcx_query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Djcx> F_Djcx;

namespace {

// The list shows "------" where a kind has no warehouse; the printed form
// then prints none.
QString DjcxFact(const Query* q, const QString& field)
{
    // A value of dashes alone comes back empty, whatever its length, because the dash count then
    // equals the size. An empty value passes the same test with 0 == 0. "A-1" has one dash in
    // three characters and is kept.
    const QString v = q->str(field);
    return v.count(QLatin1Char('-')) == v.size() ? QString() : v;
}

// The one view of every document over its goods lines, the commands above
// the search, the search running on the rows loaded.
DocQueryTab::Spec DocumentQuerySpec()
{
    DocQueryTab::Spec s{.queries = QStringLiteral("Q_Djcx")};
    s.documents = QStringLiteral("cxGrid1View");
    s.lines = QStringLiteral("cxGrid2View");
    s.docLabel = QStringLiteral("xxnr");
    s.linesCaption = QString();
    s.period = false;
    s.keywordCaption = QStringLiteral("输入单据号、原始单号或备注信息进行查询：");
    s.keywordName = QStringLiteral("tname");
    s.keywordMaxLength = 0;
    s.keywordRunsOnEnter = false;
    s.viewOrder = {DocQueryTab::View::Documents};
    s.search = QStringLiteral("btnSearch3");
    s.searchCaption = QStringLiteral("查询(F2)");
    s.searchBesideViews = true;
    s.view = QStringLiteral("btnChakan2");
    s.exit = QStringLiteral("btn_Exit3");
    s.commandsOnTop = true;
    // The constructor looks the panel up by this very name with findChild; another spelling here
    // would leave RzPanel3_Btns null.
    s.commandsPanel = QStringLiteral("RzPanel3_Btns");
    s.commands = {DocQueryTab::Command::View, DocQueryTab::Command::Exit};
    s.openingLists = {DocQueryTab::List::Documents};
    s.closeEmpty = false;
    // The alias under which each kind's select returns its document number, so it has to match the
    // list SQL.
    s.docNoField = QStringLiteral("djh");
    return s;
}

} // namespace

TF_Djcx::TF_Djcx(QWidget* parent) : TForm(QStringLiteral("F_Djcx"), QStringLiteral("单据查询"), parent)
{
    tab_ = new DocQueryTab(this, DocumentQuerySpec());
    RzPanel3_Btns = tab_->findChild<QWidget*>(QStringLiteral("RzPanel3_Btns"));
    btnChakan2 = tab_->btn_ChaKan;
    btn_Exit3 = tab_->btn_Exit;
    tname = tab_->tchkKey;
    btnSearch3 = tab_->btnSearch;
    cxGrid1View = tab_->cxGrid2;
    cxGrid2View = tab_->cxGrid3;
    xxnr = tab_->lDoc;
    // The query behind the upper grid, kept so that btnChakan2Click can read the current row by
    // field name.
    list_ = cxGrid1View->query();
    lines_ = cxGrid2View->query();
    // One view: no radio for it.
    tab_->rDjb->hide();
    buildColumns();
    connectTab();

    auto* note = MakeLabel(this, QStringLiteral("单据查询可以查询系统中的所有有关库存操作的单据，包括：\n"
                                                "采购进货单、采购退货单、销售单、销售退货单、库存调拨单、库存报损单、库存报溢单等。"));
    SetRole(note, QStringLiteral("hint"));
    auto* explain = new QHBoxLayout;
    explain->addWidget(MakeLabel(this, QStringLiteral("说明：")), 0, Qt::AlignTop);
    explain->addWidget(note, 1);
    // The explanation between the commands and the search.
    auto* column = static_cast<QVBoxLayout*>(tab_->layout());
    // The cast above is unchecked and relies on the tab's top layout being a QVBoxLayout. The
    // insert below counts from 0, so index 1 lands right under the first item.
    column->setContentsMargins(0, 0, 0, 0);
    column->insertLayout(1, explain);
    // The list over its lines, three to two.
    static_cast<QSplitter*>(tab_->panels->widget(int(DocQueryTab::View::Documents)))->setSizes({300, 200});
    auto* l = new QVBoxLayout(this);
    l->addWidget(tab_, 1);
    resize(1000, 640);
}

// The field names are the column aliases of the list and lines selects; an alias renamed in the
// SQL has to be renamed here too.
void TF_Djcx::buildColumns()
{
    cxGrid1View->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130).footerText(QStringLiteral("单据合计："));
    cxGrid1View->addColumn(QStringLiteral("rq"), QStringLiteral("开单日期"), 90).count();
    cxGrid1View->addColumn(QStringLiteral("zflx"), QStringLiteral("单据类型"), 90);
    cxGrid1View->addColumn(QStringLiteral("ghskh"), QStringLiteral("供货商/客户"), 130);
    cxGrid1View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90);
    cxGrid1View->addColumn(QStringLiteral("yfje"), QStringLiteral("应付金额"), 100).money();
    cxGrid1View->addColumn(QStringLiteral("sfje"), QStringLiteral("实付金额"), 100).money();
    cxGrid1View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid1View->addColumn(QStringLiteral("djh2"), QStringLiteral("原始单号"), 110);
    cxGrid1View->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 160);
    cxGrid1View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70).hidden();
    cxGrid1View->addColumn(QStringLiteral("dsort"), QStringLiteral("类型序号"), 50).hidden();
    // The fields the local filter looks in, the same three that the search caption names to the
    // user.
    cxGrid1View->setKeywordFields({QStringLiteral("djh"), QStringLiteral("djh2"), QStringLiteral("dnote")});

    SetRole(xxnr, QStringLiteral("strong"));
    cxGrid2View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).count(QStringLiteral("记录数："));
    cxGrid2View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    cxGrid2View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGrid2View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
    cxGrid2View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 70);
    cxGrid2View->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGrid2View->setRedFooter(true);
}

void TF_Djcx::connectTab()
{
    tab_->documentsSqlInTurn = [] { return DocumentListSql(); };
    // An empty number, or one whose prefix has no goods lines such as a GF payment, gives an empty
    // SqlText, so the tab never has to deal with the optional.
    tab_->linesSql = [](const QString& no) { return no.isEmpty() ? SqlText{} : DocumentLinesSql(no).value_or(SqlText{}); };
    tab_->docCaption = [](const QString& no) { return DocumentDetailCaption(no); };
    tab_->search = [this] { btnSearch3Click(); };
    // The number passed in is ignored: btnChakan2Click reads it from the current row, together
    // with the other values it prints.
    tab_->showDocument = [this](const QString&) { btnChakan2Click(); };
    // The lists offer no menu of their own.
    tab_->listMenu = [](QMenu&, DataGrid*) {};
    bindKey(Qt::Key_F2, [this] { btnSearch3Click(); });
}

// Each activation starts afresh: the typed text goes, then the filter, and the list is read again.
// The number formats are set here and not in buildColumns, so they are applied anew each time too.
void TF_Djcx::FormActivate()
{
    tname->clear();
    setInitValue();
    ApplyAmountColumnFormat(cxGrid1View->column(QStringLiteral("yfje")));
    ApplyAmountColumnFormat(cxGrid1View->column(QStringLiteral("sfje")));
    ApplyQtySummaryFormat(cxGrid2View->column(QStringLiteral("sl")));
}

void TF_Djcx::FormClose()
{
    tab_->closeLists();
}

// Drops the filter before the query runs, so that the new rows are not narrowed by an earlier
// keyword. The text in tname is left to the caller, as in FormActivate.
void TF_Djcx::setInitValue()
{
    cxGrid1View->filterKeyword(QString());
    tab_->runQuery();
}

// Filtering can change which row is current, so the goods lines are reloaded after it. An empty
// text leads to the same empty keyword that setInitValue uses to show the whole list.
void TF_Djcx::btnSearch3Click()
{
    cxGrid1View->filterKeyword(SanitizeText(tname->text().trimmed()));
    setDjDetail();
}

void TF_Djcx::setDjDetail()
{
    tab_->loadLower();
}

void TF_Djcx::btnChakan2Click()
{
    // The fields below are read from the current row, so an empty or fully filtered list ends
    // here.
    if (!HasRow(cxGrid1View)) return;
    inventory::PreviewOptions options;
    options.blankWithoutTemplate = true;
    // The braces carry warehouse, date and handler of the list row, in that order. Only the
    // warehouse goes through DjcxFact, as payments and outsourcing orders hold dashes there.
    inventory::PreviewDocument(list_->str(QStringLiteral("djh")), this,
                               {DjcxFact(list_, QStringLiteral("ck_name")), list_->str(QStringLiteral("rq")),
                                list_->str(QStringLiteral("u_name"))},
                               options);
}

} // namespace statistics
