/*
 * Imports a transfer's lines from an Excel workbook in two pages. Opening a file reads its rows
 * and stages them in kzm_tempspxf, the second page shows each row with its verdict, and F5 turns
 * the staged rows into transfer lines. The transfer's number is both staging key and target, so
 * prepare() has to set it before a file is read. staged_ remembers that rows are waiting, and
 * closing the window uses it to clear those that were not imported.
 */
#include "inventory/kcdb_import.h"
#include "platform/filedialogs.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/settings.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kcdb_Import> F_Kcdb_Import;

TF_Kcdb_Import::TF_Kcdb_Import(QWidget* parent)
    : TForm(QStringLiteral("F_Kcdb_Import"), QStringLiteral("库存调拨单导入"), parent)
{
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    auto* p1 = new QWidget(pages);
    auto* l1 = new QVBoxLayout(p1);
    auto* title1 = MakeLabel(p1, QStringLiteral("第一步：准备导入数据"));
    SetRole(title1, QStringLiteral("caption"));
    l1->addWidget(title1);
    l1->addWidget(MakeLabel(p1, QStringLiteral("操作说明：\n1. 按照软件提供的Excel模板的格式准备数据，标题为红色的列必须输入；\n"
                                              "2. 工作表的名称与文件名相同；\n3. 点击“打开文件”选择要导入的文件。")));
    urlExcel = MakeLabel(p1, QStringLiteral("<a href=\"#\">软件提供的Excel模板</a>"), QStringLiteral("urlExcel"));
    connect(urlExcel, &QLabel::linkActivated, this, [this] {
        Guarded([] {
            // The template is looked up below the program's directory, not the working directory,
            // so the link works only if the file lies there.
            QDesktopServices::openUrl(
                QUrl::fromLocalFile(QDir(ProgramDir()).filePath(QStringLiteral("模板文件/库存调拨单模板.xls"))));
        });
    });
    l1->addWidget(urlExcel);
    l1->addStretch(1);
    btnOpen = KeyButton(this, QStringLiteral("btnOpen"), QStringLiteral("打开文件"), Qt::Key_F2, [this] { btnOpenClick(); });
    btnNext3 = MakeButton(p1, QStringLiteral("btnNext3"), QStringLiteral("下一步(&N)"), [this] { btnNext3Click(); });
    btnExit3 = MakeButton(p1, QStringLiteral("btnExit3"), QStringLiteral("取消(Esc)"), [this] { close(); });
    l1->addLayout(ButtonBar({btnOpen, btnNext3, btnExit3}));
    pages->addWidget(p1);

    auto* p2 = new QWidget(pages);
    auto* l2 = new QVBoxLayout(p2);
    auto* title2 = MakeLabel(p2, QStringLiteral("选择要导入的 商品"));
    SetRole(title2, QStringLiteral("caption"));
    l2->addWidget(title2);
    l2->addWidget(MakeLabel(p2, QStringLiteral("符号：  ✔ 表示数据正确   ⚠ 表示数据存在问题，但可导入   ✘ 表示不可导入   "
                                              "“提示信息”列有详细说明")));
    cxGrid1View = new DataGrid(p2, QStringLiteral("cxGrid1View"));
    // The tones use the same ts_dzl that btnNext3Click() turns into the mark: 0 is a green ✔ and 2
    // a red ✘, while 1, the ⚠, meets neither condition and gets no tone here.
    cxGrid1View->addColumn(QStringLiteral("mark"), QString(), 30)
        .toneWhen(GridTone::Red, [](const GridRow& r) { return r.number(QStringLiteral("ts_dzl")) == 2; })
        .toneWhen(GridTone::Green, [](const GridRow& r) { return r.number(QStringLiteral("ts_dzl")) == 0; });
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 70).quantity();
    cxGrid1View->addColumn(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160);
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_JhImport")));
    l2->addWidget(cxGrid1View, 1);
    // Going back starts over with the same number: the counts are dropped and a file has to be
    // read again before the next page can be reached.
    btnPrev4 = MakeButton(p2, QStringLiteral("btnPrev4"), QStringLiteral("上一步(&P)"), [this] { prepare(docNo_); });
    btnImport = KeyButton(this, QStringLiteral("btnImport"), QStringLiteral("导入"), Qt::Key_F5, [this] { btnImportClick(); });
    btnExit4 = MakeButton(p2, QStringLiteral("btnExit4"), QStringLiteral("取消(Esc)"), [this] { close(); });
    l2->addLayout(ButtonBar({btnPrev4, btnImport, btnExit4}));
    pages->addWidget(p2);
    bindKey(Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(pages);
    resize(760, 480);
}

