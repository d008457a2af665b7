/*
 * Sets up the shared partner view for customers. The constructors pass the customer side, the
 * captions and the object names to the base classes, which hold the behaviour; the overrides tell
 * the base which register, accounts window and contact dialogs to open.
 */
#include "daily/khzhgl.h"

#include "masterdata/khgl.h"
#include "masterdata/partneraccounts.h"
#include "platform/openers.h"

#include "daily/engine/namespace.h"

namespace daily {

// These handles are filled on first use through Kept and become null if their window is destroyed.
QPointer<TF_Khzhgl> F_Khzhgl;
QPointer<TF_Khlx_Add> F_Khlx_Add;
QPointer<TF_Khlx_Modi> F_Khlx_Modi;

// The false flag makes the dialog start with empty text and add a record when confirmed; the
// dialog below passes true and changes an existing one.
TF_Khlx_Add::TF_Khlx_Add(QWidget* parent)
    : ContactDialog(PartnerSide::Customer, false, QStringLiteral("F_Khlx_Add"), parent)
{
}

TF_Khlx_Modi::TF_Khlx_Modi(QWidget* parent)
    : ContactDialog(PartnerSide::Customer, true, QStringLiteral("F_Khlx_Modi"), parent)
{
}

// Designated initializers must follow the order in which PartnerViewNames declares its members, so
// a new entry goes in at its declared place.
TF_Khzhgl::TF_Khzhgl(QWidget* parent)
    : PartnerView({.side = PartnerSide::Customer,
                   .instance = QStringLiteral("F_Khzhgl"),
                   .caption = QStringLiteral("客户管理"),
                   .searchCaption = QStringLiteral("输入客户名称或编号："),
                   .registerButton = QStringLiteral("btnKhgl"),
                   .registerCaption = QStringLiteral("客户管理"),
                   .accountsButton = QStringLiteral("btnKhzw"),
                   .accountsCaption = QStringLiteral("客户账务"),
                   .accounts2Button = QStringLiteral("btnKhzw2"),
                   .infoTitle = QStringLiteral("客户信息"),
                   .nameCaption = QStringLiteral("客户名称："),
                   .addressCaption = QStringLiteral("客户地址："),
                   .payableName = QStringLiteral("ysje"),
                   .payableCaption = QStringLiteral("应收金额："),
                   .paidName = QStringLiteral("ssje"),
                   .paidCaption = QStringLiteral("实收金额："),
                   .restName = QStringLiteral("xcje"),
                   .restCaption = QStringLiteral("未收金额："),
                   .tab1Caption = QStringLiteral("客户销售情况"),
                   .documentsGroup = QStringLiteral("销售/退货/收款记录"),
                   .panelName = QStringLiteral("RzPanelKh"),
                   .panelGrid = QStringLiteral("cxGridKhView"),
                   .panelOk = QStringLiteral("btnKhOK"),
                   .panelExit = QStringLiteral("btnKhExit"),
                   .gridNameCaption = QStringLiteral("客户名称")},
                  parent)
{
}

void TF_Khzhgl::execRegister()
{
    Kept(F_Khgl)->exec();
}

void TF_Khzhgl::execAccounts()
{
    // PartnerView::openAccounts returns early while no name is shown, so the keyword passed here
    // is not empty.
    OpenWindowFor(this, CustomerAccountsRequest{.keyword = shownName()});
}

ContactDialog* TF_Khzhgl::addDialog()
{
    return Kept(F_Khlx_Add);
}

ContactDialog* TF_Khzhgl::modifyDialog()
{
    return Kept(F_Khlx_Modi);
}

} // namespace daily
