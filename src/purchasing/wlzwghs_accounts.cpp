// The supplier accounts, payments and events pages: one grid each over the
// page's period and supplier text.
#include "core/money.h"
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

// A page of one grid under its tool buttons and condition bar.
class SupplierGridPage : public SupplierAccountsPage {
public:
    SupplierGridPage(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, const QString& caption,
                     const AccountsBarNames& names, const QString& gridName, const QString& queryName, QWidget* parent)
        : SupplierAccountsPage(hooks, picker, caption, parent)
    {
        rows_ = new Query(queryName, {}, kMainConnection, this);
        bar_ = supplierBar(names);
        tools_ = new QHBoxLayout;
        grid = oneGridBody(gridName, rows_, tools_, bar_);
    }

    void enter() override
    {
        setBoxText(QString());
        search();
    }

protected:
    void addTools(const QString& prefix, const QString& n, const QList<QWidget*>& extra)
    {
        fillGridTools(tools_, grid, prefix, n, [this] { print(); }, extra);
    }
    virtual void print() = 0;

    Query* rows_;
    DataGrid* grid;
    QHBoxLayout* bar_;
    QHBoxLayout* tools_;
};

// 供货商账务.
class AccountsTab : public SupplierGridPage {
public:
    AccountsTab(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
        : SupplierGridPage(hooks, picker, QStringLiteral("供货商账务"),
                           {QStringLiteral("tdate43"), QStringLiteral("tdate44"), QStringLiteral("btnMenu4"),
                            QStringLiteral("tGhsName42"), QStringLiteral("btnGhs42"), QStringLiteral("btnSearch4")},
                           QStringLiteral("cxGrid41"), QStringLiteral("Q_Ghszw"), parent)
    {
        grid->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150).count(QStringLiteral("供货商数目："));
        for (const auto& [field, caption] : QList<QPair<QString, QString>>{{QStringLiteral("xsje"), QStringLiteral("商品销售额")},
                                                                           {QStringLiteral("xsthje"), QStringLiteral("商品退货额")},
                                                                           {QStringLiteral("xshjje"), QStringLiteral("合计金额")}})
            grid->addColumn(field, caption, 100).yuan().sum().band(QStringLiteral("供货商商品销售情况"));
        for (const auto& [field, caption] : QList<QPair<QString, QString>>{{QStringLiteral("jhje"), QStringLiteral("商品进货额")},
                                                                           {QStringLiteral("ysje"), QStringLiteral("我方应付金额")},
                                                                           {QStringLiteral("sfje"), QStringLiteral("我方实付金额")},
                                                                           {QStringLiteral("qkje"), QStringLiteral("未付金额")}})
            grid->addColumn(field, caption, 100).yuan().sum().band(QStringLiteral("供货商账务情况"));
        chkQk = new QCheckBox(QStringLiteral("只显示我方存在欠款的供货商账务"), this);
        chkQk->setObjectName(QStringLiteral("chkQk"));
        connect(chkQk, &QCheckBox::toggled, this, [this] { Guarded([this] { applyOwing(); }); });
        bar_->insertWidget(bar_->count() - 1, chkQk);
        addTools(QStringLiteral("btn_"), QStringLiteral("4"),
                 {toolButton(QStringLiteral("btn_Xsmx"), QStringLiteral("采购明细"), [this] { showDocuments(QStringLiteral("CJ")); }),
                  toolButton(QStringLiteral("btn_Thmx"), QStringLiteral("退货明细"), [this] { showDocuments(QStringLiteral("CT")); }),
                  toolButton(QStringLiteral("btn_Hkmx"), QStringLiteral("付款明细"), [this] { showPayments(); })});
    }

    void enter() override
    {
        const QSignalBlocker block(chkQk);
        chkQk->setChecked(false);
        SupplierGridPage::enter();
    }
    void search() override
    {
        hidePicker();
        Open(rows_, SupplierAccountsSql(query()));
        applyOwing();
    }

private:
    // "只显示我方存在欠款的供货商账务": the loaded rows still owed on.
    void applyOwing()
    {
        if (!rows_->active()) return;
        if (!chkQk->isChecked()) {
            rows_->clearFilter();
            return;
        }
        const int col = rows_->fieldIndex(QStringLiteral("qkje"));
        rows_->setFilter([col](const Query& q, int row) { return Money::fromVariant(q.rawValue(row, col)) > Money(); });
    }
    void print() override { PreviewGridList(grid, QStringLiteral("供货商财务表"), from_->date(), to_->date(), {}, this); }

    QCheckBox* chkQk;
};