int TF_Kcdb_Import::run(const QString& docNo)
{
    // Sets the count to 0 first, so a window left without importing returns 0.
    prepare(docNo);
    exec();
    return imported_;
}

// staged_ is not reset here. After going back from the second page the rows already read are still
// in the table, and the flag is what makes FormClose() clear them.
void TF_Kcdb_Import::prepare(const QString& docNo)
{
    docNo_ = docNo;
    imported_ = 0;
    pages->setCurrentIndex(0);
    btnNext3->setEnabled(false);
    cxGrid1View->query()->close();
    counts_ = {};
}

void TF_Kcdb_Import::btnOpenClick()
{
    const QString path = AskOpenFile(this, QString(), QString(), QStringLiteral("(*.xls)"));
    // An empty path means no file was chosen; rows read earlier and their counts stay as they are.
    if (!path.isEmpty()) readFile(path);
}

void TF_Kcdb_Import::readFile(const QString& path)
{
    const Outcome<QList<TransferImportRow>> rows = ReadTransferWorkbook(path);
    // A refused workbook ends here, before staging, so the rows, counts and button state of an
    // earlier file are kept.
    if (!rows) {
        ShowInfo(rows.refusal());
        return;
    }
    counts_ = StageImportRows(PostingContext::Current(), docNo_, *rows);
    staged_ = true;
    // Enabled for each workbook that could be read, even one without rows; btnImportClick() turns
    // that case away.
    btnNext3->setEnabled(true);
}

void TF_Kcdb_Import::btnNext3Click()
{
    pages->setCurrentIndex(1);
    Query* q = cxGrid1View->query();
    // The left join keeps rows whose code is not in kzm_goods, so the operator sees them with
    // their message in ts_note. Any ts_dzl other than 0 or 1, null included, is marked ✘.
    q->setSql(QStringLiteral("select t.id, case when t.ts_dzl=0 then '✔' when t.ts_dzl=1 then '⚠' else '✘' end as mark, "
                             "t.g_sn, g.g_name, g.dw_name, g.gg_name, t.ts_sl, t.ts_dzl, t.ts_note from kzm_tempspxf t "
                             "left join kzm_goods g on g.g_sn=t.g_sn where t.yl_djh=? order by t.id"),
              {docNo_});
    q->open();
}

void TF_Kcdb_Import::btnImportClick()
{
    if (counts_.rows == 0) {
        ShowInfo(QStringLiteral("模板中没有数据，不能进行导入操作！"));
        return;
    }
    // The number is passed twice because the rows were staged under the transfer's own number and
    // go to that same transfer.
    imported_ += ImportStagedRows(PostingContext::Current(), docNo_, docNo_);
    // Cleared before the window closes, so that FormClose() does not run ClearScratch() on this
    // number after the import.
    staged_ = false;
    // The summary needs the counts, so it has to be shown before they are emptied.
    ShowInfo(TransferImportSummary(counts_));
    counts_ = {};
    closeWithoutAsking();
}

void TF_Kcdb_Import::FormClose()
{
    // Rows read and not imported are no lines of anything: the goods picker
    // would otherwise copy them onto a transfer.
    if (staged_) ClearScratch(docNo_);
    staged_ = false;
    counts_ = {};
    // imported_ is left alone during closing, because run() returns it after exec() has ended.
    cxGrid1View->query()->close();
}

} // namespace inventory
