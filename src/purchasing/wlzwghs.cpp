/*
 * Lists the supplier documents of a period on the first tab and runs the clerk's actions on the
 * focused one. btnSearch2Click reloads the list and ends in setDjDetailList, which follows the
 * focused row with its caption and goods lines. Payment and whole return come back to the same
 * search, so the list shows what they posted. A request handed to run stays in request_ while the
 * modal window is open, where FormActivate and btn_ZdthClick read it.
 */
#include "purchasing/wlzwghs.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/documentpreview.h"
#include "masterdata/accountspage.h"
#include "masterdata/partnerpanel.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/openers.h"
#include "purchasing/cgth.h"
#include "purchasing/engine/wlzwghs_query.h"
#include "purchasing/wlzwghs_dele.h"
#include "purchasing/wlzwghs_fukuan.h"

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

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_WlzwGhs> F_WlzwGhs;

TF_WlzwGhs::TF_WlzwGhs(QWidget* parent) : PartnerAccountsWindow(masterdata::PartnerSide::Supplier, parent)
{
    buildDocumentsTab([this] { btnSearch2Click(); });
    // A whole return takes purchase receipts only.
    connect(barPopupMenu, &QMenu::aboutToShow, this, [this] {
        // Worked out at each opening of the menu, because the focused row changes in between.
        // HasRow comes first so that djh is not read from an empty list. A number such as CJ0001
        // enables the entry, CT0001 leaves it grey.
        actZdth->setEnabled(HasRow(cxGrid1View) && documents()->str(QStringLiteral("djh")).startsWith(QLatin1String("CJ")));
    });
    addPages(MakeWlzwGhsPages);
}

void TF_WlzwGhs::run(const SupplierAccountsRequest& request)
{
    request_ = request;
    exec();
    // exec() returns when the window closes. The window object is kept for the next opening, so a
    // request left here would steer that one too.
    request_.reset();
}

void TF_WlzwGhs::FormActivate()
{
    openOnFirstTab();
    // The main window keeps the supplier text of the last time; an opener
    // gives its own (the payments page searches it there).
    const bool payments = request_ && request_->tab == SupplierAccountsRequest::Tab::Payments &&
                          pages.size() > size_t(kPaymentsPage);
    // Without a payments page in pages, payments is false and the keyword lands in this box
    // instead. The box is set before the search because btnSearch2Click reads it.
    if (request_ && !payments) tGhsName->setText(request_->keyword);
    btnSearch2Click();
    if (payments) showPageSearching(kPaymentsPage, &TAccountsPage::setPartnerText, request_->keyword);
}

void TF_WlzwGhs::btnSearch2Click()
{
    Label4->clear();
    RzPanel_Ghs->hide();
    Query* q = documents();
    // Drops the in-memory filter of the earlier list before the new statement runs, so the new
    // rows are not seen through it.
    q->clearFilter();
    const SqlText s = SupplierDocumentsSql({tGhsName->text(), frame_.fromText(), frame_.toText()});
    OpenQuery(q, s.sql, s.params);
    setDjDetailList();
}

void TF_WlzwGhs::setDjDetailList()
{
    Label4->clear();
    Query* lines = documentLines();
    Query* q = focusedDocument();
    if (!q) {
        // With no focused document the lines are closed, otherwise the goods of the previous
        // document would stay under an empty caption.
        lines->close();
        return;
    }
    const QString no = q->str(QStringLiteral("djh"));
    Label4->setText(SupplierDocumentCaption(no, q->str(QStringLiteral("ghs_name")), q->str(QStringLiteral("ck_name"))));
    const SqlText s = SupplierDocumentLinesSql(no);
    OpenQuery(lines, s.sql, s.params);
}

void TF_WlzwGhs::btn_ChaKanClick()
{
    Query* q = focusedDocument();
    if (!q) return;
    inventory::PreviewDocument(q->str(QStringLiteral("djh")), this,
                               {q->str(QStringLiteral("ck_name")), q->str(QStringLiteral("rq")),
                                q->str(QStringLiteral("u_name"))});
}

masterdata::TDeletionReasonDialog* TF_WlzwGhs::deletionDialog()
{
    return Kept(F_WlzwGhs_Dele);
}

void TF_WlzwGhs::btn_PrinClick()
{
    if (!HasRow(cxGrid1View)) return;
    // The footer sums wfje although no column prints it, so the documents query has to go on
    // delivering that field.
    ListReport lr{.title = QStringLiteral("供货商往来账务"),
                  .columns = {{QStringLiteral("rq"), QStringLiteral("日期")},
                              {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                              {QStringLiteral("djh"), QStringLiteral("单据号")},
                              {QStringLiteral("zflx"), QStringLiteral("类型")},
                              {QStringLiteral("yfje"), QStringLiteral("单据应付"), QStringLiteral("money")},
                              {QStringLiteral("sfje"), QStringLiteral("单据实付"), QStringLiteral("money")},
                              {QStringLiteral("u_name"), QStringLiteral("经办人")},
                              {QStringLiteral("a_name"), QStringLiteral("操作员")},
                              {QStringLiteral("dnote"), QStringLiteral("备注")}},
                  .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}"),
                  .footer = QStringLiteral("单据应付合计：{{@sum yfje|money}}　单据实付合计：{{@sum sfje|money}}"
                                           "　单据欠款合计：{{@sum wfje|money}}"),
                  .printDate = QStringLiteral("打印时间：{{@time}}")};
    lr.setVariable(QStringLiteral("bTitle"), lr.title);
    lr.setPeriod(frame_.fromText(), frame_.toText());
    lr.preview(documents(), this);
}

void TF_WlzwGhs::btn_ZdthClick()
{
    if (!HasRow(cxGrid1View)) return;
    const QString no = documents()->str(QStringLiteral("djh"));
    // Tested here as well, since the state of the menu entry is refreshed only when the menu
    // opens.
    if (!no.startsWith(QLatin1String("CJ"))) {
        ShowInfo(QStringLiteral("单据") + no + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！"));
        return;
    }
    if (request_ && request_->fromReturnWindow()) {
        // Opened from the return window: the receipt goes there and this window gives way to it.
        if (request_->takeWholeReturn(no)) closeWithoutAsking();
        return;
    }
    // Otherwise the return window shows with it.
    TF_Cgth* w = Kept(F_Cgth);
    // A refused receipt ends here: the return window is not shown and the list is not reloaded.
    if (!w->takeReceipt({no, 0})) return;
    w->exec();
    btnSearch2Click();
}

void TF_WlzwGhs::btn_FuKuanClick()
{
    // The supplier of the current document, for that receipt or spread.
    QString docNo, warehouse;
    // Without a focused document both stay empty, and a payment can still start for the partner in
    // currentPartner_.
    if (Query* q = focusedDocument()) {
        docNo = q->str(QStringLiteral("djh"));
        warehouse = q->str(QStringLiteral("ck_sn"));
    }
    if (currentPartner_.isEmpty()) return;
    // The result converts to true only when a payment was posted; leaving the dialogs keeps the
    // list as it is.
    if (RunSupplierPayment(currentPartner_, docNo, warehouse)) btnSearch2Click();
}

void RegisterSupplierAccountsOpener()
{
    RegisterOpener<SupplierAccountsRequest>(
        [](QWidget*, const SupplierAccountsRequest& r) { Kept(F_WlzwGhs)->run(r); });
}

} // namespace purchasing
