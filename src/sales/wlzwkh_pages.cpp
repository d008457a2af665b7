#include "sales/wlzwkh_pages.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "core/lookups.h"
#include "inventory/documentpreview.h"
#include "masterdata/khgl.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "sales/wlzwkh_pagekit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_WlzwKh_Cx> F_WlzwKh_Cx;

AccountsPicker::AccountsPicker(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("RzPanelKh"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    customers_ = new Query(QStringLiteral("Q_Khxx"),
                           QStringLiteral("select kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address from kzm_khxx "
                                          "where kh_forbid=0 order by id"),
                           kMainConnection, this);
    cxGridKh1View = new DataGrid(this, QStringLiteral("cxGridKh1View"));
    cxGridKh1View->addColumn(QStringLiteral("kh_sn"), QStringLiteral("编号"), 70);
    cxGridKh1View->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 150);
    cxGridKh1View->addColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70);
    cxGridKh1View->addColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100);
    cxGridKh1View->addColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 150);
    cxGridKh1View->setKeywordFields({QStringLiteral("kh_name"), QStringLiteral("kh_jm")});
    cxGridKh1View->setQuery(customers_);
    connect(cxGridKh1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { confirm(); }); });
    auto* ok = MakeButton(this, QStringLiteral("btnKhOK"), QStringLiteral("确定(F5)"), [this] { Guarded([this] { confirm(); }); });
    auto* modi = MakeButton(this, QStringLiteral("btnKhModi"), QStringLiteral("修改(F9)"), [this] { Guarded([this] { modify(); }); });
    auto* exit = MakeButton(this, QStringLiteral("btnKhExit"), QStringLiteral("退出(Esc)"), [this] { hide(); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(cxGridKh1View, 1);
    l->addLayout(ButtonBar({ok, modi, exit}));
    resize(600, 300);
    hide();
}

void AccountsPicker::showFor(AccountsPage* page, QLineEdit* box, const QString& filter)
{
    if (!customers_->active())
        customers_->open();
    else if (parentWidget() != page)
        customers_->refresh();
    if (parentWidget() != page) setParent(page);
    page_ = page;
    box_ = box;
    cxGridKh1View->filterKeyword(filter.trimmed());
    const QPoint at = box->mapTo(page, QPoint(0, box->height() + 2));
    setGeometry(at.x(), at.y(), std::min(600, page->width() - at.x()), 300);
    show();
    raise();
}

bool AccountsPicker::shownOn(const QWidget* page) const
{
    return isVisible() && parentWidget() == page;
}

void AccountsPicker::confirm()
{
    if (!HasRow(cxGridKh1View) || !page_ || !box_) return;
    box_->setText(customers_->str(QStringLiteral("kh_name")));
    hide();
    page_->search();
}

void AccountsPicker::modify()
{
    if (!HasRow(cxGridKh1View)) return;
    const QString code = customers_->str(QStringLiteral("kh_sn"));
    Kept(masterdata::F_Khgl_Modi)->ask(code);
    customers_->refresh();
}

AccountsPage::AccountsPage(const WlzwKhPageHooks& hooks, AccountsPicker* picker, const QString& caption, QWidget* parent)
    : TWlzwKhPage(parent), hooks_(hooks), picker_(picker), caption_(caption)
{
}

void AccountsPage::setCustomerText(const QString& text)
{
    if (tKhName) tKhName->setText(text);
}

void AccountsPage::setPeriod(const QDate& from, const QDate& to)
{
    if (!from_) return;
    from_->setDate(from);
    to_->setDate(to);
}

bool AccountsPage::handleKey(int key)
{
    if (!picker_->shownOn(this)) return false;
    switch (key) {
    case Qt::Key_F5: Guarded([this] { picker_->confirm(); }); return true;
    case Qt::Key_F9: Guarded([this] { picker_->modify(); }); return true;
    case Qt::Key_Escape: picker_->hide(); return true;
    default: return false;
    }
}

QHBoxLayout* AccountsPage::conditionBar(int n, bool withCustomer, bool monthItems)
{
    auto* bar = new QHBoxLayout;
    from_ = MakeDateEdit(this, QStringLiteral("tdate%1%2").arg(n).arg(1));
    to_ = MakeDateEdit(this, QStringLiteral("tdate%1%2").arg(n).arg(2));
    resetPeriodToThisMonth();
    QPushButton* menu = DatePopup(this, from_, to_, [this] { search(); }, QStringLiteral("btnMenu%1").arg(n),
                                  monthItems ? PeriodMenuItems::WithMonths : PeriodMenuItems::Standard);
    AddPeriodFields(bar, from_, to_, menu);
    if (withCustomer) {
        tKhName = MakeEdit(this, QStringLiteral("tKhName%1").arg(n));
        tKhName->setToolTip(QStringLiteral("回车键开始查询"));
        tKhName->setMinimumWidth(160);
        RefusePunctuation(tKhName);
        connect(tKhName, &QLineEdit::returnPressed, this, [this] { Guarded([this] { search(); }); });
        connect(tKhName, &QLineEdit::textEdited, this,
                [this](const QString& t) { Guarded([&] { picker_->showFor(this, tKhName, t); }); });
        bar->addWidget(MakeLabel(this, QStringLiteral("客户：")));
        bar->addWidget(tKhName);
        bar->addWidget(PickerButton(this, QStringLiteral("btnKh%1").arg(n),
                                    [this] { Guarded([this] { picker_->showFor(this, tKhName, {}); }); }));
    }
    bar->addWidget(MakeButton(this, QStringLiteral("btnSearch%1").arg(n), QStringLiteral("查询(F2)"),
                              [this] { Guarded([this] { search(); }); }));
    bar->addStretch(1);
    return bar;
}

QPushButton* AccountsPage::toolButton(const QString& name, const QString& caption, std::function<void()> action)
{
    return MakeButton(this, name, caption, [action] { Guarded(action); });
}

QMenu* AccountsPage::gridMenu(DataGrid* grid, const QList<QPair<QString, std::function<void()>>>& items)
{
    auto* m = new QMenu(this);
    for (const auto& [text, action] : items) m->addAction(text, this, [action] { Guarded(action); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, m, [grid, m](const QPoint& p) { m->popup(grid->mapToGlobal(p)); });
    return m;
}

void AccountsPage::resetPeriodToThisMonth()
{
    const QDate today = QDate::currentDate();
    setPeriod(QDate(today.year(), today.month(), 1), today);
}

CustomerAccountsFilter AccountsPage::filter() const
{
    return {from_->date(), to_->date(), tKhName ? tKhName->text().trimmed() : QString()};
}

QString AccountsPage::customerOrDefault()
{
    QString text = tKhName->text().trimmed();
    if (text.isEmpty()) {
        text = DefaultCustomerName();
        tKhName->setText(text);
    }
    return text;
}

void AccountsPage::showDocuments(const QString& prefix)
{
    if (hooks_.showDocuments) hooks_.showDocuments(from_->date(), to_->date(), filter().customer, prefix);
}

void AccountsPage::showReceipts()
{
    if (presetReceipts) presetReceipts(from_->date(), to_->date(), filter().customer);
}

void AccountsPage::Open(Query* q, const SqlText& s)
{
    q->clearFilter();
    q->setSql(s.sql, s.params);
    q->open();
}

void AccountsPage::closeWindow()
{
    if (QWidget* w = window(); w && w != this) w->close();
}

void PreviewGridList(DataGrid* grid, const QString& title, const QDate& from, const QDate& to,
                     const QList<QPair<QString, QString>>& variables, QWidget* parent)
{
    Query* q = grid->query();
    if (!q || !q->active() || q->isEmpty()) return;
    ListReport lr{.title = title, .columns = GridReportColumns(grid)};
    if (from.isValid()) lr.setPeriod(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
    for (const auto& [name, value] : variables) lr.setVariable(name, value);
    lr.preview(q, parent);
}

void PreviewAccountsDocument(Query* rows, QWidget* parent)
{
    if (!rows || !rows->active() || rows->isEmpty() || rows->recNo() < 0) return;
    inventory::PreviewDocument(rows->str(QStringLiteral("djh")), parent,
                               {rows->str(QStringLiteral("ck_name")), rows->str(QStringLiteral("rq")),
                                rows->str(QStringLiteral("u_name"))});
}

TF_WlzwKh_Cx::TF_WlzwKh_Cx(QWidget* parent)
    : TForm(QStringLiteral("F_WlzwKh_Cx"), QStringLiteral("客户消费情况高级查询"), parent)
{
    LCxsj = MakeLabel(this, {}, QStringLiteral("LCxsj"));
    LGhsName = MakeLabel(this, {}, QStringLiteral("LGhsName"));
    tkey = MakeEdit(this, QStringLiteral("tkey"));
    RefusePunctuation(tkey);
    auto* ok = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] {
        confirmed_ = true;
        accept();
    });
    auto* cancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { reject(); });
    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, QStringLiteral("查询时间：")), 0, 0);
    grid->addWidget(LCxsj, 0, 1);
    grid->addWidget(MakeLabel(this, QStringLiteral("客户名称：")), 1, 0);
    grid->addWidget(LGhsName, 1, 1);
    grid->addWidget(MakeLabel(this, QStringLiteral("商品名称/简码/编号：")), 2, 0);
    grid->addWidget(tkey, 2, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addLayout(ButtonBar({ok, cancel}));
    resize(380, 150);
}

