/*
 * Splits one stocked goods into several, bundles several into one, and searches the posted
 * documents of both kinds. The split and bundle tabs are two Entry objects built and driven by the
 * same methods, with e.kind choosing names, SQL and posting. An entry runs from initEntry through
 * choosing the goods and lines to nextClick, which checks and previews, and okClick, which posts
 * and starts the next document. Both entries share one floating goods panel and chosenGoods_, so
 * initEntry must reset them. run collects the posted numbers, and FormClose gives up what was not
 * posted.
 */
#include "inventory/cfkb.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "core/textutil.h"
#include "inventory/cfkb_add.h"
#include "inventory/cfkb_cx.h"
#include "inventory/cfkb_sele.h"
#include "inventory/engine/cfkb_posting.h"
#include "inventory/engine/documentkinds.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/openers.h"
#include "platform/report.h"
#include "platform/toast.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Cfkb> F_Cfkb;

namespace {

bool IsSplit(const TF_Cfkb::Entry& e)
{
    return e.kind == CfkbKind::Split;
}

// The names of a control on the split tab and on the bundle tab.
QString Named(const TF_Cfkb::Entry& e, const char* split, const char* bundle)
{
    return QString::fromUtf8(IsSplit(e) ? split : bundle);
}

} // namespace

TF_Cfkb::TF_Cfkb(QWidget* parent) : TForm(QStringLiteral("F_Cfkb"), QStringLiteral("商品拆分捆绑"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));

    // The goods list panel comes first: while it is shown F5 and Esc are its own.
    RzPanel_Goods = new QFrame(this);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    RzPanel_Goods->setFrameShape(QFrame::Box);
    RzPanel_Goods->setAutoFillBackground(true);
    tGoods = MakeEdit(RzPanel_Goods, QStringLiteral("tGoods"));
    RefusePunctuation(tGoods);
    goodsGrid = new DataGrid(RzPanel_Goods, QStringLiteral("cxGridGoods"));
    goodsGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    goodsGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    goodsGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    goodsGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    goodsGrid->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    goodsGrid->addColumn(QStringLiteral("kc"), QStringLiteral("库存数量"), 80).quantity();
    goodsGrid->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    goodsGrid->setQuery(F_DataModule->query(QStringLiteral("Q_Goods3")));
    connect(goodsGrid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { takeGoodsRow(); }); });
    // textEdited fires for typing only, so clearing tGoods from code does not filter the list; the
    // callers reset the filter themselves.
    connect(tGoods, &QLineEdit::textEdited, this, [this](const QString& t) { goodsGrid->filterKeyword(t.trimmed()); });
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5,
                      [this] { return goodsPanelShown(); }, [this] { takeGoodsRow(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape,
                        [this] { return goodsPanelShown(); }, [this] { RzPanel_Goods->hide(); });
    auto* find = new QHBoxLayout;
    find->addWidget(MakeLabel(RzPanel_Goods, QStringLiteral("查找商品：")));
    find->addWidget(tGoods, 1);
    auto* pl = new QVBoxLayout(RzPanel_Goods);
    pl->addLayout(find);
    pl->addWidget(goodsGrid, 1);
    pl->addLayout(ButtonBar({btnOk, btnExit}));
    RzPanel_Goods->resize(620, 280);
    RzPanel_Goods->hide();

    cxPage->addTab(buildEntry(cf, CfkbKind::Split).page, QStringLiteral("商品拆分"));
    cxPage->addTab(buildEntry(kb, CfkbKind::Bundle).page, QStringLiteral("商品捆绑"));
    cxPage->addTab(buildQueryTab(), QStringLiteral("拆分、捆绑查询"));
    // Connected after the tabs are added, because adding the first tab already changes the current
    // index and would run tabChanged on a half-built window.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) { Guarded([this, i] { tabChanged(i); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(cxPage);
    // The panel is in no layout. It is a child of the window that floats above the tabs and is
    // moved under the goods field when opened.
    RzPanel_Goods->raise();
    resize(920, 620);
}

