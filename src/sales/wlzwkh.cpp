/*
 * Runs the customer accounts window: a searchable document list, the goods of the focused
 * document, and the actions on it. run stores the opener's request, and FormActivate turns it into
 * a starting tab and search. btnSearch1Click fills the list and then has setDjDetailList follow
 * it; receipts and returns end in the same search, so the list is read afresh after them.
 */
#include "sales/wlzwkh.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "core/textutil.h"
#include "inventory/documentpreview.h"
#include "masterdata/accountspage.h"
#include "masterdata/partnerpanel.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/openers.h"
#include "sales/engine/wlzwkh_documents.h"
#include "sales/wlzwkh_dele.h"
#include "sales/wlzwkh_sk.h"
#include "sales/xsth.h"
#include "sales/xsth_openers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_WlzwKh> F_WlzwKh;

TF_WlzwKh::TF_WlzwKh(QWidget* parent) : PartnerAccountsWindow(masterdata::PartnerSide::Customer, parent)
{
    buildDocumentsTab([this] {
        RzPanel_Kh->hide();
        RzPanel_Kh->filter(QString());
    });
    addPages(MakeWlzwKhPages);
}

// The request has to be stored before exec, because FormActivate and btn_ZdthClick read it while
// the window is open. It is reset afterwards so that a later opening does not inherit the return
// window's mode.
void TF_WlzwKh::run(const CustomerAccountsRequest& request)
{
    request_ = request;
    exec();
    request_ = {};
}

void TF_WlzwKh::FormActivate()
{
    openOnFirstTab();
    const bool payments = request_.tab == CustomerAccountsRequest::Tab::Payments;
    // The first tab on the opener's customer; the receipts page searches it there.
    tKhName1->setText(payments ? QString() : request_.keyword);
    // Runs for the payments tab too, with an empty keyword, so the document list behind it is
    // filled without a customer restriction.
    btnSearch1Click();
    if (payments && pages.size() > size_t(kPaymentsPage))
        showPageSearching(kPaymentsPage, &TAccountsPage::setPartnerText, request_.keyword);
}

void TF_WlzwKh::btnSearch1Click()
{
    Query* q = documents();
    // A filter left on the previous result would go on hiding rows of the new one.
    q->clearFilter();
    const SqlText s = CustomerDocumentsSql(frame_.fromText(),
                                           frame_.toText(),
                                           SanitizeText(tKhName1->text().trimmed()));
    OpenQuery(q, s.sql, s.params);
    setDjDetailList();
    RzPanel_Kh->hide();
}

void TF_WlzwKh::setDjDetailList()
{
    Query* goods = documentLines();
    Query* q = focusedDocument();
    // With no focused document the lines are closed and the caption cleared, or the goods of the
    // previously focused document would stay on show.
    if (!q) {
        goods->close();
        khmsg->clear();
        return;
    }
    const QString no = q->str(QStringLiteral("djh"));
    // The number's prefix decides the caption: XS0001 reads as outgoing warehouse, a number with
    // any other prefix as incoming.
    const bool sale = no.startsWith(QLatin1String("XS"));
    khmsg->setText(no + QLatin1Char(' ') + q->str(QStringLiteral("kh_name")) +
                   (sale ? QStringLiteral("  出货仓库：") : QStringLiteral("  入货仓库：")) + q->str(QStringLiteral("ck_name")));
    const SqlText s = CustomerDocumentGoodsSql(no);
    OpenQuery(goods, s.sql, s.params);
}

void TF_WlzwKh::btn_FuKuanClick()
{
    // The customer of the current document, for that sale or spread; nothing
    // while the list is empty.
    Query* q = focusedDocument();
    if (!q || currentPartner_.isEmpty()) return;
    // The list is searched again only when the receipt dialog reports true; otherwise rows and
    // focus stay as they were.
    if (RunCustomerReceipt(currentPartner_, q->str(QStringLiteral("djh")))) btnSearch1Click();
}

void TF_WlzwKh::btn_ChaKanClick()
{
    if (Query* q = focusedDocument()) inventory::PreviewDocument(q->str(QStringLiteral("djh")), this);
}

masterdata::TDeletionReasonDialog* TF_WlzwKh::deletionDialog()
{
    return Kept(F_Wlzwkh_Dele);
}

void TF_WlzwKh::btn_PrinClick()
{
    if (!HasRow(cxGrid11View)) return;
    // The keyword ABC gives the title "ABC往来账务"; an empty or blank one gives "所有客户往来账务".
    const QString who = tKhName1->text().trimmed();
    ListReport lr{.title = (who.isEmpty() ? QStringLiteral("所有客户") : who) + QStringLiteral("往来账务"),
                  .columns = GridReportColumns(cxGrid11View),
                  .footer = QStringLiteral("单据合计：{{@count}}　单据应收：{{@sum yfje|money}}　单据实收：{{@sum sfje|money}}"
                                           "　优惠金额：{{@sum yhje|money}}　单据欠款：{{@sum wfje|money}}")};
    lr.setVariable(QStringLiteral("bTitle"), lr.title);
    lr.setPeriod(frame_.fromText(),
                 frame_.toText());
    lr.preview(documents(), this);
}

void TF_WlzwKh::btn_ZdthClick()
{
    if (!HasRow(cxGrid11View)) return;
    Query* q = documents();
    const ReturnFromSale sale{q->str(QStringLiteral("djh")), 0};
    if (request_.fromReturnWindow()) {
        // Opened from the return window: the sale goes there and this window gives way to it.
        if (request_.takeWholeReturn(sale.saleNo)) closeWithoutAsking();
        return;
    }
    TF_Xsth* w = Kept(F_Xsth);
    // A sale that is not taken ends here, before the return window is shown.
    if (!w->takeSale(sale)) return;
    w->exec();
    btnSearch1Click();
}

// Has to run before another window asks for customer accounts by request. Kept is called inside
// the handler, so registering does not itself touch the window.
void RegisterCustomerAccountsOpener()
{
    RegisterOpener<CustomerAccountsRequest>(
        [](QWidget*, const CustomerAccountsRequest& r) { Kept(F_WlzwKh)->run(r); });
}

} // namespace sales
