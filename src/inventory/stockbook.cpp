/*
 * Gives the stock functions empty bodies: they leave their arguments unused, and those returning
 * Money return a default value.
 */
#include "inventory/stockbook.h"

void MoveStock(StockKind, const QString&, const QList<StockLine>&, const QString&) {}
Money TransferStock(const QString&, const QString&, const QList<StockLine>&) { return {}; }
void AddStockFigures(const PostingContext&, StockKind, const QString&, const QString&, const KindFigures&) {}
void AddTransferFigures(const QString&, const QString&, const QString&, Money, Money) {}
Money AverageCostOf(const QList<StockLine>&) { return {}; }