// Builds the entry and preview pages for one kind. The lambdas keep a reference to e, so e must
// live as long as the window, as the members cf and kb do.
TF_Cfkb::Entry& TF_Cfkb::buildEntry(Entry& e, CfkbKind kind)
{
    // The kind must be set before the first call of Named, which chooses the control names by it.
    e.kind = kind;
    e.doc = std::make_unique<DocEntry>(this, DocumentKindOf(kind));
    const bool split = kind == CfkbKind::Split;
    const QString word = split ? QStringLiteral("拆分") : QStringLiteral("捆绑");
    e.page = new QWidget;
    e.page->setObjectName(Named(e, "cxTab1", "cxTab2"));
    e.panels = new QStackedWidget(e.page);
    e.panels->setObjectName(Named(e, "panelsCf", "panelsKb"));

    // Entry panel.
    auto* entry = new QWidget(e.panels);
    entry->setObjectName(Named(e, "RzPanel_Cf2", "RzPanel_Kb2"));
    auto* hint = MakeLabel(entry, split ? QStringLiteral("商品拆分是把库存中已有的某种商品拆分成其他几种商品!")
                                        : QStringLiteral("商品捆绑是把库存中已有的几种商品捆绑成其他某种商品!"));
    SetRole(hint, QStringLiteral("hint"));
    e.gldjh = e.doc->makeNumber(entry, Named(e, "gldjh", "gldjhkb"));
    e.date = e.doc->makeDate(entry, Named(e, "dateCf", "dateKb"));
    e.comCk = MakeCombo(entry, Named(e, "comCkCf", "comCkKb"));
    connect(e.comCk, &QComboBox::currentIndexChanged, this, [this, &e] {
        // Filling the combo or selecting a warehouse from code also fires this signal. Without the
        // flag, warehouseChanged would run in the middle of initEntry.
        if (!initialising_) Guarded([this, &e] { warehouseChanged(e); });
    });
    e.tsp = MakeEdit(entry, Named(e, "tspcf", "tspkb"), 32);
    RefusePunctuation(e.tsp);
    // textEdited ignores setText, so showHead can write the goods code without opening the goods
    // list again.
    connect(e.tsp, &QLineEdit::textEdited, this, [this, &e] { Guarded([this, &e] { goodsTyped(e); }); });
    e.btnGoods = PickerButton(entry, Named(e, "btnGoodsSele", "btnSpeedKb1"), [this, &e] { openGoodsList(e); });
    e.tsl = new CurrencyEdit(entry, Named(e, "tslcf", "tslkb"));
    connect(e.tsl, &CurrencyEdit::valueChanged, this, [this, &e] { quantityChanged(e); });

    auto* head = new QGridLayout;
    AddField(head, 0, 0, word + QStringLiteral("日期："), e.date);
    AddField(head, 0, 1, split ? QStringLiteral("出库仓库：") : QStringLiteral("入库仓库："), e.comCk);
    AddField(head, 1, 0, split ? QStringLiteral("被拆商品编号：") : QStringLiteral("捆绑成的商品："),
             FieldWithButton(e.tsp, e.btnGoods));
    AddField(head, 1, 1, word + QStringLiteral("数量："), e.tsl);

    auto* info = new QGroupBox(split ? QStringLiteral("被拆分的商品信息") : QStringLiteral("捆绑成的商品信息"), entry);
    auto* ig = new QGridLayout(info);
    const QString sfx = split ? QString() : QStringLiteral("kb");
    e.g_name = AddInfo(ig, 0, 0, split ? QStringLiteral("被拆商品名称：") : QStringLiteral("捆绑成的商品："),
                       QStringLiteral("g_name") + sfx);
    e.gg_name = AddInfo(ig, 0, 1, QStringLiteral("规格型号："), QStringLiteral("gg_name") + sfx);
    e.dw_name = AddInfo(ig, 0, 2, QStringLiteral("单        位："), QStringLiteral("dw_name") + sfx);
    e.color_name = AddInfo(ig, 0, 3, QStringLiteral("颜        色："), QStringLiteral("color_name") + sfx);
    e.kc_sl = AddInfo(ig, 1, 0, QStringLiteral("当前库存："), QStringLiteral("kc_sl") + sfx);
    e.kc_cbj = AddInfo(ig, 1, 1, QStringLiteral("成  本  价："), QStringLiteral("kc_cbj") + sfx);
    e.zje = AddInfo(ig, 1, 2, word + QStringLiteral("总额："), Named(e, "cfzje", "kbzje"));
    SetRole(e.zje, QStringLiteral("money"));

    auto* linesBox = new QGroupBox(split ? QStringLiteral("拆分成的商品") : QStringLiteral("捆绑的商品"), entry);
    e.lines = e.doc->makeGrid(linesBox, F_DataModule->query(split ? QStringLiteral("Q_Cfsp") : QStringLiteral("Q_Kbsp")),
                              [this, &e] { btnModiClick(e); }, Named(e, "cxGridCf", "cxGridKb"));
    // The lines are selected by document number, and the lambda holds a copy of kind, so it does
    // not depend on this call's locals.
    e.doc->setLinesSql([kind](const QString& no) { return SplitBundleLinesSql(kind, no); });
    e.doc->onLinesChanged = [this, &e] { linesChanged(e); };
    e.lines->addColumn(QStringLiteral("g_name"), split ? QStringLiteral("拆分成商品的名称") : QStringLiteral("被捆绑的商品名称"), 160)
        .count(QStringLiteral("商品数："));
    e.lines->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    e.lines->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    e.lines->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    // The prefix of the line columns: a split reads cf_dj, cf_sl and cf_zje, a bundle kb_dj, kb_sl
    // and kb_zje.
    const QString c = split ? QStringLiteral("cf") : QStringLiteral("kb");
    e.lines->addColumn(c + QStringLiteral("_dj"), word + QStringLiteral("单价"), 80).money();
    e.lines->addColumn(c + QStringLiteral("_sl"), word + QStringLiteral("数量"), 80).quantity().sum();
    e.lines->addColumn(c + QStringLiteral("_zje"), QStringLiteral("总金额"), 90).money().sum();
    // Lines move against the head: a split takes its head goods out of stock and brings the lines
    // in, a bundle the reverse. The warehouse title changes accordingly.
    e.lines->addColumn(QStringLiteral("ck_name"), split ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 90);
    e.lines->setQuery(e.doc->lines());

    // Both entries bind the same keys on the same window, and the query tab binds F2 as well. This
    // test of tab and page decides which binding answers.
    auto entryShown = [this, &e] { return cxPage->currentWidget() == e.page && e.panels->currentIndex() == 0; };
    e.btnAdd = KeyButton(this, Named(e, "btnAdd", "btnAddkb"), QStringLiteral("新增商品"), Qt::Key_F2, entryShown,
                         [this, &e] { btnAddClick(e); });
    // The visibility test keeps the key from working while the button is hidden for a document
    // without lines.
    e.btnModi = KeyButton(this, Named(e, "btnTab2Modi", "btnTab2Modikb"), QStringLiteral("修改商品"), Qt::Key_F3,
                          [entryShown, &e] { return entryShown() && e.btnModi->isVisible(); }, [this, &e] { btnModiClick(e); });
    e.btnDele = KeyButton(this, Named(e, "btnDele", "btnDelekb"), QStringLiteral("删除商品"), Qt::Key_F4,
                          [entryShown, &e] { return entryShown() && e.btnDele->isVisible(); }, [this, &e] { btnDeleClick(e); });
    auto* prin = new QMenu(this);
    prin->addAction(QStringLiteral("预览单据(&Z)"), this, [this, &e] { Guarded([this, &e] { printDocument(e, true); }); });
    prin->addAction(QStringLiteral("打印单据(&Y)"), this, [this, &e] { Guarded([this, &e] { printDocument(e, false); }); });
    e.btnPrin = MenuButton(entry, Named(e, "btnPrin", "btnPrinKb"), QStringLiteral("打印单据"), prin);
    SetButtonKey(this, e.btnPrin, Qt::Key_F8, [&e] { e.btnPrin->showMenu(); },
                 [entryShown, &e] { return entryShown() && e.btnPrin->isVisible(); });
    // These three buttons make sense only with lines present; linesChanged passes that state on
    // through setLinesShown.
    e.doc->showWithLines({e.btnModi, e.btnDele, e.btnPrin});

    e.comUser = MakeCombo(entry, Named(e, "comUserCf", "comUserKb"));
    e.tnote = MakeEdit(entry, Named(e, "tnotecf", "tnotekb"), 100);
    RefusePunctuation(e.tnote);
    e.btnNext = MakeButton(entry, Named(e, "btnNext2", "btnNextKb2"), QStringLiteral("下一步(&N)"), [this, &e] { nextClick(e); });
    e.btnExit2 = MakeButton(entry, Named(e, "btnExit2", "btnExitKb2"), QStringLiteral("取消(Esc)"), [this] { close(); });

    auto* lb = new QVBoxLayout(linesBox);
    lb->addWidget(e.lines, 1);
    lb->addLayout(ButtonBar({e.btnAdd, e.btnModi, e.btnDele, e.btnPrin}));
    auto* foot = new QGridLayout;
    AddField(foot, 0, 0, QStringLiteral("经办人："), e.comUser);
    AddField(foot, 0, 1, QStringLiteral("备 注："), e.tnote);
    auto* el = new QVBoxLayout(entry);
    auto* title = new QHBoxLayout;
    title->addWidget(hint, 1);
    title->addWidget(MakeLabel(entry, QStringLiteral("单号：")));
    title->addWidget(e.gldjh);
    el->addLayout(title);
    el->addLayout(head);
    el->addWidget(info);
    el->addWidget(linesBox, 1);
    el->addLayout(foot);
    el->addLayout(ButtonBar({e.btnNext, e.btnExit2}));
    e.panels->addWidget(entry);

    // Preview panel.
    auto* pv = new QWidget(e.panels);
    pv->setObjectName(Named(e, "RzPanel_Cf3", "RzPanel_Kb3"));
    auto* pvTitle = MakeLabel(pv, word + QStringLiteral("结果"));
    SetRole(pvTitle, QStringLiteral("caption"));
    // One grid shows goods leaving and goods entering. Its footer sums let the operator compare
    // the two amounts, whose difference the text below says is written to expenses.
    e.preview = new DataGrid(pv, Named(e, "cxGridCfTmp", "cxGridKbTmp"));
    e.preview->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("合计："));
    e.preview->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    e.preview->addColumn(QStringLiteral("tmp_cksl"), QStringLiteral("出库数量"), 80).quantity().sum();
    e.preview->addColumn(QStringLiteral("tmp_ckje"), QStringLiteral("出库金额"), 90).money().sum();
    e.preview->addColumn(QStringLiteral("tmp_rksl"), QStringLiteral("入库数量"), 80).quantity().sum();
    e.preview->addColumn(QStringLiteral("tmp_rkje"), QStringLiteral("入库金额"), 90).money().sum();
    e.preview->addColumn(QStringLiteral("tmp_currkc"), QStringLiteral("当前库存数量"), 90).quantity();
    e.preview->addColumn(QStringLiteral("tmp_kc"), word + QStringLiteral("后库存数量"), 100).quantity();
    e.preview->setRedFooter(true);
    e.preview->setQuery(F_DataModule->ownQuery(this, split ? QStringLiteral("Q_CfspTmp") : QStringLiteral("Q_CfspTmp1")));
    auto* pvText = MakeLabel(pv, QStringLiteral("在确定拆分结果没有错误后，点击“确定”按钮完成%1。\n"
                                                "仓库金额与入库金额不相符时，差价将写入营业费用--%1差价中，可在营业情况表中查询。")
                                     .arg(word));
    SetRole(pvText, QStringLiteral("info"));
    pvText->setWordWrap(true);
    e.btnPrev = MakeButton(pv, Named(e, "btnPrev3", "btnPrevKb3"), QStringLiteral("上一步(&P)"), [this, &e] { prevClick(e); });
    // F5 posts only from the preview page, so a document cannot be posted with this key before
    // nextClick has checked it.
    e.btnOk = KeyButton(this, Named(e, "btnOkCf3", "btnOkKb3"), QStringLiteral("确定"), Qt::Key_F5,
                        [this, &e] { return cxPage->currentWidget() == e.page && e.panels->currentIndex() == 1; },
                        [this, &e] { okClick(e); });
    e.btnExit3 = MakeButton(pv, Named(e, "btnExit3", "btnExitKb3"), QStringLiteral("取消(Esc)"), [this] { close(); });
    auto* pl = new QVBoxLayout(pv);
    pl->addWidget(pvTitle);
    pl->addWidget(e.preview, 1);
    pl->addWidget(pvText);
    pl->addLayout(ButtonBar({e.btnPrev, e.btnOk, e.btnExit3}));
    e.panels->addWidget(pv);

    auto* l = new QVBoxLayout(e.page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(e.panels);
    return e;
}

