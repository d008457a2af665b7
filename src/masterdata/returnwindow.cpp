/*
 * Runs the entry and query window of a goods return for both suppliers and customers.
 * ReturnWindowSide::of turns the partner side into texts, object names, query names and SQL
 * pieces, and the window's code reads these instead of asking for the side again. build makes the
 * two tabs; prepareDocument starts an empty return; from then on each change of the lines reaches
 * updateBottomJe, which refreshes the amounts and locks or frees the header. The lines and the
 * print data sit in queries of the shared data module, so they are closed when the window or a
 * printout is done with them.
 */
#include "masterdata/returnwindow.h"

#include "core/codes.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/partnerinfo.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docpanels.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// Fills what depends on the partner side alone: Supplier gives the purchase return, any other
// value the customer return. It does not set kind or linesSql; the caller adds them, and kind must
// point to something before a TReturnWindow is constructed.
ReturnWindowSide ReturnWindowSide::of(PartnerSide partner)
{
    using V = DocQueryTab::View;
    const bool purchase = partner == PartnerSide::Supplier;
    // The purchase return's text, else the customer return's.
    auto pick = [purchase](const char* forPurchase, const char* forCustomer) {
        // The literals hold Chinese text as UTF-8 bytes, hence fromUtf8 and not a Latin-1
        // conversion.
        return QString::fromUtf8(purchase ? forPurchase : forCustomer);
    };
    ReturnWindowSide s;
    s.instanceName = pick("F_Cgth", "F_Xsth");
    s.caption = pick("采购退货", "顾客退货");
    s.entryTab = pick("采购退货", "销售退货");
    s.title = pick("采购退货单", "顾客退货单");
    s.numberName = pick("jsn", "gldjh");
    s.partnerWord = pick("供货商", "客户");
    PartnerDocSide& h = s.header;
    h.panel = {partner};
    // The customer comes from the list only (its own search box finds it);
    // a supplier typed into the field searches the list.
    h.partnerFromListOnly = !purchase;
    h.accountsHideForList = true;
    h.staff = purchase ? StaffScope::Purchase : StaffScope::Sales;
    h.handlerPicker = h.notePicker = purchase;
    h.originalNo = false;
    h.partnerName = pick("tghs", "tkh");
    h.partnerCaption = pick("供货商：", "客户名称：");
    h.warehouseCaption = QStringLiteral("收货仓库：");
    h.dateCaption = QStringLiteral("收货日期：");
    h.dueName = pick("yfje", "lysje");
    h.dueCaption = QStringLiteral("应收金额：");
    h.paidName = pick("tsfje", "tssje");
    h.paidCaption = QStringLiteral("实收金额：");
    h.accountCaption = pick("同时选择收款账户：", "同时选择付款账户：");
    h.amountsBesideHandler = true;
    h.restHint = pick("余款记入应付帐款", "余款记入应收帐款");
    h.restColumn = purchase ? 1 : 5;
    h.accountColumn = purchase ? 4 : 2;
    h.accountNames = {pick("urlYfje", "urlYsje"), pick("urlSfje", "urlSsje"), pick("urlWfje", "urlWsje"),
                      QStringLiteral("btnDetail")};
    s.linesQuery = pick("Q_Thsp", "Q_Xsth");
    s.priceField = pick("th_dj", "sj");
    s.withOrderNo = !purchase;
    // 0 stands for no key: buildFooter then makes a plain button instead of one bound to a key.
    s.wholeReturnKey = purchase ? 0 : int(Qt::Key_F7);
    s.addKeySearchesOnQueryTab = purchase;
    // This assigns the whole spec, so the adjustments for each side below have to come after it or
    // they would be overwritten.
    s.querySpec = DocQueryTab::entryWindowSpec(pick("Q_Cgth", "Q_Xsth"), pick("供货商/单据号：", "客户/单据号："),
                                               pick("ghs_name", "kh_name"));
    if (purchase) {
        s.querySpec.rDocuments = QStringLiteral("rbDj");
        s.querySpec.rSummary = QStringLiteral("rbHz");
        s.querySpec.rDetail = QStringLiteral("rbMx");
        s.querySpec.viewOrder = {V::Summary, V::Detail, V::Documents};
        s.querySpec.view = QStringLiteral("btnView");
        s.querySpec.exit = QStringLiteral("btnExit2");
    } else {
        s.querySpec.keywordHint = QStringLiteral("回车键开始查询");
    }
    s.listFields = {.date = pick("th_thrq", "th_xsrq"),
                    .partner = pick("ghs_name", "kh_name"),
                    .partnerCaption = pick("供货商名称", "客户名称"),
                    .note = QStringLiteral("th_note")};
    s.summaryWithMaker = purchase;
    // Both journals copy the partner caption out of listFields, which therefore has to be filled
    // first.
    s.goodsJournal = {.partnerCaption = s.listFields.partnerCaption, .partnerFirst = true};
    s.detailJournal = {.partnerCaption = s.listFields.partnerCaption};
    if (!purchase) {
        s.goodsJournal.countCaption = QStringLiteral("单据合计：");
        s.goodsJournal.withOrderNo = s.detailJournal.withOrderNo = true;
        s.detailJournal.dateCaption = QStringLiteral("销售日期");
    }
    s.documentsTitle = pick("采购退货单据表", "销售退货单据表");
    s.summaryTitle = pick("商品采购退货汇总表", "商品销售退货汇总表");
    s.detailTitle = pick("商品采购退货明细表", "商品销售退货明细表");
    s.detailNumberCaption = pick("进货单号", "退货单号");
    s.linesCountCaption = pick("品种合计", "品种合计：");
    s.linesSpecFirst = purchase;
    s.headTable = pick("kzm_thd", "kzm_xsthd");
    // Only the table, alias and condition; showReturn puts "left join" in front. The alias must
    // match the one in partnerName, and it must stay one letter long, because showReturn cuts the
    // first two characters to get the field name: "k.kh_name" becomes "kh_name".
    s.partnerJoin = pick("kzm_ghsxx s on s.ghs_sn=d.ghs_sn", "kzm_khxx k on k.kh_sn=d.kh_sn");
    s.partnerName = pick("s.ghs_name", "k.kh_name");
    return s;
}

