/*
 * Assembles the tab of waiting documents and runs its actions against two queries that the owner
 * supplies through the Spec. A search reopens the documents query, and loadLines then reopens the
 * lines query for the focused row and sets the line buttons to match. Actions on a document or a
 * line call the owner's functions and afterwards search again, so the grids show what is stored.
 * Where the Spec gives its own columns, statements, request or report, these replace the defaults,
 * which need a partner table. The grids must exist before the buttons are built, because the
 * context menus are attached to them.
 */
#include "platform/pendingtab.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/documentread.h"
#include "core/posting.h"
#include "core/query.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/numfmt.h"
#include "platform/report.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A right-button menu item that clicks the button, enabled as it is.
void AddClickAction(DataGrid* grid, const QString& text, QPushButton* button)
{
    // QPushButton::click does nothing on a disabled button, so the item cannot start an action its
    // button refuses. The action's own enabled state is not linked here; loadLines copies it for
    // the items of the lines grid.
    auto* a = new QAction(text, grid);
    QObject::connect(a, &QAction::triggered, button, &QPushButton::click);
    grid->addAction(a);
}

// The footer of a list's first column: "记录数：n" in its cell, or the caption
// there and the count in the next column.
void CountColumns(DataGrid* g, bool beside, const QString& first, const QString& firstCaption, int firstWidth,
                  const QString& next, const QString& nextCaption, int nextWidth)
{
    if (beside) {
        g->addColumn(first, firstCaption, firstWidth).footerText(QStringLiteral("记录数："));
        g->addColumn(next, nextCaption, nextWidth).count();
    } else {
        g->addColumn(first, firstCaption, firstWidth).count(QStringLiteral("记录数："));
        g->addColumn(next, nextCaption, nextWidth);
    }
}

} // namespace

