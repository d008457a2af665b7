#pragma once
// TF_Kccx_Jth ("进/退货参考…"): the purchase and return reference lists in two
// tabs, each with its search-and-add dialog, quantity change, deletion, report
// and export. The stock query and the stock alarm open it and its quantity
// dialog through the reference requests (kccx_openers.h).
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QTabWidget;

namespace inventory {

class TF_Kccx_Jth : public TForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Jth(QWidget* parent = nullptr);
    // Shows the window modally on the tab of the list ("j" or "t").
    void open(const QString& kind);

    QTabWidget* cxPage;
    DataGrid *cxGrid1View, *cxGrid2View;
    QPushButton *btn_Search, *btn_Modi, *btn_Dele1, *btn_Prin, *btn_Export1, *btn_Exit1;
    QPushButton *btnAdd1, *btnModi1, *btnDele1, *btnPrin1, *btnExport1, *btn_Exit2;

    // The list of the tab shown: "j" or "t".
    QString kind() const;
    DataGrid* grid(const QString& kind) const;
    void load(const QString& kind);
    void searchAdd(const QString& kind);
    void modify(const QString& kind);
    void remove(const QString& kind);
    void print(const QString& kind);

protected:
    void FormActivate() override;

private:
    QString opening_ = QStringLiteral("j");
    bool activating_ = false;
};

extern QPointer<TF_Kccx_Jth> F_Kccx_Jth;

} // namespace inventory
