// The balances, receipts and events pages: one grid each over the page's
// period and customer text.
#include "core/query.h"
#include "inventory/documentpreview.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "sales/wlzwkh_pagekit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// A page of one list under its tool buttons and condition bar.
class SingleGridPage : public AccountsPage {
public:
    // The number n goes into the names of the grid and the condition bar: 4 gives cxGrid41View.
    // The constructor of a derived page can use listGrid_ at once, because the list is built here
    // first.
    SingleGridPage(const AccountsPageHooks& hooks, AccountsPicker* picker, const QString& caption, int n,
                   const QString& queryName, QWidget* parent)
        : AccountsPage(hooks, picker, caption, parent), n_(n)
    {
        listPage(QStringLiteral("cxGrid%1%2View").arg(n).arg(1), queryName, conditionBar(n, true));
    }

    // The events page uses this as it stands, the balances page adds a step before it, and the
    // receipts page replaces it, because a jump's period and customer must not be wiped.
    void enter() override
    {
        resetPeriodToThisMonth();
        tKhName->clear();
        search();
    }

protected:
    // Names the customer for printed headings; a blank box means no restriction and is written as
    // 全部客户.
    QString who() const
    {
        const QString t = tKhName->text().trimmed();
        return t.isEmpty() ? QStringLiteral("全部客户") : t;
    }
    void addTools(const QList<QWidget*>& extra) { addListTools(QStringLiteral("btn_"), QString::number(n_), extra); }
    void exportRows() { ExportGridWithDialog(listGrid_, this); }
    // Reads the focused row's djh and rq, so a page may offer this only if its query delivers both
    // fields. The balances page lists customers and not documents, and does not offer it.
    void view() { PreviewListedDocument(listRows_, QStringLiteral("djh"), QStringLiteral("rq"), this); }
    // Makes a double click and the button do the same thing. It also adds the page's common tools,
    // so a page that calls it must not call addTools as well.
    void addViewing(const QString& name)
    {
        connect(listGrid_, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { view(); }); });
        addTools({toolButton(name, QStringLiteral("查看单据"), [this] { view(); })});
    }

    int n_;
};

// 客户账务信息.
class BalancesPage : public SingleGridPage {
public:
    // Each row is a customer, and the tools lead from it to the sales, returns or receipts behind
    // the amounts.
    BalancesPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
        : SingleGridPage(hooks, picker, QStringLiteral("客户账务信息"), 4, QStringLiteral("Q_Khzw"), parent)
    {
        DataGrid* grid = listGrid_;
        grid->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 150).count(QStringLiteral("客户数目："));
        AddAmountBand(grid, QStringLiteral("客户消费"),
                      {{QStringLiteral("xsje"), QStringLiteral("商品消费额")},
                       {QStringLiteral("thje"), QStringLiteral("商品退货额")},
                       {QStringLiteral("hjje"), QStringLiteral("合计金额")}});
        // What the customer owes as its ledger says: owed before the period,
        // made due and received in it, owed at its end.
        AddAmountBand(grid, QStringLiteral("账务信息"),
                      {{QStringLiteral("qcje"), QStringLiteral("期初应收")},
                       {QStringLiteral("ysje"), QStringLiteral("我方应收金额")},
                       {QStringLiteral("ssje"), QStringLiteral("我方实收金额")},
                       {QStringLiteral("qkje"), QStringLiteral("未收金额")}});
        owingOnlyBox(QStringLiteral("chkQk"), QStringLiteral("只显示欠款客户账户"));
        // The codes XS and XT choose sales or returns for showDocuments. The context menu below
        // repeats the three actions, so a changed code has to be changed in both places.
        addTools({toolButton(QStringLiteral("btn_Xsmx"), QStringLiteral("销售明细"), [this] { showDocuments(QStringLiteral("XS")); }),
                  toolButton(QStringLiteral("btn_Thmx"), QStringLiteral("退货明细"), [this] { showDocuments(QStringLiteral("XT")); }),
                  toolButton(QStringLiteral("btn_Hkmx"), QStringLiteral("回款明细"), [this] { showPayments(); })});
        gridMenu(grid, {{QStringLiteral("销售明细(&X)"), [this] { showDocuments(QStringLiteral("XS")); }},
                        {QStringLiteral("退货明细(&Y)"), [this] { showDocuments(QStringLiteral("XT")); }},
                        {QStringLiteral("回款明细(&Z)"), [this] { showPayments(); }},
                        {QStringLiteral("导出为Excel(&E)"), [this] { exportRows(); }}});
    }

    void enter() override
    {
        // Keeps the handler of the box from working on the rows of the previous visit, which are
        // about to be replaced. The block lasts to the end of the method, and the search started
        // by the base method reads the cleared box.
        const QSignalBlocker block(owingOnly_);
        owingOnly_->setChecked(false);
        SingleGridPage::enter();
    }
    void search() override
    {
        Open(listRows_, CustomerBalancesSql(filter()));
        // Comes after the rows are read, so that a tick set by the clerk still holds after a new
        // search.
        applyOwingOnly();
    }

