#pragma once
// What core, and the layers between core and the engines, ask of the engines
// above them without naming their tables: each engine fills its entry at
// start-up (shell's RegisterSubsystems, beside the document kinds), and a
// program without that engine leaves it empty.
//
//  - The operator's scratch tables that ClearOperatorScratch empties beside
//    core's own staged lines (production's material lines, say).
#include <QString>
#include <QStringList>

// Registers a table of lines staged per operator (a_name the operator's
// name) that ClearOperatorScratch empties of the operator's rows. A table
// registered again is listed once.
void RegisterOperatorScratchTable(const QString& table);
// The tables registered, in the order of their registration.
QStringList OperatorScratchTables();
