#pragma once
// The operation log.
#include <QString>

// Appends a row to the operation log kzm_log: now as "yyyy-MM-dd hh:mm:ss",
// the logged-in operator (empty before the first login) and the text.
// Inside a caller's transaction it becomes part of it.
void WriteLog(const QString& text);
