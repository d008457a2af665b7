/*
 * Runs an import wizard for customers, suppliers or goods from an Excel workbook; the subclasses
 * at the end only choose the member and the texts. Goods pass through an intro and a class page
 * first, the others start at the column page. openWorkbook fills table_ and columns_, btnNextClick
 * turns them into rows_, and btnImportClick hands rows_ to ImportRows. The grids are views of
 * columns_ and rows_, rebuilt as a whole, and filling_ keeps their change handlers quiet
 * meanwhile.
 */
#include "masterdata/mdimport.h"
#include "platform/filedialogs.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/settings.h"
#include "masterdata/goodsclass.h"
#include "platform/msgbox.h"
#include "platform/xlsprogress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

QPointer<TF_Khgl_Import> F_Khgl_Import;
QPointer<TF_Ghsgl_Import> F_Ghsgl_Import;
QPointer<TF_Spxxgl_Import> F_Spxxgl_Import;

namespace {

// Shared by the creation of the class query and its reopening in btnStartClick, so both read the
// same rows in the same order.
const char* const kImportClassSql = "select * from kzm_goodsclass order by id";

// The first arg() fills %1 and the second %2, so the order of the calls matters: customers with 12
// rows give "选择要导入的 客户资料（共12条记录）".
QString RowsCaption(ImportMember m, int n)
{
    const QString what = m == ImportMember::Customers   ? QStringLiteral("客户资料")
                         : m == ImportMember::Suppliers ? QStringLiteral("供货商资料")
                                                        : QStringLiteral("商品资料");
    return QStringLiteral("选择要导入的 %1（共%2条记录）").arg(what).arg(n);
}

// Heads the column in which showRows puts ImportRow::key: a name for customers and suppliers, a
// number for goods.
QString KeyCaption(ImportMember m)
{
    return m == ImportMember::Customers   ? QStringLiteral("客户名称")
           : m == ImportMember::Suppliers ? QStringLiteral("供货商名称")
                                          : QStringLiteral("商品编号");
}

QTableWidget* MakeTable(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* t = new QTableWidget(0, headers.size(), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->setVisible(false);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Stops typing into cells only. The check boxes of TickItem still react to clicks, because
    // they depend on the item's ItemIsUserCheckable flag and not on the edit triggers.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QTableWidgetItem* TickItem(bool on)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

QTableWidgetItem* TextItem(const QString& text, const QIcon& icon = {})
{
    auto* item = new QTableWidgetItem(icon, text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Listed leaves the switch and gets the plain file icon. With no default label, a compiler can
// warn when a new state is added without an icon.
QIcon StateIcon(ImportState s, QStyle* style)
{
    switch (s) {
    case ImportState::Imported: return style->standardIcon(QStyle::SP_DialogApplyButton);
    case ImportState::Failed: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case ImportState::Listed: break;
    }
    return style->standardIcon(QStyle::SP_FileIcon);
}

} // namespace

// Tests for the file first, so that a missing file and a missing program to open it give different
// messages. Either way the user is told and the caller gets no result.
void OpenProgramFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        ShowInfo(QStringLiteral("找不到文件：%1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowInfo(QStringLiteral("没有找到打开 %1 的程序。").arg(QFileInfo(path).fileName()));
}

ImportWizard::ImportWizard(ImportMember member, const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent), member_(member)
{
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // The order of addWidget is not the order of the steps: pages are switched by pointer. These
    // two are built for goods only, so code that touches their widgets must first make sure of the
    // member or test the pointer.
    if (member_ == ImportMember::Goods) {
        pageIntro = buildIntroPage();
        pageClass = buildClassPage();
        pages->addWidget(pageIntro);
        pages->addWidget(pageClass);
    }
    pageColumns = buildColumnPage();
    pageRows = buildRowPage();
    pages->addWidget(pageColumns);
    pages->addWidget(pageRows);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(640, 480);
    bindKey(Qt::Key_Escape, [this] { close(); });
}

QLabel* ImportWizard::makeTemplateLink(QWidget* parent)
{
    auto* link = new QLabel(QStringLiteral("<a href=\"template\">软件提供的Excel模板</a>"), parent);
    link->setObjectName(QStringLiteral("linkTemplate"));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The href "template" is only a marker that makes the text clickable. The handler ignores it
    // and works out the path at the time of the click.
    connect(link, &QLabel::linkActivated, this, [this] { Guarded([this] { OpenProgramFile(templatePath()); }); });
    return link;
}

QString ImportWizard::templatePath() const
{
    return QDir(ProgramDir()).filePath(QStringLiteral("模板文件/") + ImportTemplateFile(member_));
}

QWidget* ImportWizard::buildIntroPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageIntro"));
    auto* group = new QGroupBox(QStringLiteral("商品信息导入功能使用说明"), page);
    auto* g = new QVBoxLayout(group);
    // Adds one label for each line of text. The sentence with the template link is a row of three
    // labels instead, because the link is a widget with its own click handler.
    auto line = [&](const QString& text) { g->addWidget(new QLabel(text, group)); };
    line(QStringLiteral("使用方法："));
    line(QStringLiteral("1、在使用该功能之前，您需要编辑处理要导入的 Excel文件。格式"));
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(new QLabel(QStringLiteral("必须和"), group));
    linkRow->addWidget(makeTemplateLink(group));
    linkRow->addWidget(new QLabel(QStringLiteral("的数据格式一致。"), group));
    linkRow->addStretch();
    g->addLayout(linkRow);
    line(QStringLiteral("2、点击“准备开始”按钮，将进行导入操作的第一步——选择本次导入"));
    line(QStringLiteral("的商品的所属分类。"));
    line(QStringLiteral("3、第一个步骤完成后，点击“下一步”按钮，将进入第二步——选择导"));
    line(QStringLiteral("入的字段，先点击“打开文件”按钮，选择要导入的Excel数据文件。"));
    line(QStringLiteral("然后设置Excel文件中数据和数据字段的对应关系。然后，点击“下"));
    line(QStringLiteral("一步”按钮，将进入第三步。"));
    line(QStringLiteral("4、在第三步操作界面，左侧显示的是将要被导入的商品的编号和名称。"));
    line(QStringLiteral("点击“导入”按钮后，将开始数据导入操作。在窗口右侧，将会显示"));
    line(QStringLiteral("出每一条数据的导入状态（是否导入成功或者失败的原因）。"));
    line(QStringLiteral("说明：该功能一般用于刚开始用软件时，快速导入商品基本信息，以解决手工"));
    line(QStringLiteral("输入速度慢，效率低的问题。"));
    g->addStretch();
    btnStart = MakeButton(page, QStringLiteral("btnStart"), QStringLiteral("准备开始"), [this] { btnStartClick(); });
    auto* cancel = MakeButton(page, QStringLiteral("btnCancel0"), QStringLiteral("取消"), [this] { close(); });
    auto* v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addLayout(ButtonBar({btnStart, cancel}));
    return page;
}

QWidget* ImportWizard::buildClassPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageClass"));
    auto* group = new QGroupBox(QStringLiteral("第一步：选择导入类别"), page);
    auto* g = new QVBoxLayout(group);
    // The query is only created here; btnStartClick opens it and fills the tree, so the tree has
    // no classes before the user starts.
    classTree = new GoodsClassTree(F_DataModule->ownQuery(this, QStringLiteral("Q_GoodsClass"), QString::fromLatin1(kImportClassSql)), group,
                                   QStringLiteral("classTree"));
    // Follows the current item and not the click, so moving by keyboard or by setCurrentItem
    // updates the chosen class as well.
    connect(classTree, &QTreeWidget::currentItemChanged, this, [this] { Guarded([this] { chooseClass(); }); });
    // Classes are chosen here, not edited: no class menu on the right button.
    classTree->viewport()->installEventFilter(this);
    g->addWidget(classTree);
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("所选类别："), group));
    lClass = MakeLabel(group, QString(), QStringLiteral("lClass"));
    chosen->addWidget(lClass);
    chosen->addStretch();
    g->addLayout(chosen);
    g->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个类别的商品。"), group));
    auto* prev = MakeButton(page, QStringLiteral("btnClassPrev"), QStringLiteral("上一步"),
                            [this] { pages->setCurrentWidget(pageIntro); });
    btnClassNext = MakeButton(page, QStringLiteral("btnClassNext"), QStringLiteral("下一步"), [this] { btnClassNextClick(); });
    auto* cancel = MakeButton(page, QStringLiteral("btnCancel1"), QStringLiteral("取消"), [this] { close(); });
    auto* v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addLayout(ButtonBar({prev, btnClassNext, cancel}));
    return page;
}

QWidget* ImportWizard::buildColumnPage()
{
    const bool goods = member_ == ImportMember::Goods;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageColumns"));
    groupColumns = new QGroupBox(goods ? QStringLiteral("第二步：请选择要导入的字段") : QStringLiteral("请选择要导入的字段"), page);
    groupColumns->setObjectName(QStringLiteral("groupColumns"));
    auto* g = new QVBoxLayout(groupColumns);
    gridColumns = MakeTable(groupColumns, QStringLiteral("gridColumns"),
                            {QString(), QString(), QStringLiteral("Excel文件的字段"), QStringLiteral("数据库的字段")});
    gridColumns->setColumnWidth(0, 28);
    gridColumns->setColumnWidth(1, 28);
    gridColumns->setColumnWidth(2, 220);
    // Keeps the tick and the field box of a row in step. Column 0 alone carries ticks; changes
    // made by showColumns are ignored through filling_.
    connect(gridColumns, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() != 0) return;
        auto* combo = qobject_cast<QComboBox*>(gridColumns->cellWidget(item->row(), 3));
        if (!combo) return;
        if (item->checkState() == Qt::Checked) {
            combo->setEnabled(true);
            combo->setFocus();
        } else {
            // Index 0 is the blank entry. Going back to it calls the box's own handler, which
            // ignores index 0, so the row is not ticked again.
            combo->setCurrentIndex(0);
            combo->setEnabled(false);
        }
    });
    g->addWidget(gridColumns);
    auto* hint = new QHBoxLayout;
    hint->addWidget(new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称"), groupColumns));
    hint->addStretch();
    linkTemplate = makeTemplateLink(groupColumns);
    hint->addWidget(linkTemplate);
    g->addLayout(hint);

    btnOpen = MakeButton(page, QStringLiteral("btnOpen"), QStringLiteral("打开文件"), [this] { btnOpenClick(); });
    btnNext = MakeButton(page, QStringLiteral("btnNext"), QStringLiteral("下一步"), [this] { btnNextClick(); });
    auto* cancel = MakeButton(page, QStringLiteral("btnCancel2"), QStringLiteral("取消"), [this] { close(); });
    QHBoxLayout* bar;
    if (goods) {
        chkAutoNumber = new QCheckBox(QStringLiteral("自动编号"), page);
        chkAutoNumber->setObjectName(QStringLiteral("chkAutoNumber"));
        // Built for goods only, which is why goodsOptions tests the pointer before reading it.
        chkAutoNumber->setChecked(true);
        auto* prev = MakeButton(page, QStringLiteral("btnColumnsPrev"), QStringLiteral("上一步"),
                                [this] { pages->setCurrentWidget(pageClass); });
        bar = ButtonBar({btnOpen, prev, btnNext, cancel}, chkAutoNumber);
    } else {
        bar = ButtonBar({btnOpen, btnNext, cancel});
    }
    auto* v = new QVBoxLayout(page);
    v->addWidget(groupColumns);
    v->addLayout(bar);
    return page;
}

