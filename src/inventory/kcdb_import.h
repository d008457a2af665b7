#pragma once
// TF_Kcdb_Import ("库存调拨单导入"): the two-step wizard that reads transfer
// lines from a workbook laid out like "模板文件/库存调拨单模板.xls", shows
// each row's status and imports the rows that can be imported.
#include "inventory/engine/kcdb_rules.h"
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QLabel;
class QStackedWidget;

namespace inventory {

class TF_Kcdb_Import : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcdb_Import(QWidget* parent = nullptr);
    // Shows the wizard for the transfer's number; the lines imported.
    int run(const QString& docNo);
    void prepare(const QString& docNo);

    QStackedWidget* pages;
    QLabel* urlExcel;
    QPushButton *btnOpen, *btnNext3, *btnExit3;
    DataGrid* cxGrid1View;
    QPushButton *btnPrev4, *btnImport, *btnExit4;

    // Reads the workbook (what "打开文件(F2)" does after its file dialog).
    void readFile(const QString& path);
    void btnOpenClick();
    void btnNext3Click();
    void btnImportClick();
    TransferImportCounts counts() const { return counts_; }

protected:
    void FormClose() override;

private:
    QString docNo_;
    TransferImportCounts counts_;
    bool staged_ = false; // rows read and not imported are in the operator's staging
    int imported_ = 0;
};
extern QPointer<TF_Kcdb_Import> F_Kcdb_Import;

} // namespace inventory
