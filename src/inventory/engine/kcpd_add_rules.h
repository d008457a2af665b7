#pragma once
// The stocktake entry dialog saves every count as it is entered. What the
// document held when the dialog opened is kept, so that leaving it with
// "取消" can put the document back as it was.
#include "core/money.h"

#include <QList>
#include <QString>

namespace inventory {

struct StocktakeEntryLine {
    qint64 id = 0;
    QString goods;
    Money count;     // pd_sl
    QString warehouseCode;
    QString date;
    Money bookQty;   // kc_sl
    QString note;
    QString operatorName;
    bool operator==(const StocktakeEntryLine&) const = default;
};

struct StocktakeEntrySnapshot {
    QString docNo;
    QList<StocktakeEntryLine> lines; // the open lines, by id
};

// The open lines of the document now.
StocktakeEntrySnapshot TakeStocktakeSnapshot(const QString& docNo);
// True when the document's open lines differ from the snapshot (a line added,
// changed or deleted since).
bool StocktakeChangedSince(const StocktakeEntrySnapshot& before);
// Puts the document's open lines back as the snapshot holds them (lines added
// since go, deleted ones come back, counts and remarks as they were), in one
// transaction. Posted lines are left alone.
void RestoreStocktake(const StocktakeEntrySnapshot& before);

} // namespace inventory