// The builders read spec_ and owner_, so both are initialised first. The handlers connected in
// buildSearch use the partner panel and its grid, which the next call creates; that works because
// they run only on user input, after construction.
PendingTab::PendingTab(TForm* owner, const Spec& spec) : owner_(owner), spec_(spec)
{
    setObjectName(QStringLiteral("cxTab2"));
    QWidget* searchRow = buildSearch();
    buildPartnerPanel();
    buildGrids();
    buildButtons();

    auto* note = new QLabel(spec_.hint, this);
    note->setWordWrap(true);
    SetRole(note, QStringLiteral("hint"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchRow);
    // A hidden widget takes no room in the layout: with the chooser open the three areas share the
    // height 2:3:2, and with it closed the two grids share it 3:2.
    layout->addWidget(partnerPanel, 2);
    layout->addLayout(ButtonBar({btnView, btnDelDj, btnPrint2, btnCheck, btnExport2, btnExit2}, note));
    layout->addWidget(cxGrid2View, 3);
    layout->addWidget(cxGrid3View, 2);
    layout->addLayout(ButtonBar({btnAddSh, btnModiSh, btnDelSh}));
}

QWidget* PendingTab::buildSearch()
{
    tchkKey = MakeEdit(this, QStringLiteral("tchkKey"), 32);
    RefusePunctuation(tchkKey);
    tPartner = MakeEdit(this, QStringLiteral("tGhsName"), 32);
    RefusePunctuation(tPartner);
    btnPickPartner = PickerButton(this, spec_.pickPartner, [this] {
        // The boxes react to `clicked`, which setChecked does not emit, so clearing them here
        // starts no search.
        chkAll->setChecked(false);
        chkList->setChecked(false);
        // The button lists every partner.
        spec_.openPartners(cxGridPartners->query());
        cxGridPartners->filterKeyword({});
        partnerPanel->show();
    });
    // textEdited is emitted for typing but not for setText. The name that choosePartner writes
    // into the box therefore does not open the panel again.
    connect(tPartner, &QLineEdit::textEdited, this, [this](const QString& t) {
        chkAll->setChecked(false);
        chkList->setChecked(false);
        partnerPanel->show();
        Guarded([&] {
            spec_.openPartners(cxGridPartners->query());
            const QString typed = t.trimmed();
            // The two fixed texts are not names, so they filter nothing and the full list shows.
            // Other input filters by its trimmed form: " abc " looks for "abc".
            cxGridPartners->filterKeyword(typed == spec_.allText || typed == spec_.listText ? QString() : typed);
        });
    });
    // F2 searches while this tab is the window's current one.
    btnSearch = KeyButton(owner_, QStringLiteral("btnSearch2"), QStringLiteral("查询"), Qt::Key_F2,
                          [this] {
                              // The tab counts as current only as the shown page of a
                              // QStackedWidget that is its direct parent. Under any other parent
                              // the cast gives null and the condition is false.
                              auto* pages = qobject_cast<QStackedWidget*>(parentWidget());
                              return pages && pages->currentWidget() == this;
                          },
                          [this] { search(); });
    lPartner = MakeLabel(this, {}, spec_.partnerLabel);
    SetRole(lPartner, QStringLiteral("money"));

    auto* row = new QWidget(this);
    auto* search = new QHBoxLayout(row);
    search->setContentsMargins(0, 0, 0, 0);
    // Places the keyword label and box at the current end of the row. One call is made per layout:
    // alone without a partner, otherwise before or after the partner box as partnerFirst says.
    const auto addKey = [&] {
        search->addWidget(new QLabel(QStringLiteral("请输入单据相关信息进行查询："), row));
        search->addWidget(tchkKey, 1);
    };
    if (!spec_.partner) {
        // No partner to search by: the keyword alone.
        tPartner->hide();
        // The partner controls are hidden rather than left out, because search, loadLines and
        // TakePendingControls use the pointers for each kind of document.
        btnPickPartner->hide();
        lPartner->hide();
        addKey();
        search->addWidget(btnSearch);
        return row;
    }
    if (!spec_.partnerFirst) addKey();
    search->addWidget(new QLabel(spec_.partnerCaption, row));
    search->addWidget(tPartner, 1);
    search->addWidget(btnPickPartner);
    if (spec_.partnerFirst) addKey();
    search->addWidget(btnSearch);
    search->addSpacing(12);
    search->addWidget(new QLabel(spec_.partnerShown, row));
    search->addWidget(lPartner, 1);
    return row;
}

// The panel is also created when the Spec has no partner table. The box and the button that open
// it are hidden in that case, so `pick`, which dereferences the partner table, is not reached
// through them.
void PendingTab::buildPartnerPanel()
{
    partnerPanel = new QFrame(this);
    partnerPanel->setObjectName(spec_.partnerPanel);
    partnerPanel->setFrameShape(QFrame::StyledPanel);
    chkAll = new QCheckBox(spec_.allCaption, partnerPanel);
    chkAll->setObjectName(spec_.allPartners);
    chkList = new QCheckBox(spec_.listCaption, partnerPanel);
    chkList->setObjectName(spec_.listPartners);
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        // Only ticking a box searches; unticking it leaves the partner text and the list as they
        // are.
        if (on) Guarded([this] { choosePartner(spec_.allText); });
    });
    connect(chkList, &QCheckBox::clicked, this, [this](bool on) {
        if (on) Guarded([this] { choosePartner(spec_.listText); });
    });
    cxGridPartners = new DataGrid(partnerPanel, spec_.partnerGrid);
    if (spec_.partnerColumns) spec_.partnerColumns(cxGridPartners);
    cxGridPartners->setQuery(F_DataModule->ownQuery(owner_, spec_.partnerQuery));
    auto pick = [this] {
        Query* q = cxGridPartners->query();
        // Without a current row nothing is chosen and the panel stays open.
        if (q->active() && q->recNo() >= 0) choosePartner(q->str(spec_.partner->nameColumn));
    };
    connect(cxGridPartners, &DataGrid::rowDoubleClicked, this, [pick] { Guarded(pick); });
    // F5 and Escape are bound on the owner window, so they are limited to the time the panel is
    // visible. isVisible is also false while the tab itself is not shown, which keeps the keys
    // from acting on a hidden chooser.
    const auto shown = [this] { return partnerPanel->isVisible(); };
    auto* ok = KeyButton(owner_, spec_.partnerOk, QStringLiteral("确定"), Qt::Key_F5, shown, pick);
    auto* exit = KeyButton(owner_, spec_.partnerExit, QStringLiteral("退出"), Qt::Key_Escape, shown,
                           [this] { partnerPanel->hide(); });
    auto* p = new QVBoxLayout(partnerPanel);
    auto* top = new QHBoxLayout;
    top->addWidget(chkAll);
    top->addWidget(chkList);
    top->addStretch(1);
    top->addWidget(ok);
    top->addWidget(exit);
    p->addLayout(top);
    p->addWidget(cxGridPartners, 1);
    partnerPanel->hide();
}

