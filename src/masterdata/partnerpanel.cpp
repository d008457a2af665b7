/*
 * Lets the user search, pick, add, change or copy a partner inside a document window, and shows a
 * partner's totals in a second panel. Typing filters the lists in memory through applyFilter;
 * Enter on a single match, F5 or a double click leads to choose, which hands code and name to
 * onChosen and hides the panel. After a dialog that may have changed the register, list_ is read
 * again and the keyword reapplied. PartnerOf(side) supplies the field names, so suppliers and
 * customers share the same code.
 */
#include "masterdata/partnerpanel.h"

#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/partnerwin.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QHideEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

QString SideText(PartnerSide side)
{
    return IsCustomer(side) ? QStringLiteral("客户") : QStringLiteral("供货商");
}

// Object names carry the side's short form: "Ghs" or "Kh".
QString SideName(PartnerSide side)
{
    return IsCustomer(side) ? QStringLiteral("Kh") : QStringLiteral("Ghs");
}

} // namespace

QStringList PartnerKeywordFields(PartnerSide side)
{
    const PartnerTexts& t = PartnerOf(side);
    return {t.name, t.jm, t.sn, t.tele, t.address};
}

void PartnerListColumns(DataGrid* g, PartnerSide side, bool withCode)
{
    const PartnerTexts& t = PartnerOf(side);
    if (withCode) g->addColumn(t.sn, QStringLiteral("编号"), 70);
    g->addColumn(t.name, t.nameCaption, 160).count();
    g->addColumn(t.lxr, QStringLiteral("联系人"), 70);
    g->addColumn(t.tele, QStringLiteral("联系电话"), 100);
    g->addColumn(t.address, QStringLiteral("联系地址"), 160);
    // Type and region are left out when the code column is present. Without it a customer list has
    // six columns and a supplier list five; with it both have five.
    if (!withCode) {
        g->addColumn(t.type, SideText(side) + QStringLiteral("类型"), 80);
        if (IsCustomer(side)) g->addColumn(t.zone, QStringLiteral("所属地区"), 80);
    }
    // The keyword fields go beyond the visible columns: the short code has no column here, and the
    // code has one only with withCode.
    g->setKeywordFields(PartnerKeywordFields(side));
}

// ---- PartnerPanel ------------------------------------------------------------------

