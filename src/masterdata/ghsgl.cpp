/*
 * The supplier windows are thin subclasses of the shared partner forms. Each constructor passes
 * the supplier side or a dictionary, with a form name and, where needed, a caption or query name.
 * The list supplies its dialogs through overridden factory methods that return the kept instances,
 * so the behaviour itself lives in the base classes.
 */
#include "masterdata/ghsgl.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

QPointer<TF_Ghsgl> F_Ghsgl;
QPointer<TF_Ghsgl_Add> F_Ghsgl_Add;
QPointer<TF_Ghsgl_Modi> F_Ghsgl_Modi;
QPointer<TF_Ghsgl_Search> F_Ghsgl_Search;
QPointer<TF_Ghsgl_Copy> F_Ghsgl_Copy;
QPointer<TF_Ghsgl_Type> F_Ghsgl_Type;
QPointer<TF_Ghsgl_Jsfs> F_Ghsgl_Jsfs;

TF_Ghsgl::TF_Ghsgl(QWidget* parent) : PartnerListForm(PartnerSide::Supplier, QStringLiteral("F_Ghsgl"), parent) {}

// The dialog comes from the same global that other windows use, so both share one instance.
PartnerDialog* TF_Ghsgl::addDialog()
{
    return Kept(F_Ghsgl_Add);
}

PartnerDialog* TF_Ghsgl::modifyDialog()
{
    return Kept(F_Ghsgl_Modi);
}

FourFieldSearchForm* TF_Ghsgl::searchDialog()
{
    return Kept(F_Ghsgl_Search);
}

TForm* TF_Ghsgl::copyWindow()
{
    return Kept(F_Ghsgl_Copy);
}

// The false here and the true in TF_Ghsgl_Modi are what set adding apart from modifying in the
// shared dialog.
TF_Ghsgl_Add::TF_Ghsgl_Add(QWidget* parent)
    : PartnerDialog(PartnerSide::Supplier, false, QStringLiteral("F_Ghsgl_Add"), QStringLiteral("添加供货商"), parent)
{
}

TF_Ghsgl_Modi::TF_Ghsgl_Modi(QWidget* parent)
    : PartnerDialog(PartnerSide::Supplier, true, QStringLiteral("F_Ghsgl_Modi"), QStringLiteral("修改供货商"), parent)
{
}

TF_Ghsgl_Search::TF_Ghsgl_Search(QWidget* parent)
    : PartnerSearchForm(PartnerSide::Supplier, QStringLiteral("F_Ghsgl_Search"), QStringLiteral("供货商查找"), parent)
{
}

// The side named is the one that receives the copy; the customers are the source.
TF_Ghsgl_Copy::TF_Ghsgl_Copy(QWidget* parent)
    : PartnerCopyForm(PartnerSide::Supplier, QStringLiteral("F_Ghsgl_Copy"), QStringLiteral("复制客户资料到供货商信息"),
                      parent)
{
}

TF_Ghsgl_Type::TF_Ghsgl_Type(QWidget* parent)
    : PartnerDictForm(PartnerDict::SupplierType, kSupplierTypeDict, QStringLiteral("F_Ghsgl_Type"),
                      QStringLiteral("Q_GhsType"), parent)
{
}

TF_Ghsgl_Jsfs::TF_Ghsgl_Jsfs(QWidget* parent)
    : PartnerDictForm(PartnerDict::Settlement, kSettlementDict, QStringLiteral("F_Ghsgl_Jsfs"), QStringLiteral("Q_Jsfs"),
                      parent)
{
}

} // namespace masterdata