// 我方付款明细; the accounts page's jump presets its period and text.
class PaymentsTab : public SupplierGridPage {
public:
    PaymentsTab(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
        : SupplierGridPage(hooks, picker, QStringLiteral("我方付款明细"),
                           {QStringLiteral("tdate41"), QStringLiteral("tdate42"), QStringLiteral("btnMenu5"),
                            QStringLiteral("tGhsName4"), QStringLiteral("btnGhs4"), QStringLiteral("btnCx4")},
                           QStringLiteral("cxGrid4"), QStringLiteral("Q_Xjyh"), parent)
    {
        grid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 130).count(QStringLiteral("记录数量："));
        grid->addColumn(QStringLiteral("xj_rq"), QStringLiteral("单据日期"), 90);
        grid->addColumn(QStringLiteral("xj_dlx"), QStringLiteral("付款方式/类型"), 100);
        grid->addColumn(QStringLiteral("je"), QStringLiteral("付款金额"), 100).yuan().sum();
        grid->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 140);
        grid->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
        grid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
        grid->addColumn(QStringLiteral("xj_note"), QStringLiteral("备注"), 150);
        connect(grid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { view(); }); });
        addTools(QStringLiteral("btn"), QStringLiteral("4"),
                 {toolButton(QStringLiteral("btnChaKan4"), QStringLiteral("查看单据"), [this] { view(); })});
        gridMenu(grid, {{QStringLiteral("查看单据(&Z)"), [this] { view(); }}});
        presetPayments = [this](const QDate& from, const QDate& to, const QString& text) {
            setPeriod(from, to);
            setSupplierText(text);
            preset_ = true;
            if (hooks_.showPage) hooks_.showPage(3);
            // Shown without entering (the frame did not switch): search here.
            if (preset_) {
                preset_ = false;
                search();
            }
        };
    }

    void enter() override
    {
        if (!preset_) setBoxText(QString());
        search();
        preset_ = false;
    }
    void search() override
    {
        hidePicker();
        Open(rows_, SupplierPaymentsSql(query()));
    }
    // A supplier picked narrows the loaded rows; no new query runs.
    void partnerChosen(const QString&, const QString& name) override
    {
        setBoxText(name);
        FilterRowsBySupplier(rows_, name);
    }

private:
    void view()
    {
        inventory::PreviewListedDocument(rows_, QStringLiteral("gl_djh"), QStringLiteral("xj_rq"), this,
                                         {.purchaseReturn = inventory::ReturnAmounts::Refunded});
    }
    void print() override
    {
        const QString who = boxText().isEmpty() ? QStringLiteral("全部供货商") : boxText();
        PreviewGridList(grid, QStringLiteral("我方付款明细"), from_->date(), to_->date(), {{QStringLiteral("ghsName"), who}}, this);
    }

    bool preset_ = false;
};

// 供货商事件跟踪: every supplier's events; the picker narrows the loaded rows.
class EventsTab : public SupplierGridPage {
public:
    EventsTab(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
        : SupplierGridPage(hooks, picker, QStringLiteral("供货商事件跟踪"),
                           {QStringLiteral("tdate61"), QStringLiteral("tdate62"), QStringLiteral("btnMenu6"),
                            QStringLiteral("tGhsName6"), QStringLiteral("btnGhs6"), QStringLiteral("btnCx6")},
                           QStringLiteral("cxGrid6"), QStringLiteral("Q_GhsDJ2"), parent)
    {
        grid->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 140).count(QStringLiteral("合计："));
        grid->addColumn(QStringLiteral("rq"), QStringLiteral("发生时间"), 90);
        grid->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130);
        grid->addColumn(QStringLiteral("zflx"), QStringLiteral("事件类型"), 100);
        grid->addColumn(QStringLiteral("yfje"), QStringLiteral("应付金额"), 90).yuan();
        grid->addColumn(QStringLiteral("sfje"), QStringLiteral("实付金额"), 90).yuan();
        grid->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90).yuan();
        grid->addColumn(QStringLiteral("yhje"), QStringLiteral("优惠金额"), 90).yuan();
        grid->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
        grid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
        grid->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 150);
        connect(grid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { view(); }); });
        addTools(QStringLiteral("btn"), QStringLiteral("6"),
                 {toolButton(QStringLiteral("btnChakan6"), QStringLiteral("查看单据"), [this] { view(); })});
    }

    // The box does not enter the statement: every supplier's rows.
    void search() override
    {
        hidePicker();
        Open(rows_, SupplierEventsSql(query()));
    }
    void partnerChosen(const QString&, const QString& name) override
    {
        setBoxText(name);
        FilterRowsBySupplier(rows_, name);
    }

private:
    void view()
    {
        inventory::PreviewListedDocument(rows_, QStringLiteral("djh"), QStringLiteral("rq"), this,
                                         {.purchaseReturn = inventory::ReturnAmounts::Refunded});
    }
    void print() override
    {
        const QString title = QStringLiteral("(") + boxText() + QStringLiteral(")事件跟踪");
        PreviewGridList(grid, title, from_->date(), to_->date(), {{QStringLiteral("bTitle"), title}}, this);
    }
};

} // namespace

SupplierAccountsPage* MakeSupplierAccountsPage(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    return new AccountsTab(hooks, picker, parent);
}

SupplierAccountsPage* MakePaymentsPage(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    return new PaymentsTab(hooks, picker, parent);
}

SupplierAccountsPage* MakeSupplierEventsPage(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    return new EventsTab(hooks, picker, parent);
}

} // namespace purchasing