void PendingTab::buildGrids()
{
    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid3View = new DataGrid(this, QStringLiteral("cxGrid3View"));
    // Custom columns are required when the Spec has no partner table, since defaultColumns reads
    // the name column from it.
    if (spec_.columns) spec_.columns(cxGrid2View, cxGrid3View);
    else defaultColumns();
    cxGrid2View->setRedFooter(true);
    cxGrid2View->setQuery(spec_.documents);
    // Moving to another document reloads its lines, which also updates the partner label and the
    // line buttons.
    connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { loadLines(); }); });
    connect(cxGrid2View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { viewDocument(); }); });
    cxGrid3View->setQuery(spec_.lines);
    connect(cxGrid3View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { changeLine(); }); });
}

void PendingTab::defaultColumns()
{
    const QString partnerName = spec_.partner->nameColumn;
    CountColumns(cxGrid2View, spec_.countBeside, QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130,
                 QStringLiteral("sh_rq"), QStringLiteral("开单日期"), 85);
    cxGrid2View->addColumn(partnerName, spec_.partnerColumn, 130);
    cxGrid2View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80);
    cxGrid2View->addColumn(QStringLiteral("sh_yfje"), spec_.dueColumn, 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("sh_sfje"), spec_.paidColumn, 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("sh_yhje"), QStringLiteral("优惠金额"), 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid2View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    // Every document listed waits: its status reads red.
    cxGrid2View->addColumn(QStringLiteral("status"), QStringLiteral("状态"), 60).red();
    cxGrid2View->addColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 90);
    cxGrid2View->addColumn(QStringLiteral("sh_note"), QStringLiteral("备注"), 140);
    // These are the columns that the grid's filterKeyword searches; choosePartner clears that
    // filter before a new search.
    cxGrid2View->setKeywordFields({partnerName, QStringLiteral("ck_name"), QStringLiteral("gl_djh")});

    CountColumns(cxGrid3View, spec_.countBeside, QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130,
                 QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid3View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid3View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid3View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid3View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3View->addColumn(QStringLiteral("sh_dj"), QStringLiteral("单价"), 80).money();
    if (spec_.discountAndOrder)
        cxGrid3View->addColumn(QStringLiteral("sh_dzl"), QStringLiteral("折扣"), 55).format(RatePattern());
    cxGrid3View->addColumn(QStringLiteral("sh_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3View->addColumn(QStringLiteral("sh_zje"), QStringLiteral("总金额"), 90).money().sum();
    if (spec_.discountAndOrder) cxGrid3View->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 100);
}

void PendingTab::buildButtons()
{
    btnView = MakeButton(this, QStringLiteral("btnView"), QStringLiteral("查看单据"), [this] { viewDocument(); });
    btnDelDj = MakeButton(this, QStringLiteral("btnDelDj"), QStringLiteral("删除单据"), [this] { deleteDocument(); });
    btnExit2 = MakeButton(this, QStringLiteral("btnExit2"), QStringLiteral("退出"), [this] { owner_->close(); });
    btnPrint2 = MakeButton(this, QStringLiteral("btnPrint2"), QStringLiteral("打印"), [this] { printList(); });
    btnCheck = MakeButton(this, QStringLiteral("btnCheck"), QStringLiteral("审核数据"), [this] { audit(); });
    btnExport2 = MakeButton(this, QStringLiteral("btnExport2"), QStringLiteral("导出"), [this] {
        if (cxGrid2View->rowCount() > 0) ExportGridWithDialog(cxGrid2View, owner_);
    });
    btnAddSh = MakeButton(this, QStringLiteral("btnAddSh"), QStringLiteral("新增商品"), [this] { addLines(); });
    btnModiSh = MakeButton(this, QStringLiteral("btnModiSh"), QStringLiteral("修改商品"), [this] { changeLine(); });
    btnDelSh = MakeButton(this, QStringLiteral("btnDelSh"), QStringLiteral("删除商品"), [this] { deleteLine(); });

    cxGrid2View->setContextMenuPolicy(Qt::ActionsContextMenu);
    AddClickAction(cxGrid2View, QStringLiteral("单据审核(&W)"), btnCheck);
    AddClickAction(cxGrid2View, QStringLiteral("查看单据(&X)"), btnView);
    AddClickAction(cxGrid2View, QStringLiteral("删除单据(&Y)"), btnDelDj);
    AddClickAction(cxGrid2View, QStringLiteral("导出Excel表(&E)"), btnExport2);
    AddClickAction(cxGrid2View, QStringLiteral("打印(&Z)"), btnPrint2);
    cxGrid3View->setContextMenuPolicy(Qt::ActionsContextMenu);
    const QList<QPushButton*> lineButtons{btnAddSh, btnModiSh, btnDelSh};
    // Menu texts pair with the buttons by position: add, change, delete. A shorter linesMenu
    // leaves the remaining buttons without an item, and extra texts are ignored. loadLines depends
    // on the same order.
    for (int i = 0; i < lineButtons.size() && i < spec_.linesMenu.size(); ++i)
        AddClickAction(cxGrid3View, spec_.linesMenu[i], lineButtons[i]);
}

// True when the list is open, has rows and stands on one of them. The methods that read the
// focused document's number check this first.
bool PendingTab::focused() const
{
    Query* d = spec_.documents;
    return d->active() && !d->isEmpty() && d->recNo() >= 0;
}

void PendingTab::search()
{
    // A statement of the owner's own takes the keyword alone; the partner box is not consulted.
    // Without one, both `kind` and `partner` must be set, as they are dereferenced below.
    if (spec_.documentsSql) {
        const SqlText s = spec_.documentsSql(tchkKey->text());
        OpenQuery(spec_.documents, s.sql, s.params);
        loadLines();
        return;
    }
    const QString partner = tPartner->text().trimmed();
    // Either fixed text becomes an empty partner, so "all" and "list" both search without a name,
    // while "abc" is passed on as typed, without outer spaces.
    const SqlText s = WaitingDocumentsSql(*spec_.kind, *spec_.partner,
                                          partner == spec_.allText || partner == spec_.listText ? QString() : partner,
                                          tchkKey->text());
    OpenQuery(spec_.documents, s.sql, s.params);
    // Called directly, so that an empty result also closes the old lines and disables their
    // buttons, without relying on a row change signal from the grid.
    loadLines();
}

void PendingTab::loadLines()
{
    lPartner->clear();
    const QList<QPushButton*> buttons{btnAddSh, btnModiSh, btnDelSh};
    if (!focused()) {
        // With no document focused, the lines of the previous one must not stay on screen or
        // remain open to changeLine and deleteLine, which look only at this query.
        spec_.lines->close();
        for (QPushButton* b : buttons) b->setEnabled(false);
    } else {
        if (spec_.partner) lPartner->setText(spec_.documents->str(spec_.partner->nameColumn));
        const QString no = spec_.documents->str(QStringLiteral("gl_djh"));
        const SqlText s = spec_.linesSql ? spec_.linesSql(no) : WaitingLinesSql(no);
        OpenQuery(spec_.lines, s.sql, s.params);
        // A document without lines gets all three buttons disabled. With lines, deletion is on,
        // while adding and changing also ask the owner's predicates; a predicate that is not set
        // counts as yes.
        const bool lines = !spec_.lines->isEmpty();
        btnAddSh->setEnabled(lines && (!spec_.canAddLines || spec_.canAddLines()));
        btnModiSh->setEnabled(lines && (!spec_.canChangeLines || spec_.canChangeLines()));
        btnDelSh->setEnabled(lines);
    }
    // The menu items follow their buttons by index, which holds as long as the lines grid's
    // actions were added in the order of this list.
    const QList<QAction*> items = cxGrid3View->actions();
    for (int i = 0; i < items.size() && i < buttons.size(); ++i) items[i]->setEnabled(buttons[i]->isEnabled());
}

void PendingTab::choosePartner(const QString& text)
{
    // The text goes in first because search reads the partner from this box. The grid's keyword
    // filter is cleared as well, or it could hide rows of the new result.
    tPartner->setText(text);
    partnerPanel->hide();
    cxGrid2View->filterKeyword(QString());
    search();
}

void PendingTab::afterChange(const QString& refusal)
{
    if (!refusal.isEmpty()) ShowInfo(refusal);
    // The number is read before the search, because reopening the query loses the row it stood on.
    const QString no = focused() ? spec_.documents->str(QStringLiteral("gl_djh")) : QString();
    search();
    // search has loaded the lines of whichever row the new list opened on, so they are loaded
    // again once the former document is found. If it is no longer listed, the result of the search
    // stands.
    if (!no.isEmpty() && spec_.documents->locate(QStringLiteral("gl_djh"), no)) loadLines();
}

void PendingTab::viewDocument()
{
    if (focused()) spec_.showDocument();
}

void PendingTab::deleteDocument()
{
    if (!focused()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除“待审核”单据吗？"))) return;
    const Outcome<> deleted = spec_.deleteDocument(spec_.documents->str(QStringLiteral("gl_djh")));
    if (!deleted) ShowInfo(deleted.refusal());
    // Runs after a refusal too, so the list is brought up to date either way.
    search();
}

PendingAuditRequest PendingTab::auditRequest() const
{
    const Query* d = spec_.documents;
    if (spec_.requestOf) return spec_.requestOf(d);
    // Filled by position, so the order must match the fields of PendingAuditRequest; inserting a
    // field there shifts the values here. The quantity comes last and is left at its default.
    return {d->str(QStringLiteral("gl_djh")),        d->str(QStringLiteral("gl_djh2")),
            d->str(QStringLiteral("sh_rq")),         d->str(spec_.partner->nameColumn),
            d->str(QStringLiteral("ck_name")),       d->str(QStringLiteral("u_name")),
            d->str(QStringLiteral("a_name")),        d->money(QStringLiteral("sh_yfje")),
            d->money(QStringLiteral("sh_sfje")),     d->integer(QStringLiteral("sh_th")),
            d->str(QStringLiteral("sh_note"))};
}

void PendingTab::audit()
{
    if (!focused()) return;
    spec_.audit(auditRequest());
    // The owner's return value is not used: the list is reloaded after a cancelled audit as after
    // a posted one.
    search();
}

void PendingTab::addLines()
{
    // The predicate is asked again because this method is public and can be called without going
    // through the button.
    if (!focused() || (spec_.canAddLines && !spec_.canAddLines())) return;
    spec_.addLines(spec_.documents->str(QStringLiteral("gl_djh")));
    afterChange({});
}

void PendingTab::changeLine()
{
    Query* l = spec_.lines;
    // A double click on the grid comes here without passing the button, so its conditions are
    // repeated.
    if (!l->active() || l->isEmpty() || l->recNo() < 0 || (spec_.canChangeLines && !spec_.canChangeLines())) return;
    // The id is kept because afterChange reopens the lines query; the locate at the end uses it to
    // return to the same line.
    const qint64 id = l->field(QStringLiteral("id")).asInt64();
    spec_.changeLine();
    afterChange({});
    l->locate(QStringLiteral("id"), id);
}

void PendingTab::deleteLine()
{
    Query* l = spec_.lines;
    if (!l->active() || l->isEmpty() || l->recNo() < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗？"))) return;
    const Outcome<> deleted = spec_.deleteLine(l->str(QStringLiteral("gl_djh")), l->field(QStringLiteral("id")).asInt64());
    // A refusal is shown before the reload, and the document stays focused if it is still listed.
    afterChange(deleted ? QString() : deleted.refusal());
}

void PendingTab::loadListReport(Report& r) const
{
    if (spec_.listReport) {
        spec_.listReport(r);
        return;
    }
    const QString partner = spec_.partner->nameColumn;
    // The arguments are put in by a single arg call, so a caption that itself contains "%2" is not
    // replaced again. %5 becomes a field placeholder: a name column "x_name" yields {{x_name}}. In
    // the totals row, 5 spanned cells, 2 sums and 4 spanned cells make up the 11 columns of the
    // header; a column added above must be added there too.
    r.setTemplate(QStringLiteral(
        "{{page size=A4 orientation=landscape margins=10}}"
        "<p>打印时间：{{@time}}</p>"
        "<p align=\"center\" style=\"font-size:15pt; font-weight:bold\">%1</p>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">"
        "<tr><th>序号</th><th>单据号</th><th>开单日期</th><th>%2</th><th>仓库</th><th>%3</th><th>%4</th>"
        "<th>经办人</th><th>操作员</th><th>状态</th><th>原始单号</th></tr>"
        "{{#rows}}<tr><td>{{@line}}</td><td>{{gl_djh}}</td><td>{{sh_rq}}</td><td>{{%5}}</td><td>{{ck_name}}</td>"
        "<td align=\"right\">{{sh_yfje|money}}</td><td align=\"right\">{{sh_sfje|money}}</td><td>{{u_name}}</td>"
        "<td>{{a_name}}</td><td>{{status}}</td><td>{{gl_djh2}}</td></tr>{{/rows}}"
        "<tr><td colspan=\"5\"><b>合计</b></td><td align=\"right\">{{@sum sh_yfje|money}}</td>"
        "<td align=\"right\">{{@sum sh_sfje|money}}</td><td colspan=\"4\"></td></tr></table>")
                      .arg(spec_.listTitle, spec_.partnerColumn, spec_.dueColumn, spec_.paidColumn, partner));
    // The list as the grid filters it.
    r.setDataset(spec_.documents);
}

void PendingTab::printList()
{
    // With no rows in the grid, no report is built and no preview opens.
    if (cxGrid2View->rowCount() == 0) return;
    Report r;
    loadListReport(r);
    r.preview(owner_);
}
