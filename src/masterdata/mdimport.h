#pragma once
// The three import wizards of master data: customers TF_Khgl_Import ("导入客户数据"),
// suppliers TF_Ghsgl_Import ("导入供货商信息") and goods TF_Spxxgl_Import
// ("导入商品信息"). One design: open a workbook whose sheet is named like the
// file, match its columns to the target columns, tick the rows and import
// them; each row then shows its state and status, and a summary counts them.
// The goods wizard first explains itself and asks for the class the goods go
// into. The rules are in import_rules.h.
#include "masterdata/engine/import_rules.h"
#include "platform/forms.h"

#include "masterdata/engine/namespace.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QStackedWidget;
class QTableWidget;

namespace masterdata {

class GoodsClassTree;

class ImportWizard : public TForm {
    Q_OBJECT
public:
    QStackedWidget* pages;
    // Goods: the instruction page and step 1 (the class).
    QWidget* pageIntro = nullptr;
    QPushButton* btnStart = nullptr;
    QWidget* pageClass = nullptr;
    GoodsClassTree* classTree = nullptr;
    QLabel* lClass = nullptr;
    QPushButton* btnClassNext = nullptr;
    // The column page.
    QWidget* pageColumns;
    QGroupBox* groupColumns;
    QTableWidget* gridColumns; // tick, icon, "Excel文件的字段", "数据库的字段"
    QCheckBox* chkAutoNumber = nullptr; // goods: "自动编号"
    QPushButton* btnOpen;
    QPushButton* btnNext;
    QLabel* linkTemplate;
    // The row page.
    QWidget* pageRows;
    QLabel* lRows;
    QTableWidget* gridRows; // tick, state, key, "导入状态"
    QCheckBox* chkAll;
    QCheckBox* chkUniqueNames = nullptr; // goods: "商品名称不允许重复"
    QPushButton* btnImport;

    ImportMember member() const { return member_; }
    // "打开文件": asks for the workbook, then reads it.
    void btnOpenClick();
    // Reads the workbook's columns (what "打开文件" does once a file is chosen).
    void openWorkbook(const QString& path);
    // "下一步" of the column page: lists the rows.
    void btnNextClick();
    void btnImportClick();
    void chkAllClick();
    // Goods: "准备开始", a class chosen in the tree, "下一步" of step 1.
    void btnStartClick();
    void chooseClass();
    void btnClassNextClick();

    // The lists as the grids show them.
    const QList<ImportColumn>& columns() const { return columns_; }
    const QList<ImportRow>& rows() const { return rows_; }
    const ImportSummary& lastSummary() const { return summary_; }
    GoodsImportOptions goodsOptions() const;
    // Where the template workbook lies beside the program.
    QString templatePath() const;

protected:
    ImportWizard(ImportMember member, const QString& instanceName, const QString& caption, QWidget* parent);
    void FormActivate() override;
    void FormClose() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* buildColumnPage();
    QWidget* buildRowPage();
    QWidget* buildIntroPage();
    QWidget* buildClassPage();
    QLabel* makeTemplateLink(QWidget* parent);
    void showColumns();
    void showRows();
    void readColumnsFromGrid();
    void clearColumns();

    ImportMember member_;
    QString path_;
    xls::Table table_;
    QList<ImportField> fields_;
    QList<ImportColumn> columns_;
    QList<ImportRow> rows_;
    ImportSummary summary_;
    qint64 classKey_ = 0;
    QString classCode_;
    bool filling_ = false;
};

class TF_Khgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Khgl_Import(QWidget* parent = nullptr);
};

class TF_Ghsgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Import(QWidget* parent = nullptr);
};

class TF_Spxxgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Import(QWidget* parent = nullptr);
};

extern QPointer<TF_Khgl_Import> F_Khgl_Import;
extern QPointer<TF_Ghsgl_Import> F_Ghsgl_Import;
extern QPointer<TF_Spxxgl_Import> F_Spxxgl_Import;

// Opens a file beside the program (a template workbook) with the desktop's
// program for it; says so when the file is missing.
void OpenProgramFile(const QString& path);

} // namespace masterdata
