#pragma once
// The goods pickers of the sales documents being entered, the sale's
// "增加商品(商品销售)" and the transfer sale's "添加调货商品(调货销售)": the staged
// picker with the goods of the document's warehouse, flat or by class (their
// columns alike), a list of recent goods, the two check boxes that filter by
// the warehouse and order by the sales count ("按商品销售频率排序",
// "只显示所选仓库的商品信息", both checked each time the picker shows) and
// "添加新商品". Showing the picker discards the operator's staged lines left
// from before. Each picker adds its recent tab, staged columns, line dialog and
// copy step.
#include "core/outcome.h"
#include "masterdata/stagedpicker.h"

#include "sales/engine/namespace.h"

class QCheckBox;
class QTreeWidget;

namespace sales {

class TSaleGoodsPicker : public TStagedGoodsPicker {
    Q_OBJECT
public:
    DataGrid* cxGridView;       // "商品清单"
    QTreeWidget* DBTreeView;    // classes of "商品列表"
    DataGrid* cxGridGoods2View; // goods of the class (Q_Goods2)
    DataGrid* cxGridZjsp;       // the recent goods (Q_Zjsp), on the tab the picker adds
    DataGrid* cxGrid1View;      // staged lines
    QCheckBox* chkPl;           // "按商品销售频率排序"
    QCheckBox* chkCk;           // "只显示所选仓库的商品信息"
    QPushButton* btnAdd;        // "添加新商品"
    int recentTab = -1;

    // The check boxes order and filter the flat and class lists.
    void chkClick();
    virtual void btnAddClick() = 0;

protected:
    // `sizeCaption` heads the size column of the goods lists, `goodsQuery` names
    // the flat list's query.
    TSaleGoodsPicker(const QString& instanceName, const QString& caption, StagedPickerShape shape,
                     const QString& sizeCaption, const QString& goodsQuery, QWidget* parent);
    void FormActivate() override;
    // The flat and class lists: of the warehouse only, by the sales count.
    bool warehouseOnly() const;
    bool bySalesCount() const;
    // The end of confirmLines: the refusal shown, or the lines moved taken.
    void takeMoved(const Outcome<int>& moved);

private:
    bool byChecks_ = false; // the list follows the check boxes (else warehouse and frequency)
};

} // namespace sales
