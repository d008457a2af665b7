#pragma once
// The receipt's settings (TF_PosPrinSet, "打印设置"): its titles and
// footers, blank lines and copies, what it prints, the printer with the
// width of its roll and whether it prints after each payment, opens the
// drawer and cuts the paper.
#include "platform/forms.h"

#include "pos/engine/namespace.h"

class QCheckBox;

namespace pos {

struct ReceiptSettings;

class TF_PosPrinSet : public TForm {
    Q_OBJECT
public:
    explicit TF_PosPrinSet(QWidget* parent = nullptr);

    QLineEdit *tbt1, *tbt2, *tjz1, *tjz2, *tkhs, *tfs;
    QCheckBox *chkXfjf, *chkJedx, *chkFkfs, *chkBzxx;
    QComboBox *comDyfs, *comDyj;
    QComboBox* comZk; // the roll: "80毫米" or "58毫米"
    QCheckBox *chkZjdy, *chkDkqx, *chkZdqz;
    QPushButton* btnSave;
    QPushButton* btnExit;

    // `fromSaleScreen` enables "结账后打印销售单".
    void edit(bool fromSaleScreen);
    void btnSaveClick();

protected:
    void FormActivate() override;

private:
    void load(const ReceiptSettings& s);
    bool fromSaleScreen_ = false;
};

extern QPointer<TF_PosPrinSet> F_PosPrinSet;

} // namespace pos
