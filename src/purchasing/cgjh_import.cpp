/*
 * Imports receipt lines from an Excel workbook in two pages, first choosing the file, then
 * checking its rows. openWorkbook reads the sheet and has ReviewPurchaseRows judge it, showRows
 * displays the outcome, and btnImportClick passes the rows and docNo_ to AddPurchaseRows. read_
 * tells that rows_ comes from a workbook read to the end, and it opens the way to page two.
 * result_ carries the counts out of the modal call in run().
 */
#include "purchasing/cgjh_import.h"
#include "platform/filedialogs.h"

#include "core/dcomm.h"
#include "core/settings.h"
#include "masterdata/engine/import_rules.h"
#include "masterdata/mdimport.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "platform/xlsprogress.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgjh_Import> F_Cgjh_Import;

namespace {

// Correct leaves the switch for the return below it. With no default branch, a compiler that
// checks enum switches can report a state added later.
QIcon StateIcon(PurchaseRowState s, QStyle* style)
{
    switch (s) {
    case PurchaseRowState::Doubtful: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case PurchaseRowState::Refused: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case PurchaseRowState::Correct: break;
    }
    return style->standardIcon(QStyle::SP_DialogApplyButton);
}

QTableWidgetItem* Cell(const QString& text, const QIcon& icon = {}, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(icon, text);
    // Leaving out ItemIsEditable keeps the cell read-only, while rows can still be selected.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align);
    return item;
}

} // namespace

