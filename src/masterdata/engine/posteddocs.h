#pragma once
// The query views over one kind of posted document, as the purchase and the
// sales document queries and the two return windows show them: the document
// list, the goods summary of its lines and the rows of the movement journal,
// over a period with a keyword, the partner typed in an advanced search and
// the optional warehouse and operator filters. Every value is bound; the
// tables and columns are fixed texts of the calling engine.
#include "core/dcomm.h"

#include <QStringList>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// A kind of posted document as the views read it: header (alias d), lines
// (alias l), partner joined to the header, journal rows (alias j).
struct PostedDocSet {
    QString head, lines;        // the header and line tables
    QString number;             // the header's number (d.…), the lines carry it under the same name
    QString date;               // the header's date (d.…)
    QString qty, amount;        // the lines' quantity and amount (l.…)
    QString documentColumns;    // what the document view adds to the header's columns
    QString partnerJoin;        // the partner table on the header, e.g. "kzm_ghsxx s on s.ghs_sn=d.ghs_sn"
    QStringList partnerColumns; // the partner's name and short code, as the keyword compares them
    QStringList summaryKeyword; // what the summary's keyword is compared with; empty: as the documents'
    SqlText journal;            // the detail's rows of the movement journal (alias j)
};

// What the user asked for.
struct PostedDocFilter {
    QString keyword;       // in the form the statements compare it
    QString dateFrom;      // "yyyy-MM-dd", both ends included
    QString dateTo;
    QString partner;       // the advanced search's partner text (compared form); empty: any
    QString warehouseCode; // empty: every warehouse
    QString operatorName;  // empty: every operator
};

// "单据表": the headers with the set's document columns, newest first; keyword
// on the number and the partner's name and short code.
SqlText PostedDocumentsSql(const PostedDocSet& set, const PostedDocFilter& f);
// "汇总表": per goods, sl and zje summed over the lines of the period.
SqlText PostedGoodsSummarySql(const PostedDocSet& set, const PostedDocFilter& f);
// "明细表": the set's journal rows; keyword on number and the partner name in the row.
SqlText PostedJournalSql(const PostedDocSet& set, const PostedDocFilter& f);
// The period and the filters over journal rows (alias j), appended to `s`.
void AddJournalFilters(SqlText& s, const PostedDocFilter& f);

// The price a journal row (alias `alias`) was charged at, as the select column
// "zhdj": its amount over its quantity, to four places (the row's price when
// it has no quantity). The row's gl_dj is the price before the discount.
QString JournalChargedPrice(const QString& alias = QStringLiteral("j"));

// The journal rows of returns marked `flag`, with sl and zje the way round the
// user reads them (what went back positive).
SqlText ReturnJournalRows(const QString& flag);
// Those of one goods, any date, in journal order.
SqlText ReturnGoodsJournalRows(const QString& flag, const QString& goodsSn);

} // namespace masterdata
