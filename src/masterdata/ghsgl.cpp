#include "masterdata/ghsgl.h"

TF_Ghsgl* F_Ghsgl = nullptr;
TF_Ghsgl_Add* F_Ghsgl_Add = nullptr;
TF_Ghsgl_Modi* F_Ghsgl_Modi = nullptr;
TF_Ghsgl_Search* F_Ghsgl_Search = nullptr;
TF_Ghsgl_Copy* F_Ghsgl_Copy = nullptr;
TF_Ghsgl_Type* F_Ghsgl_Type = nullptr;
TF_Ghsgl_Jsfs* F_Ghsgl_Jsfs = nullptr;

TF_Ghsgl::TF_Ghsgl(QWidget* parent) : PartnerListForm(PartnerSide::Supplier, QStringLiteral("F_Ghsgl"), parent) {}

TF_Ghsgl::~TF_Ghsgl()
{
    if (F_Ghsgl == this) F_Ghsgl = nullptr;
}

PartnerDialog* TF_Ghsgl::addDialog()
{
    return Ensure(F_Ghsgl_Add, this);
}

PartnerDialog* TF_Ghsgl::modifyDialog()
{
    return Ensure(F_Ghsgl_Modi, this);
}

FourFieldSearchForm* TF_Ghsgl::searchDialog()
{
    return Ensure(F_Ghsgl_Search, this);
}

TForm* TF_Ghsgl::copyWindow()
{
    return Ensure(F_Ghsgl_Copy, this);
}

TF_Ghsgl_Add::TF_Ghsgl_Add(QWidget* parent)
    : PartnerDialog(PartnerSide::Supplier, false, QStringLiteral("F_Ghsgl_Add"), QStringLiteral("添加供货商"), parent)
{
}

TF_Ghsgl_Add::~TF_Ghsgl_Add()
{
    if (F_Ghsgl_Add == this) F_Ghsgl_Add = nullptr;
}

TF_Ghsgl_Modi::TF_Ghsgl_Modi(QWidget* parent)
    : PartnerDialog(PartnerSide::Supplier, true, QStringLiteral("F_Ghsgl_Modi"), QStringLiteral("修改供货商"), parent)
{
}

TF_Ghsgl_Modi::~TF_Ghsgl_Modi()
{
    if (F_Ghsgl_Modi == this) F_Ghsgl_Modi = nullptr;
}

TF_Ghsgl_Search::TF_Ghsgl_Search(QWidget* parent)
    : PartnerSearchForm(PartnerSide::Supplier, QStringLiteral("F_Ghsgl_Search"), QStringLiteral("供货商查找"), parent)
{
}

TF_Ghsgl_Search::~TF_Ghsgl_Search()
{
    if (F_Ghsgl_Search == this) F_Ghsgl_Search = nullptr;
}

TF_Ghsgl_Copy::TF_Ghsgl_Copy(QWidget* parent)
    : PartnerCopyForm(PartnerSide::Supplier, QStringLiteral("F_Ghsgl_Copy"), QStringLiteral("复制客户资料到供货商信息"),
                      parent)
{
}

TF_Ghsgl_Copy::~TF_Ghsgl_Copy()
{
    if (F_Ghsgl_Copy == this) F_Ghsgl_Copy = nullptr;
}

TF_Ghsgl_Type::TF_Ghsgl_Type(QWidget* parent)
    : PartnerDictForm(PartnerDict::SupplierType, kSupplierTypeDict, QStringLiteral("F_Ghsgl_Type"),
                      QStringLiteral("Q_GhsType"), parent)
{
}

TF_Ghsgl_Type::~TF_Ghsgl_Type()
{
    if (F_Ghsgl_Type == this) F_Ghsgl_Type = nullptr;
}

TF_Ghsgl_Jsfs::TF_Ghsgl_Jsfs(QWidget* parent)
    : PartnerDictForm(PartnerDict::Settlement, kSettlementDict, QStringLiteral("F_Ghsgl_Jsfs"), QStringLiteral("Q_Jsfs"),
                      parent)
{
}

TF_Ghsgl_Jsfs::~TF_Ghsgl_Jsfs()
{
    if (F_Ghsgl_Jsfs == this) F_Ghsgl_Jsfs = nullptr;
}
