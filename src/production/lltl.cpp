#include "production/lltl.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/lookups.h"
#include "core/query.h"
#include "inventory/engine/docquery.h"
#include "inventory/engine/documentkinds.h"
#include "inventory/engine/kcdb_rules.h"
#include "inventory/kcdb_cx.h"
#include "inventory/kcdb_import.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/docpanels.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/pickers.h"
#include "platform/report.h"
#include "platform/toast.h"
#include "production/engine/lltl_posting.h"
#include "production/lltl_add.h"
#include "production/lltl_sele.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Lltl> F_Lltl;

namespace {

// The form when "report/lltld.fr3" is missing beside the program.
const char* const kPickLayout =
    "{{page size=A4 orientation=portrait margins=10}}"
    "<p align=\"center\" style=\"font-size:16pt; font-weight:bold\">领料退料单</p>"
    "<table width=\"100%\"><tr><td>单号：{{gl_djh}}</td><td>领出仓库：{{ckOut}}</td><td>领入仓库：{{ckIn}}</td>"
    "<td>日期：{{jhDate}}</td></tr></table>"
    "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">"
    "<thead><tr><th>商品名称</th><th>单位</th><th>规格型号</th><th>颜色</th><th>数量</th></tr></thead>"
    "{{#rows}}<tr><td>{{g_name}}</td><td>{{dw_name}}</td><td>{{gg_name}}</td><td>{{color_name}}</td>"
    "<td align=\"right\">{{db_sl|qty}}</td></tr>{{/rows}}"
    "<tr><td colspan=\"4\">合计</td><td align=\"right\">{{@sum db_sl|qty}}</td></tr></table>"
    "<p>经办人：{{uName}}</p>";

} // namespace

TF_Lltl::TF_Lltl(QWidget* parent)
    : TForm(QStringLiteral("F_Lltl"), QStringLiteral("领料退料"), parent), doc_(new DocEntry(this, inventory::TransferKind()))
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->addTab(buildEntryTab(), QStringLiteral("领料退料单"));
    buildQueryTab();
    auto* main = new QVBoxLayout(this);
    main->addWidget(cxPage);
    resize(960, 620);
}

QWidget* TF_Lltl::buildEntryTab()
{
    auto* page = new QWidget(cxPage);
    gldjh = doc_->makeNumber(page, QStringLiteral("gldjh"));
    comCk = MakeCombo(page, QStringLiteral("comCk"));
    comCk2 = MakeCombo(page, QStringLiteral("comCk2"));
    comUser = MakeCombo(page, QStringLiteral("comUser"));
    ConnectStaffCombo(comUser, StaffScope::Stock);
    btnUser = StaffPickerButton(page, comUser, StaffScope::Stock);
    dateCg = doc_->makeDate(page, QStringLiteral("dateCg"));
    tnote = MakeEdit(page, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    ShowPickerButtonsOnFocus({{comUser, btnUser}}, {comCk, comCk2, dateCg, tnote});

    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("添加商品"), Qt::Key_F2, [this] { btnAddOldClick(); });
    std::tie(btnModi, btnDel, btnPrin) =
        doc_->makeLineButtons(page, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                              [this] { printDocument(false); }, [this] { printDocument(true); });
    auto* inout = new QMenu(this);
    inout->addAction(QStringLiteral("从Excel导入库存调拨单(&E)"), this, [this] { Guarded([this] { importLines(); }); });
    inout->addAction(QStringLiteral("导出库存调拨单到Excel(&X)"), this,
                     [this] { Guarded([this] { ExportGridWithDialog(cxGrid, this); }); });
    btnInOut = MenuButton(page, QStringLiteral("btnInOut"), QStringLiteral("导入、导出"), inout);
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();

    Query* lines = F_DataModule->ownQuery(this, QStringLiteral("Q_Dbsp"));
    cxGrid = doc_->makeGrid(page, lines, [this] { btnModiClick(); }, QStringLiteral("cxGrid"));
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200);
    cxGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 120);
    cxGrid->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid->addColumn(QStringLiteral("db_sl"), QStringLiteral("数量"), 90).quantity().sum();
    cxGrid->setQuery(lines);
    doc_->setLinesSql([](const QString& no) { return inventory::TransferPrintLinesSql(no); });
    doc_->onLinesChanged = [this] {
        const bool any = doc_->lineCount() > 0;
        doc_->setLinesShown(any);
        // The leaving warehouse stays while lines of its goods are on the document.
        comCk->setEnabled(!any);
    };
    doc_->onRenumbered = doc_->onLinesChanged;
    doc_->setLinesMenu([this](QMenu* m) {
        FillDocLinesMenu(m, doc_->linesMenu('W', [this] { btnAddOldClick(); }, [this] { btnModiClick(); },
                                            [this] { btnDelClick(); }, [this] { printDocument(false); },
                                            [this] { printDocument(true); }));
    });

    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, QStringLiteral("单号："), gldjh);
    AddField(fields, 0, 1, QStringLiteral("调拨日期："), dateCg);
    AddField(fields, 1, 0, QStringLiteral("领出仓库："), comCk);
    AddField(fields, 1, 1, QStringLiteral("领入仓库："), comCk2);
    AddField(fields, 2, 0, QStringLiteral("经办人："), FieldWithButton(comUser, btnUser));
    AddField(fields, 2, 1, QStringLiteral("备注："), tnote);
    auto* l = new QVBoxLayout(page);
    l->addLayout(fields);
    l->addWidget(cxGrid, 1);
    l->addLayout(ButtonBar({btnAddOld, btnInOut, btnModi, btnDel, btnPrin, btnOK, btnCancel}));
    return page;
}