// Everything but the bundle tab yields cf, including the query tab. tabChanged hides the goods
// panel, so a row is taken while an entry tab is showing.
TF_Cfkb::Entry& TF_Cfkb::current()
{
    return cxPage->currentWidget() == kb.page ? kb : cf;
}

bool TF_Cfkb::goodsPanelShown() const
{
    return RzPanel_Goods->isVisible();
}

void TF_Cfkb::FormActivate()
{
    // The request is used up here, so it is applied once and does not preselect goods again.
    const std::optional<SplitBundleRequest> r = std::exchange(request_, std::nullopt);
    cf.panels->setCurrentIndex(0);
    kb.panels->setCurrentIndex(0);
    {
        // Changing the tab would run tabChanged and with it initEntry. The block leaves the single
        // initEntry call below to start the document.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentWidget(r && r->mode == SplitBundleRequest::Mode::Bundle ? kb.page : cf.page);
    }
    for (Entry* e : {&cf, &kb}) {
        // The decimals are applied at each showing rather than once in the constructor, since the
        // window is kept between showings.
        ApplyQtyDecimals(e->tsl);
        for (DataGrid* g : {e->lines, e->preview}) ApplyDecimalFormats(g);
    }
    Entry& e = r && r->mode == SplitBundleRequest::Mode::Bundle ? kb : cf;
    initEntry(e);
    if (r) selectRequested(e, *r);
}

