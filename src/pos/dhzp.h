#pragma once
// Gifts handed out against a member's points at the till (TF_Dhzp,
// "兑换赠品"), or gifts worth no points to an ordinary customer. The lines
// stay in the window until the redemption is posted.
#include "platform/forms.h"
#include "pos/poslinepanel.h"
#include "pos/engine/dhzp_posting.h"

#include "pos/engine/namespace.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pos {

class TF_Dhzp : public TForm, public PosLineParts {
    Q_OBJECT
public:
    explicit TF_Dhzp(QWidget* parent = nullptr);

    QLabel* gldjh;
    QLineEdit* thybh;
    QCheckBox* chkGk;
    QLabel *hy_bh, *hy_name, *hl_name, *hy_jf;
    QLineEdit* tzpbh;
    QComboBox* comCk;

    // Opened on the member of the till's bill (its card), or none.
    void run(const QString& memberCard);
    void findMember();
    void addGift();
    void showQuantity();
    void confirmQuantity();
    void deleteLine();
    bool post();
    int lineCount() const { return int(lines_.size()); }

protected:
    bool FormCloseQuery() override;

private:
    struct Line {
        GiftGoods gift;
        Money qty;
    };
    void newRedemption();
    void showLines();
    QList<Line> lines_;
    QString memberCard_;
};

extern QPointer<TF_Dhzp> F_Dhzp;

} // namespace pos