void TF_Lltl::buildQueryTab()
{
    queryTab = new DocQueryTab(cxPage, {.queries = QStringLiteral("Q_Lltl")});
    DocQueryTab* t = queryTab;
    auto transfers = [this, t] { return inventory::TransferQuery{t->from(), t->to(), filterOut_, filterIn_, filterHandler_}; };
    t->documentsSql = [transfers] { return inventory::TransferDocumentsSql(transfers()); };
    t->summarySql = [transfers] { return inventory::TransferSummarySql(transfers()); };
    t->detailSql = [transfers] { return inventory::TransferDetailSql(transfers()); };
    t->linesSql = [](const QString& no) { return inventory::TransferLinesSql(no); };
    t->goodsDocumentsSql = [transfers](const QString& g) { return inventory::TransferGoodsDocumentsSql(transfers(), g); };
    t->viewChosen = [this] { filterOut_ = filterIn_ = filterHandler_ = QString(); };
    t->filter = [this, t] {
        if (const auto c = Kept(inventory::F_Kcdb_Cx)->run()) {
            filterOut_ = c->sending;
            filterIn_ = c->receiving;
            filterHandler_ = c->handler;
            t->runQuery();
        }
    };
    t->showDocument = [this](const QString& no) { showTransfer(no); };
    using V = DocQueryTab::View;
    t->listReport = [](V v) -> ListReport {
        if (v == V::Summary)
            return {.title = QStringLiteral("库存调拨货品汇总表"),
                    .columns = {{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"dw_name", "单位"}, {"sl", "领退数量", "qty"},
                                {"gg_name", "规格型号"}, {"color_name", "颜色"}, {"g_bz", "备注"}},
                    .footer = QStringLiteral("合计 {{@sum sl|qty}}")};
        if (v == V::Detail)
            return {.title = QStringLiteral("库存调拨货品明细表"),
                    .columns = {{"db_dbrq", "领退日期"}, {"gl_djh", "领退单号"}, {"g_name", "商品名称"},
                                {"db_sl", "领退数量", "qty"}, {"dcck", "领出仓库"}, {"drck", "领入仓库"},
                                {"u_name", "经办人"}, {"db_note", "备注"}},
                    .footer = QStringLiteral("合计 {{@sum db_sl|qty}}")};
        return {.title = QStringLiteral("库存调拨货品单据表"),
                .columns = {{"gl_djh", "单据号"}, {"db_dbrq", "日期"}, {"dcck", "领出仓库"}, {"drck", "领入仓库"},
                            {"u_name", "经办人"}, {"a_name", "操作员"}, {"db_note", "备注"}},
                .footer = QStringLiteral("记录数：{{@count}}")};
    };
    auto col = [](DataGrid* g, const char* f, const char* c, int w = 80) -> GridColumn& {
        return g->addColumn(QString::fromUtf8(f), QString::fromUtf8(c), w);
    };
    col(t->cxGrid2, "gl_djh", "单据号", 120).count(QStringLiteral("单据合计："));
    col(t->cxGrid2, "dcck", "领出仓库");
    col(t->cxGrid2, "drck", "领入仓库");
    col(t->cxGrid2, "db_dbrq", "调拨日期");
    col(t->cxGrid2, "u_name", "经办人");
    col(t->cxGrid2, "a_name", "操作员");
    col(t->cxGrid2, "db_note", "备注", 220);
    col(t->cxGrid3, "g_sn", "商品编号").count(QStringLiteral("商品合计："));
    col(t->cxGrid3, "g_name", "商品名称", 150);
    col(t->cxGrid3, "db_sl", "数量").quantity().sum().redFooter();
    col(t->cxGrid3, "dw_name", "单位", 50);
    col(t->cxGrid3, "gg_name", "规格型号");
    col(t->cxGrid3, "color_name", "颜色", 50);
    col(t->cxGrid4, "g_sn", "商品编号").count(QStringLiteral("合计："));
    col(t->cxGrid4, "g_name", "商品名称", 150);
    col(t->cxGrid4, "sl", "领退数量").quantity().sum();
    col(t->cxGrid4, "dw_name", "单位", 50);
    col(t->cxGrid4, "gg_name", "规格型号");
    col(t->cxGrid4, "color_name", "颜色", 50);
    col(t->cxGrid4, "g_sccs", "生产厂商");
    col(t->cxGrid4, "g_bz", "备注", 150);
    col(t->cxGrid5, "gl_djh", "领退单号", 120).count(QStringLiteral("单据合计："));
    col(t->cxGrid5, "g_sn", "商品编号");
    col(t->cxGrid5, "db_sl", "领退数量").quantity().sum();
    col(t->cxGrid5, "dcck", "领出仓库");
    col(t->cxGrid5, "drck", "领入仓库");
    col(t->cxGrid5, "db_dbrq", "领退日期");
    col(t->cxGrid5, "u_name", "经办人");
    col(t->cxGrid5, "a_name", "操作员");
    col(t->cxGrid5, "db_note", "备注", 220);
    col(t->cxGrid6, "db_dbrq", "领退日期").count(QStringLiteral("合计："));
    col(t->cxGrid6, "gl_djh", "领退单号", 120);
    col(t->cxGrid6, "g_sn", "商品编号");
    col(t->cxGrid6, "g_name", "商品名称", 150);
    col(t->cxGrid6, "dcck", "领出仓库");
    col(t->cxGrid6, "drck", "领入仓库");
    col(t->cxGrid6, "db_sl", "领退数量").quantity().sum();
    col(t->cxGrid6, "u_name", "经办人");
    col(t->cxGrid6, "a_name", "操作员");
    col(t->cxGrid6, "db_note", "备注", 220);
    cxPage->addTab(t, QStringLiteral("领料退料情况"));
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 1) return;
        Guarded([this] {
            filterOut_ = filterIn_ = filterHandler_ = QString();
            queryTab->reset();
            queryTab->runQuery();
        });
    });
}

