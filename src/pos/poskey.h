#pragma once
// The till's function keys (TF_PosKey, "快捷键设置"): each function's key
// shown by name; once "单击该按钮开始设置快捷键" is pressed, the key released
// in a function's field becomes that function's key when no other function
// has it, F5 and F1 staying the payment's and the help's.
#include "platform/forms.h"

#include <QList>

#include "pos/engine/namespace.h"

namespace pos {

class TF_PosKey : public TForm {
    Q_OBJECT
public:
    explicit TF_PosKey(QWidget* parent = nullptr);

    // The fields by function: tfk 付款, tsl 数量, tqx 钱箱, tgd 挂单, tjg 解挂,
    // tsc 删除, tqq 全清, tyxsp 修改数量, tsj 锁机, txgzk 修改折扣, and the
    // hidden thb 换班 and txzhy 会员.
    QLineEdit *tfk, *tsl, *tqx, *tgd, *tjg, *tsc, *tqq, *tyxsp, *tsj, *txgzk, *thb, *txzhy;
    QPushButton* btnStart;
    QPushButton* btnSave;
    QPushButton* btnExit;

    // True when closed with "确定".
    bool edit();

    void btnStartClick();
    // A key released in a function's field.
    void saveValue(QLineEdit* edit, const QString& function, int virtualKey);
    // F1 while the fields take keys is a key to set (and refused), not the help.
    bool FormKeyDown(QKeyEvent* e) override;

protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        QLineEdit* edit;
        QString function;
    };
    QList<Field> fields_;
};

extern QPointer<TF_PosKey> F_PosKey;

} // namespace pos
