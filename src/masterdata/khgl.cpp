/*
 * Binds the shared partner windows to the customer side. The constructors hold no logic: each
 * passes its base the customer side or the customer-type dictionary, with an instance name. When
 * the list asks for a dialog, its overrides answer with the window that Kept gives for the
 * matching global pointer.
 */
#include "masterdata/khgl.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

// A QPointer turns null when its window is destroyed, so these globals do not dangle; test them
// before a direct use.
QPointer<TF_Khgl> F_Khgl;
QPointer<TF_Khgl_Add> F_Khgl_Add;
QPointer<TF_Khgl_Modi> F_Khgl_Modi;
QPointer<TF_Khgl_Search> F_Khgl_Search;
QPointer<TF_Khgl_Copy> F_Khgl_Copy;
QPointer<TF_Khgl_Type> F_Khgl_Type;

TF_Khgl::TF_Khgl(QWidget* parent) : PartnerListForm(PartnerSide::Customer, QStringLiteral("F_Khgl"), parent) {}

PartnerDialog* TF_Khgl::addDialog()
{
    return Kept(F_Khgl_Add);
}

PartnerDialog* TF_Khgl::modifyDialog()
{
    return Kept(F_Khgl_Modi);
}

FourFieldSearchForm* TF_Khgl::searchDialog()
{
    return Kept(F_Khgl_Search);
}

TForm* TF_Khgl::copyWindow()
{
    return Kept(F_Khgl_Copy);
}

TF_Khgl_Add::TF_Khgl_Add(QWidget* parent)
    : PartnerDialog(PartnerSide::Customer, false, QStringLiteral("F_Khgl_Add"), QStringLiteral("增加客户"), parent)
{
}

TF_Khgl_Modi::TF_Khgl_Modi(QWidget* parent)
    : PartnerDialog(PartnerSide::Customer, true, QStringLiteral("F_Khgl_Modi"), QStringLiteral("修改客户"), parent)
{
}

TF_Khgl_Search::TF_Khgl_Search(QWidget* parent)
    : PartnerSearchForm(PartnerSide::Customer, QStringLiteral("F_Khgl_Search"), QStringLiteral("客户查找"), parent)
{
}

TF_Khgl_Copy::TF_Khgl_Copy(QWidget* parent)
    : PartnerCopyForm(PartnerSide::Customer, QStringLiteral("F_Khgl_Copy"), QStringLiteral("复制供货商信息到客户资料"),
                      parent)
{
}

TF_Khgl_Type::TF_Khgl_Type(QWidget* parent)
    : PartnerDictForm(PartnerDict::CustomerType, kCustomerTypeDict, QStringLiteral("F_Khgl_Type"),
                      QStringLiteral("Q_Khtype"), parent)
{
}

} // namespace masterdata
