/*
 * Fits the shared partner view to suppliers. PartnerView and ContactDialog bring the behaviour;
 * the classes here hand them the supplier side, the captions and the object names. Through four
 * overridden methods the view reaches the supplier register, the accounts window and the dialogs
 * for adding and changing a contact record.
 */
#include "daily/ghszhgl.h"

#include "masterdata/ghsgl.h"
#include "masterdata/partneraccounts.h"
#include "platform/openers.h"

#include "daily/engine/namespace.h"

namespace daily {

QPointer<TF_GhsZhgl> F_GhsZhgl;
QPointer<TF_Ghslx_Add> F_Ghslx_Add;
QPointer<TF_Ghslx_Modi> F_Ghslx_Modi;

TF_Ghslx_Add::TF_Ghslx_Add(QWidget* parent)
    : ContactDialog(PartnerSide::Supplier, false, QStringLiteral("F_Ghslx_Add"), parent)
{
}

// Differs from the adding dialog in the second argument, true here and false there, and in the
// instance name.
TF_Ghslx_Modi::TF_Ghslx_Modi(QWidget* parent)
    : ContactDialog(PartnerSide::Supplier, true, QStringLiteral("F_Ghslx_Modi"), parent)
{
}

// Designated initialisers must keep the order in which the struct declares its members, so a new
// entry belongs at its declared place.
TF_GhsZhgl::TF_GhsZhgl(QWidget* parent)
    : PartnerView({.side = PartnerSide::Supplier,
                   .instance = QStringLiteral("F_GhsZhgl"),
                   .caption = QStringLiteral("供货商管理"),
                   .searchCaption = QStringLiteral("输入供货商名称或编号："),
                   .registerButton = QStringLiteral("btnGhsgl"),
                   .registerCaption = QStringLiteral("供货商管理"),
                   .accountsButton = QStringLiteral("btnGhszw"),
                   .accountsCaption = QStringLiteral("供货商账务"),
                   .accounts2Button = QStringLiteral("btnGhszw2"),
                   .infoTitle = QStringLiteral("供货商信息"),
                   .nameCaption = QStringLiteral("供货商名称："),
                   .addressCaption = QStringLiteral("供货商地址："),
                   .payableName = QStringLiteral("wfyf"),
                   .payableCaption = QStringLiteral("我方应付："),
                   .paidName = QStringLiteral("wfsf"),
                   .paidCaption = QStringLiteral("我方实付："),
                   .restName = QStringLiteral("wfyz"),
                   .restCaption = QStringLiteral("我方预支："),
                   .tab1Caption = QStringLiteral("供货商供货情况"),
                   .documentsGroup = QStringLiteral("采购/退货/付款记录"),
                   .panelName = QStringLiteral("RzPanel_Ghs1"),
                   .panelGrid = QStringLiteral("cxGridGhsView"),
                   .panelOk = QStringLiteral("btnGhs1OK"),
                   .panelExit = QStringLiteral("btnGhs1Exit"),
                   .gridNameCaption = QStringLiteral("供货商名称")},
                  parent)
{
}

void TF_GhsZhgl::execRegister()
{
    Kept(F_Ghsgl)->exec();
}

// The keyword is read at the moment of the call, so the accounts are requested for the name shown
// then.
void TF_GhsZhgl::execAccounts()
{
    OpenWindowFor(this, SupplierAccountsRequest{.keyword = shownName()});
}

// Must return the dialog built with false, as modifyDialog returns the one built with true.
ContactDialog* TF_GhsZhgl::addDialog()
{
    return Kept(F_Ghslx_Add);
}

ContactDialog* TF_GhsZhgl::modifyDialog()
{
    return Kept(F_Ghslx_Modi);
}

} // namespace daily
