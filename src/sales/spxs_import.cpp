/*
 * Puts many lines on a sale at once, through two modal forms that each return a line count from
 * run(). The workbook wizard stages the rows read under the sale's document number, shows them
 * with their verdicts on its second page and then imports them; rows left over are cleared on
 * closing. The receipt form lists purchase receipts and copies the lines of the chosen one
 * directly, without staging. Both forms are kept between uses, so run(), FormActivate and
 * FormClose together must reset whatever a former use left behind.
 */
#include "sales/spxs_import.h"
#include "platform/filedialogs.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/query.h"
#include "core/settings.h"
#include "masterdata/mdimport.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Spxs_Import> F_Spxs_Import;
QPointer<TF_Spxs_Cgd_Import> F_Spxs_Cgd_Import;

// --- the workbook import ---------------------------------------------------------------

TF_Spxs_Import::TF_Spxs_Import(QWidget* parent)
    : TForm(QStringLiteral("F_Spxs_Import"), QStringLiteral("销售单数据导入"), parent)
{
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));

    RzPanel3 = new QWidget(pages);
    RzPanel3->setObjectName(QStringLiteral("RzPanel3"));
    auto* group1 = new QGroupBox(QStringLiteral("第一步：准备导入数据"), RzPanel3);
    auto* g1 = new QVBoxLayout(group1);
    g1->addWidget(MakeLabel(group1, QStringLiteral("操作说明：")));
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(MakeLabel(group1, QStringLiteral("1、编辑处理您要导入的Excel文件。格式必须和")));
    urlExcel = MakeLabel(group1, QStringLiteral("<a href=\"template\">软件提供的Excel模板</a>"), QStringLiteral("urlExcel"));
    // The href is just a token that makes the text clickable; the handler ignores it and opens the
    // file at templatePath().
    connect(urlExcel, &QLabel::linkActivated, this, [this] { Guarded([this] { OpenProgramFile(templatePath()); }); });
    linkRow->addWidget(urlExcel);
    linkRow->addWidget(MakeLabel(group1, QStringLiteral("中的数据格式一致，工作表的名称与文件名相同。")));
    linkRow->addStretch();
    g1->addLayout(linkRow);
    // These are plain char literals, so they are decoded explicitly as UTF-8.
    for (const char* text : {"2、点击“打开文件”按钮，浏览打开整理好的Excel数据文件，点击“下一步”按钮，进入下个操作步骤的面板。",
                             "3、在该面板上，每行数据第一列的符号，将标示出哪些数据记录可以导入，哪些是有问题的。",
                             "此时，用户可以点击“上一步”按钮，返回本面板重新编辑数据文件，或者点击“导入”按钮导入正确的数据记录。",
                             "4、导入操作完成。"})
        g1->addWidget(MakeLabel(group1, QString::fromUtf8(text)));
    g1->addStretch();
    btnOpen = KeyButton(this, QStringLiteral("btnOpen"), QStringLiteral("打开文件"), Qt::Key_F2, [this] { btnOpenClick(); });
    btnNext3 = MakeButton(RzPanel3, QStringLiteral("btnNext3"), QStringLiteral("下一步(&N)"), [this] { btnNext3Click(); });
    btnExit3 = MakeButton(RzPanel3, QStringLiteral("btnExit3"), QStringLiteral("取消(Esc)"), [this] { close(); });
    auto* v1 = new QVBoxLayout(RzPanel3);
    v1->addWidget(group1);
    v1->addLayout(ButtonBar({btnOpen, btnNext3, btnExit3}));

    RzPanel4 = new QWidget(pages);
    RzPanel4->setObjectName(QStringLiteral("RzPanel4"));
    auto* group2 = new QGroupBox(QStringLiteral("选择要导入的 商品"), RzPanel4);
    auto* g2 = new QVBoxLayout(group2);
    g2->addWidget(MakeLabel(group2, QStringLiteral("符号：  ✔ 表示数据正确   ⚠ 表示商品名称和编号不一致   ✘ 表示不可导入   "
                                                  "“提示信息”列有详细说明")));
    cxGrid1View = new DataGrid(group2, QStringLiteral("cxGrid1View"));
    // The verdict travels in ghs_sn of the staged row: 2 is toned red, 0 green, and 1, the
    // warning, keeps the normal colour. The query in btnNext3Click must therefore select ghs_sn
    // although no column shows it.
    cxGrid1View->addColumn(QStringLiteral("mark"), QString(), 30)
        .toneWhen(GridTone::Red, [](const GridRow& r) { return r.text(QStringLiteral("ghs_sn")) == QLatin1String("2"); })
        .toneWhen(GridTone::Green, [](const GridRow& r) { return r.text(QStringLiteral("ghs_sn")) == QLatin1String("0"); });
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid1View->addColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 70).quantity();
    cxGrid1View->addColumn(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160);
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_JhImport")));
    g2->addWidget(cxGrid1View, 1);
    btnPrev4 = MakeButton(RzPanel4, QStringLiteral("btnPrev4"), QStringLiteral("上一步(&P)"), [this] { btnPrev4Click(); });
    btnImport = KeyButton(this, QStringLiteral("btnImport"), QStringLiteral("导入"), Qt::Key_F5, [this] { btnImportClick(); });
    btnExit4 = MakeButton(RzPanel4, QStringLiteral("btnExit4"), QStringLiteral("取消(Esc)"), [this] { close(); });
    auto* v2 = new QVBoxLayout(RzPanel4);
    v2->addWidget(group2, 1);
    v2->addLayout(ButtonBar({btnPrev4, btnImport, btnExit4}));

    pages->addWidget(RzPanel3);
    pages->addWidget(RzPanel4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // The window sees the keys before its controls; N works while its button is disabled.
    bindKey(Qt::Key_N, [this] { btnNext3Click(); });
    bindKey(Qt::Key_P, [this] { btnPrev4Click(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(760, 480);
}

QString TF_Spxs_Import::templatePath() const
{
    return QDir(ProgramDir()).filePath(QStringLiteral("模板文件/") + SaleTemplateFile());
}

// Clears the results of the former use, then blocks in exec() until the wizard closes. The count
// stays 0 unless btnImportClick succeeds, so a cancelled wizard returns 0.
int TF_Spxs_Import::run(const QString& docNo)
{
    docNo_ = docNo;
    imported_ = 0;
    counts_ = {};
    exec();
    return imported_;
}

void TF_Spxs_Import::FormActivate()
{
    // The kept window may have been closed on its second page, so each activation goes back to the
    // first.
    btnPrev4Click();
}

// Also serves as the starting state. Next is disabled, so a file has to be read again before its
// button can be used; the rows already staged stay until the next read or until closing.
void TF_Spxs_Import::btnPrev4Click()
{
    pages->setCurrentWidget(RzPanel3);
    btnNext3->setEnabled(false);
}

void TF_Spxs_Import::btnOpenClick()
{
    const QString path = AskOpenFile(this, QString(), QString(), QStringLiteral("(*.xls)"));
    // A cancelled file dialog gives an empty path, and the rows read before then remain as they
    // are.
    if (!path.isEmpty()) readFile(path);
}

// Replaces the staged rows with those of the workbook. Everything is reset before the file is
// opened, so a refused workbook leaves no rows, zero counts and a disabled Next button rather than
// a mix of old and new.
void TF_Spxs_Import::readFile(const QString& path)
{
    // The rows of an earlier file go, whatever this one holds.
    ClearScratch(docNo_);
    // Must follow the clearing: the flag tells FormClose whether there are rows to remove.
    staged_ = false;
    counts_ = {};
    btnNext3->setEnabled(false);
    const Outcome<QList<SaleImportRow>> rows = ReadSaleWorkbook(path);
    if (!rows) {
        ShowInfo(rows.refusal());
        return;
    }
    // The document number is the staging key here; btnNext3Click selects by the same value in
    // yl_djh and FormClose clears by it.
    counts_ = StageSaleImportRows(PostingContext::Current(), docNo_, *rows);
    staged_ = true;
    // Next opens once the rows are staged, whatever their verdicts, because the second page is
    // where the faulty ones are explained.
    btnNext3->setEnabled(true);
}

void TF_Spxs_Import::btnNext3Click()
{
    pages->setCurrentWidget(RzPanel4);
    // Verdict 0 becomes a tick and 1 a warning; any other value, null included, becomes a cross.
    // Name, unit and model come from the goods table and not from the workbook, and the left join
    // keeps rows whose code matches no goods, with those cells blank, so that their message in
    // ts_note can still be read.
    OpenQuery(cxGrid1View->query(),
              QStringLiteral("select t.id, case t.ghs_sn when '0' then '✔' when '1' then '⚠' else '✘' end as mark, "
                             "t.ghs_sn, t.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, t.ts_dj, t.ts_sl, t.ts_note "
                             "from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn where t.yl_djh=? order by t.id"),
              {docNo_});
}

void TF_Spxs_Import::btnImportClick()
{
    // The document number is passed twice because it is both the key of the staged rows and the
    // sale that receives them.
    const Outcome<int> n = ImportStagedSaleRows(docNo_, docNo_, counts_);
    // On a refusal the wizard stays open with staged_ still set, so the user can go back, and
    // closing still removes the rows.
    if (!n) {
        ShowInfo(n.refusal());
        return;
    }
    imported_ += *n;
    // Cleared before closing, so that FormClose does not run the clean-up for rows already
    // imported.
    staged_ = false;
    // The summary needs the counts, so they are reset after it and not before.
    ShowInfo(SaleImportSummary(counts_));
    counts_ = {};
    closeWithoutAsking();
}

void TF_Spxs_Import::FormClose()
{
    // Rows read and not imported are no lines of anything: a goods picker
    // would otherwise find them among the window's staged lines.
    if (staged_) ClearScratch(docNo_);
    staged_ = false;
    counts_ = {};
    // Closing the query keeps the rows of this sale from showing when the kept window is used for
    // another.
    cxGrid1View->query()->close();
}

// --- the copy of a purchase receipt ------------------------------------------------------

TF_Spxs_Cgd_Import::TF_Spxs_Cgd_Import(QWidget* parent)
    : TForm(QStringLiteral("F_Spxs_Cgd_Import"), QStringLiteral("选择要导入到当前销售单的采购进货单据"), parent)
{
    tkey = MakeEdit(this, QStringLiteral("tkey"), 50);
    btnCx = MakeButton(this, QStringLiteral("btnCx"), QStringLiteral("查找"), [this] { btnCxClick(); });
    connect(tkey, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnCxClick(); }); });
    // The key runs the search at once with the text already typed and leaves the cursor in the
    // field for the next one.
    bindKey(Qt::Key_F2, [this] { tkey->setFocus(); btnCxClick(); });
    auto* search = new QHBoxLayout;
    search->addWidget(MakeLabel(this, QStringLiteral("输入单据信息进行查找(F2)：")));
    search->addWidget(tkey, 1);
    search->addWidget(btnCx);

    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150).count(QStringLiteral("单据数："));
    cxGrid2View->addColumn(QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 80);
    cxGrid2View->addColumn(QStringLiteral("j_sn"), QStringLiteral("单据号"), 110);
    cxGrid2View->addColumn(QStringLiteral("j_yfje"), QStringLiteral("应付金额"), 85).money().sum();
    cxGrid2View->addColumn(QStringLiteral("j_sfje"), QStringLiteral("实付金额"), 85).money().sum();
    cxGrid2View->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 85).money().sum();
    cxGrid2View->addColumn(QStringLiteral("j_yhje"), QStringLiteral("优惠金额"), 85).money().sum();
    cxGrid2View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid2View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid2View->addColumn(QStringLiteral("j_note"), QStringLiteral("备注"), 120);
    // ghs_jm is searched although the grid has no column for it, so the query in FormActivate has
    // to keep selecting it.
    cxGrid2View->setKeywordFields(
        {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("j_sn"), QStringLiteral("u_name"), QStringLiteral("a_name")});
    cxGrid2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Jhd")));
    connect(cxGrid2View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOKClick(); }); });

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(cxGrid2View, 1);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(860, 420);
}

