// The supplier accounts, payments and events pages: one grid each over the
// page's period and supplier text.
#include "core/query.h"
#include "inventory/documentpreview.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "purchasing/wlzwghs_pagekit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

// A page of one list under its tool buttons and condition bar.
class SupplierGridPage : public SupplierAccountsPage {
public:
    // Builds the condition bar and the list before the derived constructor runs, because the
    // derived pages add their columns to listGrid_ at once. The names are passed down so that each
    // page's widgets and query can be told apart.
    SupplierGridPage(const AccountsPageHooks& hooks, AccountsPicker* picker, const QString& caption,
                     const AccountsBarNames& names, const QString& gridName, const QString& queryName, QWidget* parent)
        : SupplierAccountsPage(hooks, picker, caption, parent)
    {
        listPage(gridName, queryName, supplierBar(names));
    }

    // Starts each visit with an empty supplier text and loads at once. search() is virtual, so the
    // derived page's own statement runs. The payments page replaces this method to keep a text
    // preset by a jump.
    void enter() override
    {
        setBoxText(QString());
        search();
    }
};

// 供货商账务.
class AccountsTab : public SupplierGridPage {
public:
    // One row per supplier, with the sales of its goods in the first band and the purchases and
    // ledger amounts in the second. The three detail buttons lead from a row to other pages:
    // showDocuments with the number prefix CJ for receipts or CT for returns, and showPayments for
    // the payments.
    AccountsTab(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
        : SupplierGridPage(hooks, picker, QStringLiteral("供货商账务"),
                           {QStringLiteral("tdate43"), QStringLiteral("tdate44"), QStringLiteral("btnMenu4"),
                            QStringLiteral("tGhsName42"), QStringLiteral("btnGhs42"), QStringLiteral("btnSearch4")},
                           QStringLiteral("cxGrid41"), QStringLiteral("Q_Ghszw"), parent)
    {
        DataGrid* grid = listGrid_;
        grid->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150).count(QStringLiteral("供货商数目："));
        AddAmountBand(grid, QStringLiteral("供货商商品销售情况"),
                      {{QStringLiteral("xsje"), QStringLiteral("商品销售额")},
                       {QStringLiteral("xsthje"), QStringLiteral("商品退货额")},
                       {QStringLiteral("xshjje"), QStringLiteral("合计金额")}});
        // The purchases of the period as their documents say, then what the
        // firm owes as the supplier's ledger says: owed before the period,
        // made due and paid in it, owed at its end.
        AddAmountBand(grid, QStringLiteral("供货商账务情况"),
                      {{QStringLiteral("jhje"), QStringLiteral("商品进货额")},
                       {QStringLiteral("qcje"), QStringLiteral("期初应付")},
                       {QStringLiteral("ysje"), QStringLiteral("我方应付金额")},
                       {QStringLiteral("sfje"), QStringLiteral("我方实付金额")},
                       {QStringLiteral("qkje"), QStringLiteral("未付金额")}});
        owingOnlyBox(QStringLiteral("chkQk"), QStringLiteral("只显示我方存在欠款的供货商账务"));
        addListTools(QStringLiteral("btn_"), QStringLiteral("4"),
                     {toolButton(QStringLiteral("btn_Xsmx"), QStringLiteral("采购明细"), [this] { showDocuments(QStringLiteral("CJ")); }),
                      toolButton(QStringLiteral("btn_Thmx"), QStringLiteral("退货明细"), [this] { showDocuments(QStringLiteral("CT")); }),
                      toolButton(QStringLiteral("btn_Hkmx"), QStringLiteral("付款明细"), [this] { showPayments(); })});
    }

    void enter() override
    {
        // Unticking the box would otherwise notify its listeners while the rows of the last visit
        // are still loaded. The blocker lasts to the end of the method, so it covers the search as
        // well.
        const QSignalBlocker block(owingOnly_);
        owingOnly_->setChecked(false);
        SupplierGridPage::enter();
    }
    void search() override
    {
        hidePicker();
        Open(listRows_, SupplierAccountsSql(query()));
        // The tick works on loaded rows, so it is applied after Open. This way a new search with
        // the box ticked still shows only the suppliers the firm owes.
        applyOwingOnly();
    }

private:
    void printList() override
    {
        PreviewGridList(listGrid_, QStringLiteral("供货商财务表"), from_->date(), to_->date(), {}, this);
    }
};

