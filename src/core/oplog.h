#pragma once
#include <QString>

// Appends a row to the operation log: now as "yyyy-MM-dd hh:mm:ss", the
// logged-in operator and the text.
void WriteLog(const QString& text);