PartnerPanel::PartnerPanel(TForm* form, const PartnerPanelOptions& options, QWidget* parent)
    : QFrame(parent), options_(options)
{
    const PartnerSide side = options.side;
    const QString s = SideName(side);
    const QString text = SideText(side);
    setObjectName(QStringLiteral("RzPanel") + s);
    setFrameShape(QFrame::StyledPanel);

    list_ = F_DataModule->ownQuery(this, IsCustomer(side) ? QStringLiteral("Q_Khxx") : QStringLiteral("Q_Ghsxx"));
    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    connect(tkey, &QLineEdit::textChanged, this, [this] { Guarded([this] { applyFilter(); }); });
    // Enter takes the partner when the search found exactly one.
    connect(tkey, &QLineEdit::returnPressed, this, [this] {
        Guarded([this] {
            if (chooseGrid()->takeSingleRow()) choose();
        });
    });

    auto* top = new QHBoxLayout;
    auto* find = new QLabel(QStringLiteral("查找%1(F2)：").arg(text), this);
    find->setBuddy(tkey);
    top->addWidget(find);
    top->addWidget(tkey, 1);
    // The caption's F2 goes to the search box while the list is shown (the
    // window's own F2, its goods picker, applies otherwise).
    form->bindKeyWhen(Qt::Key_F2, [this] { return isVisible(); }, [this] {
        tkey->setFocus();
        tkey->selectAll();
    });
    if (options.withAdd) {
        auto* addMenu = new QMenu(this);
        addMenu->addAction(QStringLiteral("新增加%1(&Y)").arg(text), this, [this] { Guarded([this] { addPartner(); }); });
        addMenu->addAction(IsCustomer(side) ? QStringLiteral("从供货商资料中复制(&Z)") : QStringLiteral("从客户资料中复制(&Z)"),
                           this, [this] { Guarded([this] { copyPartner(); }); });
        btnAdd = SplitButton(this, QStringLiteral("btn%1Add").arg(s), QStringLiteral("添加") + text, addMenu,
                             [this] { addPartner(); });
        SetButtonKey(form, btnAdd, Qt::Key_F8, [this] { addPartner(); });
        top->addWidget(btnAdd);
    }
    // F5, F9 and Esc are bound with this condition because the keys belong to the whole form:
    // while the panel is hidden they must not choose, modify or close anything here.
    const auto shown = [this] { return isVisible(); };
    btnModi = KeyButton(form, QStringLiteral("btn%1Modi").arg(s), QStringLiteral("修改"), Qt::Key_F9, shown,
                        [this] { modifyPartner(); });
    btnOK = KeyButton(form, QStringLiteral("btn%1OK").arg(s), QStringLiteral("确定"), Qt::Key_F5, shown,
                      [this] { choose(); });
    btnExit = KeyButton(form, QStringLiteral("btn%1Exit").arg(s), QStringLiteral("退出"), Qt::Key_Escape, shown,
                        [this] { hide(); });
    top->addWidget(btnModi);
    top->addWidget(btnOK);
    top->addWidget(btnExit);

    gridAll = new DataGrid(this, QStringLiteral("cxGrid") + s);
    PartnerListColumns(gridAll, side, false);
    gridAll->setQuery(list_);
    connect(gridAll, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { choose(); }); });

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(top);
    if (options.recent) {
        page = new QTabWidget(this);
        page->setObjectName(QStringLiteral("%1Page").arg(s.toLower()));
        gridRecent = new DataGrid(this, QStringLiteral("cxGrid%1Ls").arg(s));
        PartnerListColumns(gridRecent, side, false);
        gridRecent->setQuery(options.recent);
        page->addTab(gridAll, QStringLiteral("全部%1信息").arg(text));
        page->addTab(gridRecent, QStringLiteral("最近往来%1").arg(text));
        // Connected after both tabs are added, since QTabWidget emits currentChanged for the first
        // tab it receives and the filter would otherwise run during construction.
        connect(page, &QTabWidget::currentChanged, this, [this] { Guarded([this] { applyFilter(); }); });
        // With a recent tab for looking only, choose works on gridAll, so a double click here
        // would take the row focused there and not the one clicked.
        if (!options.recentForLookingOnly)
            connect(gridRecent, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { choose(); }); });
        l->addWidget(page, 1);
    } else {
        l->addWidget(gridAll, 1);
    }
    // An explicit hide keeps the panel from appearing together with its window; it then waits for
    // showPanel.
    hide();
}

// Hiding the covered widget here, not in showPanel, makes the swap work however the panel gets
// shown. covered_ is a QPointer, so a destroyed widget reads as null and is skipped.
void PartnerPanel::showEvent(QShowEvent* e)
{
    if (covered_) covered_->hide();
    QFrame::showEvent(e);
}

void PartnerPanel::hideEvent(QHideEvent* e)
{
    // Only when the panel itself is hidden, not when its window goes.
    if (covered_ && isHidden()) covered_->show();
    QFrame::hideEvent(e);
}

// The grid that Enter and choose act on. Index 1 is the recent tab because the constructor adds it
// second; page is null when no recent query was given.
DataGrid* PartnerPanel::chooseGrid() const
{
    if (page && !options_.recentForLookingOnly && page->currentIndex() == 1) return gridRecent;
    return gridAll;
}