QWidget* ImportWizard::buildRowPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageRows"));
    lRows = MakeLabel(page, RowsCaption(member_, 0), QStringLiteral("lRows"));
    SetRole(lRows, QStringLiteral("strong"));
    gridRows = MakeTable(page, QStringLiteral("gridRows"), {QString(), QString(), KeyCaption(member_), QStringLiteral("导入状态")});
    gridRows->setColumnWidth(0, 28);
    gridRows->setColumnWidth(1, 28);
    gridRows->setColumnWidth(2, 260);
    // Ticks go straight into rows_, since ImportRows and a later showRows work from that list and
    // not from the grid. The row check covers moments when the grid is longer than rows_, as in
    // FormClose, which empties the list first.
    connect(gridRows, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() != 0 || item->row() >= rows_.size()) return;
        rows_[item->row()].ticked = item->checkState() == Qt::Checked;
    });
    chkAll = new QCheckBox(QStringLiteral("全选"), page);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->setChecked(true);
    // Uses clicked and not toggled: clicked comes from the user's action only, so a setChecked in
    // code would not change the ticks of the rows.
    connect(chkAll, &QCheckBox::clicked, this, [this] { Guarded([this] { chkAllClick(); }); });
    auto* prev = MakeButton(page, QStringLiteral("btnRowsPrev"), QStringLiteral("上一步"),
                            [this] { pages->setCurrentWidget(pageColumns); });
    btnImport = MakeButton(page, QStringLiteral("btnImport"), QStringLiteral("导入"), [this] { btnImportClick(); });
    auto* cancel = MakeButton(page, QStringLiteral("btnCancel3"), QStringLiteral("取消"), [this] { close(); });
    auto* options = new QWidget(page);
    auto* o = new QHBoxLayout(options);
    o->setContentsMargins(0, 0, 0, 0);
    o->addWidget(chkAll);
    // Goods choose here whether names must be unique; customers and suppliers get a fixed note in
    // the same place, as they have no such choice.
    if (member_ == ImportMember::Goods) {
        chkUniqueNames = new QCheckBox(QStringLiteral("商品名称不允许重复"), page);
        chkUniqueNames->setObjectName(QStringLiteral("chkUniqueNames"));
        o->addWidget(chkUniqueNames);
    } else {
        auto* note = new QLabel(member_ == ImportMember::Customers ? QStringLiteral("说明：不能导入重复的客户名称")
                                                                   : QStringLiteral("说明：不能导入重复的供货商名称"),
                                page);
        SetRole(note, QStringLiteral("hint"));
        o->addWidget(note);
    }
    auto* v = new QVBoxLayout(page);
    v->addWidget(lRows);
    v->addWidget(gridRows);
    v->addLayout(ButtonBar({prev, btnImport, cancel}, options));
    return page;
}

