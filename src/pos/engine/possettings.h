#pragma once
// The till's own settings kept in the books: the receipt's texts and print
// options (kzm_posprint, one row), the decimal places of the payable
// (kzm_xtcs.cs_posfkws) and the port of the customer display (kzm_poskx, one
// row). Each save is one transaction.
#include "core/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>

#include "pos/engine/namespace.h"

namespace pos {

// Print mode (pp_dyfs): the first item of the dialog's list.
enum class ReceiptPrinterKind { Ordinary = 0, Pos = 1 };

// The receipt roll (pp_zk, its width in mm): each has its own layout of the
// receipt, "report/posxp.fr3" for 80 mm (72 mm printed) and
// "report/posxp58.fr3" for 58 mm (48 mm printed).
enum class ReceiptPaper { Roll80 = 80, Roll58 = 58 };

struct ReceiptSettings {
    bool printAfterPayment = false; // pp_zjdy: the payment's "打印小票" ticked beforehand
    bool openDrawer = false;        // pp_dkqx
    bool cutPaper = false;          // pp_zdqz
    ReceiptPrinterKind printerKind = ReceiptPrinterKind::Ordinary; // pp_dyfs
    int printerIndex = 0;           // pp_dyj: the printer's place among the installed printers
    QString title1, title2;         // pp_bt1, pp_bt2
    QString footer1, footer2;       // pp_jz1, pp_jz2
    QString blankLines;             // pp_khs: digits, "5" when left empty
    QString copies;                 // pp_fs: digits, "1" when left empty
    bool printMemberPoints = false; // pp_xfjf
    bool printPaymentKind = false;  // pp_fkfs
    bool printAmountInWords = false; // pp_jedx
    bool printNote = false;         // pp_bzxx
    ReceiptPaper paper = ReceiptPaper::Roll80; // pp_zk: 80 unless 58 is stored
};

// The template the receipt is printed from, for the roll of the settings.
QString ReceiptTemplateFile(const ReceiptSettings& s);

// The stored settings; nothing when the books hold no row.
std::optional<ReceiptSettings> ReadReceiptSettings();
// What the till works with: the stored settings, or the defaults without a row.
ReceiptSettings CurrentReceiptSettings();
// The copies a receipt prints: the stored number, 1 when it is empty or not
// above 0, at most 99.
int ReceiptCopies(const ReceiptSettings& s);
// The settings as they are stored: texts trimmed and cut to their columns'
// widths, blank lines "5" and copies "1" when empty, a printer place below
// the first taken as the first.
ReceiptSettings StoredForm(const ReceiptSettings& s);
// Replaces the stored row by the settings in their stored form.
void SaveReceiptSettings(const ReceiptSettings& s);

// The payable's decimal places as stored ("0" when empty).
QString StoredPaymentDecimals();
// Stores the decimals typed in the dialog (trimmed); refused, nothing
// written, as CheckPaymentDecimals refuses. Gives the stored text.
Outcome<QString> SavePaymentDecimals(const QString& text);

// The ports a customer display may hang on: the serial devices of `devDir`
// (ttyS…, ttyUSB…, ttyACM…, by name and number), or "COM1" … "COM4" when it
// has none.
QStringList CustomerDisplayPorts(const QString& devDir = QStringLiteral("/dev"));
// The stored port, empty when none is.
QString CustomerDisplayPort();
// Replaces the stored port; an empty port stores nothing.
void SaveCustomerDisplayPort(const QString& port);

} // namespace pos
