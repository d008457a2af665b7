#include "masterdata/accountswindow.h"

#include "core/query.h"
#include "masterdata/partnerpanel.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "masterdata/engine/namespace.h"

namespace masterdata {

PartnerAccountsFrame::PartnerAccountsFrame(const QString& instanceName, const QString& caption,
                                           const AccountsWindowSettings& settings, QWidget* parent)
    : TForm(instanceName, caption, parent), settings_(settings)
{
    cxPage = AccountsWindowTabs(this);
}

Query* PartnerAccountsFrame::documents() const
{
    return documentsGrid_->query();
}

void PartnerAccountsFrame::btn_ExportClick()
{
    ExportGridWithDialog(documentsGrid_, this);
}

QList<QWidget*> PartnerAccountsFrame::makeToolButtons(QWidget* tab, QMenu* filterMenu)
{
    // Money received or paid spread over the partner's open documents (or
    // for the document shown): "收款(F6)" / "付款(F6)", F6 on this tab.
    const auto settle = [this] { Guarded([this] { btn_FuKuanClick(); }); };
    btn_FuKuan = MakeButton(tab, QStringLiteral("btn_FuKuan"), settings_.payCaption, settle);
    SetButtonKey(this, btn_FuKuan, Qt::Key_F6, settle, [this] { return cxPage->currentIndex() == 0; });
    btn_ChaKan = MakeButton(tab, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Dele = MakeButton(tab, QStringLiteral("btn_Dele"), QStringLiteral("删除单据"), [this] { btn_DeleClick(); });
    btn_Zdth = MakeButton(tab, QStringLiteral("btn_Zdth"), QStringLiteral("整单退货"), [this] { btn_ZdthClick(); });
    btn_Prin = MakeButton(tab, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    PopupMenu_Filter = filterMenu;
    PopupMenu_Filter->setObjectName(QStringLiteral("PopupMenu_Filter"));
    btn_GuoLv = MenuButton(tab, QStringLiteral("btn_GuoLv"), QStringLiteral("数据过滤"), PopupMenu_Filter);
    btn_Export = MakeButton(tab, QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Exit = MakeButton(tab, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    QList<QWidget*> tools{btn_FuKuan, btn_ChaKan, btn_Dele};
    if (settings_.returnBeforePrint) tools << btn_Zdth << btn_Prin;
    else tools << btn_Prin << btn_Zdth;
    return tools << btn_GuoLv << btn_Export << btn_Exit;
}

void PartnerAccountsFrame::thisMonth()
{
    frame_.thisMonth();
}

void PartnerAccountsFrame::showFirstTab(QTabWidget* linesTabs)
{
    cxPage->setCurrentIndex(0);
    linesTabs->setCurrentIndex(0);
    frame_.panel->hide();
    frame_.panel->prepare();
}

void PartnerAccountsFrame::FormClose()
{
    linesGrid_->query()->close();
    documents()->close();
    frame_.panel->hide();
}

void PartnerAccountsFrame::showDocuments(const QDate& from, const QDate& to, const QString& text,
                                         const QString& kindPrefix)
{
    activating_ = true;
    cxPage->setCurrentIndex(0);
    activating_ = false;
    frame_.from->setDate(from);
    frame_.to->setDate(to);
    frame_.box->setText(text);
    searchDocuments();
    if (kindPrefix == settings_.outKind) showDocumentsView(AccountsDocumentsView::OwnKind);
    else if (kindPrefix == settings_.backKind) showDocumentsView(AccountsDocumentsView::Returns);
}

void PartnerAccountsFrame::showDocumentsView(AccountsDocumentsView view)
{
    Query* q = documents();
    if (!q->active()) return;
    switch (view) {
    case AccountsDocumentsView::All: FilterPartnerDocuments(q, PartnerDocumentsFilter::All); break;
    case AccountsDocumentsView::OwnKind: FilterPartnerDocuments(q, PartnerDocumentsFilter::Kind, settings_.outKind); break;
    case AccountsDocumentsView::Returns: FilterPartnerDocuments(q, PartnerDocumentsFilter::Kind, settings_.backKind); break;
    case AccountsDocumentsView::Owed: FilterPartnerDocuments(q, PartnerDocumentsFilter::Owed); break;
    case AccountsDocumentsView::Discounted: FilterPartnerDocuments(q, PartnerDocumentsFilter::Discounted); break;
    }
    setDjDetailList();
}

} // namespace masterdata
