#pragma once
// The formula content window "配料内容": one product's formula, edited in
// place. The candidate materials (all, or by class) leave out what the
// formula holds already and never offer a finished product; "加入所选商品"
// adds one through the material dialog, "修改" and "删除" change the formula
// list. Another product can be taken from the product panel.
#include "platform/forms.h"

#include "production/engine/namespace.h"

class DataGrid;
class QFrame;
class QGroupBox;
class QLabel;
class QTabWidget;
class Query;

namespace masterdata { class GoodsClassTree; }

namespace production {

// Shows the content window for the product modally.
void EditFormula(const QString& product, QWidget* parent = nullptr);

class TF_Cppl_Add2 : public TForm {
    Q_OBJECT
public:
    explicit TF_Cppl_Add2(QWidget* parent = nullptr);

    QString product; // set by the opener

    // "商品信息": the product.
    QGroupBox* groupGoods;
    QLineEdit* tsn;
    QPushButton* btnFind;
    QLabel *lsn, *lname, *lgg, *ldw, *lbz;
    // The product panel.
    QFrame* RzPanel_Goods;
    DataGrid* cxGridGoods;
    QPushButton *btnGoodsOK, *btnGoodsExit;
    // Candidates.
    QLineEdit* tFind; // "查找配料："
    QTabWidget* cxPage;
    DataGrid* cxGridCand;   // "选择配料"
    GoodsClassTree* DBTreeView;
    DataGrid* cxGridClass;  // "配料分类"
    QGroupBox* groupDetail; // "详细配料信息"
    QLabel *lPlSn, *lPlName, *lPlDw, *lPlGg;
    // The formula.
    QGroupBox* groupPl; // "已有配料"
    DataGrid* cxGridPl; // Q_Plxx4
    QPushButton *btnSele, *btnModi, *btnDel, *btnOK;

    Query* Q_Plxx2;
    Query* Q_Plxx3;
    Query* Q_Plxx4;

    // The candidate list shown (the tab's), the formula list, the captions.
    void refresh();
    void setPlxx2();
    void setGoodsPl();
    void btnSeleClick();
    void btnModiClick();
    void btnDelClick();
    void takeProduct();
    // The material added through the material dialog; the formula line
    // deleted after the question (what "加入所选商品" and "删除" do with the
    // selected rows, and a drop with the row dragged).
    void addMaterial(const QString& material);
    void deleteFormulaLine(qint64 id);

protected:
    void FormActivate() override;
    void FormClose() override;
    // Dragging a candidate onto the formula adds it, a formula line back onto
    // the candidates deletes it.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    DataGrid* candidates() const;
    void showProduct();
    void showCandidate();
    QPoint dragStart_;
};

extern QPointer<TF_Cppl_Add2> F_Cppl_Add2;

} // namespace production
