#pragma once
// The sales line dialog "商品信息(商品销售)": one goods item with its stock in
// the line's warehouse, the ten newest sales lines of the goods and the
// customer's quotations; takes price, discount rate, quantity and order
// number, asks before selling below the purchase or cost price or into
// negative stock, and writes the line where its target says (a staged line of
// the goods picker, a line of the sale being entered or of a waiting sale, a
// quotation's line):
//
//     SaleLineTarget t{SaleLineMode::ModifyLive, goods, docNo, lineId, warehouse};
//     if (EditSaleLine(t, customer, this)) reloadLines();
#include "platform/linedialog.h"
#include "sales/engine/spxs_add_rules.h"

#include <optional>

#include "sales/engine/namespace.h"

class DataGrid;
class QMenu;
class QTabWidget;
class Query;

namespace sales {

// Shows the dialog modally: the figures of the line written, nothing when
// the dialog was left.
std::optional<SaleLineFigures> EditSaleLine(const SaleLineTarget& target, const QString& customerCode,
                                            QWidget* parent = nullptr);

class TF_Spxs_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Sele(QWidget* parent = nullptr);

    CurrencyEdit* tgsj;
    QPushButton* btnSpsj;
    CurrencyEdit* tdzl;
    QLabel* lHint;
    QLabel* lzhj;
    QLabel* lzje;
    QLineEdit* tph;
    QTabWidget* cxPage;
    DataGrid* cxGridView;  // "客户消费该商品记录" (Q_XsLs)
    DataGrid* cxGrid1View; // "报价记录" (Q_Khbj)
    QMenu* PopupXsLs;      // the history list's right-click menu

    // Set by EditSaleLine before the dialog shows: where the line is written.
    SaleLineTarget request;
    QString customerCode;
    std::optional<SaleLineFigures> result;

    SaleLineFigures figures() const;
    void btnSpsjClick();
    void takeHistoryRow();
    // "查询(&Z)": one of the ten newest sales lines of the goods, found by its
    // number, gives its price and quantity.
    void searchHistory();
    void takeQuotationRow();

protected:
    void FormActivate() override;
    void FormClose() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    Outcome<> checkLine() override;
    bool confirmLine() override;
    Outcome<> takeLine() override;

private:
    SaleLineProposal proposal_;
    SaleLineReview review_;
};

extern QPointer<TF_Spxs_Sele> F_Spxs_Sele;

} // namespace sales