// 我方付款明细; the accounts page's jump presets its period and text.
class PaymentsTab : public SupplierGridPage {
public:
    // Lists single payments, with the number of records and the sum of je in the footer. A double
    // click, the tool button and the context menu all end in view().
    PaymentsTab(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
        : SupplierGridPage(hooks, picker, QStringLiteral("我方付款明细"),
                           {QStringLiteral("tdate41"), QStringLiteral("tdate42"), QStringLiteral("btnMenu5"),
                            QStringLiteral("tGhsName4"), QStringLiteral("btnGhs4"), QStringLiteral("btnCx4")},
                           QStringLiteral("cxGrid4"), QStringLiteral("Q_Xjyh"), parent)
    {
        DataGrid* grid = listGrid_;
        grid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 130).count(QStringLiteral("记录数量："));
        grid->addColumn(QStringLiteral("xj_rq"), QStringLiteral("单据日期"), 90);
        grid->addColumn(QStringLiteral("xj_dlx"), QStringLiteral("付款方式/类型"), 100);
        grid->addColumn(QStringLiteral("je"), QStringLiteral("付款金额"), 100).money().sum();
        grid->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 140);
        grid->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
        grid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
        grid->addColumn(QStringLiteral("xj_note"), QStringLiteral("备注"), 150);
        connect(grid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { view(); }); });
        addListTools(QStringLiteral("btn"), QStringLiteral("4"),
                     {toolButton(QStringLiteral("btnChaKan4"), QStringLiteral("查看单据"), [this] { view(); })});
        gridMenu(grid, {{QStringLiteral("查看单据(&Z)"), [this] { view(); }}});
        // Fills the hook through which the accounts page hands over its period and supplier text.
        // takeJump receives them together with the page switch, and enter() afterwards finds the
        // jump and leaves the text alone. The lambda captures this, so it must not be called once
        // the page is gone.
        presetPayments = [this](const QDate& from, const QDate& to, const QString& text) {
            takeJump(from, to, text, hooks_.showPage, 3);
        };
    }

    void enter() override
    {
        // The base enter() is not used here because it empties the box on every visit. After a
        // jump the preset text has to survive until the search below reads the conditions; on a
        // plain entry the box is emptied as on the other list pages.
        if (!jumpTaken()) setBoxText(QString());
        search();
    }
    void search() override
    {
        hidePicker();
        Open(listRows_, SupplierPaymentsSql(query()));
    }
    // A supplier picked narrows the loaded rows; no new query runs.
    void partnerChosen(const QString&, const QString& name) override
    {
        // Only the name is used and the code is ignored, so rows are matched by supplier name. A
        // supplier without rows in the loaded period gives an empty list.
        setBoxText(name);
        FilterRowsBySupplier(listRows_, name);
    }

private:
    void view()
    {
        // The preview is told which fields hold the number and the date, because the lists name
        // them differently: gl_djh and xj_rq here, djh and rq on the events page.
        inventory::PreviewListedDocument(listRows_, QStringLiteral("gl_djh"), QStringLiteral("xj_rq"), this);
    }
    void printList() override
    {
        // An empty box stands for all suppliers, and the printed ghsName then says so in words
        // instead of staying blank.
        const QString who = boxText().isEmpty() ? QStringLiteral("全部供货商") : boxText();
        PreviewGridList(listGrid_, QStringLiteral("我方付款明细"), from_->date(), to_->date(), {{QStringLiteral("ghsName"), who}},
                        this);
    }
};

// 供货商事件跟踪: every supplier's events; the picker narrows the loaded rows.
class EventsTab : public SupplierGridPage {
public:
    // Lists the events of the period for all suppliers at once. The page has no enter() of its
    // own, so the inherited one empties the box and loads; a supplier picked later only hides rows
    // of that result.
    EventsTab(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
        : SupplierGridPage(hooks, picker, QStringLiteral("供货商事件跟踪"),
                           {QStringLiteral("tdate61"), QStringLiteral("tdate62"), QStringLiteral("btnMenu6"),
                            QStringLiteral("tGhsName6"), QStringLiteral("btnGhs6"), QStringLiteral("btnCx6")},
                           QStringLiteral("cxGrid6"), QStringLiteral("Q_GhsDJ2"), parent)
    {
        DataGrid* grid = listGrid_;
        grid->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 140).count(QStringLiteral("合计："));
        grid->addColumn(QStringLiteral("rq"), QStringLiteral("发生时间"), 90);
        grid->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130);
        grid->addColumn(QStringLiteral("zflx"), QStringLiteral("事件类型"), 100);
        // The four amounts differ only in field and caption. They get the money format but no
        // footer sum, unlike the amount on the payments page. The temporary list lives until the
        // loop ends because the range is bound to it directly.
        for (const auto& [field, caption] : QList<QPair<QString, QString>>{{QStringLiteral("yfje"), QStringLiteral("应付金额")},
                                                                           {QStringLiteral("sfje"), QStringLiteral("实付金额")},
                                                                           {QStringLiteral("wfje"), QStringLiteral("欠款金额")},
                                                                           {QStringLiteral("yhje"), QStringLiteral("优惠金额")}})
            grid->addColumn(field, caption, 90).money();
        grid->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
        grid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
        grid->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 150);
        connect(grid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { view(); }); });
        addListTools(QStringLiteral("btn"), QStringLiteral("6"),
                     {toolButton(QStringLiteral("btnChakan6"), QStringLiteral("查看单据"), [this] { view(); })});
    }

    // The box does not enter the statement: every supplier's rows.
    void search() override
    {
        hidePicker();
        Open(listRows_, SupplierEventsSql(query()));
    }
    void partnerChosen(const QString&, const QString& name) override
    {
        // The box is written as well as the filter, because printList takes the supplier for its
        // title from the box.
        setBoxText(name);
        FilterRowsBySupplier(listRows_, name);
    }

private:
    void view()
    {
        inventory::PreviewListedDocument(listRows_, QStringLiteral("djh"), QStringLiteral("rq"), this);
    }
    void printList() override
    {
        // The title names the supplier in the box: with 甲 picked it reads (甲)事件跟踪. It is handed
        // over twice, as the title of the preview and as the variable bTitle.
        const QString title = QStringLiteral("(") + boxText() + QStringLiteral(")事件跟踪");
        PreviewGridList(listGrid_, title, from_->date(), to_->date(), {{QStringLiteral("bTitle"), title}}, this);
    }
};

} // namespace

// AccountsTab, like the other page classes here, is local to this file, so the window can get the
// pages only through these three functions, as their common base type.
SupplierAccountsPage* MakeSupplierAccountsPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    return new AccountsTab(hooks, picker, parent);
}

SupplierAccountsPage* MakePaymentsPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    return new PaymentsTab(hooks, picker, parent);
}

SupplierAccountsPage* MakeSupplierEventsPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    return new EventsTab(hooks, picker, parent);
}

} // namespace purchasing
