#include "core/schema.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/schema_tables.h"

#include <QHash>
#include <QRegularExpression>
#include <stdexcept>

using schema::TableDef;

namespace {

// Creation order.
const char* const kCreationOrder = R"(
kzm_skin kzm_goodsclass kzm_goods kzm_color kzm_dw kzm_ggxh kzm_ckxx kzm_kcsp kzm_goodstmp
kzm_ghsxx kzm_goodsprice kzm_import kzm_importchk kzm_importdata kzm_goodsremind kzm_ghstype
kzm_zone kzm_ghsfk kzm_khxx kzm_khtype kzm_khfk kzm_user kzm_admin kzm_company kzm_goodslist
kzm_djbz kzm_jhsp kzm_jhd kzm_tempspbd kzm_tempspxf kzm_tempyyfx kzm_xjyh kzm_shdj kzm_shsp
kzm_ghsbj kzm_thd kzm_thsp kzm_log kzm_fkfs kzm_fkmx kzm_lsxssp kzm_lsxsd kzm_xsthsp kzm_xsthd
kzm_khbj kzm_lsxssptemp kzm_hyfl kzm_hyxx kzm_hyjbxx kzm_posxsd kzm_posxssp kzm_jfsz kzm_jfdh
kzm_posprint kzm_gnb kzm_posfont kzm_yhzh kzm_kcdbd kzm_dbsp kzm_cfd kzm_cfsp kzm_kbd kzm_kbsp
kzm_yyfy kzm_cfsptmp kzm_bsd kzm_bssp kzm_byd kzm_bysp kzm_kcpd kzm_kcpdtemp kzm_ckjth kzm_kcjs
kzm_htgl kzm_khhtgl kzm_ghslx kzm_khlx kzm_ywyrz kzm_jhgl kzm_tx kzm_fylx kzm_zcmx kzm_gdzc
kzm_backup kzm_fd kzm_lsfdxx kzm_nj kzm_tm kzm_tmdy kzm_role kzm_mryt kzm_jbgl kzm_xtcs
kzm_txdisp kzm_dxdz kzm_czxf kzm_postable kzm_posthsp kzm_posthd kzm_hyxssp kzm_hyxsd kzm_poskx
kzm_dhd kzm_dhzp kzm_crk kzm_rjd kzm_rjsp kzm_sptjtmp kzm_sptjb kzm_tkc kzm_zpxx kzm_zpjh
kzm_zsd kzm_zszp kzm_hyyh kzm_hyzdy kzm_hycs kzm_hyxf kzm_hycstmp kzm_hycsjl kzm_hyzp kzm_jbgl2
kzm_wxd kzm_wxsp kzm_plxx kzm_plxxtmp kzm_scjgd kzm_scjgdlb kzm_scjgdpl kzm_scjgdwsh
kzm_scjgdwshlb kzm_scjgdwshpl kzm_scjgdpltmp kzm_fcwxd kzm_ghsjsfs kzm_dept kzm_wfjgd
kzm_wfjgdpl kzm_wfshd kzm_wftzd kzm_wftzdpl kzm_scrkd kzm_scrksp kzm_scrkdwsh kzm_scrkspwsh
kzm_bmlyd kzm_bmlysp kzm_ysyfk
)";

// Master data, settings and members: what a rebuild of the business tables keeps.
const char* const kKeptTables = R"(
kzm_skin kzm_goodsclass kzm_goods kzm_color kzm_dw kzm_ggxh kzm_ckxx kzm_kcsp kzm_ghsxx
kzm_ghstype kzm_zone kzm_khxx kzm_khtype kzm_user kzm_admin kzm_company kzm_hyfl kzm_hyxx
kzm_hyjbxx kzm_posprint kzm_gnb kzm_posfont kzm_role kzm_mryt kzm_xtcs
)";

// What ResetKeepGoods starts again besides the business tables, in this order.
const char* const kResetAfterGoods = "kzm_kcsp kzm_ghsxx kzm_ghstype kzm_zone kzm_khxx kzm_khtype kzm_hyxx";

const char* const kOpeningText = "期初金额";
const char* const kOpeningDate = "2013-01-01";

QStringList Words(const char* text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return QString::fromUtf8(text).split(space, Qt::SkipEmptyParts);
}

struct Column {
    QString name;
    QString declared;
};

QList<Column> ColumnsOf(const TableDef& def)
{
    QStringList lines;
    for (const char* piece : def.columns) lines << QString::fromUtf8(piece).split(QLatin1Char('\n'));
    QList<Column> cols;
    for (const QString& line : std::as_const(lines)) {
        const QString l = line.simplified();
        if (l.isEmpty()) continue;
        const int sp = l.indexOf(QLatin1Char(' '));
        if (sp <= 0) throw std::logic_error("column without type in " + std::string(def.name));
        cols.append({l.left(sp), l.mid(sp + 1)});
    }
    return cols;
}

