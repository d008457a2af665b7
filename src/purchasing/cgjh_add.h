#pragma once
// The purchase goods picker "增加商品(采购进货)": search goods, collect several
// with price and quantity in the operator's staging list, then hand them to
// the open receipt (PickerTarget "1") or to the waiting receipt selected on
// the receipt window's second tab (PickerTarget "2").
#include "platform/forms.h"

class DataGrid;
class QCheckBox;
class QTabWidget;
class QTreeWidget;
class Query;

class TF_Cgjh_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget* parent = nullptr);
    ~TF_Cgjh_Add() override;

    QLineEdit* tkey;
    QPushButton* btnAddSel;
    QPushButton* btnNewGoods;
    QCheckBox* chkCk;
    QCheckBox* chkGhs;
    QTabWidget* cxPage;
    DataGrid* cxGridGoods;  // "商品清单"
    QTreeWidget* classTree; // "分类列表"
    DataGrid* cxGridClass;  // "商品列表"
    DataGrid* cxGridRecent; // "最近进货"
    DataGrid* cxGridSel;    // staging lines (Q_Tempspxf)
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QAction* actSortByCount;

    // The list of the active tab, reopened with the filters.
    void openGoods();
    void openStaging();
    void btnAddSelClick();
    void btnNewGoodsClick();
    void btnModiClick();
    void btnDelClick();
    void deleteAll();
    void btnOKClick();
    void filterGoods(const QString& text);

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    DataGrid* activeGrid() const;
    void fillClassTree();
    void openRecent(int rows);
    QString selectedClassSn_;
    bool recentBuilt_ = false;
    bool closingAfterOk_ = false;
};

extern TF_Cgjh_Add* F_Cgjh_Add;
