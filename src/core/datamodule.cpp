/*
 * Sets up the named queries, opens the built-in database and creates or upgrades its tables.
 * Shared queries are kept by name in queries_, while a window's own are only tracked in owned_, so
 * closeAllQueries can reach both kinds for one connection.
 */
#include "core/datamodule.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/schema.h"

TF_DataModule* F_DataModule = nullptr;

TF_DataModule::TF_DataModule(bool connect, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("F_DataModule"));
    F_DataModule = this;
    QuerySelect = query(QStringLiteral("QuerySelect"));
    // The account-set window gives the list's statement (without the recorded password).
    QueryXtzt = query(QStringLiteral("QueryXtzt"), {}, kCatalogConnection);
    // 1>2 is never true, so this default statement yields the sheet's columns without rows.
    Q_Excel = query(QStringLiteral("Q_Excel"), QStringLiteral("select * from [ddd$] where 1>2"), kWorkbookConnection);
    Q_GoodsPrin = query(QStringLiteral("Q_GoodsPrin"));
    Q_Ghsxx = query(QStringLiteral("Q_Ghsxx"), QStringLiteral("select * from kzm_ghsxx where ghs_forbid=0  order by id"));
    Q_Khxx = query(QStringLiteral("Q_Khxx"), QStringLiteral("select * from kzm_khxx where kh_forbid=0 order by id"));
    ADOQueryGoodsClass = query(QStringLiteral("ADOQueryGoodsClass"), QStringLiteral("select * from kzm_goodsclass order by id"));
    ADOQueryGoodsClass2 = query(QStringLiteral("ADOQueryGoodsClass2"),
                                QStringLiteral("select * from kzm_goodsclass where gc_pid<>0 order by id"));
    Q_Djbz = query(QStringLiteral("Q_Djbz"));
    Q_DjbzLs = query(QStringLiteral("Q_DjbzLs"));
    if (!connect) return;
    try {
        // A constructor that throws never gets its destructor run, so the handler below must undo
        // the connection and the global pointer itself.
        DataModuleCreate();
    } catch (...) {
        // A database that cannot be used stays closed; nothing points to this
        // half-built module afterwards.
        DisconnectDatabase();
        F_DataModule = nullptr;
        throw;
    }
}

TF_DataModule::~TF_DataModule()
{
    // Queries close before their connections; the objects themselves are deleted later, as
    // children of this module.
    for (Query* q : std::as_const(queries_)) q->close();
    DisconnectExcelFile();
    DisconnectCatalog();
    DisconnectDatabase();
    // Another module may have taken over the pointer since.
    if (F_DataModule == this) F_DataModule = nullptr;
}

void TF_DataModule::DataModuleCreate()
{
    bool created = false;
    ConnectDatabase(QStringLiteral("kzm.mdb"), &created);
    // A file without any table is new as well: its first set-up did not finish.
    const qint64 tables = QueryInt(engine::CountTablesSql());
    if (created || tables == 0) CreateAllTables();
    else UpgradeSchema();
}

Query* TF_DataModule::query(const QString& name, const QString& defaultSql, const char* connection)
{
    auto it = queries_.find(name);
    // On a hit, defaultSql and connection are ignored: the first call for a name fixes both.
    if (it != queries_.end()) return *it;
    auto* q = new Query(name, defaultSql, connection, this);
    queries_.insert(name, q);
    return q;
}

Query* TF_DataModule::ownQuery(QObject* owner, const QString& name, const QString& defaultSql, const char* connection)
{
    // Entries turn null when a window deletes its queries; pruning here keeps the list from
    // growing.
    owned_.removeAll(nullptr);
    if (Query* kept = owner->findChild<Query*>(name, Qt::FindDirectChildrenOnly)) return kept;
    auto* q = new Query(name, defaultSql, connection, owner);
    owned_.append(q);
    return q;
}

void TF_DataModule::closeAllQueries(const QString& connection)
{
    for (Query* q : std::as_const(queries_))
        if (q->connectionName() == connection) q->close();
    // Entries can have turned null since the last ownQuery call, hence the test.
    for (const QPointer<Query>& q : std::as_const(owned_))
        if (q && q->connectionName() == connection) q->close();
}
