#pragma once
// The document templates shipped in the folder "report": for each file the
// report variables the printing windows set and the fields of the dataset
// (Q_GoodsPrin) they load, with sample values. The report designer offers
// them for insertion and previews with the samples when no document is loaded.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Report;

struct ReportTemplateInfo {
    QString file;          // "cgjh.fr3"
    QString caption;       // "采购进货单"
    QString title;         // what the sample print shows as its title
    QStringList variables; // report variables
    QStringList fields;    // dataset fields; empty for a form without lines
    QStringList sampleProbes; // texts a sample print must contain
};

// The document templates, in the order of the report design window.
const QVector<ReportTemplateInfo>& ReportTemplates();
// By file name (case-insensitive); null when it is not a shipped template.
const ReportTemplateInfo* FindReportTemplate(const QString& file);
// Sample value of a report variable, and sample rows for a field list.
QString SampleVariable(const QString& name);
QVector<QVector<QVariant>> SampleRows(const QStringList& fields);
// Sets every variable to its sample and the dataset to sample rows.
void FillSampleData(Report& report, const ReportTemplateInfo& info);