// The handed-over warehouse selected, the goods taken when the list holds it,
// else the list shown.
bool TF_Cfkb::selectRequested(Entry& e, const SplitBundleRequest& r)
{
    // The flag keeps the selection from running warehouseChanged. A name that is not in the combo
    // leaves the first warehouse selected.
    initialising_ = true;
    const int i = e.comCk->findText(r.warehouseName);
    if (i >= 0) e.comCk->setCurrentIndex(i);
    initialising_ = false;
    // The list is read after the warehouse is selected, since its query takes the warehouse from
    // the combo.
    loadGoodsList(e);
    // locate moves the query to the requested goods, and takeGoodsRow then reads that current row,
    // just as it does after a double click.
    if (goodsGrid->query()->locate(QStringLiteral("g_sn"), r.goods)) {
        takeGoodsRow();
        return true;
    }
    openGoodsList(e);
    return false;
}

// Resets an entry to a fresh document: new number, today's date, first handler and warehouse, no
// goods, quantity 1, no lines. It runs at activation, on each change to an entry tab and after a
// successful posting, so whatever was typed before is gone.
void TF_Cfkb::initEntry(Entry& e)
{
    initialising_ = true;
    // This object lives to the end of the method, so all the steps below run while the entry
    // counts as being prepared.
    DocEntry::Preparing preparing(*e.doc);
    chosenGoods_.clear();
    RzPanel_Goods->hide();
    tGoods->clear();
    goodsGrid->filterKeyword(QString());
    e.panels->setCurrentIndex(0);
    e.date->setDate(QDate::currentDate());
    // The new number has to exist before reloadLines, which reads the lines stored under it.
    e.doc->startNew();
    FillCodeComboTrailer(e.comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), QStringLiteral("where u_kc<>0 and coalesce(u_name,'')<>''"), QString());
    if (e.comUser->count() > 0) e.comUser->setCurrentIndex(0);
    e.tnote->clear();
    FillCodeCombo(e.comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (e.comCk->count() > 0) e.comCk->setCurrentIndex(0);
    // The labels are blanked before the quantity is set. setValue can fire quantityChanged, which
    // returns early while the stock and cost labels are empty.
    clearHead(e);
    e.tsp->clear();
    e.tsl->setValue(Money(1));
    reloadLines(e);
    // After a posting the entry is still locked from the preview, so it must be unlocked here.
    setLocked(e, false);
    initialising_ = false;
}

// Blank labels mark that no goods is shown; quantityChanged tests for that. The goods field, the
// quantity and chosenGoods_ are left to the callers.
void TF_Cfkb::clearHead(Entry& e)
{
    for (QLabel* l : {e.g_name, e.gg_name, e.dw_name, e.color_name, e.kc_sl, e.kc_cbj, e.zje}) l->clear();
    e.stock = Money();
    e.cost = Money();
}

void TF_Cfkb::showHead(Entry& e, const QString& goods, const QString& name, const QString& unit, const QString& spec,
                       const QString& colour, std::optional<Money> stock, std::optional<Money> cost)
{
    e.tsp->setText(goods);
    e.g_name->setText(name);
    e.dw_name->setText(unit);
    e.gg_name->setText(spec);
    e.color_name->setText(colour);
    e.stock = stock.value_or(Money());
    e.cost = cost.value_or(Money());
    e.kc_sl->setText(e.stock.toString());
    e.kc_cbj->setText(FormatAmount(e.cost));
    e.zje->setText(FormatAmount(e.tsl->value() * e.cost));
}

// Going to an entry tab always starts it afresh through initEntry, even when coming back to it.
void TF_Cfkb::tabChanged(int index)
{
    RzPanel_Goods->hide();
    if (cxPage->widget(index) == cf.page) initEntry(cf);
    else if (cxPage->widget(index) == kb.page) initEntry(kb);
    else initQueryTab();
}

void TF_Cfkb::reloadLines(Entry& e)
{
    e.doc->refresh();
}

// The next step is closed to a document without lines, so a preview starts from at least one line.
void TF_Cfkb::linesChanged(Entry& e)
{
    const bool lines = e.doc->lineCount() > 0;
    e.btnNext->setEnabled(lines);
    e.doc->setLinesShown(lines);
}

// The list depends on the kind, the selected warehouse and the document number, so it is read
// again before each use rather than kept.
void TF_Cfkb::loadGoodsList(Entry& e)
{
    const SqlText s = HeadGoodsSql(e.kind, CurrentComboCode(e.comCk), e.docNo());
    OpenQuery(goodsGrid->query(), s.sql, s.params);
}

