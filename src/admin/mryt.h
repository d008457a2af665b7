#pragma once
// The daily tip TF_Mryt ("每日一贴").
#include "admin/engine/mryt_rules.h"
#include "platform/forms.h"

#include "admin/engine/namespace.h"

class QCheckBox;
class QLabel;

namespace admin {

class TF_Mryt : public TForm {
    Q_OBJECT
public:
    explicit TF_Mryt(QWidget* parent = nullptr);

    QLabel* lMsg;
    QCheckBox* chkDisp;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QPushButton* btnExit;

    // The tip on screen; 0 before the first.
    qint64 currentId() const { return current_; }

    void btnNextClick();
    void btnPrevClick();
    void btnExitClick();

protected:
    void FormActivate() override;
    // However the window is left, the switch is stored.
    void FormClose() override;

private:
    void showTip(const std::optional<DailyTip>& tip);
    qint64 current_ = 0;
};

extern QPointer<TF_Mryt> F_Mryt;

} // namespace admin