// Swallows right-button presses and releases before the tree sees them, so its mouseReleaseEvent
// is not reached for that button. The filter sits on the viewport because an item view receives
// its mouse events there. For customers and suppliers there is no tree, and events go on to TForm.
bool ImportWizard::eventFilter(QObject* o, QEvent* e)
{
    if (classTree && o == classTree->viewport() &&
        (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonPress) &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
        return true;
    return TForm::eventFilter(o, e);
}

// Goods return to the intro page without clearing the columns, since btnClassNextClick does that
// on the way to them. The other members skip those pages and need the clearing here.
void ImportWizard::FormActivate()
{
    if (member_ == ImportMember::Goods) {
        pages->setCurrentWidget(pageIntro);
        return;
    }
    clearColumns();
    pages->setCurrentWidget(pageColumns);
}

// Drops the workbook data and the listed rows. The class choice stays and is reset by
// btnStartClick.
void ImportWizard::FormClose()
{
    clearColumns();
    rows_.clear();
    gridRows->setRowCount(0);
}

// Returns the column page to "no workbook open". The empty path_ is what btnNextClick tests, and
// the next button stays disabled until openWorkbook succeeds. fields_ is left alone because
// openWorkbook sets it again before it is shown.
void ImportWizard::clearColumns()
{
    path_.clear();
    table_ = {};
    columns_.clear();
    gridColumns->setRowCount(0);
    groupColumns->setTitle(member_ == ImportMember::Goods ? QStringLiteral("第二步：请选择要导入的字段")
                                                          : QStringLiteral("请选择要导入的字段"));
    btnNext->setEnabled(false);
}

// Read once when the rows are listed and again when they are imported. The box for unique names is
// on the row page, so a change made there after listing reaches ImportRows through the second
// reading.
GoodsImportOptions ImportWizard::goodsOptions() const
{
    GoodsImportOptions o;
    o.classKey = classKey_;
    o.classCode = classCode_;
    o.autoNumber = chkAutoNumber && chkAutoNumber->isChecked();
    o.uniqueNames = chkUniqueNames && chkUniqueNames->isChecked();
    return o;
}

void ImportWizard::btnOpenClick()
{
    const QString path = AskOpenFile(this, QStringLiteral("打开"), QString(), QStringLiteral("(*.xls)"));
    if (!path.isEmpty()) openWorkbook(path);
}

void ImportWizard::openWorkbook(const QString& path)
{
    // Read into a local table, so a workbook that fails to open leaves the previous one and its
    // column choices in place.
    xls::Table table;
    try {
        const xls::Workbook wb = xls::OpenWithProgress(path, this);
        table = xls::SheetTable(wb.importSheet());
    } catch (const DbError& e) {
        // The column list stays as it was.
        ShowInfo(e.message() + QStringLiteral("\n\n没有导入任何数据。"));
        return;
    }
    Guarded([&] {
        // Matching comes before any member is assigned, so an exception here leaves the old state
        // whole. It must also precede the move of table below, because it reads table.fields.
        const QList<ImportColumn> columns = MatchImportColumns(member_, table.fields);
        fields_ = ImportFields(member_);
        path_ = path;
        table_ = std::move(table);
        columns_ = columns;
        showColumns();
        groupColumns->setTitle(QStringLiteral("%1（共%2个字段）")
                                   .arg(member_ == ImportMember::Goods ? QStringLiteral("第二步：请选择要导入的字段")
                                                                       : QStringLiteral("请选择要导入的字段"))
                                   .arg(columns_.size()));
        btnNext->setEnabled(true);
    });
}

void ImportWizard::showColumns()
{
    filling_ = true;
    // Going through zero rows removes the old items and field boxes, so none stays behind with a
    // handler for an earlier workbook.
    gridColumns->setRowCount(0);
    gridColumns->setRowCount(columns_.size());
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (int i = 0; i < columns_.size(); ++i) {
        // A column that MatchImportColumns gave a field starts ticked with its box enabled; the
        // rest start unticked and disabled.
        const bool on = !columns_[i].fieldId.isEmpty();
        gridColumns->setItem(i, 0, TickItem(on));
        gridColumns->setItem(i, 1, TextItem(QString(), icon));
        gridColumns->setItem(i, 2, TextItem(columns_[i].caption));
        auto* combo = new QComboBox(gridColumns);
        combo->setObjectName(QStringLiteral("comField%1").arg(i));
        // The blank entry takes index 0, so fields_[k] is found at index k + 1.
        combo->addItem(QString(), QString());
        for (const ImportField& f : std::as_const(fields_)) combo->addItem(f.caption, f.id);
        // findData gives -1 for an id that is not in the list, and qMax turns that into the blank
        // entry. An id equal to that of fields_[2] selects index 3.
        combo->setCurrentIndex(qMax(0, combo->findData(columns_[i].fieldId)));
        combo->setEnabled(on);
        // The row number is captured by value. It stays right because rows are not inserted or
        // moved singly; the whole grid is rebuilt.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (filling_ || index <= 0) return;
            if (QTableWidgetItem* tick = gridColumns->item(i, 0)) tick->setCheckState(Qt::Checked);
        });
        gridColumns->setCellWidget(i, 3, combo);
    }
    filling_ = false;
}

