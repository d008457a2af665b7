/*
 * Keeps the branch record and exports the branch's data to an Excel workbook of five numbered
 * sheets. A record must have been saved before an export is accepted. The export checks its input,
 * fills the sheets from queries, saves the file and then notes the export date in kzm_fd. Progress
 * is reported between these steps through an optional callback.
 */
#include "admin/engine/fd_rules.h"

#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"
#include "core/xlswrite.h"

#include <QDir>
#include <QFileInfo>

#include "admin/engine/namespace.h"

namespace admin {

namespace {

// One sheet: a header row of the column names, then the rows, amounts as numbers.
void AddSheet(xls::WorkbookWriter& book, const QString& name, const QString& sql, const SqlParams& params = {})
{
    Query q(QStringLiteral("BranchExport"));
    q.setSql(sql, params);
    q.open();
    const int sheet = book.addSheet(name);
    QList<QVariant> header;
    // The header comes from the query, so renaming a column or changing a select list also changes
    // the sheet.
    for (const QString& f : q.fieldNames()) header << f;
    book.appendRow(sheet, header);
    for (q.first(); !q.eof(); q.next()) {
        QList<QVariant> row;
        for (int c = 0; c < q.fieldCount(); ++c) {
            const FieldRef f = q.field(q.fieldName(c));
            // Nulls become empty cells, not 0 or an empty text. Columns that are neither money nor
            // integer are passed on as text, so a code such as 00123 keeps its zeros.
            if (f.isNull()) row << QVariant();
            else if (q.columnKind(c) == ColumnKind::Money) row << f.asMoney().toVariant();
            else if (q.columnKind(c) == ColumnKind::Integer) row << f.asInt64();
            else row << f.asString();
        }
        book.appendRow(sheet, row);
    }
}

void Report(const ExportProgress& progress, int percent)
{
    // An empty callback is allowed and simply means no reporting.
    if (progress) progress(percent);
}

} // namespace

// Gives the first row by id, or nullopt when the table is empty, which is how ExportBranchData
// recognises a missing branch.
std::optional<BranchInfo> LoadBranch()
{
    Query q(QStringLiteral("Branch"));
    q.setSql(QStringLiteral("select fd_sn, fd_name, fd_dcrq from kzm_fd order by id"));
    q.open();
    if (q.eof()) return std::nullopt;
    return BranchInfo{q.str(QStringLiteral("fd_sn")), q.str(QStringLiteral("fd_name")), q.str(QStringLiteral("fd_dcrq"))};
}

// Length and emptiness are tested on the sanitised texts, which are the ones stored.
Outcome<> SaveBranch(const QString& code, const QString& name)
{
    const QString c = SanitizeText(code.trimmed());
    const QString n = SanitizeText(name.trimmed());
    if (c.isEmpty()) return Outcome<>::Refused(QStringLiteral("分店编号不能为空，请重新输入！"));
    if (n.isEmpty()) return Outcome<>::Refused(QStringLiteral("分店名称不能为空，请重新输入！"));
    if (c.size() > kBranchCodeMax) return Outcome<>::Refused(QStringLiteral("分店编号不能超过%1个字符！").arg(kBranchCodeMax));
    if (n.size() > kBranchNameMax) return Outcome<>::Refused(QStringLiteral("分店名称不能超过%1个字符！").arg(kBranchNameMax));
    return RunInTransaction([&]() -> Outcome<> {
        const auto first = LoadBranch();
        // The update leaves fd_dcrq out, so renaming a branch keeps its last export date. A new
        // record starts with that date empty.
        if (first && !first->code.isEmpty())
            ExecSql(QStringLiteral("update kzm_fd set fd_sn=?, fd_name=?"), {c, n});
        else
            ExecSql(QStringLiteral("insert into kzm_fd (fd_sn, fd_name, fd_dcrq) values (?, ?, ?)"), {c, n, QString()});
        return Outcome<>::Ok();
    });
}

// A separator is added just when the folder lacks one. "D:/out" at 14:07:09 on 5 March 2024 gives
// "D:/out/系统数据库24_03_05_14_07_09.xls".
QString BranchExportFile(const QString& folder, const QDateTime& at)
{
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + QStringLiteral("系统数据库") + at.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".xls");
}

Outcome<QString> ExportBranchData(const QString& folder, const QDate& from, const QDate& to,
                                  const ExportProgress& progress, const QDateTime& at)
{
    const QString dir = folder.trimmed();
    if (dir.isEmpty()) return Outcome<QString>::Refused(QStringLiteral("导出路径不能为空，请重新输入！"));
    if (!LoadBranch()) return Outcome<QString>::Refused(QStringLiteral("分店信息不存在，不能导出！"));
    if (!QFileInfo(QDir::fromNativeSeparators(dir)).isDir())
        return Outcome<QString>::Refused(QStringLiteral("导出路径不存在：") + dir);
    const QString file = BranchExportFile(dir, at);
    // In this form text order equals date order, so SQL can compare the days as strings. A sale
    // stored as "2024-03-05 23:10" is cut to "2024-03-05" and still counts when that is the last
    // day.
    const QString first = from.toString(QStringLiteral("yyyy-MM-dd"));
    const QString last = to.toString(QStringLiteral("yyyy-MM-dd"));
    try {
        xls::WorkbookWriter book;
        // Sheets 1, 2 and 5 are complete lists; the date range limits the sales in sheet 3 and the
        // returns in sheet 4.
        AddSheet(book, QStringLiteral("1"), QStringLiteral("select * from kzm_goods order by id"));
        Report(progress, 20);
        AddSheet(book, QStringLiteral("2"), QStringLiteral("select g_sn, kc_sl, kc_cbj from kzm_kcsp order by id"));
        Report(progress, 35);
        // Dates may carry a time; the day decides, both ends included.
        AddSheet(book, QStringLiteral("3"),
                 QStringLiteral("select s.gl_djh, s.ls_dj, s.ls_sl, s.a_name, s.ls_zhje, h.ls_xsrq "
                                "from kzm_lsxssp s join kzm_lsxsd h on h.gl_djh=s.gl_djh "
                                "where substr(h.ls_xsrq,1,10)>=? and substr(h.ls_xsrq,1,10)<=? order by s.id"),
                 {first, last});
        Report(progress, 70);
        AddSheet(book, QStringLiteral("4"),
                 QStringLiteral("select s.gl_djh, s.th_dj, s.th_sl, s.a_name, s.th_zhje, h.th_xsrq "
                                "from kzm_xsthsp s join kzm_xsthd h on h.gl_djh=s.gl_djh "
                                "where substr(h.th_xsrq,1,10)>=? and substr(h.th_xsrq,1,10)<=? order by s.id"),
                 {first, last});
        Report(progress, 95);
        AddSheet(book, QStringLiteral("5"), QStringLiteral("select fd_sn, fd_name from kzm_fd order by id"));
        book.save(file);
    } catch (const DbError& e) {
        // A database error while the sheets are filled becomes a refusal, and the recorded export
        // date stays as it was.
        Report(progress, 0);
        return Outcome<QString>::Refused(QStringLiteral("导出失败：") + e.message());
    }
    // Reached after the save, with the day of the export itself and not the end of the range. It
    // stands outside the try block, so a database error here goes to the caller as an exception.
    ExecSql(QStringLiteral("update kzm_fd set fd_dcrq=?"), {at.date().toString(QStringLiteral("yyyy-MM-dd"))});
    Report(progress, 100);
    return file;
}

} // namespace admin
