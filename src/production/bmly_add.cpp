/*
 * Lets the user stage goods for a department document, each with a quantity, and copies the staged
 * lines into the document on confirming. The base classes drive the window, while these overrides
 * supply the goods list and the staging steps. Staged lines are kept under stagingKey, and the
 * list is read again after each step that may change them.
 */
#include "production/bmly_add.h"

#include "core/query.h"
#include "platform/msgbox.h"
#include "production/bmly_sele.h"
#include "production/engine/bmly_rules.h"

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Bmly_Add> F_Bmly_Add;

TF_Bmly_Add::TF_Bmly_Add(QWidget* parent)
    : TProductionPicker(QStringLiteral("F_Bmly_Add"), QStringLiteral("领用商品添加"), parent)
{
}

void TF_Bmly_Add::FormActivate()
{
    // Set at each activation, since one kept window serves issues and returns in turn.
    setWindowTitle(request.isReturn ? QStringLiteral("退回商品添加") : QStringLiteral("领用商品添加"));
    TStagedGoodsPicker::FormActivate();
}

SqlText TF_Bmly_Add::listQuery(int tab) const
{
    return DepartmentPickerSql(request.warehouseCode, tab == 1 ? currentClassCode() : QString());
}

void TF_Bmly_Add::stageLine(Query* goods)
{
    const QString code = goods->str(QStringLiteral("g_sn"));
    // A new line is offered with quantity 1; cancelling the dialog stages nothing.
    if (const auto line = EditDepartmentLine({request.isReturn, request.warehouseCode, code, Money(1)}, this)) {
        if (const auto ok = StageDepartmentLine(PostingContext::Current(), stagingKey(), request.isReturn, line->shownStock, code,
                                                  line->qty);
            !ok)
            ShowInfo(ok.refusal());
        openStaged();
    }
}

void TF_Bmly_Add::modifyLine(Query* s)
{
    const qint64 id = s->field(QStringLiteral("id")).asInt64();
    const DepartmentLineRequest r{request.isReturn, request.warehouseCode, s->str(QStringLiteral("g_sn")),
                                  s->money(QStringLiteral("ts_sl"))};
    if (const auto line = EditDepartmentLine(r, this)) {
        if (const auto ok = ChangeStagedDepartmentLine(stagingKey(), request.isReturn, line->shownStock, id, line->qty);
            !ok)
            ShowInfo(ok.refusal());
        openStaged();
    }
}

void TF_Bmly_Add::confirmLines()
{
    // The staged lines go to request.docNo, and the number copied is reported last, after the
    // staged list has been read again.
    const int copied = ConfirmStagedDepartmentLines(stagingKey(), request.isReturn, request.docNo);
    openStaged();
    linesTaken(copied);
}

std::optional<PickedLines> PickDepartmentGoods(const DepartmentPickRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Bmly_Add), request);
}

} // namespace production
