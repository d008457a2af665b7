#pragma once
// The report designer: edits a template file (platform/report.h) with the
// dataset fields, report variables and tags to insert, a live preview of the
// pages, and saves it back to the same file. A missing file opens an empty
// report, which saving creates.
#include "platform/forms.h"

#include <QString>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPrinter;
class QTimer;
class Query;
struct ReportTemplateInfo;

class TReportDesigner : public TForm {
    Q_OBJECT
public:
    // `dataset` (normally Q_GoodsPrin) gives the fields and, when it is open,
    // the preview's rows; otherwise the shipped template's sample data is used.
    TReportDesigner(const QString& path, Query* dataset, QWidget* parent = nullptr);
    ~TReportDesigner() override;

    QString path() const { return path_; }
    bool isModified() const;
    // Writes the source to the file; false (after the error box) when it cannot.
    bool save();

    QPlainTextEdit* memSource;
    QListWidget* lstFields;
    QListWidget* lstVariables;
    QListWidget* lstTags;
    QPrintPreviewWidget* pvPreview;
    QLabel* lblStatus;

protected:
    bool FormCloseQuery() override;

private:
    void insertTag(const QString& text);
    void refreshPreview();
    void paintPreview(QPrinter* printer);
    void fillLists();

    QString path_;
    Query* dataset_;
    const ReportTemplateInfo* info_;
    QPrinter* printer_;
    QTimer* timer_;
};
