#pragma once
// Rights of the logged-in operator's role: one text of "0"/"1" per right
// group in kzm_role, the character at a function's 1-based position grants it.
#include <QString>

// The eight right-group columns of kzm_role.
namespace RightGroup {
inline constexpr const char* Purchase = "cggl";
inline constexpr const char* Sales = "xsgl";
inline constexpr const char* Production = "scjg";
inline constexpr const char* Inventory = "kcgl";
inline constexpr const char* Accounts = "wlzk";
inline constexpr const char* Statistics = "tjgl";
inline constexpr const char* Daily = "rcgl";
inline constexpr const char* Settings = "qtcz";
} // namespace RightGroup

// True when `column` is one of the eight right-group columns.
bool IsRightColumn(const char* column);

// True when the character at the 1-based position of a rights text is "1"
// (a shorter or empty text grants nothing there).
bool RightGranted(const QString& rights, int position);

// Reads the role row of CurrentOperatorRole anew and asks for one right. The
// column must be one of the eight group names (chosen by code, never typed);
// an operator whose role row is missing is refused everything.
bool HasRight(const char* column, int position);

// The built-in administrator role.
inline constexpr const char* AdministratorRole = "100001";
bool IsAdministrator();