// Copies the choices back into columns_. An unticked row and a ticked row with the blank entry
// both end with an empty fieldId.
void ImportWizard::readColumnsFromGrid()
{
    for (int i = 0; i < columns_.size() && i < gridColumns->rowCount(); ++i) {
        auto* combo = qobject_cast<QComboBox*>(gridColumns->cellWidget(i, 3));
        const bool on = gridColumns->item(i, 0) && gridColumns->item(i, 0)->checkState() == Qt::Checked;
        columns_[i].fieldId = combo && on ? combo->currentData().toString() : QString();
    }
}

void ImportWizard::btnNextClick()
{
    if (path_.isEmpty()) return;
    // Must come before ListImportRows, which works from columns_ and would otherwise miss the
    // user's changes in the grid.
    readColumnsFromGrid();
    // Builds a new list each time, so ticks and outcomes from an earlier visit to the row page are
    // gone. That is why the import button may be enabled again below.
    rows_ = ListImportRows(member_, table_, columns_, chkAll->isChecked(), goodsOptions());
    summary_ = {};
    showRows();
    btnImport->setEnabled(true);
    pages->setCurrentWidget(pageRows);
}

void ImportWizard::showRows()
{
    // Without this flag, the tick handler could write into rows_ while the grid is being filled
    // from it.
    filling_ = true;
    gridRows->setUpdatesEnabled(false);
    gridRows->setRowCount(0);
    gridRows->setRowCount(rows_.size());
    for (int i = 0; i < rows_.size(); ++i) {
        const ImportRow& r = rows_[i];
        gridRows->setItem(i, 0, TickItem(r.ticked));
        gridRows->setItem(i, 1, TextItem(QString(), StateIcon(r.state, style())));
        gridRows->setItem(i, 2, TextItem(r.key));
        gridRows->setItem(i, 3, TextItem(r.status));
    }
    gridRows->setUpdatesEnabled(true);
    lRows->setText(RowsCaption(member_, rows_.size()));
    filling_ = false;
}

