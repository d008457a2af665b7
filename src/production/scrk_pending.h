#pragma once
// The production-in documents waiting for audit: how a production in is
// saved ("保存提示"), and the audit of a waiting one ("生产入库单审核确认").
#include "platform/pendingaudit.h"
#include "platform/savemode.h"

#include <optional>

#include "production/engine/namespace.h"

namespace production {

// "保存提示": the way confirmed, nothing when cancelled or not confirmed.
std::optional<SaveMode> AskProductionSaveMode(QWidget* parent = nullptr);

class TF_Scrk_Save : public SaveModeDialog {
    Q_OBJECT
public:
    explicit TF_Scrk_Save(QWidget* parent = nullptr);
};

// "生产入库单审核确认": "审核通过(F5)" posts the waiting document
// (AuditPendingProductionIn); true when it was posted.
bool AskProductionAudit(const PendingAuditRequest& request, QWidget* parent = nullptr);

class TF_Scrk_Check : public PendingAuditDialog {
    Q_OBJECT
public:
    explicit TF_Scrk_Check(QWidget* parent = nullptr);
};

extern QPointer<TF_Scrk_Save> F_Scrk_Save;
extern QPointer<TF_Scrk_Check> F_Scrk_Check;

} // namespace production
