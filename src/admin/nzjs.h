#pragma once
// Year-end closing: TF_Nzjs ("年终结算").
#include "admin/engine/maintenance.h"
#include "platform/forms.h"

#include "admin/engine/namespace.h"

class DataGrid;
class QLabel;
class QSpinBox;
class QWidget;

namespace admin {

// Shows a modal progress dialog titled `caption` while `work` runs; the work
// reports its steps through the Progress it is given, which keeps the window
// painted.
void RunWithProgress(QWidget* parent, const QString& caption, const std::function<void(const Progress&)>& work);

class TF_Nzjs : public TForm {
    Q_OBJECT
public:
    explicit TF_Nzjs(QWidget* parent = nullptr);

    QSpinBox* tyear;
    QLabel* ldate;
    QPushButton* btnOK;
    QPushButton* btnExport;
    QPushButton* btnExit;
    DataGrid* cxGrid1View;

    void btnOKClick();
    void btnExportClick();

protected:
    void FormActivate() override;
    void FormClose() override;
};

extern QPointer<TF_Nzjs> F_Nzjs;

} // namespace admin