// Changes rows_ first and then redraws the grid from it, so the list and the visible ticks agree.
void ImportWizard::chkAllClick()
{
    const bool on = chkAll->isChecked();
    for (ImportRow& r : rows_) r.ticked = on;
    showRows();
    btnImport->setEnabled(on);
}

void ImportWizard::btnImportClick()
{
    if (!btnImport->isEnabled()) return;
    // A placeholder only: past the try block it has been replaced by the result of ImportRows,
    // since the DbError branch returns.
    Outcome<ImportSummary> result = Outcome<ImportSummary>::Refused(QString());
    try {
        // Lives inside the try block, so the progress object is destroyed before any of the
        // message boxes below appears.
        xls::StepProgress progress(QStringLiteral("正在导入……"), rows_.size(), this);
        result = ImportRows(member_, table_, columns_, rows_, goodsOptions(),
                            [&progress](int done) { return progress.step(done); });
    } catch (const DbError& e) {
        ShowError(QStringLiteral("导入时数据库出错，本次导入已全部撤销，没有导入任何数据。\n\n") + e.message());
        return;
    }
    // A refusal, like a database error, returns with the import button still enabled, so the user
    // can change the options or ticks and try again.
    if (!result) {
        ShowInfo(result.refusal());
        return;
    }
    summary_ = *result;
    showRows();
    // The rows now show their outcome; importing them again needs a fresh list.
    btnImport->setEnabled(false);
    ShowInfo(ImportSummaryText(summary_));
}

