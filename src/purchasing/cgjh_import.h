#pragma once
// The purchase-line import "采购单据导入" (TF_Cgjh_Import): reads a workbook
// laid out like "模板文件/采购进货单模板.xls", shows every row with its state
// and hint, and adds the correct rows as lines of the receipt being entered.
// The rules are in cgjh_import_rules.h.
//
//     if (const auto r = ImportPurchaseLines(docNo(), this)) openLines() …
#include "platform/forms.h"
#include "purchasing/engine/cgjh_import_rules.h"

#include <optional>

#include "purchasing/engine/namespace.h"

class QLabel;
class QStackedWidget;
class QTableWidget;

namespace purchasing {

class TF_Cgjh_Import : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Import(QWidget* parent = nullptr);

    QStackedWidget* pages;
    QWidget* page1;
    QLabel* linkTemplate;
    QPushButton* btnOpen;   // 打开文件(F2)
    QPushButton* btnNext;   // 下一步(&N)
    QWidget* page2;
    QTableWidget* gridRows; // state, 商品编号, 商品名称, 单位, 规格型号, 单价, 数量, 提示信息
    QPushButton* btnPrev;   // 上一步(&P)
    QPushButton* btnImport; // 导入(F5)

    // Shows the import modally for the receipt with the number: the counts
    // when lines were imported, none when it was left without an import.
    std::optional<PurchaseImportResult> run(const QString& docNo);

    void btnOpenClick();
    void openWorkbook(const QString& path);
    void btnNextClick();
    void btnPrevClick();
    void btnImportClick();
    const QList<PurchaseImportRow>& rows() const { return rows_; }
    QString templatePath() const;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void showRows();
    QString docNo_; // the receipt the lines go to
    std::optional<PurchaseImportResult> result_;
    QList<PurchaseImportRow> rows_;
    bool read_ = false;
};

extern QPointer<TF_Cgjh_Import> F_Cgjh_Import;

// Shows the import for the receipt with the number; the counts when lines
// were imported, nothing when the window was left without an import.
std::optional<PurchaseImportResult> ImportPurchaseLines(const QString& docNo, QWidget* parent = nullptr);

} // namespace purchasing
