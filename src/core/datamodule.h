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
    // A query of one window: created under `owner` and gone with it, so two
    // windows that show lists of the same name never re-point each other's.
    // Closed with the connection like the named queries.
    Query* ownQuery(QObject* owner, const QString& name, const QString& defaultSql = {},
                    const char* connection = kMainConnection);
    // Closes every query that runs on the connection (before it is closed).
    void closeAllQueries(const QString& connection);

    // Shared queries.
    Query* QueryTmp;
    Query* QueryTmp2;
    Query* QuerySelect;
    Query* QueryTmpZT;
    Query* QueryXtzt;
    Query* Q_Excel;
    Query* Q_GoodsPrin;
    Query* Q_Ghsxx;
    Query* Q_Khxx;
    Query* ADOQueryGoodsClass;
    Query* ADOQueryGoodsClass2;
    Query* QueryGoodsFilter;
    Query* Q_Djbz;
    Query* Q_DjbzLs;

private:
    QHash<QString, Query*> queries_;
    QList<QPointer<Query>> owned_;
};

extern TF_DataModule* F_DataModule;