// Reopens the query so that classes changed since the last run appear. The choice is cleared after
// reload() because rebuilding the tree can move the current item and so call chooseClass.
void ImportWizard::btnStartClick()
{
    Query* q = classTree->query();
    OpenQuery(q, QString::fromLatin1(kImportClassSql));
    classTree->reload();
    classKey_ = 0;
    classCode_.clear();
    lClass->clear();
    btnClassNext->setEnabled(false);
    // Picks the first class without subclasses in tree order. With a root holding A (A1, A2) and
    // B, it selects A1. The parent test passes over a root that has no classes under it.
    for (QTreeWidgetItemIterator it(classTree); *it; ++it) {
        if ((*it)->childCount() == 0 && (*it)->parent()) {
            classTree->setCurrentItem(*it);
            break;
        }
    }
    // Called directly because setCurrentItem sends no signal when that item is already current,
    // and the cleared choice would then stay empty.
    chooseClass();
    pages->setCurrentWidget(pageClass);
}

// Accepts only a class below the root that has no subclasses. For other nodes it disables the next
// button and leaves the last accepted key, code and label as they were.
void ImportWizard::chooseClass()
{
    QTreeWidgetItem* item = classTree->currentItem();
    if (!item || classTree->currentIsRoot() || item->childCount() > 0) {
        btnClassNext->setEnabled(false);
        return;
    }
    classKey_ = classTree->currentKey();
    classCode_ = classTree->currentCode();
    lClass->setText(classTree->currentName());
    btnClassNext->setEnabled(true);
}

void ImportWizard::btnClassNextClick()
{
    // Key 0 means that no class has been accepted since btnStartClick.
    if (classKey_ == 0) return;
    // Each pass from the class page forgets the open workbook, so going back to change the class
    // means opening the file again.
    clearColumns();
    pages->setCurrentWidget(pageColumns);
}

// The member passed here decides the pages, captions, template file and field list; the base class
// does the rest.
TF_Khgl_Import::TF_Khgl_Import(QWidget* parent)
    : ImportWizard(ImportMember::Customers, QStringLiteral("F_Khgl_Import"), QStringLiteral("导入客户数据"), parent)
{
}

TF_Ghsgl_Import::TF_Ghsgl_Import(QWidget* parent)
    : ImportWizard(ImportMember::Suppliers, QStringLiteral("F_Ghsgl_Import"), QStringLiteral("导入供货商信息"), parent)
{
}

// The only one of the three that shows the class page, and so the only one whose classKey_ and
// classCode_ are chosen by the user.
TF_Spxxgl_Import::TF_Spxxgl_Import(QWidget* parent)
    : ImportWizard(ImportMember::Goods, QStringLiteral("F_Spxxgl_Import"), QStringLiteral("导入商品信息"), parent)
{
}

} // namespace masterdata