void TF_Cfkb::openGoodsList(Entry& e)
{
    // The list is built for a warehouse, so without one the operator is told to add it first.
    if (e.comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    loadGoodsList(e);
    // A search left from the last opening would hide goods, so both the search text and the grid's
    // filter are cleared.
    tGoods->clear();
    goodsGrid->filterKeyword(QString());
    // The panel is a child of the window, so the point below the goods field is converted to
    // window coordinates.
    RzPanel_Goods->move(e.tsp->mapTo(this, QPoint(0, e.tsp->height())));
    RzPanel_Goods->show();
    RzPanel_Goods->raise();
}

// Opens the same panel while the operator types, filtered by the typed text. Without warehouses it
// returns silently, as a message at each keystroke would get in the way. Typing chooses nothing:
// chosenGoods_ gets a code only when a row is taken.
void TF_Cfkb::goodsTyped(Entry& e)
{
    if (e.comCk->count() == 0) return;
    loadGoodsList(e);
    goodsGrid->filterKeyword(e.tsp->text().trimmed());
    RzPanel_Goods->move(e.tsp->mapTo(this, QPoint(0, e.tsp->height())));
    RzPanel_Goods->show();
    RzPanel_Goods->raise();
}

// Takes the current row of the goods panel into the entry on show. The double click, F5 and
// selectRequested all end here. A split uses the stock and cost of the list row, while a bundle
// looks them up in the selected warehouse.
void TF_Cfkb::takeGoodsRow()
{
    Query* q = goodsGrid->query();
    // The keyword filter can leave no current row, and the query may be closed, so nothing is
    // taken in these cases.
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    Entry& e = current();
    const QString goods = q->str(QStringLiteral("g_sn"));
    if (IsSplit(e)) {
        showHead(e, goods, q->str(QStringLiteral("g_name")), q->str(QStringLiteral("dw_name")),
                 q->str(QStringLiteral("gg_name")), q->str(QStringLiteral("color_name")), q->money(QStringLiteral("kc")),
                 q->money(QStringLiteral("kc_cbj")));
    } else {
        // The bundle's stock and cost are those of its row in the warehouse, 0 without one.
        const std::optional<HeadStock> row = StockRowOf(goods, CurrentComboCode(e.comCk));
        showHead(e, goods, q->str(QStringLiteral("g_name")), q->str(QStringLiteral("dw_name")),
                 q->str(QStringLiteral("gg_name")), q->str(QStringLiteral("color_name")),
                 row ? row->qty : Money(), row ? row->cost : Money());
    }
    // This is the code that is checked, previewed, posted and printed, whatever is typed into the
    // field later.
    chosenGoods_ = goods;
    RzPanel_Goods->hide();
}

// Keeps the goods when the new warehouse has a stock row of it and refreshes stock, cost and total
// from that row. Without a row the choice is dropped. A split keeps its texts as they are, while a
// bundle takes them from the row.
void TF_Cfkb::warehouseChanged(Entry& e)
{
    const QString goods = SanitizeName(e.tsp->text().trimmed());
    if (goods.isEmpty()) return;
    const std::optional<HeadStock> row = StockRowOf(goods, CurrentComboCode(e.comCk));
    if (row) {
        if (IsSplit(e))
            showHead(e, e.tsp->text(), e.g_name->text(), e.dw_name->text(), e.gg_name->text(), e.color_name->text(),
                     row->qty, row->cost);
        else
            showHead(e, e.tsp->text(), row->name, row->unit, row->spec, row->colour, row->qty, row->cost);
        return;
    }
    clearHead(e);
    e.tsp->clear();
    chosenGoods_.clear();
    if (IsSplit(e)) {
        // The labels are blank by now, so the change to 1 leaves the total empty.
        e.tsl->setValue(Money(1));
    } else {
        // A bundle shows zeros instead of blanks, since its goods may have no stock in the
        // warehouse yet.
        e.kc_sl->setText(QStringLiteral("0"));
        e.kc_cbj->setText(FormatAmount(Money()));
        e.zje->setText(FormatAmount(Money()));
    }
}

void TF_Cfkb::quantityChanged(Entry& e)
{
    // Empty labels mean that no goods is shown, so there is no total to work out. Otherwise, at
    // cost 12.50, raising the quantity from 2 to 4 moves the total from 25 to 50.
    if (e.kc_cbj->text().isEmpty() || e.kc_sl->text().isEmpty()) return;
    e.zje->setText(FormatAmount(e.tsl->value() * e.cost));
}

void TF_Cfkb::btnAddClick(Entry& e)
{
    PickSplitBundleLines({e.kind, e.docNo(), chosenGoods_, e.docNo()}, this);
    // The lines are read again whatever the picker answered, which also updates the buttons that
    // depend on them.
    reloadLines(e);
}

// Copies the current line into a request, lets the dialog edit it and writes the answer back by
// line id. Leaving the dialog changes nothing.
void TF_Cfkb::btnModiClick(Entry& e)
{
    Query* q = e.lines->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    // The same prefix as in the grid's columns, so cost and quantity come from cf_dj and cf_sl or
    // from kb_dj and kb_sl.
    const QString c = InfoOf(e.kind).col;
    const qint64 id = q->field(QStringLiteral("id")).asInt64();
    SplitBundleLineRequest r;
    r.kind = e.kind;
    r.mode = SplitBundleLineRequest::Mode::Document;
    r.goods = q->str(QStringLiteral("g_sn"));
    r.cost = q->money(c + QStringLiteral("_dj"));
    r.qty = q->money(c + QStringLiteral("_sl"));
    r.warehouseCode = q->str(QStringLiteral("ck_sn"));
    if (const std::optional<SplitBundleLine> line = EditSplitBundleLine(r, this)) {
        ChangeSplitBundleLine(e.kind, e.docNo(), id, line->cost, line->qty, line->warehouseCode);
        reloadLines(e);
        // Reloading loses the position, so the cursor is put back on the edited line by its id.
        q->locate(QStringLiteral("id"), id);
    }
}

void TF_Cfkb::btnDeleClick(Entry& e)
{
    Query* q = e.lines->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    // The question comes before the delete, and a no leaves both the line and the list untouched.
    if (!AskYesNo(QStringLiteral("您确定要删除该商品信息吗？"))) return;
    DeleteSplitBundleLine(e.kind, e.docNo(), q->field(QStringLiteral("id")).asInt64());
    reloadLines(e);
}

// Freezes the head fields while the preview is up, so that okClick posts the values nextClick
// checked. The handler and the note are not locked; okClick reads them when it posts.
void TF_Cfkb::setLocked(Entry& e, bool locked)
{
    for (QWidget* w : std::initializer_list<QWidget*>{e.comCk, e.tsl, e.date, e.btnGoods}) w->setEnabled(!locked);
    // The goods posted is the goods previewed.
    e.tsp->setReadOnly(locked);
}

// Checks the head and moves to the preview page without posting. A refusal keeps the operator on
// the entry page with everything still editable.
void TF_Cfkb::nextClick(Entry& e)
{
    PreviewHead h;
    h.haveWarehouses = e.comCk->count() > 0;
    h.warehouseCode = CurrentComboCode(e.comCk);
    // The code comes from the row that was taken, not from the text in the goods field.
    h.goodsCode = chosenGoods_;
    h.goodsName = e.g_name->text();
    h.qty = e.tsl->value();
    h.cost = e.cost;
    h.stock = e.stock;
    if (const Outcome<> ok = CheckPreview(e.kind, h); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    // The preview rows are written first, since the query after it reads them from kzm_cfsptmp by
    // document number.
    FillPreview(e.kind, e.docNo(), h);
    OpenQuery(e.preview->query(), QStringLiteral("select * from kzm_cfsptmp where yl_djh=? order by id"), {e.docNo()});
    // While the goods panel is visible F5 belongs to it, so leaving it open would keep the key
    // from confirming the preview.
    RzPanel_Goods->hide();
    e.panels->setCurrentIndex(1);
    setLocked(e, true);
}

// Goes back with number, lines and head unchanged. The next nextClick fills the preview again, so
// changes made in between are included.
void TF_Cfkb::prevClick(Entry& e)
{
    e.panels->setCurrentIndex(0);
    setLocked(e, false);
}

// Collects the document from the entry's fields, not from the preview rows, and posts it by kind.
// A refusal leaves the preview, the lock and the number in place for another try. After success
// the window stays open on a new document, so one showing can post several.
bool TF_Cfkb::okClick(Entry& e)
{
    SplitBundle d;
    d.docNo = e.docNo();
    d.date = e.date->date().toString(QStringLiteral("yyyy-MM-dd"));
    d.warehouseCode = CurrentComboCode(e.comCk);
    d.handlerCode = CurrentComboCode(e.comUser);
    d.goodsCode = chosenGoods_;
    d.cost = e.cost;
    d.qty = e.tsl->value();
    d.note = e.tnote->text();
    const Outcome<SplitBundleResult> posted = IsSplit(e) ? PostSplit(PostingContext::Current(), d)
                                                               : PostBundle(PostingContext::Current(), d);
    if (!posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    // run hands these numbers to the caller once the window closes.
    posted_.append(d.docNo);
    ShowToast(QStringLiteral("信息已成功保存！"));
    initEntry(e);
    return true;
}

// Prints the document as it stands on the screen, before it is posted. Without lines there is
// nothing to print and it returns.
void TF_Cfkb::printDocument(Entry& e, bool preview)
{
    if (e.doc->lineCount() == 0) return;
    Report r;
    r.loadFromFile(Report::templatePath(IsSplit(e) ? QStringLiteral("cfd.fr3") : QStringLiteral("kbd.fr3")));
    r.setVariable(QStringLiteral("jhDate"), e.date->date().toString(QStringLiteral("yyyy-MM-dd")));
    r.setVariable(QStringLiteral("aName"), CurrentOperatorName);
    r.setVariable(QStringLiteral("ckName"), e.comCk->currentText());
    r.setVariable(QStringLiteral("uName"), e.comUser->currentText());
    r.setVariable(QStringLiteral("gName"), e.g_name->text());
    r.setVariable(QStringLiteral("gSn"), chosenGoods_);
    r.setVariable(QStringLiteral("dwName"), e.dw_name->text());
    r.setVariable(QStringLiteral("ggName"), e.gg_name->text());
    r.setVariable(QStringLiteral("colorName"), e.color_name->text());
    // Both templates receive the same variable names, so a bundle fills the cf names as well.
    r.setVariable(QStringLiteral("cfCbj"), e.cost.toString());
    r.setVariable(QStringLiteral("cfSl"), e.tsl->value().toString());
    r.setVariable(QStringLiteral("cfZje"), (e.tsl->value() * e.cost).toString());
    r.setVariable(QStringLiteral("cfNote"), e.tnote->text().trimmed());
    // Q_GoodsPrin is shared with showPostedDocument. It supplies the report's rows, so it is
    // closed only after preview or printDirect has returned.
    Query* lines = F_DataModule->Q_GoodsPrin;
    const SqlText s = SplitBundleLinesSql(e.kind, e.docNo());
    OpenQuery(lines, s.sql, s.params);
    r.setDataset(lines);
    if (preview) r.preview(this);
    else r.printDirect(1);
    lines->close();
}

QWidget* TF_Cfkb::buildQueryTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab3"));
    labelType = MakeLabel(tab, QStringLiteral("拆分时间："), QStringLiteral("labelType"));
    tdate11 = new QDateEdit(tab);
    tdate12 = new QDateEdit(tab);
    tdate11->setObjectName(QStringLiteral("tdate11"));
    tdate12->setObjectName(QStringLiteral("tdate12"));
    for (QDateEdit* d : {tdate11, tdate12}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    btnMenu1 = DatePopup(tab, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu1"));
    comType = MakeCombo(tab, QStringLiteral("comType"));
    // The order matters: index 0 is split and 1 is bundle for listKind and for the pages of
    // listPanels.
    comType->addItems({QStringLiteral("商品拆分"), QStringLiteral("商品捆绑")});
    connect(comType, &QComboBox::currentIndexChanged, this, [this] {
        // initQueryTab sets the combo itself and searches once at the end; without this check it
        // could search twice.
        if (initialising_) return;
        Guarded([this] {
            labelType->setText(listKind() == CfkbKind::Split ? QStringLiteral("拆分时间：") : QStringLiteral("捆绑时间："));
            listPanels->setCurrentIndex(comType->currentIndex());
            btnSearch1Click();
        });
    });
    tGoodsName = MakeEdit(tab, QStringLiteral("tGoodsName"));
    tGoodsName->setPlaceholderText(QStringLiteral("回车键开始查询"));
    tGoodsName->setToolTip(QStringLiteral("回车键开始查询"));
    RefusePunctuation(tGoodsName);
    // The query tab is recognised by position, so it must stay the third tab added in the
    // constructor.
    auto onQueryTab = [this] { return cxPage->currentIndex() == 2; };
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), Qt::Key_F2, onQueryTab,
                           [this] { btnSearch1Click(); });
    bindKeyWhen(Qt::Key_F5, onQueryTab, [this] { btnSearch1Click(); });
    // Return starts the search only from the goods field and keeps its usual effect elsewhere.
    bindKeyWhen(Qt::Key_Return, [this] { return cxPage->currentIndex() == 2 && tGoodsName->hasFocus(); },
                [this] { btnSearch1Click(); });
    btn_ChaKan = MakeButton(tab, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { showPostedDocument(); });
    btn_Dele = MakeButton(tab, QStringLiteral("btn_Dele"), QStringLiteral("高级查询"), [this] { btn_DeleClick(); });
    btn_Exit = MakeButton(tab, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });

    listPanels = new QStackedWidget(tab);
    listPanels->setObjectName(QStringLiteral("listPanels"));
    // Builds a head list above a line list for each kind, in the order of the combo's entries, and
    // stores the widgets in the members for that kind at the end of each round.
    for (CfkbKind kind : {CfkbKind::Split, CfkbKind::Bundle}) {
        const bool split = kind == CfkbKind::Split;
        const QString c = InfoOf(kind).col;
        const QString word = split ? QStringLiteral("拆分") : QStringLiteral("捆绑");
        auto* panel = new QWidget(listPanels);
        panel->setObjectName(split ? QStringLiteral("RzPanel_Cfb") : QStringLiteral("RzPanel_Kbb"));
        auto* heads = new DataGrid(panel, split ? QStringLiteral("cxGridCfd") : QStringLiteral("cxGridKbd"));
        heads->addColumn(QStringLiteral("gl_djh"), word + QStringLiteral("单号"), 130).footerText(QStringLiteral("单据合计："));
        heads->addColumn(InfoOf(kind).dateColumn, word + QStringLiteral("日期"), 90).count();
        heads->addColumn(QStringLiteral("ck_name"), split ? QStringLiteral("出库仓库") : QStringLiteral("入库仓库"), 90);
        heads->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
        heads->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
        heads->addColumn(c + QStringLiteral("_cbj"), QStringLiteral("成本价"), 80).money();
        heads->addColumn(c + QStringLiteral("_sl"), QStringLiteral("数量"), 70).quantity().sum();
        heads->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).money().sum();
        heads->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
        heads->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
        heads->addColumn(c + QStringLiteral("_note"), QStringLiteral("备注"), 140);
        heads->setQuery(F_DataModule->query(split ? QStringLiteral("Q_Cfd") : QStringLiteral("Q_Kbd")));
        // Moving through the head list reloads the lines below, so the two lists stay on the same
        // document.
        connect(heads, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { showListLines(); }); });
        connect(heads, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { showPostedDocument(); }); });
        auto* number = MakeLabel(panel, {}, split ? QStringLiteral("cfdjbh") : QStringLiteral("kbdjbh"));
        SetRole(number, QStringLiteral("docno"));
        auto* lines = new DataGrid(panel, split ? QStringLiteral("cxGridCfsp1") : QStringLiteral("cxGridKbsp1"));
        lines->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("商品合计："));
        lines->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
        lines->addColumn(c + QStringLiteral("_dj"), QStringLiteral("单价"), 80).money();
        lines->addColumn(c + QStringLiteral("_sl"), QStringLiteral("数量"), 70).quantity().sum();
        lines->addColumn(c + QStringLiteral("_zje"), QStringLiteral("总金额"), 90).money().sum();
        lines->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
        lines->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
        lines->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
        lines->addColumn(QStringLiteral("ck_name"), split ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 90);
        lines->setQuery(F_DataModule->query(split ? QStringLiteral("Q_Cfsp1") : QStringLiteral("Q_Kbsp1")));
        auto* caption = new QHBoxLayout;
        caption->addWidget(MakeLabel(panel, QStringLiteral("单据详细信息：")));
        caption->addWidget(number);
        caption->addStretch(1);
        auto* pl = new QVBoxLayout(panel);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(heads, 3);
        pl->addLayout(caption);
        pl->addWidget(lines, 2);
        listPanels->addWidget(panel);
        (split ? cxGridCfd : cxGridKbd) = heads;
        (split ? cxGridCfsp1 : cxGridKbsp1) = lines;
        (split ? cfdjbh : kbdjbh) = number;
    }

    auto* bar = new QHBoxLayout;
    bar->addWidget(labelType);
    bar->addWidget(tdate11);
    bar->addWidget(MakeLabel(tab, QStringLiteral("至")));
    bar->addWidget(tdate12);
    bar->addWidget(btnMenu1);
    bar->addWidget(MakeLabel(tab, QStringLiteral("单据类型：")));
    bar->addWidget(comType);
    bar->addWidget(MakeLabel(tab, QStringLiteral("商品编号：")));
    bar->addWidget(tGoodsName, 1);
    auto* l = new QVBoxLayout(tab);
    l->addLayout(bar);
    l->addLayout(ButtonBar({btnSearch1, btn_ChaKan, btn_Dele, btn_Exit}));
    l->addWidget(listPanels, 1);
    return tab;
}

