#pragma once
// The dialogs of the processing orders waiting for audit: how to save an
// order ("保存提示"), the audit of a waiting order ("加工单审核确认"), and
// the printed order the window and its waiting tab share.
#include "platform/pendingaudit.h"
#include "platform/savemode.h"
#include "production/engine/cpjg_rules.h"

#include <optional>

#include "production/engine/namespace.h"

class Report;

namespace production {

// "保存提示": the mode confirmed, nothing when the user cancelled (also when
// he did not confirm the question that follows his choice).
std::optional<SaveMode> AskProcessingSaveMode(QWidget* parent = nullptr);

class TF_Cpjg_Save : public SaveModeDialog {
    Q_OBJECT
public:
    explicit TF_Cpjg_Save(QWidget* parent = nullptr);

protected:
    // "已审核状态" is chosen each time the dialog shows.
    void FormActivate() override;
};

// "加工单审核确认": "审核通过(F5)" posts the waiting order; true when it was
// posted, false when the auditor cancelled.
bool AuditProcessingOrder(const PendingAuditRequest& request, QWidget* parent = nullptr);

class TF_Cpjg_Check : public PendingAuditDialog {
    Q_OBJECT
public:
    explicit TF_Cpjg_Check(QWidget* parent = nullptr);
};

extern QPointer<TF_Cpjg_Save> F_Cpjg_Save;
extern QPointer<TF_Cpjg_Check> F_Cpjg_Check;

// What the printed order ("cpjgd.fr3") shows besides its lines.
struct ProcessingPrintout {
    ProcessingTarget target = ProcessingTarget::Entry; // the order being entered, or a waiting one
    QString docNo;
    QString warehouseName, handlerName, date, deptName, operatorName;
};
// Loads the template with its variables over the order's lines (Q_GoodsPrin).
void LoadProcessingReport(Report& r, const ProcessingPrintout& p);

} // namespace production
