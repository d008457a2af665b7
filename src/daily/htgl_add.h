#pragma once
// The contract dialogs "增加合同" and "修改合同", shared by the contract
// register and the contract tabs of the supplier and customer views.
#include "platform/forms.h"

#include <QString>

#include "daily/engine/contractstore.h"
#include "daily/engine/namespace.h"

namespace daily {

// Adds a contract for the partner; true when one was saved.
bool AddContractFor(QWidget* parent, ContractSide side, const QString& partnerCode);
// Modifies the contract with that code; true when it was saved.
bool ModifyContractOf(QWidget* parent, ContractSide side, const QString& contractCode);
// Opens the contract's stored copy with the desktop's application for it; nothing when there is none.
void OpenContractFile(ContractSide side, const QString& contractCode);

} // namespace daily