// The engine's form of a declared type: amounts exact to four places, flags
// never null, text compared without regard to case and never longer than its
// declared width.
QString ColumnDdl(const Column& c)
{
    static const QRegularExpression textRe(
        QStringLiteral("^(?:n?varchar\\s*\\((\\d+)\\)|(text))( not null)?$"), QRegularExpression::CaseInsensitiveOption);
    const QString t = c.declared.toLower();
    QString ddl;
    if (t == QLatin1String("money")) ddl = QStringLiteral("numeric(19,4)");
    else if (t == QLatin1String("int") || t == QLatin1String("integer")) ddl = QStringLiteral("int");
    else if (t == QLatin1String("bit") || t == QLatin1String("bit not null"))
        ddl = engine::FlagTypeDdl() + QStringLiteral(" not null default 0");
    else if (t == QLatin1String("datetime")) ddl = engine::DateTimeTypeDdl();
    else if (const auto m = textRe.match(t); m.hasMatch()) {
        ddl = engine::TextTypeDdl();
        if (!m.captured(3).isEmpty()) ddl += QStringLiteral(" not null");
        if (m.captured(2).isEmpty())
            ddl += QStringLiteral(" check (length(%1) <= %2)").arg(c.name, m.captured(1));
    } else {
        throw std::logic_error("unknown column type " + c.declared.toStdString());
    }
    return c.name + QLatin1Char(' ') + ddl;
}

QStringList CreateStatements(const TableDef& def)
{
    const QString name = QString::fromUtf8(def.name);
    QStringList cols{engine::IdColumnDdl()};
    for (const Column& c : ColumnsOf(def)) cols << ColumnDdl(c);
    QStringList out{QStringLiteral("create table %1 (%2)").arg(name, cols.join(QStringLiteral(", ")))};
    for (const char* ix : def.indexes) {
        const QString columns = QString::fromUtf8(ix);
        QString ixName = QStringLiteral("ix_%1_%2").arg(name, columns);
        ixName.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('_'));
        out << QStringLiteral("create index %1 on %2 (%3)").arg(ixName, name, columns);
    }
    for (const char* s : def.seeds) out << QString::fromUtf8(s);
    return out;
}

const QHash<QString, const TableDef*>& Descriptions()
{
    static const QHash<QString, const TableDef*> map = [] {
        QHash<QString, const TableDef*> m;
        for (const schema::TableDefs* list :
             {&schema::GoodsTables(), &schema::PartnerTables(), &schema::StockTables(), &schema::DocumentTables(),
              &schema::InventoryTables(), &schema::FinanceTables(), &schema::ProductionTables(), &schema::PosTables(),
              &schema::AdminTables(), &schema::MemberTables()}) {
            for (const TableDef& d : *list) {
                if (m.contains(QString::fromUtf8(d.name)))
                    throw std::logic_error("table described twice: " + std::string(d.name));
                m.insert(QString::fromUtf8(d.name), &d);
            }
        }
        const QStringList order = Words(kCreationOrder);
        if (m.size() != order.size()) throw std::logic_error("described tables differ from the creation order");
        for (const QString& t : order)
            if (!m.contains(t)) throw std::logic_error("table not described: " + t.toStdString());
        return m;
    }();
    return map;
}

const TableDef& Describe(const QString& table)
{
    const TableDef* d = Descriptions().value(table);
    if (!d) throw DbError(QStringLiteral("未知的数据表：") + table, {});
    return *d;
}

// Runs the work; a failure becomes a DbError that names the table.
template <class Work>
void OnTable(const QString& table, const char* action, Work&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const DbError*>(&e);
        const QString why = db ? db->message() : QString::fromUtf8(e.what());
        throw DbError(QStringLiteral("%1数据表 %2 失败：%3").arg(QString::fromUtf8(action), table, why),
                      db ? db->statement() : QString());
    }
}

void Build(const QString& table)
{
    OnTable(table, "创建", [&] {
        const QStringList statements = CreateStatements(Describe(table));
        DropTableIfExists(table);
        for (const QString& s : statements) ExecSql(s);
    });
}

QString AddColumnSql(const QString& table, const QString& column)
{
    for (const Column& c : ColumnsOf(Describe(table)))
        if (c.name == column) return QStringLiteral("alter table %1 add %2").arg(table, ColumnDdl(c));
    throw std::logic_error("no column " + column.toStdString() + " in " + table.toStdString());
}

// True when the probe statement runs; false when it fails because the column
// (or its table) is missing. Any other failure is passed on: an upgrade must
// never run because the database was busy for a moment.
bool Probe(const QString& sql, const QString& table, const QString& column)
{
    try {
        QueryScalar(sql);
        return true;
    } catch (const DbError&) {
        if (ColumnExists(table, column)) throw;
        return false;
    }
}