TF_Cgjh_Import::TF_Cgjh_Import(QWidget* parent)
    : TForm(QStringLiteral("F_Cgjh_Import"), QStringLiteral("采购单据导入"), parent)
{
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));

    page1 = new QWidget(pages);
    page1->setObjectName(QStringLiteral("page1"));
    auto* group1 = new QGroupBox(QStringLiteral("第一步：准备导入数据"), page1);
    auto* g1 = new QVBoxLayout(group1);
    // The lambda holds references to local variables, which is sound because it is used only
    // inside this constructor.
    auto line = [&](const QString& text) { g1->addWidget(new QLabel(text, group1)); };
    line(QStringLiteral("操作说明："));
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(new QLabel(QStringLiteral("1、编辑处理您要导入的Excel文件。格式必须和"), group1));
    // The href is just a marker: QLabel does not open links itself by default but emits
    // linkActivated, and the handler opens the template file.
    linkTemplate = new QLabel(QStringLiteral("<a href=\"template\">软件提供的Excel模板</a>"), group1);
    linkTemplate->setObjectName(QStringLiteral("linkTemplate"));
    connect(linkTemplate, &QLabel::linkActivated, this, [this] { Guarded([this] { OpenProgramFile(templatePath()); }); });
    linkRow->addWidget(linkTemplate);
    linkRow->addWidget(new QLabel(QStringLiteral("中的数据格式一致。"), group1));
    linkRow->addStretch();
    g1->addLayout(linkRow);
    line(QStringLiteral("否则，会导致导入操作失败。"));
    line(QStringLiteral("2、点击“打开文件”按钮，浏览打开整理好的Excel数据文件，点击“下一步”按钮，进入下个"));
    line(QStringLiteral("操作步骤的面板。"));
    line(QStringLiteral("3、在该面板上，每行数据第一列的符号，将标示出哪些数据记录可以导入，哪些是有问题的。"));
    line(QStringLiteral("此时，用户可以点击“上一步”按钮，返回本面板重新编辑数据文件，或者点击“导入”按钮"));
    line(QStringLiteral("导入正确的数据记录。"));
    line(QStringLiteral("4、导入操作完成。点击“完成”按钮，结束当前导入操作。"));
    g1->addStretch();
    btnOpen = KeyButton(this, QStringLiteral("btnOpen"), QStringLiteral("打开文件"), Qt::Key_F2, [this] { btnOpenClick(); });
    btnNext = MakeButton(page1, QStringLiteral("btnNext"), QStringLiteral("下一步(&N)"), [this] { btnNextClick(); });
    auto* cancel1 = MakeButton(page1, QStringLiteral("btnCancel1"), QStringLiteral("取消(Esc)"), [this] { close(); });
    auto* v1 = new QVBoxLayout(page1);
    v1->addWidget(group1);
    v1->addLayout(ButtonBar({btnOpen, btnNext, cancel1}));

    page2 = new QWidget(pages);
    page2->setObjectName(QStringLiteral("page2"));
    auto* group2 = new QGroupBox(QStringLiteral("选择要导入的 商品"), page2);
    auto* g2 = new QVBoxLayout(group2);
    auto* legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("符号："), group2));
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    // The legend takes its icons from StateIcon, as the rows do, so the two cannot drift apart.
    for (auto [state, text] : {std::pair{PurchaseRowState::Correct, QStringLiteral("表示数据正确")},
                               std::pair{PurchaseRowState::Doubtful, QStringLiteral("表示数据存在问题，但可导入")},
                               std::pair{PurchaseRowState::Refused, QStringLiteral("表示不可导入")}}) {
        auto* icon = new QLabel(group2);
        icon->setPixmap(StateIcon(state, style()).pixmap(iconSize, iconSize));
        legend->addWidget(icon);
        legend->addWidget(new QLabel(text, group2));
    }
    legend->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), group2));
    legend->addStretch();
    g2->addLayout(legend);
    // The column order is fixed by the indexes 0 to 7 in showRows; a change here has to be made
    // there too.
    gridRows = new QTableWidget(0, 8, group2);
    gridRows->setObjectName(QStringLiteral("gridRows"));
    gridRows->setHorizontalHeaderLabels({QString(), QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                         QStringLiteral("单位"), QStringLiteral("规格型号"), QStringLiteral("单价"),
                                         QStringLiteral("数量"), QStringLiteral("提示信息")});
    gridRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridRows->setSelectionMode(QAbstractItemView::SingleSelection);
    gridRows->verticalHeader()->setFixedWidth(30);
    gridRows->horizontalHeader()->setStretchLastSection(true);
    gridRows->setColumnWidth(0, 28);
    gridRows->setColumnWidth(2, 160);
    g2->addWidget(gridRows);
    btnPrev = MakeButton(page2, QStringLiteral("btnPrev"), QStringLiteral("上一步(&P)"), [this] { btnPrevClick(); });
    btnImport = KeyButton(this, QStringLiteral("btnImport"), QStringLiteral("导入"), Qt::Key_F5, [this] { btnImportClick(); });
    auto* cancel2 = MakeButton(page2, QStringLiteral("btnCancel2"), QStringLiteral("取消(Esc)"), [this] { close(); });
    auto* v2 = new QVBoxLayout(page2);
    v2->addWidget(group2);
    v2->addLayout(ButtonBar({btnPrev, btnImport, cancel2}));

    pages->addWidget(page1);
    pages->addWidget(page2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(760, 480);
    // Escape is bound once for the window, as each page has its own cancel button.
    bindKey(Qt::Key_Escape, [this] { close(); });
}

QString TF_Cgjh_Import::templatePath() const
{
    return QDir(ProgramDir()).filePath(QStringLiteral("模板文件/") + PurchaseTemplateFile());
}

// Each showing starts on page one. FormClose has reset read_, so the next button stays off until a
// workbook is read.
void TF_Cgjh_Import::FormActivate()
{
    pages->setCurrentWidget(page1);
    btnNext->setEnabled(read_);
}

// Drops the rows so that the next receipt cannot be given lines from this file. result_ is left
// alone, because run() reads it after the window has closed.
void TF_Cgjh_Import::FormClose()
{
    rows_.clear();
    read_ = false;
    gridRows->setRowCount(0);
}

void TF_Cgjh_Import::btnOpenClick()
{
    const QString path = AskOpenFile(this, QStringLiteral("打开"), QString(), QStringLiteral("(*.xls)"));
    // Cancelling the file dialog gives an empty path and keeps a workbook read earlier.
    if (!path.isEmpty()) openWorkbook(path);
}