// Everything but index 1 counts as split, also a combo without a selection.
CfkbKind TF_Cfkb::listKind() const
{
    return comType->currentIndex() == 1 ? CfkbKind::Bundle : CfkbKind::Split;
}

// Resets the tab to splits from the first of this month up to today: on the 18th the range is the
// 1st to the 18th. The warehouse and handler set by the advanced search are not reset here.
void TF_Cfkb::initQueryTab()
{
    initialising_ = true;
    const QDate today = QDate::currentDate();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    comType->setCurrentIndex(0);
    labelType->setText(QStringLiteral("拆分时间："));
    tGoodsName->clear();
    listPanels->setCurrentIndex(0);
    initialising_ = false;
    btnSearch1Click();
}

// Searches the posted documents of the selected kind with the fields on the tab plus the two
// stored filters.
void TF_Cfkb::btnSearch1Click()
{
    CfkbQuery f;
    f.kind = listKind();
    f.from = tdate11->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.to = tdate12->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.keyword = tGoodsName->text();
    f.warehouseCode = filterWarehouse;
    f.handlerCode = filterHandler;
    const SqlText s = PostedSplitBundleSql(f);
    DataGrid* heads = f.kind == CfkbKind::Split ? cxGridCfd : cxGridKbd;
    OpenQuery(heads->query(), s.sql, s.params);
    // Called directly so that a search that finds nothing also clears the number and reloads the
    // lines, without relying on a row change.
    showListLines();
}

