#pragma once
// The two ways of putting many lines on a sale at once (rules in
// sales/spxs_import_rules.h):
//
// TF_Spxs_Import ("销售单数据导入"): the two-step wizard that reads the lines
// from a workbook laid out like "模板文件/商品销售单模板.xls", shows every
// row's verdict and adds the correct rows to the sale.
//
//     if (Kept(F_Spxs_Import)->run(docNo()) > 0) afterLinesChanged();
//
// TF_Spxs_Cgd_Import ("选择要导入到当前销售单的采购进货单据"): lists the posted
// purchase receipts and copies the goods lines of the chosen one onto the
// sale or the transfer sale being entered.
//
//     if (CopyLinesFromReceipt({ReceiptCopyTarget::Sale, docNo()}, this) > 0) …
#include "platform/forms.h"
#include "sales/engine/spxs_import_rules.h"

#include "sales/engine/namespace.h"

class DataGrid;
class QLabel;
class QStackedWidget;

namespace sales {

class TF_Spxs_Import : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxs_Import(QWidget* parent = nullptr);
    // Shows the wizard for the sale with the number; the lines imported.
    int run(const QString& docNo);

    QStackedWidget* pages;
    QWidget* RzPanel3; // step 1
    QLabel* urlExcel;
    QPushButton* btnOpen;
    QPushButton* btnNext3;
    QPushButton* btnExit3;
    QWidget* RzPanel4; // step 2
    DataGrid* cxGrid1View; // Q_JhImport
    QPushButton* btnPrev4;
    QPushButton* btnImport;
    QPushButton* btnExit4;

    // Reads the workbook (what "打开文件(F2)" does after its file dialog).
    void readFile(const QString& path);
    void btnOpenClick();
    void btnNext3Click();
    void btnPrev4Click();
    void btnImportClick();
    SaleImportCounts counts() const { return counts_; }
    QString templatePath() const;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QString docNo_;
    SaleImportCounts counts_;
    bool staged_ = false; // rows read and not imported are in the operator's staging
    int imported_ = 0;
};
extern QPointer<TF_Spxs_Import> F_Spxs_Import;

// What the receipt list copies and where to.
struct ReceiptCopyRequest {
    ReceiptCopyTarget target = ReceiptCopyTarget::Sale;
    QString docNo; // the sale or transfer sale being entered
};

class TF_Spxs_Cgd_Import : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxs_Cgd_Import(QWidget* parent = nullptr);
    // Shows the list for the request; the lines copied (0 when left without).
    int run(const ReceiptCopyRequest& request);

    QLineEdit* tkey;
    QPushButton* btnCx;
    DataGrid* cxGrid2View; // Q_Jhd
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnCxClick();
    void btnOKClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    ReceiptCopyRequest request_;
    int copied_ = 0;
};
extern QPointer<TF_Spxs_Cgd_Import> F_Spxs_Cgd_Import;

// Opens the receipt list for the request, placed at 15, 178 of the opener's
// client area; the lines copied.
int CopyLinesFromReceipt(const ReceiptCopyRequest& request, QWidget* opener);

} // namespace sales
