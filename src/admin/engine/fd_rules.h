#pragma once
// Rules of the branch settings and the branch export: the branch identity in
// kzm_fd and the workbook for head office. Plain functions on the main
// connection; refusals come back as Outcome texts.
#include "core/outcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "admin/engine/namespace.h"

namespace admin {

inline constexpr int kBranchCodeMax = 8;
inline constexpr int kBranchNameMax = 64;

struct BranchInfo {
    QString code;       // fd_sn
    QString name;       // fd_name
    QString lastExport; // fd_dcrq, "yyyy-MM-dd" or empty
};
// The first row of kzm_fd; nothing when the table has none.
std::optional<BranchInfo> LoadBranch();

// Both required ("分店编号不能为空，请重新输入！", "分店名称不能为空，请重新输入！").
// Updates every row when the first one has a code, otherwise adds the row.
Outcome<> SaveBranch(const QString& code, const QString& name);

// "系统数据库" + "yy_MM_dd_HH_mm_ss" + ".xls" in the folder (a separator is
// added unless the folder ends with one).
QString BranchExportFile(const QString& folder, const QDateTime& at);

// The workbook's sheets "1" … "5": the goods, the stock per warehouse without
// the warehouse, the sales lines and the customer-return lines of the period
// (both days included) with their document date, and the branch. Written in
// one go through a temporary file; the export date (`at`'s day) is stored only
// once the workbook is complete. `progress` gets the percentage after each
// sheet. Gives the file written.
using ExportProgress = std::function<void(int percent)>;
Outcome<QString> ExportBranchData(const QString& folder, const QDate& from, const QDate& to,
                                  const ExportProgress& progress = {},
                                  const QDateTime& at = QDateTime::currentDateTime());

} // namespace admin
