#pragma once
// The report design window: one button per document template in the folder
// "report"; each opens the template in the report designer, which saves it
// back to the same file.
#include "platform/forms.h"
#include "platform/report.h"

#include <QVector>

class QPushButton;
class Query;

class TF_Bbsj : public TForm {
    Q_OBJECT
public:
    explicit TF_Bbsj(QWidget* parent = nullptr);

    struct Entry {
        const char* button;
        const char* caption;
        const char* file;
    };
    static const QVector<Entry>& Entries();

    // Opens the template "report/<file>" in the designer (modal).
    void designTemplate(const QString& file);

    Report frxReport1;
    Query* frxDBDataset1 = nullptr; // the document print dataset Q_GoodsPrin
    QString ReportDesignFile;       // full path of the template last opened
};

extern TF_Bbsj* F_Bbsj;