// A list already open is not read again, so showing the panel is cheap but can show older rows;
// reload is the call that rereads them. The filter runs before show, so the list appears already
// narrowed.
void PartnerPanel::showPanel()
{
    if (!list_->active()) {
        if (IsCustomer(options_.side)) OpenCustomerList(list_);
        else OpenSupplierList(list_);
    }
    applyFilter();
    show();
}

// The order matters: the old keyword goes first so that it cannot filter out the wanted partner,
// and locate comes last because it needs the list open.
void PartnerPanel::showAll(const QString& partnerCode)
{
    tkey->clear();
    showPanel();
    if (page) page->setCurrentIndex(0);
    if (!partnerCode.isEmpty()) list_->locate(PartnerOf(options_.side).sn, partnerCode);
}

// Rereads list_ only; the recent query belongs to the caller and is left as it is. A list not yet
// open is opened instead.
void PartnerPanel::reload()
{
    if (list_->active()) list_->refresh();
    else if (IsCustomer(options_.side)) OpenCustomerList(list_);
    else OpenSupplierList(list_);
    applyFilter();
}

void PartnerPanel::prepare()
{
    tkey->clear();
    reload();
}

// The row is looked up after the reload, because the reread and the filter can both move the
// focus. An empty code leaves the position alone.
void PartnerPanel::reloadOn(const QString& code)
{
    reload();
    if (!code.isEmpty()) list_->locate(PartnerOf(options_.side).sn, code);
}

// QLineEdit emits textChanged only when the text really changes, so setting the same text again
// would not filter; the direct call covers that case.
void PartnerPanel::filter(const QString& text)
{
    if (tkey->text() != text) tkey->setText(text); // filters through textChanged
    else applyFilter();
}

void PartnerPanel::applyFilter()
{
    // The keyword acts on the lists the panel chooses from; the recent list
    // for looking only keeps all its rows.
    const QString k = tkey->text().trimmed();
    // A closed query is skipped, so a keyword typed earlier takes effect at the next call, such as
    // showPanel or a tab change. Where the recent list can be chosen from, both lists get the
    // keyword whichever tab is in front.
    if (list_->active()) gridAll->filterKeyword(k);
    if (gridRecent && !options_.recentForLookingOnly && gridRecent->query() && gridRecent->query()->active())
        gridRecent->filterKeyword(k);
}

// Code and name are copied out before the callback, so they stay valid even if onChosen moves or
// rereads the list. The panel hides after the callback; an exception thrown there leaves it open.
void PartnerPanel::choose()
{
    Query* q = chooseGrid()->query();
    if (!q || !q->active() || q->isEmpty() || q->recNo() < 0) return;
    const PartnerTexts& t = PartnerOf(options_.side);
    const QString code = q->str(t.sn);
    const QString name = q->str(t.name);
    if (onChosen) onChosen(code, name);
    hide();
}

// A dialog that returns no code, or an empty one, ends here without a reload. Otherwise the
// keyword is cleared first, since it could filter out the new partner. The panel does not pick the
// partner or hide by itself: what follows is up to onAdded.
void PartnerPanel::addPartner()
{
    // The dialog refreshes the partner list and stands it on the new partner.
    const std::optional<QString> code =
        IsCustomer(options_.side) ? Kept(F_Khgl_Add)->ask() : Kept(F_Ghsgl_Add)->ask();
    if (!code || code->isEmpty()) return;
    tkey->clear();
    reloadOn(*code);
    if (onAdded) onAdded(*code);
}

// The panel goes in first and so sits above. A box layout gives a hidden widget no room, so with
// one of the two hidden the other gets the space of both.
void PartnerPanel::placeOver(QBoxLayout* layout, QWidget* covered)
{
    layout->addWidget(this, 1);
    layout->addWidget(covered, 1);
    setCovered(covered);
}

