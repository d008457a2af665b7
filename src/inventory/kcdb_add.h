#pragma once
// TF_Kcdb_Add ("增加商品(库存调拨)"): the transfer's goods picker. It lists
// the goods that have a stock row in the sending warehouse, stages lines for
// the operator through the line dialog, and on confirmation copies them onto
// the transfer. Staged lines stay between showings until confirmed or discarded.
#include "platform/forms.h"

class DataGrid;
class GoodsClassTree;
class QTabWidget;

struct TransferPickRequest {
    QString docNo;     // the transfer's number
    QString warehouse; // the sending warehouse
};

class TF_Kcdb_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcdb_Add(QWidget* parent = nullptr);
    // Shows the picker; the number of lines copied onto the transfer.
    int run(const TransferPickRequest& r);
    // Prepares the picker for the request (what showing does).
    void load(const TransferPickRequest& r);

    QLineEdit* tkey;
    QPushButton* btnSele;
    QTabWidget* cxPage;
    DataGrid* cxGrid1View; // "商品清单"
    GoodsClassTree* DBTreeView;
    DataGrid* cxGrid2View; // "商品列表"
    DataGrid* cxGrid3View; // staged lines
    QPushButton *btnCancel, *btnOK, *btnModi, *btnDel;

    void btnSeleClick();
    void btnModiClick();
    void btnDelClick();
    void btnDelAllClick();
    void btnOKClick();

protected:
    bool FormCloseQuery() override;

private:
    DataGrid* goodsGrid() const;
    void loadClassGoods();
    void reloadStaged();
    TransferPickRequest r_;
    int copied_ = 0;
};
extern QPointer<TF_Kcdb_Add> F_Kcdb_Add;
