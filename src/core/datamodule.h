#pragma once
// The data module: the connections and the named queries the windows bind to.
#include "core/query.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QObject>

class TF_DataModule : public QObject {
    Q_OBJECT
public:
    // Creating the data module connects the built-in account set unless told not to.
    explicit TF_DataModule(bool connect = true, QObject* parent = nullptr);
    ~TF_DataModule() override;

    // Connects "kzm.mdb"; a new file gets every table with its seed rows, an
    // existing one the schema upgrades it has not had yet.
    void DataModuleCreate();

    // A named query, created the first time it is asked for and kept.
    Query* query(const QString& name, const QString& defaultSql = {}, const char* connection = kMainConnection);
    bool hasQuery(const QString& name) const { return queries_.contains(name); }
    // A query of one window: created under `owner` the first time the window
    // asks for the name and gone with it, so two windows that show lists of
    // the same name never re-point each other's. Closed with the connection
    // like the named queries.
    Query* ownQuery(QObject* owner, const QString& name, const QString& defaultSql = {},
                    const char* connection = kMainConnection);
    // Closes every query that runs on the connection (before it is closed).
    void closeAllQueries(const QString& connection);

    // What stays shared: lists every window reads the same way, on the same
    // statement, and never re-points. A window's own lists are its ownQuery.
    Query* QuerySelect;         // OpenSelect's cursor, read at once by its caller
    Query* QueryXtzt;           // the account sets of the catalog
    Query* Q_Excel;             // the open workbook's sheet
    Query* Q_GoodsPrin;         // the printed forms' dataset: opened for one print, the templates read it
    Query* Q_Ghsxx;             // the supplier register's list (suppliers not forbidden)
    Query* Q_Khxx;              // the customer register's list (customers not forbidden)
    Query* ADOQueryGoodsClass;  // the goods class tree of the goods register
    Query* ADOQueryGoodsClass2; // every class below the root, the flat class list
    Query* Q_Djbz;              // the document remarks
    Query* Q_DjbzLs;

private:
    QHash<QString, Query*> queries_;
    QList<QPointer<Query>> owned_;
};

extern TF_DataModule* F_DataModule;