private:
    void printList() override
    {
        PreviewGridList(listGrid_, QStringLiteral("客户账务信息"), from_->date(), to_->date(), {}, this);
    }
};

// 客户回款明细; a jump from another page presets its period and text.
class ReceiptsPage : public SingleGridPage {
public:
    // Besides building the list, this sets up the entry point for jumps from other pages; see
    // presetPayments below.
    ReceiptsPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
        : SingleGridPage(hooks, picker, QStringLiteral("客户回款明细"), 5, QStringLiteral("Q_Khhk"), parent)
    {
        DataGrid* grid = listGrid_;
        grid->addColumn(QStringLiteral("djh"), QStringLiteral("单据编号"), 130).count(QStringLiteral("记录数量："));
        grid->addColumn(QStringLiteral("rq"), QStringLiteral("单据日期"), 90);
        grid->addColumn(QStringLiteral("fktype"), QStringLiteral("收款方式/类型"), 100);
        grid->addColumn(QStringLiteral("sfje"), QStringLiteral("收款金额"), 100).money().sum();
        grid->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 140);
        grid->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
        grid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
        grid->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 150);
        addViewing(QStringLiteral("btn_ChaKan5"));
        gridMenu(grid, {{QStringLiteral("查看单据(&Z)"), [this] { view(); }}});
        // Called from outside the page, for example to show one customer's receipts for the period
        // seen elsewhere. The handler captures this page and is stored in it, so it does not
        // outlive it.
        presetPayments = [this](const QDate& from, const QDate& to, const QString& text) {
            takeJump(from, to, text, hooks_.showPage, 3);
        };
    }

    void enter() override
    {
        // After a jump, the period and customer it brought are kept and searched. An ordinary
        // visit starts with this month and all customers.
        if (!jumpTaken()) {
            resetPeriodToThisMonth();
            tKhName->clear();
        }
        search();
    }
    void search() override { Open(listRows_, CustomerReceiptsSql(filter())); }

private:
    void printList() override
    {
        // The customer is passed as a separate field here, while the events page below builds it
        // into the title.
        PreviewGridList(listGrid_, QStringLiteral("客户回款明细"), from_->date(), to_->date(), {{QStringLiteral("khName"), who()}},
                        this);
    }
};

// 客户事件跟踪.
class EventsPage : public SingleGridPage {
public:
    // Has no enter of its own: each visit starts with the current month and an empty customer box,
    // as the base class does it.
    EventsPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
        : SingleGridPage(hooks, picker, QStringLiteral("客户事件跟踪"), 7, QStringLiteral("Q_Khsj"), parent)
    {
        DataGrid* grid = listGrid_;
        grid->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 140).count(QStringLiteral("合计："));
        grid->addColumn(QStringLiteral("rq"), QStringLiteral("事件时间"), 90);
        grid->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130);
        grid->addColumn(QStringLiteral("fktype"), QStringLiteral("事件类型"), 100);
        // The four amounts carry no totals in the footer, unlike the received amount on the
        // receipts page; the one footer here counts the events.
        grid->addColumn(QStringLiteral("yfje"), QStringLiteral("应收金额"), 90).money();
        grid->addColumn(QStringLiteral("sfje"), QStringLiteral("实收金额"), 90).money();
        grid->addColumn(QStringLiteral("yhje"), QStringLiteral("优惠金额"), 90).money();
        grid->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90).money();
        grid->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
        grid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
        grid->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 150);
        addViewing(QStringLiteral("btn_ChaKan7"));
        gridMenu(grid, {{QStringLiteral("打印(&X)"), [this] { printList(); }},
                        {QStringLiteral("查看单据(&Y)"), [this] { view(); }},
                        {QStringLiteral("导出(&Z)"), [this] { exportRows(); }}});
    }

    void search() override { Open(listRows_, CustomerEventsSql(filter())); }

private:
    void printList() override
    {
        // With a blank customer box the title reads (全部客户)事件跟踪. It is passed twice, as the title
        // of the preview and as its title field.
        const QString title = QStringLiteral("(") + who() + QStringLiteral(")事件跟踪");
        PreviewGridList(listGrid_, title, from_->date(), to_->date(), {{QStringLiteral("title"), title}}, this);
    }
};

} // namespace

// The three makers hand the pages out as AccountsPage, since their classes are local to this
// source file.
AccountsPage* MakeBalancesPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    return new BalancesPage(hooks, picker, parent);
}

AccountsPage* MakeReceiptsPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    return new ReceiptsPage(hooks, picker, parent);
}

AccountsPage* MakeEventsPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    return new EventsPage(hooks, picker, parent);
}

} // namespace sales
