/*
 * Declares the log window, whose search reads its period from tdate11 and tdate12 and its text
 * from tname, and the function that turns a menu entry into a period.
 */
#pragma once
// The operation log: TF_ViewLog ("查看日志").
#include "admin/engine/maintenance.h"
#include "platform/forms.h"

#include <QDate>

#include "admin/engine/namespace.h"

class DataGrid;
class QDateEdit;
class QMenu;

namespace admin {

// The period menu's ranges: "今天(&T)" … "所有时间(&A)", by index 0 to 7.
QPair<QDate, QDate> PeriodRange(int entry, const QDate& today);

class TF_ViewLog : public TForm {
    Q_OBJECT
public:
    explicit TF_ViewLog(QWidget* parent = nullptr);

    // Visible only with the right to clear the log.
    QPushButton* btn_Dele;
    QPushButton* btn_Exit;
    QDateEdit* tdate11;
    QDateEdit* tdate12;
    QPushButton* btnMenu1;
    QMenu* PopupMenu_Date;
    QPushButton* btnSearch1;
    QLineEdit* tname;
    DataGrid* cxGrid1View;

    void btnSearch1Click();
    void btn_DeleClick();

protected:
    void FormActivate() override;
    void FormClose() override;
};

extern QPointer<TF_ViewLog> F_ViewLog;

} // namespace admin
