#include "masterdata/khgl.h"

TF_Khgl* F_Khgl = nullptr;
TF_Khgl_Add* F_Khgl_Add = nullptr;
TF_Khgl_Modi* F_Khgl_Modi = nullptr;
TF_Khgl_Search* F_Khgl_Search = nullptr;
TF_Khgl_Copy* F_Khgl_Copy = nullptr;
TF_Khgl_Type* F_Khgl_Type = nullptr;

TF_Khgl::TF_Khgl(QWidget* parent) : PartnerListForm(PartnerSide::Customer, QStringLiteral("F_Khgl"), parent) {}

TF_Khgl::~TF_Khgl()
{
    if (F_Khgl == this) F_Khgl = nullptr;
}

PartnerDialog* TF_Khgl::addDialog()
{
    return Ensure(F_Khgl_Add, this);
}

PartnerDialog* TF_Khgl::modifyDialog()
{
    return Ensure(F_Khgl_Modi, this);
}

FourFieldSearchForm* TF_Khgl::searchDialog()
{
    return Ensure(F_Khgl_Search, this);
}

TForm* TF_Khgl::copyWindow()
{
    return Ensure(F_Khgl_Copy, this);
}

TF_Khgl_Add::TF_Khgl_Add(QWidget* parent)
    : PartnerDialog(PartnerSide::Customer, false, QStringLiteral("F_Khgl_Add"), QStringLiteral("增加客户"), parent)
{
}

TF_Khgl_Add::~TF_Khgl_Add()
{
    if (F_Khgl_Add == this) F_Khgl_Add = nullptr;
}

TF_Khgl_Modi::TF_Khgl_Modi(QWidget* parent)
    : PartnerDialog(PartnerSide::Customer, true, QStringLiteral("F_Khgl_Modi"), QStringLiteral("修改客户"), parent)
{
}

TF_Khgl_Modi::~TF_Khgl_Modi()
{
    if (F_Khgl_Modi == this) F_Khgl_Modi = nullptr;
}

TF_Khgl_Search::TF_Khgl_Search(QWidget* parent)
    : PartnerSearchForm(PartnerSide::Customer, QStringLiteral("F_Khgl_Search"), QStringLiteral("客户查找"), parent)
{
}

TF_Khgl_Search::~TF_Khgl_Search()
{
    if (F_Khgl_Search == this) F_Khgl_Search = nullptr;
}

TF_Khgl_Copy::TF_Khgl_Copy(QWidget* parent)
    : PartnerCopyForm(PartnerSide::Customer, QStringLiteral("F_Khgl_Copy"), QStringLiteral("复制供货商信息到客户资料"),
                      parent)
{
}

TF_Khgl_Copy::~TF_Khgl_Copy()
{
    if (F_Khgl_Copy == this) F_Khgl_Copy = nullptr;
}

TF_Khgl_Type::TF_Khgl_Type(QWidget* parent)
    : PartnerDictForm(PartnerDict::CustomerType, kCustomerTypeDict, QStringLiteral("F_Khgl_Type"),
                      QStringLiteral("Q_Khtype"), parent)
{
}

TF_Khgl_Type::~TF_Khgl_Type()
{
    if (F_Khgl_Type == this) F_Khgl_Type = nullptr;
}
