#pragma once
// The lists the document query tabs share, built from one table each: the
// document list (number, date, partner, warehouse, the amounts, type,
// handler, operator, note), the goods summary and the journal of document
// lines, with the list reports printed over them. A window names the fields
// and captions its documents have; the order, widths, formats and footers
// are these.
//
//   AddDocumentColumns(cxGrid2, {.date = "th_thrq", .partner = "ghs_name", .partnerCaption = "供货商名称", …});
//   AddGoodsSummaryColumns(cxGrid4, true);
//   AddJournalColumns(cxGrid1, {.partnerCaption = "供货商名称", .partnerFirst = true});
#include "platform/listreport.h"

#include <QString>

class DataGrid;
class GridColumn;

// A document list: its fields and the captions of its partner and amounts.
struct DocumentListFields {
    QString number = QStringLiteral("gl_djh");
    QString date = {};
    QString partner = {}, partnerCaption = {};
    QString due = QStringLiteral("yfje"), dueCaption = QStringLiteral("应付金额");
    QString paid = QStringLiteral("sfje"), paidCaption = QStringLiteral("实付金额");
    QString discount = QStringLiteral("yhje");
    int discountWidth = 80;
    QString originalNo = {}; // "原始单号" after the type when given
    int originalNoWidth = 100;
    QString note = {};
    QString amountUnit = {}; // after the sums of the list report ("元")
};

// The documents' columns; the type column is returned for a window's tone.
GridColumn& AddDocumentColumns(DataGrid* g, const DocumentListFields& f);
// "… 单据表": date, partner, number, summary, due, paid, handler, operator, note.
ListReport DocumentsListReport(const QString& title, const DocumentListFields& f);

// The goods summary: code, name, unit, quantity, amount, stock, specification,
// colour, the maker when asked, remark.
void AddGoodsSummaryColumns(DataGrid* g, bool withMaker);
// "… 汇总表" over the goods summary.
ListReport GoodsSummaryListReport(const QString& title);

// A journal of document lines (the summary's lower list and the detail view).
struct JournalFields {
    QString partnerCaption = {};
    // The partner before the date (the lower list) or last (the detail).
    bool partnerFirst = false;
    QString qty = QStringLiteral("sl"), amount = QStringLiteral("zje");
    QString dateCaption = QStringLiteral("开单日期"), countCaption = QStringLiteral("记录数：");
    bool withOrderNo = false; // "订单号" before the warehouse
};
void AddJournalColumns(DataGrid* g, const JournalFields& f);
// "… 明细表" over the detail view: date, number (captioned), goods, price,
// quantity, amount, unit, specification, colour, then `more`.
ListReport JournalListReport(const QString& title, const QString& numberCaption, const QString& qty,
                             const QString& amount, const QList<ListReportColumn>& more = {});