// The base is initialised before side_, so its arguments come from the parameter side; reading
// side_ there would use a member not yet constructed. side.kind is dereferenced and must not be
// null.
TReturnWindow::TReturnWindow(const ReturnWindowSide& side, QWidget* parent)
    : TPartnerDocWindow(side.instanceName, side.caption, *side.kind, side.header, parent), side_(side)
{
}

// cxPage is assigned only after both tabs are built, so buildTab1 and buildTab2 may use it inside
// callbacks that run later, but not directly.
void TReturnWindow::build()
{
    cxPage = MakePages(this, {{buildTab1(), side_.entryTab}, {buildTab2(), QStringLiteral("退货查询")}});
    resize(1000, 620);
    setMinimumSize(860, 520);
    // The keys belong to the buttons that carry them; F9 does nothing where
    // no button shown carries it.
    bindKey(Qt::Key_F9, [] {});
}

Query* TReturnWindow::lines() const
{
    return F_DataModule->query(side_.linesQuery);
}

// Stacks header, lines and footer from top to bottom. buildLines has to run before
// placePartnerPanel, since it creates the cxGridView whose place the partner list takes.
QWidget* TReturnWindow::buildTab1()
{
    auto [tab, layout] = doc_->makeEntryTab(side_.title, side_.numberName);
    layout->addLayout(buildPartnerHeader(tab));
    fillDetailMenu(detailMenu);
    tkey = partnerPanel->tkey;
    buildLines(tab);
    // The partner list takes the lines' place; entering the amount paid shows
    // the account panel, entering another field hides it.
    placePartnerPanel(layout, cxGridView);
    layout->addLayout(buildFooter(tab));
    return tab;
}

