#pragma once
// The raw baseline of the posting benchmark: what a bare SQLite program costs
// to read what one receipt posting reads and write the rows it writes, on the
// same database file,
// through its own connection (WAL, synchronous=FULL, the program's page cache,
// statements prepared once),
// without our data layer, checks or computations. Like the program it keeps
// checkpoints out of its commits and runs them between receipts.
#include "core/money.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

// The values of the rows, names included, as the program would write them.
struct RawLine {
    QString goods, name, shortCode, unit, spec, colour;
    Money price, qty, amount;
};

struct RawReceipt {
    QString docNo, supplier, supplierName, warehouse, warehouseName, handler, handlerName, date, account, accountName;
    QList<RawLine> lines;
};

// A processing order: its products into one warehouse, the materials their
// formulas call for out of theirs.
struct RawMaterial {
    RawLine line;
    QString warehouse, warehouseName;
    Money productQty;
};

struct RawProcessing {
    QString docNo, warehouse, warehouseName, dept, handler, handlerName, date;
    QList<RawLine> products; // price: the unit production cost
    QList<RawMaterial> materials;
};

// An outsourced processing order: the header and the materials sent out of
// their warehouses (productQty: the material's quantity per product).
struct RawOutsourcing {
    QString docNo, product, processor, dept, handler, handlerName, operatorName, date, completion;
    Money qty, fee;
    QList<RawMaterial> materials;
};

class RawBaseline {
public:
    explicit RawBaseline(const QString& databaseFile);
    ~RawBaseline();
    // Writes the receipt's rows in one transaction; returns the milliseconds taken.
    double post(const RawReceipt& r);
    // Writes the rows of a sale (the partner fields naming the customer) in one
    // transaction, paid in full; returns the milliseconds taken.
    double postSale(const RawReceipt& r);
    // The rows of a sale paid at the counter: the sale's rows and the counter
    // bill with its lines, in one transaction; returns the milliseconds taken.
    double postCounterSale(const RawReceipt& r);
    // The rows of the receipts and of the sale in one transaction (as a
    // transfer sale writes them); returns the milliseconds taken.
    double postTransferSale(const RawReceipt& sale, const QList<RawReceipt>& receipts);
    // The rows of a processing order posting in one transaction: header,
    // journal of products and materials, month rows, stock and goods of the
    // products and of each material; returns the milliseconds taken.
    double postProcessing(const RawProcessing& p);
    // The rows of an outsourced order posting in one transaction: header,
    // material lines, their journal rows, per warehouse the month row, stock
    // and goods of each material, the log, the operator's staged lines
    // cleared; returns the milliseconds taken.
    double postOutsourcing(const RawOutsourcing& o);
    // Copies the write-ahead file into the database (between receipts).
    void checkpoint();
    // The pages this connection has written (into the write-ahead file, at
    // its commits) since the last call.
    int pagesWritten();

    // The baseline of a query: the bare select with its values bound (text,
    // integers, doubles), every row stepped through and every column read as
    // text; returns the milliseconds taken, the rows in `rows` when given.
    double select(const QString& sql, const QList<QVariant>& values = {}, qint64* rows = nullptr);
    // Statements with their values run in one transaction; returns the
    // milliseconds taken.
    using Statement = std::pair<QString, QList<QVariant>>;
    double run(const QList<Statement>& statements);
    // The connection's page cache in KiB (the program's: 65536).
    void setCacheKiB(int kib);

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};