// Remembers the request for btnOKClick and zeroes the count, since the kept form would otherwise
// return the former number when it is left without copying.
int TF_Spxs_Cgd_Import::run(const ReceiptCopyRequest& request)
{
    request_ = request;
    copied_ = 0;
    exec();
    return copied_;
}

void TF_Spxs_Cgd_Import::FormActivate()
{
    // The search text and the filter are cleared together; a filter left alone would hide receipts
    // while the field looks empty.
    tkey->clear();
    cxGrid2View->filterKeyword(QString());
    // The open amount is computed as due minus paid: 1000 due and 800 paid show 200. The left
    // joins keep a receipt in the list when its supplier, warehouse or handler is not found.
    OpenQuery(cxGrid2View->query(),
              QStringLiteral("select d.*, s.ghs_name, s.ghs_jm, c.ck_name, u.u_name, d.j_yfje-d.j_sfje as wfje "
                             "from kzm_jhd d left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn "
                             "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn "
                             "order by d.id desc"));
}

void TF_Spxs_Cgd_Import::btnCxClick()
{
    // Filters the rows already loaded and runs no new query, so receipts posted meanwhile appear
    // at the next activation. Spaces around the keyword are dropped.
    cxGrid2View->filterKeyword(tkey->text().trimmed());
}