void TF_WlzwKh_Cx::FormActivate()
{
    tkey->clear();
    tkey->setFocus();
}

std::optional<QString> TF_WlzwKh_Cx::ask(const QDate& from, const QDate& to, const QString& customer)
{
    LCxsj->setText(from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 至 ") + to.toString(QStringLiteral("yyyy-MM-dd")));
    LGhsName->setText(customer);
    confirmed_ = false;
    exec();
    if (!confirmed_) return std::nullopt;
    return tkey->text().trimmed();
}

std::vector<TWlzwKhPage*> MakeWlzwKhPages(const WlzwKhPageHooks& hooks, QWidget* parent)
{
    auto* picker = new AccountsPicker(parent);
    std::vector<AccountsPage*> pages{MakeConsumptionPage(hooks, picker, parent), MakeReturnsPage(hooks, picker, parent),
                                     MakeBalancesPage(hooks, picker, parent),    MakeReceiptsPage(hooks, picker, parent),
                                     MakeAnalysisPage(hooks, picker, parent),    MakeEventsPage(hooks, picker, parent)};
    picker->setParent(pages.front());
    picker->hide();
    AccountsPage* receipts = pages[3];
    for (AccountsPage* p : pages) p->presetReceipts = receipts->presetReceipts;
    return {pages.begin(), pages.end()};
}

} // namespace sales
