#pragma once
// The base of the return windows' goods pickers ("增加商品(采购退货)",
// "增加商品(销售退货)"): the staged goods picker with the two goods lists of
// the goods that may go back (code, name, unit, specification, colour, the
// side's price and stock), the staged lines with price, quantity and amount
// (and the order number where the side keeps one) and the close question of
// an unsaved document. The picker itself says which goods it lists, how a
// line is staged and what "确定" does.
#include "masterdata/stagedpicker.h"

#include "masterdata/engine/namespace.h"

class DataGrid;

namespace masterdata {

// What the lists of one side show.
struct ReturnPickerLists {
    QString guide;             // the line above the search box; none when empty
    bool countGoods = false;   // the goods lists' footer counts them ("商品数："), else "合计数量"
    QString specCaption;       // the caption of gg_name
    QString priceField, priceCaption; // the goods' reference price
    QString stockField;        // the stock shown
    QString stagedPriceCaption;
    bool withOrderNo = false;  // the staged lines' t_ph "订单号"
};

class TReturnGoodsPicker : public TStagedGoodsPicker {
    Q_OBJECT
public:
    // The picker's grids under their names in these windows.
    DataGrid* cxGridView;       // "商品清单"
    DataGrid* cxGridGoods2View; // goods of the selected class
    DataGrid* cxGrid1View;      // staging lines

protected:
    TReturnGoodsPicker(const QString& instanceName, const QString& caption, const ReturnPickerLists& lists,
                       QWidget* parent);
};

} // namespace masterdata