void TF_Cgjh_Import::openWorkbook(const QString& path)
{
    // The old state goes first, so a failed read leaves no rows and no way to page two.
    rows_.clear();
    read_ = false;
    btnNext->setEnabled(false);
    // Declared ahead of the try block because the rows are reviewed after it. Only a DbError
    // becomes a message here; other exceptions pass to the caller.
    xls::Table table;
    try {
        const xls::Workbook wb = xls::OpenWithProgress(path, this);
        table = xls::SheetTable(wb.importSheet());
    } catch (const DbError& e) {
        ShowInfo(e.message() + QStringLiteral("\n\n没有导入任何数据。"));
        return;
    }
    rows_ = ReviewPurchaseRows(table);
    // Set after the review has returned, so an exception there leaves read_ false.
    read_ = true;
    showRows();
    btnNext->setEnabled(true);
}

void TF_Cgjh_Import::showRows()
{
    // Painting is held back while the table is refilled. Setting the row count to 0 deletes the
    // old items, and setItem passes ownership of the new ones to the table.
    gridRows->setUpdatesEnabled(false);
    gridRows->setRowCount(0);
    gridRows->setRowCount(rows_.size());
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int i = 0; i < rows_.size(); ++i) {
        const PurchaseImportRow& r = rows_[i];
        gridRows->setItem(i, 0, Cell(QString(), StateIcon(r.state, style())));
        gridRows->setItem(i, 1, Cell(r.code));
        gridRows->setItem(i, 2, Cell(r.goodsName));
        gridRows->setItem(i, 3, Cell(r.unit));
        gridRows->setItem(i, 4, Cell(r.spec));
        // A price that was understood is shown formatted; otherwise the text from the workbook
        // appears, so an entry such as abc can be recognised and corrected.
        gridRows->setItem(i, 5, Cell(r.unitPrice ? FormatAmount(*r.unitPrice) : r.price, {}, right));
        // The parsed quantity is shown for correct rows only; doubtful and refused rows show the
        // workbook's own text.
        gridRows->setItem(i, 6, Cell(r.state == PurchaseRowState::Correct ? r.qty.toString() : r.quantity, {}, right));
        gridRows->setItem(i, 7, Cell(r.hint));
    }
    gridRows->setUpdatesEnabled(true);
}

void TF_Cgjh_Import::btnNextClick()
{
    // Tested here as well as through the button state, because the method is public and can be
    // called without the button.
    if (!read_) return;
    pages->setCurrentWidget(page2);
}

// rows_ and read_ stay as they are, so going forward again shows the same rows without reading the
// file anew.
void TF_Cgjh_Import::btnPrevClick()
{
    pages->setCurrentWidget(page1);
}

// All rows are passed on, whatever their state. A refusal is shown and leaves the window open with
// the rows intact, so the user can go back or try again.
void TF_Cgjh_Import::btnImportClick()
{
    const auto r = AddPurchaseRows(PostingContext::Current(), docNo_, rows_);
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    // Stored before closing, since run() picks it up as soon as exec() returns.
    result_ = *r;
    ShowInfo(PurchaseImportSummaryText(*r));
    closeWithoutAsking();
}

std::optional<PurchaseImportResult> TF_Cgjh_Import::run(const QString& docNo)
{
    docNo_ = docNo;
    result_.reset();
    // exec() runs its own event loop, in which the form may be destroyed. The guarded pointer then
    // reads null, and run() returns without touching members that no longer exist.
    const QPointer<TF_Cgjh_Import> self = this;
    exec();
    if (!self) return std::nullopt;
    return std::exchange(result_, std::nullopt);
}

std::optional<PurchaseImportResult> ImportPurchaseLines(const QString& docNo, QWidget*)
{
    return Kept(F_Cgjh_Import)->run(docNo);
}

} // namespace purchasing