void TF_Spxs_Cgd_Import::btnOKClick()
{
    Query* q = cxGrid2View->query();
    // The row test is needed besides the empty test: a keyword that matches nothing leaves the
    // grid without a current row while the query still holds receipts.
    if (!q->active() || q->isEmpty() || cxGrid2View->currentRow() < 0) return;
    const Outcome<int> n = CopyReceiptLines(PostingContext::Current(), q->str(QStringLiteral("j_sn")), request_.docNo, request_.target);
    // A refusal leaves the list open for another choice, and copied_ stays 0.
    if (!n) {
        ShowInfo(n.refusal());
        return;
    }
    copied_ = *n;
    closeWithoutAsking();
}

void TF_Spxs_Cgd_Import::FormClose()
{
    cxGrid2View->filterKeyword(QString());
    cxGrid2View->query()->close();
}

int CopyLinesFromReceipt(const ReceiptCopyRequest& request, QWidget* opener)
{
    TF_Spxs_Cgd_Import* w = Kept(F_Spxs_Cgd_Import);
    // The window is placed before run(), which blocks until it closes. For an opener whose client
    // area starts at 100, 50 on the screen it goes to 115, 228; without an opener no position is
    // set.
    if (opener) w->move(opener->mapToGlobal(QPoint(15, 178)));
    return w->run(request);
}

} // namespace sales
