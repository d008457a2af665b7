#pragma once
// Gifts handed out against a member's points at the till (TF_Dhzp,
// "兑换赠品"), or gifts worth no points to an ordinary customer. The lines
// stay in the window until the redemption is posted. The number shown is
// reserved while the window is open (DocEntry): a new day's number when the
// day changed before the posting, given up when the window closes; the
// redemption is posted under it.
#include "platform/forms.h"
#include "pos/poslinepanel.h"
#include "pos/engine/dhzp_posting.h"

#include <memory>

#include "pos/engine/namespace.h"

class DocEntry;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pos {

class TF_Dhzp : public TForm, public PosLineParts {
    Q_OBJECT
public:
    explicit TF_Dhzp(QWidget* parent = nullptr);
    ~TF_Dhzp() override;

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
    void FormClose() override;

private:
    struct Line {
        GiftGoods gift;
        Money qty;
    };
    void newRedemption();
    void showLines();
    std::unique_ptr<DocEntry> doc_;
    QList<Line> lines_;
    QString memberCard_;
};

extern QPointer<TF_Dhzp> F_Dhzp;

} // namespace pos
