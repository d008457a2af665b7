/*
 * Reads and stores the till's receipt settings, the decimals of the payable and the port of the
 * customer display. Receipt settings pass through StoredForm on their way into the table, while
 * reading falls back to defaults for values it does not recognise. The receipt row and the port
 * are replaced by deleting and inserting in one transaction; the decimals are updated in place.
 * The list of ports comes from the device directory, not from the books.
 */
#include "pos/engine/possettings.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "pos/engine/posxs_payment.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

#include "pos/engine/namespace.h"

namespace pos {

namespace {

// Trims before cutting, so leading blanks do not use up the width.
QString Cut(const QString& text, int width)
{
    return text.trimmed().left(width);
}

// Text that is not purely digits gives the fallback, the empty text and "-3" included. Longer
// numbers lose their last digits: "123" at width 2 becomes "12".
QString DigitsOr(const QString& text, int width, const QString& fallback)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString t = text.trimmed();
    return digits.match(t).hasMatch() ? t.left(width) : fallback;
}

} // namespace

std::optional<ReceiptSettings> ReadReceiptSettings()
{
    Query q(QStringLiteral("PosReceiptSettings"));
    // The values below are picked by position, so a column added to or moved in this list shifts
    // the indexes after it. When there are several rows, the one with the lowest id is used.
    q.setSql(QStringLiteral("select pp_zjdy, pp_dkqx, pp_zdqz, pp_dyfs, pp_dyj, pp_bt1, pp_bt2, pp_jz1, pp_jz2, pp_khs, "
                            "pp_fs, pp_xfjf, pp_fkfs, pp_jedx, pp_bzxx, pp_zk from kzm_posprint order by id"));
    q.open();
    if (q.isEmpty()) return std::nullopt;
    const auto flag = [&](int col) { return FlagOn(q.text(0, col)); };
    ReceiptSettings s;
    s.printAfterPayment = flag(0);
    s.openDrawer = flag(1);
    s.cutPaper = flag(2);
    s.printerKind = q.text(0, 3).toInt() == 1 ? ReceiptPrinterKind::Pos : ReceiptPrinterKind::Ordinary;
    // Text that is no number reads as 0, and a negative place is raised to 0, so both mean the
    // first printer.
    s.printerIndex = std::max(0, q.text(0, 4).toInt());
    s.title1 = q.text(0, 5);
    s.title2 = q.text(0, 6);
    s.footer1 = q.text(0, 7);
    s.footer2 = q.text(0, 8);
    s.blankLines = q.text(0, 9);
    s.copies = q.text(0, 10);
    s.printMemberPoints = flag(11);
    s.printPaymentKind = flag(12);
    s.printAmountInWords = flag(13);
    s.printNote = flag(14);
    // Any stored width other than 58 falls back to the 80 mm roll.
    s.paper = q.text(0, 15).toInt() == int(ReceiptPaper::Roll58) ? ReceiptPaper::Roll58 : ReceiptPaper::Roll80;
    return s;
}

QString ReceiptTemplateFile(const ReceiptSettings& s)
{
    return s.paper == ReceiptPaper::Roll58 ? QStringLiteral("posxp58.fr3") : QStringLiteral("posxp.fr3");
}

ReceiptSettings CurrentReceiptSettings()
{
    return ReadReceiptSettings().value_or(ReceiptSettings{});
}

// " 3 " gives 3, "250" gives 99, and "0" or "abc" gives 1.
int ReceiptCopies(const ReceiptSettings& s)
{
    bool ok = false;
    const int copies = s.copies.trimmed().toInt(&ok);
    return ok && copies > 0 ? std::min(copies, 99) : 1;
}

ReceiptSettings StoredForm(const ReceiptSettings& in)
{
    ReceiptSettings s = in;
    s.printerIndex = std::max(0, in.printerIndex);
    s.title1 = Cut(in.title1, 64);
    s.title2 = Cut(in.title2, 64);
    s.footer1 = Cut(in.footer1, 64);
    s.footer2 = Cut(in.footer2, 64);
    s.blankLines = DigitsOr(in.blankLines, 2, QStringLiteral("5"));
    // Three digits may be stored although fewer copies are printed: "250" is kept as it is and
    // limited later by ReceiptCopies.
    s.copies = DigitsOr(in.copies, 3, QStringLiteral("1"));
    return s;
}