// Shows number and lines of the current head row. With a closed query, an empty list or no current
// row the number is blank, and the lines query runs with that blank number.
void TF_Cfkb::showListLines()
{
    const bool split = listKind() == CfkbKind::Split;
    Query* h = (split ? cxGridCfd : cxGridKbd)->query();
    const QString no = h->active() && !h->isEmpty() && h->recNo() >= 0 ? h->str(QStringLiteral("gl_djh")) : QString();
    (split ? cfdjbh : kbdjbh)->setText(no);
    const SqlText s = SplitBundleLinesSql(listKind(), no);
    OpenQuery((split ? cxGridCfsp1 : cxGridKbsp1)->query(), s.sql, s.params);
}

void TF_Cfkb::btn_DeleClick()
{
    const SplitBundleFilter f = Kept(F_Cfkb_Cx)->run(listKind() == CfkbKind::Split ? QStringLiteral("拆分仓库：")
                                                                                 : QStringLiteral("捆绑仓库："));
    // The filters are kept in members, so later searches use them too until the dialog is run
    // again.
    filterWarehouse = f.warehouseCode;
    filterHandler = f.handlerCode;
    btnSearch1Click();
}

// Reports a posted document from the current row of the head list, with the templates and
// variables printDocument uses for an unposted one. Without a current row each variable is blank.
void TF_Cfkb::showPostedDocument(bool preview)
{
    const bool split = listKind() == CfkbKind::Split;
    Query* h = (split ? cxGridCfd : cxGridKbd)->query();
    const bool row = h->active() && !h->isEmpty() && h->recNo() >= 0;
    const QString c = InfoOf(listKind()).col;
    auto field = [&](const QString& name) { return row ? h->str(name) : QString(); };
    Report r;
    r.loadFromFile(Report::templatePath(split ? QStringLiteral("cfd.fr3") : QStringLiteral("kbd.fr3")));
    r.setVariable(QStringLiteral("jhDate"), field(InfoOf(listKind()).dateColumn));
    r.setVariable(QStringLiteral("aName"), field(QStringLiteral("a_name")));
    r.setVariable(QStringLiteral("ckName"), field(QStringLiteral("ck_name")));
    r.setVariable(QStringLiteral("uName"), field(QStringLiteral("u_name")));
    r.setVariable(QStringLiteral("gName"), field(QStringLiteral("g_name")));
    r.setVariable(QStringLiteral("gSn"), field(QStringLiteral("g_sn")));
    r.setVariable(QStringLiteral("dwName"), field(QStringLiteral("dw_name")));
    r.setVariable(QStringLiteral("ggName"), field(QStringLiteral("gg_name")));
    r.setVariable(QStringLiteral("colorName"), field(QStringLiteral("color_name")));
    r.setVariable(QStringLiteral("cfCbj"), field(c + QStringLiteral("_cbj")));
    r.setVariable(QStringLiteral("cfSl"), field(c + QStringLiteral("_sl")));
    // The total is worked out from the row's cost and quantity: cost 5 and quantity 3 give 15.
    r.setVariable(QStringLiteral("cfZje"), row ? (h->money(c + QStringLiteral("_cbj")) * h->money(c + QStringLiteral("_sl"))).toString()
                                               : QString());
    r.setVariable(QStringLiteral("cfNote"), field(c + QStringLiteral("_note")));
    Query* lines = F_DataModule->Q_GoodsPrin;
    const SqlText s = SplitBundleLinesSql(listKind(), field(QStringLiteral("gl_djh")));
    OpenQuery(lines, s.sql, s.params);
    r.setDataset(lines);
    if (preview) r.preview(this);
    else r.printDirect(1);
    lines->close();
}

