#pragma once
// The windows that create or change one goods item: TF_Spxxgl_Add (from the
// goods list, stays open for the next item), TF_Spxxgl_Modi (the goods list's
// current item) and the quick add window TF_Cgjh_Goods_Add that document
// windows and goods pickers open ("新商品添加(F9)", "添加新商品"). They share
// one layout and one editor base, GoodsEditor, which the product-formula
// windows can use too.
//
// The quick add window behaves the same for every opener; the opener shows it
// and gets the new code back (empty when the window was closed without a save):
//
//     const QString code = OpenQuickGoodsAdd(this);
//     if (!code.isEmpty()) { … line dialog for the new goods …; }
#include "core/document.h"
#include "masterdata/engine/spxxgl_rules.h"
#include "platform/forms.h"

#include <optional>

#include "masterdata/engine/namespace.h"

class CurrencyEdit;
class DataGrid;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QVBoxLayout;
class Query;

namespace masterdata {

class GoodsClassPane;

// What a goods editor changed, for its opener to show.
struct GoodsEditResult {
    std::optional<QString> saved; // the code of the goods item saved (the last of several)
    bool classesChanged = false;  // classes created, renamed or deleted in its class panel
};

// What tells the members of the family apart.
struct GoodsEditorKind {
    const char* instance;   // "F_Spxxgl_Add"
    const char* caption;    // "增加商品"
    bool adding;            // opening stock, automatic codes
    bool formulaTypes;      // only "半成品", "成品"
    bool colourAction;      // the colour list offers "增加新颜色..."
};

class GoodsEditor : public TForm {
    Q_OBJECT
public:

    // Class field and the class-choice panel.
    QLineEdit* gc_name;
    QPushButton* btnClass;
    QFrame* RzPanel_Class;
    GoodsClassPane* classPane;
    QPushButton* btnOperate;
    QPushButton* btnOK;
    QPushButton* btnQuit;
    // Goods fields.
    QGroupBox* groupGoods;
    QLineEdit* g_sn;
    QLineEdit* g_name;
    QComboBox* comLx;
    QComboBox* comGgxh;
    QComboBox* ComDw;
    QComboBox* comColor;
    CurrencyEdit* g_jj;
    CurrencyEdit* g_sj;
    QPushButton* btnSpsj;
    QLineEdit* g_zdkc;
    CurrencyEdit* g_kc;    // adding only
    QFrame* RzPanel_Ck;    // adding only
    QComboBox* comCk;      // adding only
    QPushButton* btnCkClose;
    QLineEdit* g_sccs;
    QLineEdit* g_bz;
    QLineEdit* g_sptm;     // "商品条码"
    QPushButton* btnSave;
    QPushButton* btnExit;

    // The class taken (gc_sn, gc_cid).
    QString classCode;
    qint64 classKey = 0;
    // Classes were created, renamed or deleted in the class panel since the
    // window was opened.
    bool classesChanged = false;

    void showClassPanel();
    // Takes the class chosen in the panel (button "确认", double-clicks).
    void setGoodsSN();
    void btnSpsjClick();
    virtual void btnSaveClick() = 0;

    // The values of the fields; false (after a message) when a number field
    // does not hold a number.
    bool readInput(GoodsInput& in);

protected:
    GoodsEditor(const GoodsEditorKind& kind, QWidget* parent);
    bool eventFilter(QObject* o, QEvent* e) override;
    void FormClose() override;

    Query* classQuery() const;
    // Opens the class tree; false after "请添加商品类别！" when there is no class.
    bool openClasses();
    void fillDictionaries();
    void fillUnits();
    void fillColours();
    void fillSpecs();
    // False after "请添加仓库信息！" when there is no warehouse.
    bool fillWarehouses();
    void presetType();
    // Empties the goods fields; `all` also the class, manufacturer and note.
    void clearFields(bool all);
    void applyDecimals();
    // Reads, checks, asks about a zero price with opening stock and adds the
    // goods item; true when it was saved.
    bool saveNewGoods(GoodsInput& in);
    // Shows a refusal and puts the focus where it points.
    void refuse(const QString& message);
    // Shows the window modally: what it saved (savedCode_) and the class panel.
    GoodsEditResult runModal();
    // Selects the item with the text, adding it when the list lacks it, so a
    // stored value is kept by the next save.
    static void selectStoredText(QComboBox* list, const QString& text);

    const GoodsEditorKind& kind_;
    Query* classQuery_ = nullptr; // this window's own class list
    bool openedClassList_ = false; // ADOQueryGoodsClass2 was opened by this window
    QVBoxLayout* sideLayout_ = nullptr; // right of the fields: extra panes

protected:
    // The code of the goods item saved last while the window shows; empty when none was.
    QString savedCode_;
};

class TF_Spxxgl_Add : public GoodsEditor {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Add(QWidget* parent = nullptr);
    DataGrid* cxGridTmp; // "已存商品"
    void btnSaveClick() override;

    // Shows the window modally; the class the opener has selected (0: none)
    // is the new items' class.
    GoodsEditResult run(qint64 presetClassKey = 0);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    qint64 presetClassKey_ = 0;
    // The list of the goods saved while the window is open is its own
    // (kzm_goodstmp under this key), whatever other copies add.
    ScratchKey key_;
};

class TF_Spxxgl_Modi : public GoodsEditor {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Modi(QWidget* parent = nullptr);
    qint64 goodsId() const { return id_; }
    void btnSaveClick() override;

    // Shows the window modally for the goods item.
    GoodsEditResult run(const QString& goodsCode);

protected:
    // A member of the family that modifies as this one does (the formula windows').
    TF_Spxxgl_Modi(const GoodsEditorKind& kind, QWidget* parent);
    // Reads the goods item asked for.
    void FormActivate() override;

private:
    QString goodsCode_;
    qint64 id_ = 0;
};

class TF_Cgjh_Goods_Add : public GoodsEditor {
    Q_OBJECT
public:
    explicit TF_Cgjh_Goods_Add(QWidget* parent = nullptr);
    void btnSaveClick() override;

    // Shows the window modally.
    GoodsEditResult run();

protected:
    // A member of the family that adds as this one does (the formula windows').
    TF_Cgjh_Goods_Add(const GoodsEditorKind& kind, QWidget* parent);
    void FormActivate() override;
};

extern QPointer<TF_Spxxgl_Add> F_Spxxgl_Add;
extern QPointer<TF_Spxxgl_Modi> F_Spxxgl_Modi;
extern QPointer<TF_Cgjh_Goods_Add> F_Cgjh_Goods_Add;

// Shows the quick add window modally and returns the code of the goods item
// saved (empty when none).
QString OpenQuickGoodsAdd(QWidget* parent);
// Shows the add window modally; it stays open for the next item until left.
// A class key (the class selected in the goods list) is taken as the new
// items' class; 0 leaves the class to be chosen.
GoodsEditResult AddGoodsItems(QWidget* parent, qint64 classKey = 0);
// Shows the modify window for the goods item modally: its code as saved
// (nothing when the window was left without a save).
GoodsEditResult ModifyGoodsItem(const QString& goodsCode, QWidget* parent);

} // namespace masterdata
