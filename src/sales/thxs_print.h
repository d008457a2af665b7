#pragma once
// Printing of the transfer sale, through three reports this unit holds (they
// are not loaded from the folder "report"):
//
//   Sale          "商品销售单": the sale's lines at their sale prices, as the
//                 sales window prints a sale (dataset and variables of
//                 sales/spxs_print.h, `sj` the discounted price);
//   TransferSale  "商品调货单" with the customer: a "商品调货清单" grouped by
//                 supplier at the transfer prices and a "商品销售清单" at the
//                 sale prices; the firm's data is not printed;
//   Transfer      "商品调货单" for the suppliers: the "商品调货清单" grouped by
//                 supplier with the total transfer cost in capitals and digits.
//
// The dataset is Q_GoodsPrin: the sale's lines in kzm_lsxssp with the goods'
// name, unit, specification and colour; for TransferSale and Transfer also
// `zje` = quantity × transfer price and the supplier's name, contact,
// address and phone (ghs_name, ghs_lxr, ghs_address, ghs_tele), ordered by
// supplier and line. Values go through the reports as text: a note holding
// "'", "{{" or "<b>" prints as typed.
#include "core/document.h"
#include "core/money.h"

#include <QHash>
#include <QString>

#include "sales/engine/namespace.h"

class Report;

namespace sales {

struct TransferSale;

enum class TransferPrintout { Sale, TransferSale, Transfer };

// The variables of a transfer sale for the printout: the firm (Sale only),
// khName (trimmed), khLxr, khTele, khAddress of the customer's code, ckName,
// jhDate, Note, uName (the names as the window shows them); yf the receivable and sf the received amount (rounded
// to two places) in capitals, for Transfer both the total transfer cost, yf
// in capitals and sf in digits.
QHash<QString, QString> TransferReportVariables(const TransferSale& s, const DocumentNames& names, Money receivable,
                                                TransferPrintout kind);
// Σ quantity × transfer price over the sale's lines.
Money TransferCostOf(const QString& docNo);
// Opens Q_GoodsPrin on the sale's lines for the printout.
void OpenTransferPrintLines(const QString& docNo, TransferPrintout kind);
// The report text of the printout.
QString TransferReportTemplate(TransferPrintout kind);
// Sets the template and the variables and opens the lines as the dataset.
void LoadTransferReport(Report& r, const QString& docNo, TransferPrintout kind, const QHash<QString, QString>& vars);

} // namespace sales
