#pragma once
// The conditions dialog of the statistics windows (the window's class name
// with "_Cx"): warehouse, document kind, handler and a partner with its pick
// list. A partner picked from the list is the condition; text typed and never
// picked is a keyword the window matches against its partners. The
// warehouse and the handler lists are read again, with their all-items
// chosen, each time the dialog is shown; the document kind keeps its choice.
#include "masterdata/engine/partner_rules.h"
#include "platform/forms.h"
#include "statistics/engine/statsql.h"

#include <QStringList>
#include <optional>

#include "statistics/engine/namespace.h"

class QComboBox;

namespace masterdata { class PartnerPanel; }

namespace statistics {

struct ConditionsDialogSpec {
    QString formName;       // "F_Spcgtj_Cx"
    QString caption;        // "查找"
    PartnerSide side;
    QString partnerEdit;    // "tGhs"
    QString partnerLabel;   // "供 货 商："
    QString partnerPanel;   // "RzPanel_Ghs"
    QStringList documentKinds; // the all-item first
    QString allStaff;       // "所有业务员"
    QString handlerLabel = QStringLiteral("经 办 人："); // empty: the dialog has no handler
    QString warehouseLabel = QStringLiteral("仓        库：");
    QString kindLabel = QStringLiteral("单      据：");
};

// What was confirmed; empty texts are "not set".
struct DialogConditions {
    int warehouseIndex = 0;
    QString warehouseCode = {};
    QString warehouseName = {};
    QString documentKind = {};
    QString handlerName = {};
    PartnerChoice partner = {};
};

class TConditionsDialog : public TForm {
    Q_OBJECT
public:
    TConditionsDialog(const ConditionsDialogSpec& spec, QWidget* parent);

    QComboBox* comCk;
    QComboBox* comDj;
    QComboBox* comUser;
    QLineEdit* partnerEdit;
    QPushButton* btnSearch;
    PartnerPanel* partnerPanel;
    QPushButton* btnOk;
    QPushButton* btnExit;

    // The conditions confirmed by "确定"; nothing when left by "退出".
    std::optional<DialogConditions> result() const { return result_; }
    void btnOkClick();

protected:
    void FormActivate() override;

private:
    ConditionsDialogSpec spec_;
    QString pickedCode_;
    std::optional<DialogConditions> result_;
};

} // namespace statistics