void SaveReceiptSettings(const ReceiptSettings& settings)
{
    const ReceiptSettings s = StoredForm(settings);
    const auto bit = [](bool on) { return on ? 1 : 0; };
    RunInTransaction([&] {
        // Deleting and inserting share a transaction, so the table ends with exactly this row and
        // a failed insert should not cost the old settings.
        ExecSql(QStringLiteral("delete from kzm_posprint"));
        ExecSql(QStringLiteral("insert into kzm_posprint (pp_zjdy, pp_dkqx, pp_zdqz, pp_dyfs, pp_dyj, pp_bt1, pp_bt2, "
                               "pp_jz1, pp_jz2, pp_khs, pp_fs, pp_xfjf, pp_fkfs, pp_jedx, pp_bzxx, pp_zk) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {bit(s.printAfterPayment), bit(s.openDrawer), bit(s.cutPaper), int(s.printerKind), s.printerIndex,
                 s.title1, s.title2, s.footer1, s.footer2, s.blankLines, s.copies, bit(s.printMemberPoints),
                 bit(s.printPaymentKind), bit(s.printAmountInWords), bit(s.printNote), int(s.paper)});
    });
}

QString StoredPaymentDecimals()
{
    // The lowest id decides when the table has several rows.
    const QString d = QueryScalar(QStringLiteral("select cs_posfkws from kzm_xtcs order by id")).trimmed();
    return d.isEmpty() ? QStringLiteral("0") : d;
}

Outcome<QString> SavePaymentDecimals(const QString& text)
{
    const Outcome<int> d = CheckPaymentDecimals(text);
    if (!d) return Outcome<QString>::Refused(d.refusal());
    // There is no where clause, so each row of the table receives the value, whichever one is read
    // later.
    RunInTransaction([&] { ExecSql(QStringLiteral("update kzm_xtcs set cs_posfkws=?"), {*d}); });
    return QString::number(*d);
}

QStringList CustomerDisplayPorts(const QString& devDir)
{
    // Splits a name into its kind and number, so that the number can be sorted as a number.
    static const QRegularExpression serial(QStringLiteral("^(ttyS|ttyUSB|ttyACM)(\\d+)$"));
    struct Port {
        QString kind;
        int number;
        QString name;
    };
    QList<Port> ports;
    // QDir lists device nodes under the System filter; Files alone would leave the serial ports
    // out.
    for (const QString& name : QDir(devDir).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = serial.match(name);
        // The stored port holds eight characters.
        if (m.hasMatch() && name.size() <= 8) ports.append({m.captured(1), m.captured(2).toInt(), name});
    }
    // With no matching device, the fixed COM names give the dialog something to offer.
    if (ports.isEmpty())
        return {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")};
    // Sorted by kind, then by number, which puts ttyUSB2 before ttyUSB10; sorting by name would
    // reverse them.
    std::sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
    });
    QStringList names;
    for (const Port& p : ports) names << p.name;
    return names;
}

QString CustomerDisplayPort()
{
    return QueryScalar(QStringLiteral("select pos_com from kzm_poskx order by id")).trimmed();
}

void SaveCustomerDisplayPort(const QString& port)
{
    // The same eight characters limit the list of ports: ttyUSB10 just fits, while a longer name
    // would be cut here to that of another device.
    const QString p = port.trimmed().left(8);
    // Returns before the delete, so an empty port leaves the stored one in place.
    if (p.isEmpty()) return;
    RunInTransaction([&] {
        ExecSql(QStringLiteral("delete from kzm_poskx"));
        ExecSql(QStringLiteral("insert into kzm_poskx (pos_com) values (?)"), {p});
    });
}

} // namespace pos
