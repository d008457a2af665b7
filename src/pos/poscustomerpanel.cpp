/*
 * Builds a panel with a search box, two grids over queries handed in by the caller, and four
 * buttons, and reports what the user does through callbacks. Typing narrows the full list, while a
 * double click or the confirm button asks the owner to take a customer, which it can read from
 * shownList. Adding and changing go through the customer forms, after which onChanged lets the
 * owner read the lists again. An unset callback simply makes its action do nothing.
 */
#include "pos/poscustomerpanel.h"

#include "core/query.h"
#include "masterdata/khgl.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

PosCustomerPanel::PosCustomerPanel(QWidget* parent, Query* customers, Query* recent)
    : QFrame(parent), customers_(customers), recent_(recent)
{
    setObjectName(QStringLiteral("RzPanelKh"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("查找客户(F2)："), this));
    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    search->addWidget(tkey, 1);
    box->addLayout(search);
    khPages = new QTabWidget(this);
    khPages->setObjectName(QStringLiteral("khPages"));
    auto makeGrid = [this](const QString& name, Query* q) {
        auto* g = new DataGrid(khPages, name);
        g->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 180);
        g->addColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 80);
        g->addColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 110);
        g->addColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 180);
        g->addColumn(QStringLiteral("kt_name"), QStringLiteral("客户类型"), 80);
        g->addColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 80);
        g->setFooterVisible(false);
        g->setQuery(q);
        // The callback is looked up at the click, not when the grid is built, so the owner may
        // assign onTake after constructing the panel.
        connect(g, &DataGrid::rowDoubleClicked, this, [this](int) {
            if (onTake) Guarded(onTake);
        });
        return g;
    };
    cxGridKh = makeGrid(QStringLiteral("cxGridKh"), customers_);
    // kh_jm and kh_sn are matched by the search though neither has a column, so a row can stay
    // listed with no visible match.
    cxGridKh->setKeywordFields({QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                                QStringLiteral("kh_tele"), QStringLiteral("kh_address")});
    cxGridKhLs = makeGrid(QStringLiteral("cxGridKhLs"), recent_);
    khPages->addTab(cxGridKh, QStringLiteral("全部客户信息"));
    khPages->addTab(cxGridKhLs, QStringLiteral("最近往来客户"));
    box->addWidget(khPages, 1);
    // The filter goes to the full list alone; the recent list keeps its rows whatever is typed.
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString& t) { cxGridKh->filterKeyword(t.trimmed()); });
    btnKhOK = MakeButton(this, QStringLiteral("btnKhOK"), QStringLiteral("确定(F5)"), [this] {
        if (onTake) Guarded(onTake);
    });
    btnKhAdd = MakeButton(this, QStringLiteral("btnKhAdd"), QStringLiteral("添加客户(F8)"),
                          [this] { Guarded([this] { addCustomer(); }); });
    btnKhModi = MakeButton(this, QStringLiteral("btnKhModi"), QStringLiteral("修改(F9)"),
                           [this] { Guarded([this] { modifyCustomer(); }); });
    btnKhExit = MakeButton(this, QStringLiteral("btnKhExit"), QStringLiteral("退出(Esc)"), [this] {
        if (onLeave) onLeave();
    });
    box->addLayout(ButtonBar({btnKhOK, btnKhAdd, btnKhModi, btnKhExit}));
    resize(760, 380);
}

// Index 1 is the recent list because its tab is added second; changing the tab order means
// changing this test too.
Query* PosCustomerPanel::shownList() const
{
    return khPages->currentIndex() == 1 ? recent_ : customers_;
}

void PosCustomerPanel::addCustomer()
{
    if (Kept(masterdata::F_Khgl_Add)->ask() && onChanged) onChanged();
}

void PosCustomerPanel::modifyCustomer()
{
    // The row comes from the full list even while the recent tab is in front; with no row there,
    // nothing opens.
    if (!HasRow(customers_)) return;
    Kept(masterdata::F_Khgl_Modi)->ask(customers_->str(QStringLiteral("kh_sn")));
    // Runs whatever the form answered, unlike addCustomer, which needs a true answer first.
    if (onChanged) onChanged();
}

} // namespace pos