void TReturnWindow::buildLines(QWidget* tab)
{
    cxGridView = doc_->makeGrid(tab, lines(), [this] { btnModiClick(); });
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110);
    cxGridView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 70);
    cxGridView->addColumn(side_.priceField, QStringLiteral("单价"), 90).money();
    cxGridView->addColumn(QStringLiteral("th_sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGridView->addColumn(QStringLiteral("th_zje"), QStringLiteral("总金额"), 110).money().sum();
    if (side_.withOrderNo) cxGridView->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 100);
    cxGridView->setQuery(lines());
    doc_->setLinesSql(side_.linesSql);
    // Keeps the amounts, the buttons and the lock on the header in step with the lines, whichever
    // action changed them.
    doc_->onLinesChanged = [this] { updateBottomJe(); };

    // The line count is read each time this builder runs, and ownMenus gets its own copy of the
    // result. Without lines the partner submenu is still listed, but greyed out.
    doc_->setLinesMenu([this](QMenu* m) {
        const bool withLines = lineCount() > 0;
        DocLinesMenu menu = doc_->linesMenu('V', [this] { btnAddOldClick(); }, [this] { btnModiClick(); },
                                            [this] { btnDelClick(); }, [this] { printDj(); }, [this] { previewDj(); });
        menu.ownMenus = [this, withLines](QMenu* m) {
            QMenu* partner = m->addMenu(side_.partnerWord + QStringLiteral("信息(&Z)"));
            partner->setEnabled(withLines);
            partner->addAction(side_.partnerWord + QStringLiteral("详细信息(&Y)"), this,
                               [this] { Guarded([this] { ShowPartnerInfo(side_.partner(), partnerCode(), this); }); });
            addAccountsAction(partner, side_.partnerWord + QStringLiteral("往来账务(&Z)"));
        };
        FillDocLinesMenu(m, menu);
    });
}

QHBoxLayout* TReturnWindow::buildFooter(QWidget* tab)
{
    // What F2 does depends on the page. On the query tab (index 1) it starts the search if the
    // side asks for that; otherwise the window first turns to the entry tab, so that goods are
    // added with the return in view.
    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("添加商品"), Qt::Key_F2, [this] {
        if (side_.addKeySearchesOnQueryTab && cxPage->currentIndex() == 1) {
            btnSearch2Click();
            return;
        }
        cxPage->setCurrentIndex(0);
        btnAddOldClick();
    });
    const QString whole = QStringLiteral("整单退货");
    btnZdth = side_.wholeReturnKey != 0
                  ? KeyButton(this, QStringLiteral("btnZdth"), whole, side_.wholeReturnKey, [this] { btnZdthClick(); })
                  : MakeButton(tab, QStringLiteral("btnZdth"), whole, [this] { btnZdthClick(); });
    std::tie(btnModi, btnDel, btnPrin) = doc_->makeLineButtons(tab, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                                                               [this] { printDj(); }, [this] { previewDj(); });
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    return ButtonBar({btnAddOld, btnZdth, btnModi, btnDel, btnPrin, btnOK, btnCancel});
}

