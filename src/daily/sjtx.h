#pragma once
// Today's reminders "今日事件提醒", shown after login while the start-up switch
// is on: sales whose collection falls due, reminders attached to goods and
// goods below their minimum stock; with the dialogs that add and change a
// goods reminder ("添加商品提醒", "修改商品提醒") and move a sale's
// collection date ("修改单据提醒时间").
#include "platform/forms.h"

#include "daily/engine/sjtx_rules.h"
#include "daily/engine/namespace.h"

#include <QDate>
#include <optional>

class DataGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QGroupBox;
class QPlainTextEdit;
class QTabWidget;
class Query;
namespace masterdata { class PartnerPanel; }

namespace daily {

// A goods reminder as its row shows it, for the change dialog.
struct GoodsReminderRow {
    qint64 id = 0;
    QString goods, goodsName, note, time, targetName;
    ReminderKind kind = ReminderKind::Once;
};

// "添加商品提醒" and "修改商品提醒": goods, text, kind with its time, target.
class TGoodsReminderDialog : public TForm {
    Q_OBJECT
public:
    TGoodsReminderDialog(const QString& instanceName, const QString& caption, QWidget* parent);

    QLineEdit* tname;
    QPushButton* btnGhsSele;
    QPlainTextEdit* tnote;
    QComboBox* comTxfs;
    QComboBox* comAdmin;
    QWidget* RzPanel_Fs1;
    QDateEdit* tdate;
    QWidget* RzPanel_Fs3;
    QCheckBox* chk[7]; // chk1 周一 … chk7 周日
    QWidget* RzPanel_Fs4;
    QComboBox* comYue;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QWidget* RzPanel_Goods;
    DataGrid* goodsGrid;
    QPushButton* btnSele;
    QPushButton* btnExit;
    QGroupBox* settingsBox;

    void btnOKClick();
    void comTxfsPropertiesChange();
    void btnSeleClick();

protected:
    void prepare();
    GoodsReminderInput input() const;
    virtual Outcome<> save(const GoodsReminderInput& in) = 0;
    void FormClose() override;
    // The goods list in place of the settings while the clerk picks, and back.
    void showGoods(bool on);
    QString goods_;
    bool saved_ = false;
};

class TF_Sjtxgl_Add : public TGoodsReminderDialog {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Add(QWidget* parent = nullptr);
    // True when a reminder was saved.
    bool run();

protected:
    void FormActivate() override;
    Outcome<> save(const GoodsReminderInput& in) override;
};

class TF_Sjtxgl_Modi : public TGoodsReminderDialog {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Modi(QWidget* parent = nullptr);
    bool run(const GoodsReminderRow& row);

protected:
    void FormActivate() override;
    Outcome<> save(const GoodsReminderInput& in) override;

private:
    GoodsReminderRow row_;
};

// The sale whose collection date is moved, as its row shows it.
struct CollectionRow {
    QString docNo, customer, date, due, paid, discount, owed, collectDate;
};

class TF_Sjtxgl_Modi1 : public TForm {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Modi1(QWidget* parent = nullptr);
    QLabel *gl_djh, *kh_name, *ls_xsrq, *yfje, *ls_sfje, *ls_yhje, *wfje, *ls_ckrq;
    QDateEdit* tdate;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // The new date ("" when cleared), nothing when left.
    std::optional<QString> run(const CollectionRow& row);
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    CollectionRow row_;
    std::optional<QString> result_;
};

class TF_Sjtx : public TForm {
    Q_OBJECT
public:
    explicit TF_Sjtx(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    // Tab 1
    QPushButton *btn_ChaKan, *btn_Modi, *btn_Prin, *btn_Export, *btn_Exit;
    QDateEdit *tdate11, *tdate12;
    QPushButton* btnMenu;
    QLineEdit* tKhName;
    QPushButton* btnGhsSele;
    QPushButton* btnSearch1;
    DataGrid* cxGrid1View;
    PartnerPanel* RzPanel_Kh;
    QCheckBox* chkKhAll;
    // Tab 2
    QPushButton *btn_Add, *btnModi2, *btn_Dele, *btn_Prin1, *btn_Export1, *btn_Exit1;
    QDateEdit *tdate21, *tdate22;
    QPushButton* btnMenu1;
    QLineEdit* tname2;
    QPushButton* btnSearch2;
    DataGrid* cxGrid2View;
    // Tab 3
    QPushButton *btn_Prin3, *btn_Export3, *btn_Exit3;
    QLineEdit* tkey;
    QComboBox* comCk;
    QPushButton* btnSearch3;
    DataGrid* cxGrid3View;
    // Foot
    QLabel *sktx, *sptx, *kctx;
    QCheckBox* chkTc;

    void btnSearch1Click();
    void btnSearch2Click();
    void btnSearch3Click();
    void btn_ModiClick();
    void btn_ChaKanClick();
    void btn_AddClick();
    void btnModi2Click();
    void btn_DeleClick();
    void btn_PrinClick();
    void btn_Prin1Click();
    void btn_Prin3Click();
    void exportActive();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void fillWarehouses();
    void cxPageChange(int index);
    QWidget* buildTab1();
    QWidget* buildTab2();
    QWidget* buildTab3();
    QString customer_;
    bool activating_ = false;
};

extern QPointer<TF_Sjtx> F_Sjtx;
extern QPointer<TF_Sjtxgl_Add> F_Sjtxgl_Add;
extern QPointer<TF_Sjtxgl_Modi> F_Sjtxgl_Modi;
extern QPointer<TF_Sjtxgl_Modi1> F_Sjtxgl_Modi1;

} // namespace daily