void TF_Lltl::loadForm(Report& r, const QString& no, const QString& date, const QString& handler, const QString& out,
                       const QString& in) const
{
    if (!r.loadFromFileOrEmpty(Report::templatePath(QStringLiteral("lltld.fr3")))) r.setTemplate(QString::fromUtf8(kPickLayout));
    const auto vars = inventory::StockTransferReportVariables(no, date, handler.trimmed(), out.trimmed(), in.trimmed());
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    const SqlText s = inventory::TransferPrintLinesSql(no);
    OpenQuery(F_DataModule->Q_GoodsPrin, s.sql, s.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

void TF_Lltl::showTransfer(const QString& no)
{
    const Query* row = queryTab->view() == DocQueryTab::View::Summary ? queryTab->cxGrid5->query()
                                                                       : queryTab->upperGrid()->query();
    Report r;
    loadForm(r, no, row->str(QStringLiteral("db_dbrq")), row->str(QStringLiteral("u_name")), row->str(QStringLiteral("dcck")),
             row->str(QStringLiteral("drck")));
    r.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Lltl::FormActivate()
{
    {
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    prepare();
}

void TF_Lltl::prepare()
{
    DocEntry::Preparing preparing(*doc_);
    tnote->clear();
    filterOut_ = filterIn_ = filterHandler_ = QString();
    dateCg->setDate(QDate::currentDate());
    // A number this copy still holds for today keeps its lines.
    const QString no = docNo();
    if (no.isEmpty() || no.mid(2, 6) != QDate::currentDate().toString(QStringLiteral("yyMMdd")) || !HoldsDocNo(no))
        doc_->startNew();
    FillStaffCombo(comUser, StaffScope::Stock);
    comUser->setCurrentIndex(comUser->count() > 1 ? 0 : -1);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    SelectComboCode(comCk, DefaultWarehouseCode());
    FillCodeCombo(comCk2, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    comCk2->setCurrentIndex(comCk2->count() > 1 ? 1 : -1);
    doc_->refresh();
}

void TF_Lltl::reloadLines()
{
    doc_->refresh();
}

void TF_Lltl::btnAddOldClick()
{
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (const auto picked = PickMaterialLines({docNo(), CurrentComboCode(comCk)}, this); picked && picked->count > 0)
        comUser->setFocus();
    doc_->refresh();
}

void TF_Lltl::btnModiClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    Query* q = cxGrid->query();
    TransferLineRequest r;
    r.mode = TransferLineRequest::Mode::DocumentLine;
    r.goods = q->str(QStringLiteral("g_sn"));
    r.warehouse = CurrentComboCode(comCk);
    r.qty = q->money(QStringLiteral("db_sl"));
    if (const std::optional<Money> qty = EditPickLine(r, this)) {
        inventory::SetTransferLineQty(*id, *qty);
        doc_->refresh();
        q->locate(QStringLiteral("id"), *id);
    }
}

void TF_Lltl::btnDelClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    inventory::DeleteTransferLine(*id);
    doc_->refresh();
}

bool TF_Lltl::btnOKClick()
{
    const Outcome<> ok = inventory::CheckTransferSave({inventory::TransferLineCount(docNo()), comUser->currentText().trimmed(), comCk->currentText().trimmed(),
                                            comCk2->currentText().trimmed()});
    if (!ok) {
        ShowInfo(WithHandlerHint(ok.refusal(), StaffScope::Stock));
        return false;
    }
    if (!AskYesNo(QStringLiteral("单据保存后不能再修改，是否确认保存！"))) return false;
    const MaterialPick p{docNo(), CurrentComboCode(comCk), CurrentComboCode(comCk2),
                         dateCg->date().toString(QStringLiteral("yyyy-MM-dd")), CurrentComboCode(comUser), tnote->text()};
    if (const Outcome<int> posted = PostMaterialPick(PostingContext::Current(), p); !posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    ShowToast(QStringLiteral("信息已成功保存！"));
    // The posted number is no longer held: the preparation reserves the next.
    prepare();
    return true;
}

void TF_Lltl::printDocument(bool preview)
{
    if (comCk->currentText().trimmed() == comCk2->currentText().trimmed()) {
        ShowInfo(QStringLiteral("调出仓库与调入仓库不能相同！"));
        return;
    }
    const auto load = [this](Report& r) {
        loadForm(r, docNo(), dateCg->date().toString(QStringLiteral("yyyy-MM-dd")), comUser->currentText(),
                 comCk->currentText(), comCk2->currentText());
    };
    if (preview) doc_->preview(load);
    else doc_->print(load, 1);
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Lltl::importLines()
{
    // The import writes its lines under this window's number.
    Kept(inventory::F_Kcdb_Import)->run(docNo());
    doc_->refresh();
}

bool TF_Lltl::FormCloseQuery()
{
    return doc_->askOnClose(
        [this] {
            bool saved = false;
            Guarded([&] { saved = btnOKClick(); });
            // A refused save keeps the window open with the document as it was.
            return saved;
        },
        [this] { inventory::ClearTransferLines(docNo()); });
}

void TF_Lltl::FormClose()
{
    cxGrid->query()->close();
    queryTab->closeLists();
    // A number left without lines is given up; the next showing reserves one.
    if (inventory::TransferLineCount(docNo()) == 0) doc_->giveUp();
}

} // namespace production