// Takes over the controls of the query tab under this window's own names and adds the side's
// columns. The grid names do not run parallel: cxGrid1 here is the tab's cxGrid5, and cxGrid5 here
// is the tab's cxGrid6. Check this mapping before touching either grid.
QWidget* TReturnWindow::buildTab2()
{
    using V = DocQueryTab::View;
    queryTab = new DocQueryTab(nullptr, side_.querySpec);
    DocQueryTab* t = queryTab;
    t->setObjectName(QStringLiteral("cxTab2"));
    tchkKey = t->tchkKey;
    tdate1 = t->tdate1;
    tdate2 = t->tdate2;
    btnSearch2 = t->btnSearch;
    cxGrid2 = t->cxGrid2;
    cxGrid3 = t->cxGrid3;
    cxGrid4 = t->cxGrid4;
    cxGrid1 = t->cxGrid5;
    cxGrid5 = t->cxGrid6;
    t->showDocument = [this](const QString& no) { showReturn(no); };
    AddDocumentColumns(cxGrid2, side_.listFields);
    setUpQueryTab(t);
    cxGrid3->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(side_.linesCountCaption);
    cxGrid3->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid3->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    // Called exactly once, at one of two places. With linesSpecFirst the specification and colour
    // follow the goods name; without it they come after the total amount.
    auto specAndColour = [this] {
        cxGrid3->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
        cxGrid3->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    };
    if (side_.linesSpecFirst) specAndColour();
    cxGrid3->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3->addColumn(QStringLiteral("th_dj"), QStringLiteral("单价"), 80).money();
    cxGrid3->addColumn(QStringLiteral("th_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3->addColumn(QStringLiteral("th_zje"), QStringLiteral("总金额"), 90).money().sum();
    if (!side_.linesSpecFirst) specAndColour();
    if (side_.withOrderNo) cxGrid3->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 90);
    AddGoodsSummaryColumns(cxGrid4, side_.summaryWithMaker);
    AddJournalColumns(cxGrid1, side_.goodsJournal);
    AddJournalColumns(cxGrid5, side_.detailJournal);

    // Captures a copy of side_, so the callback does not reach back into the window. A view that
    // is neither Summary nor Detail gets the documents report.
    t->listReport = [side = side_](V v) -> ListReport {
        if (v == V::Summary) return GoodsSummaryListReport(side.summaryTitle);
        if (v == V::Detail)
            return JournalListReport(side.detailTitle, side.detailNumberCaption, QStringLiteral("sl"), QStringLiteral("zje"));
        return DocumentsListReport(side.documentsTitle, side.listFields);
    };
    return t;
}

// The entry page is selected first, and the query tab is then handed the pages together with the
// keyword, which is set only while runOnQuery is showing the window.
void TReturnWindow::showTabs()
{
    cxPage->setCurrentIndex(0);
    ApplyAmountDecimals(paidEdit);
    queryTab->showForEntryWindow(cxPage, queryKeyword_);
}

// Starts an empty return. The Preparing object lives until the end of the function and so covers
// every step, including the header reset and the opening of the lines. The due amount is written
// here directly because setButtons does not touch amounts, and updateBottomJe would show a blank,
// not 0, for a return without lines.
void TReturnWindow::prepareDocument()
{
    DocEntry::Preparing preparing(*doc_);
    resetHeader();
    // A new return shows a due of 0 until it has lines.
    dueLabel->setText(FormatAmount(Money()));
    forgetTakenOver();
    // The return left on screen gives up its number with any lines not saved.
    doc_->startNew();
    fillHeaderCombos();
    openLines();
    setButtons();
    partnerPanel->prepare();
}

// Brings the controls in line with the number of lines. Removing the last line frees partner and
// warehouse again, because updateBottomJe calls this on each change.
void TReturnWindow::setButtons()
{
    const bool withLines = lineCount() > 0;
    doc_->setLinesShown(withLines);
    // Partner and warehouse are fixed while the return has lines.
    comCk->setEnabled(!withLines);
    partnerField->setEnabled(!withLines);
    btnSeleGhs->setVisible(!withLines);
}

// Sets the amount paid back to the full due on each change of the lines, replacing what was typed.
// With 300 due and 200 entered as paid, a new line of 50 makes both due and paid 350.
void TReturnWindow::updateBottomJe()
{
    setButtons();
    lFlag->show();
    linesChanged();
    const Money due = linesDue();
    dueLabel->setText(lineCount() > 0 ? FormatAmount(due) : QString());
    paidEdit->setValue(due);
}

// Fills the header from names, for instance those of another document. The combos are loaded first
// if either is empty, since a name can be selected only from a filled list. A name that is not
// found gives index -1, which leaves that combo with nothing selected.
void TReturnWindow::takeHeader(const PickedPartner& partner, const QString& warehouseName, const QString& handlerName,
                               const QString& note)
{
    setPartner(partner);
    if (comCk->count() == 0 || comUser->count() == 0) fillHeaderCombos();
    comCk->setCurrentIndex(comCk->findText(warehouseName));
    comUser->setCurrentIndex(comUser->findText(handlerName));
    tnote->setText(note);
}

void TReturnWindow::showBalance()
{
    partnerAccounts->showFor(partnerCode());
}

void TReturnWindow::reloadAfterPartnerWindow()
{
    openLines();
    partnerPanel->reload();
}

QString TReturnWindow::accountsKeyword() const
{
    return partnerField->text().trimmed();
}

// The returned function holds a bare pointer to this window and must not be called after the
// window is gone.
std::function<bool(const QString&)> TReturnWindow::wholeReturnTaker()
{
    return [this](const QString& no) { return takeWholeDocument(no); };
}

bool TReturnWindow::FormCloseQuery()
{
    // Yes closes only when the return was posted; a refused or declined save
    // keeps the window open with the return.
    return doc_->askOnClose([this] { return btnOKClick(); },
                            [this] {
                                doc_->giveUp();
                                forgetTakenOver();
                            });
}

// giveUp and forgetTakenOver also run in the second callback of FormCloseQuery, so they have to
// bear being repeated. The lines query and Q_GoodsPrin belong to the data module and outlive the
// window; left open, they would keep this return's rows.
void TReturnWindow::FormClose()
{
    doc_->giveUp();
    forgetTakenOver();
    for (Query* q : {partnerPanel->list(), lines(), F_DataModule->Q_GoodsPrin, cxGrid2->query(), cxGrid3->query(),
                     cxGrid4->query(), cxGrid1->query(), cxGrid5->query()})
        q->close();
}

// --- printing ---------------------------------------------------------------------------

void TReturnWindow::printDj(int copies)
{
    // loadForm fills the report at the moment print asks for it. Q_GoodsPrin is closed only once
    // print has returned.
    doc_->print([this](Report& r) { loadForm(r); }, copies);
    F_DataModule->Q_GoodsPrin->close();
    setButtons();
}

void TReturnWindow::previewDj()
{
    doc_->preview([this](Report& r) { loadForm(r); });
    F_DataModule->Q_GoodsPrin->close();
}

// --- query tab ---------------------------------------------------------------------------

void TReturnWindow::btnSearch2Click()
{
    queryTab->runQuery();
}

void TReturnWindow::btnViewClick()
{
    queryTab->viewDocument();
}

void TReturnWindow::printList()
{
    queryTab->printList();
}

// The keyword has to be set before exec, which shows the window and returns when it closes.
// Resetting it afterwards keeps the next ordinary opening from starting with an old keyword.
void TReturnWindow::runOnQuery(const QString& keyword)
{
    queryKeyword_ = keyword;
    exec();
    queryKeyword_.reset();
}

void TReturnWindow::showReturn(const QString& no)
{
    // The listed return with its own partner; the return being entered keeps its own.
    Query h(QStringLiteral("ViewReturn"));
    // The table and join texts come from the side's fixed strings, while the document number is
    // bound to the "?". Left joins keep the return in the result even when its partner, warehouse
    // or user row no longer exists; the name concerned is then null.
    h.setSql(QStringLiteral("select d.*, %1, c.ck_name, u.u_name from %2 d left join %3 "
                            "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn "
                            "where d.gl_djh=? order by d.id limit 1")
                 .arg(side_.partnerName, side_.headTable, side_.partnerJoin),
             {no});
    h.open();
    // A number without a stored return ends here without a message or a preview.
    if (h.isEmpty()) return;
    const DocumentNames names{h.str(side_.partnerName.mid(2)), h.str(QStringLiteral("ck_name")),
                              h.str(QStringLiteral("u_name"))};
    Report rep;
    loadStoredForm(rep, h, names);
    rep.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

} // namespace masterdata
