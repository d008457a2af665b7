#pragma once
// TF_Spxstj_Ghs and TF_Spxstj_Kh ("高级查询"): the region and the supplier
// or customer type the supplier and customer tabs of the goods sales
// statistics are restricted to. Both buttons close the dialog and the window
// applies the choice either way; the all-items mean no condition.
#include "platform/forms.h"

#include "statistics/engine/namespace.h"

class QComboBox;

namespace statistics {

struct RegionAndType {
    QString region;      // z_name; empty: every region
    QString partnerType; // gt_name / kt_name; empty: every type
};

class TRegionTypeDialog : public TForm {
    Q_OBJECT
public:
    QComboBox* comDq;
    QComboBox* comLx;
    QPushButton* btnOk;
    QPushButton* btnExit;

    RegionAndType choice() const;

protected:
    TRegionTypeDialog(const QString& formName, bool suppliers, QWidget* parent);
    void FormActivate() override;

private:
    bool suppliers_;
};

class TF_Spxstj_Ghs : public TRegionTypeDialog {
    Q_OBJECT
public:
    explicit TF_Spxstj_Ghs(QWidget* parent = nullptr);
};

class TF_Spxstj_Kh : public TRegionTypeDialog {
    Q_OBJECT
public:
    explicit TF_Spxstj_Kh(QWidget* parent = nullptr);
};

extern QPointer<TF_Spxstj_Ghs> F_Spxstj_Ghs;
extern QPointer<TF_Spxstj_Kh> F_Spxstj_Kh;

// Shows the kept dialog of the side; what it holds when closed.
RegionAndType AskRegionAndType(bool suppliers);

} // namespace statistics