// Works on gridAll even while the recent tab is in front. The dialog's result is not looked at:
// the list is reread after a cancel too, and the focus returns to the same code.
void PartnerPanel::modifyPartner()
{
    Query* q = gridAll->query();
    if (!q || !q->active() || q->isEmpty() || q->recNo() < 0) return;
    const QString code = q->str(PartnerOf(options_.side).sn);
    if (IsCustomer(options_.side)) {
        Kept(F_Khgl_Modi)->ask(code);
    } else {
        Kept(F_Ghsgl_Modi)->ask(code);
    }
    reloadOn(code);
}

// Unlike addPartner, this gets no code back, so it only rereads the list: no row is looked up, and
// onAdded is not called.
void PartnerPanel::copyPartner()
{
    if (IsCustomer(options_.side)) Kept(F_Khgl_Copy)->exec();
    else Kept(F_Ghsgl_Copy)->exec();
    reload();
}

// ---- PartnerAccountPanel ------------------------------------------------------------------

PartnerFigureCaptions PartnerFigureCaptionsOf(PartnerSide side)
{
    if (IsCustomer(side))
        return {QStringLiteral("应收金额："), QStringLiteral("实收金额："), QStringLiteral("未收金额：")};
    return {QStringLiteral("应付金额："), QStringLiteral("实付金额："), QStringLiteral("未付金额：")};
}

PartnerAccountPanel::PartnerAccountPanel(PartnerSide side, const PartnerAccountNames& names, QMenu* menu,
                                         QWidget* parent)
    : QFrame(parent), side_(side)
{
    setObjectName(QStringLiteral("RzPanel_%11").arg(SideName(side)));
    setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(this);
    lTitle = new QLabel(SideText(side) + QStringLiteral("账目"), this);
    lTitle->setObjectName(QStringLiteral("lTitle"));
    SetRole(lTitle, QStringLiteral("strong"));
    g->addWidget(lTitle, 0, 0, 1, 2);
    const PartnerFigureCaptions captions = PartnerFigureCaptionsOf(side);
    lPayable = AddInfo(g, 1, 0, captions.payable, names.payable);
    lPaid = AddInfo(g, 2, 0, captions.paid, names.paid);
    lUnpaid = AddInfo(g, 3, 0, captions.balance, names.unpaid);
    SetRole(lUnpaid, QStringLiteral("alert"));
    btnDetail = MenuButton(this, names.button, QStringLiteral("详细信息"), menu);
    g->addWidget(btnDetail, 4, 1, Qt::AlignRight);
    setMinimumWidth(200);
    hide();
}

// The event filter is needed because a QLabel has no clicked signal. Until this is called the
// caption stays plain text with the normal cursor.
void PartnerAccountPanel::onTitleClicked(std::function<void()> action)
{
    titleAction_ = std::move(action);
    lTitle->setCursor(Qt::PointingHandCursor);
    lTitle->installEventFilter(this);
}

// A left release on the caption runs the action and is consumed; other buttons and events go on to
// QFrame. The type check comes first because the cast to QMouseEvent is valid only for mouse
// events.
bool PartnerAccountPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lTitle && event->type() == QEvent::MouseButtonRelease && titleAction_) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Guarded(titleAction_);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// The default partner is sorted out before the ledger is asked, so it costs no balance lookup. It
// ends in the same empty optional as a partner without a balance, and one test hides the panel for
// both, so no totals of an earlier partner stay visible.
void PartnerAccountPanel::showFor(const QString& partnerCode)
{
    const bool customer = IsCustomer(side_);
    const QString defaultCode = customer ? DefaultCustomerCode() : DefaultSupplierCode();
    const auto balance = partnerCode != defaultCode
                             ? PartnerBalanceOf(customer ? QStringLiteral("kh") : QStringLiteral("ghs"), partnerCode)
                             : std::nullopt;
    if (!balance) {
        hide();
        return;
    }
    lPayable->setText(FormatAmountYuan(balance->payable));
    lPaid->setText(FormatAmountYuan(balance->paid));
    lUnpaid->setText(FormatAmountYuan(balance->unpaid));
    show();
}

} // namespace masterdata
