/*
 * Supplies the goods picker of the material pick: the stock transfer's picker under its own name
 * and title, with line quantities asked through EditPickLine.
 */
#include "production/lltl_add.h"

#include "production/lltl_sele.h"

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Lltl_Add> F_Lltl_Add;

TF_Lltl_Add::TF_Lltl_Add(QWidget* parent)
    : TF_Kcdb_Add(QStringLiteral("F_Lltl_Add"), QStringLiteral("增加商品(领料退料)"), true, parent)
{
}

std::optional<Money> TF_Lltl_Add::editLine(const TransferLineRequest& r)
{
    return EditPickLine(r, this);
}

std::optional<PickedLines> PickMaterialLines(const TransferPickRequest& request, QWidget*)
{
    // The parent passed in is not used.
    return ExecStagedPicker(Kept(F_Lltl_Add), request);
}

} // namespace production