void InsertOpeningRows()
{
    const QString insert = QStringLiteral(
        "insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_note, gl_djh, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
        "k_yfje, k_type, k_djlx, k_djtxt, k_flag, k_rq) ");
    const SqlParams texts{QString::fromUtf8(kOpeningText), QString::fromUtf8(kOpeningText),
                          QString::fromUtf8(kOpeningDate)};
    ExecSql(insert + QStringLiteral("select ghs_sn, '', '', '', '', ?, 0, 0, 0, -ghs_lwje, -ghs_lwje, 'ghs', 'QC', ?, "
                                    "1, ? from kzm_ghsxx where ghs_lwje<>0 order by id"),
            texts);
    ExecSql(insert + QStringLiteral("select kh_sn, '', '', '', '', ?, 0, 0, 0, kh_lwje, kh_lwje, 'kh', 'QC', ?, "
                                    "1, ? from kzm_khxx where kh_lwje<>0 order by id"),
            texts);

    const QString op = QueryScalar(QStringLiteral("select a_name from kzm_admin order by id limit 1"));
    const QString staff = QueryScalar(QStringLiteral("select u_sn from kzm_user order by id limit 1"));
    Query rows(QStringLiteral("LedgerOpeningRows"));
    OpenQuery(&rows, QStringLiteral("select id, k_type from kzm_ysyfk order by id"));
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString kind = rows.str(QStringLiteral("k_type")) == QLatin1String("ghs") ? QStringLiteral("YF")
                                                                                         : QStringLiteral("YS");
        const QString number = NextDocNo(QStringLiteral("kzm_ysyfk"), QStringLiteral("gl_djh"), kind);
        ExecSql(QStringLiteral("update kzm_ysyfk set gl_djh=?, k_djlx=?, u_sn=?, a_name=? where id=?"),
                {number, kind, staff, op, rows.field(QStringLiteral("id")).asInt64()});
    }
}

} // namespace

QStringList SchemaTables()
{
    return Words(kCreationOrder);
}

QStringList SchemaKeptTables()
{
    return Words(kKeptTables);
}

void CreateTable(const QString& table)
{
    Transaction t;
    Build(table);
    t.commit();
}

void CreateAllTables()
{
    Transaction t;
    for (const QString& table : SchemaTables()) Build(table);
    t.commit();
}

void RecreateBusinessTables()
{
    const QStringList kept = SchemaKeptTables();
    Transaction t;
    for (const QString& table : SchemaTables())
        if (!kept.contains(table)) Build(table);
    t.commit();
}

void ResetKeepGoods()
{
    Transaction t;
    OnTable(QStringLiteral("kzm_goods"), "更新", [] { ExecSql(QStringLiteral("update kzm_goods set g_kc=0")); });
    RecreateBusinessTables();
    for (const QString& table : Words(kResetAfterGoods)) Build(table);
    t.commit();
}

void UpgradeAddLedger()
{
    Transaction t;
    Build(QStringLiteral("kzm_ysyfk"));
    // A role table that already has the column keeps the rights it holds.
    OnTable(QStringLiteral("kzm_role"), "升级", [] {
        if (ColumnExists(QStringLiteral("kzm_role"), QStringLiteral("wlzk"))) return;
        ExecSql(AddColumnSql(QStringLiteral("kzm_role"), QStringLiteral("wlzk")));
        ExecSql(QStringLiteral("update kzm_role set wlzk=?"), {QString(16, QLatin1Char('1'))});
    });
    OnTable(QStringLiteral("kzm_ysyfk"), "升级", [] { InsertOpeningRows(); });
    t.commit();
}

void RunSchemaProbes()
{
    if (!Probe(QStringLiteral("select ly_zje from kzm_bmlyd limit 1"), QStringLiteral("kzm_bmlyd"),
               QStringLiteral("ly_zje"))) {
        OnTable(QStringLiteral("kzm_bmlyd"), "升级",
                [] { ExecSql(AddColumnSql(QStringLiteral("kzm_bmlyd"), QStringLiteral("ly_zje"))); });
    }
    if (!Probe(QStringLiteral("select gl_djh from kzm_ysyfk limit 1"), QStringLiteral("kzm_ysyfk"),
               QStringLiteral("gl_djh")))
        UpgradeAddLedger();
}

void CreateCatalogTables()
{
    const TableDef& def = schema::CatalogTable();
    const QString table = QString::fromUtf8(def.name);
    if (!QueryScalarCatalog(engine::TableExistsSql(), {table}).isEmpty())
        return;
    Transaction t(kCatalogConnection);
    OnTable(table, "创建", [&] {
        for (const QString& s : CreateStatements(def)) ExecSqlOn(kCatalogConnection, s);
    });
    t.commit();
}