// Gives up both entries, since changing tabs can have started a document on each, and closes the
// queries so the kept window holds no open results while hidden.
void TF_Cfkb::FormClose()
{
    RzPanel_Goods->hide();
    for (Entry* e : {&cf, &kb}) {
        e->doc->giveUp();
        e->lines->query()->close();
        e->preview->query()->close();
    }
    goodsGrid->query()->close();
    for (DataGrid* g : {cxGridCfd, cxGridKbd, cxGridCfsp1, cxGridKbsp1}) g->query()->close();
}

// The window is kept between showings, so the request must be set and the old numbers cleared
// before exec. The result lists each document posted in this showing; without one it is empty.
std::optional<PostedSplitBundles> TF_Cfkb::run(const std::optional<SplitBundleRequest>& request)
{
    request_ = request;
    posted_.clear();
    exec();
    request_.reset();
    if (posted_.isEmpty()) return std::nullopt;
    return PostedSplitBundles{std::exchange(posted_, {})};
}

std::optional<PostedSplitBundles> OpenSplitBundle(QWidget*, const std::optional<SplitBundleRequest>& request)
{
    return Kept(F_Cfkb)->run(request);
}

void RegisterSplitBundleOpener()
{
    // Lets a SplitBundleRequest open this window through the openers. The posted numbers are
    // dropped on this path, so a caller that needs them has to use OpenSplitBundle.
    RegisterOpener<SplitBundleRequest>([](QWidget* parent, const SplitBundleRequest& r) { OpenSplitBundle(parent, r); });
}

} // namespace inventory
