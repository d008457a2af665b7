#pragma once
// The outsourced order picker "外发加工单信息": orders of a period by product
// text and processor, the materials of the focused order (its own and those
// of its adjustments), a preview of one order, the list printed and
// exported, and the focused order handed back with "外发收货".
#include "platform/forms.h"

#include <QPointer>
#include <optional>

#include "production/engine/namespace.h"

class DataGrid;
class DocQueryTab;
class Query;
class QDateEdit;
class Report;
namespace masterdata { class PartnerPanel; }

namespace production {

class TF_WfjgSele : public TForm {
    Q_OBJECT
public:
    explicit TF_WfjgSele(QWidget* parent = nullptr);
    // Shows the picker modally: the order chosen with "外发收货", nothing
    // when it was closed otherwise.
    std::optional<QString> run();

    DocQueryTab* queryTab; // the period, the lists and the commands
    // The tab's controls under the picker's names.
    QDateEdit *tdate11, *tdate12;
    QPushButton* btnMenu1;
    QLineEdit* tName;
    QLineEdit* tghs;
    QPushButton* btnGhsSele1;
    QPushButton* btnSearch1;
    DataGrid* cxGrid1;  // the orders
    DataGrid* cxGrid11; // the focused order's materials
    QPushButton *btn_ChaKan, *btn_Prin, *btn_Zdth, *btn_Export, *btn_Exit;
    masterdata::PartnerPanel* RzPanelGhs;

    void btnSearch1Click();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ZdthClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QString processor_;
    std::optional<QString> chosen_;
};

extern QPointer<TF_WfjgSele> F_WfjgSele;

// The preview of a saved order: its form "wfjgd.fr3" over its own and its
// adjustments' material lines.
void LoadOutsourcedOrderReport(Report& r, const QString& orderNo);

} // namespace production
