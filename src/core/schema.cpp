#include "core/schema.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/dbengine.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/ledger.h"
#include "core/query.h"
#include "core/schema_tables.h"

#include <QHash>
#include <QRegularExpression>
#include <array>
#include <initializer_list>
#include <stdexcept>

using schema::TableDef;

namespace {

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
    else if (t == QLatin1String("blob")) ddl = engine::BytesTypeDdl();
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
        // "unique a, b" is a unique index over the columns.
        QString columns = QString::fromUtf8(ix);
        const bool unique = columns.startsWith(QLatin1String("unique "));
        if (unique) columns = columns.mid(7);
        QString ixName = QStringLiteral("ix_%1_%2").arg(name, columns);
        ixName.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('_'));
        out << QStringLiteral("create %1index %2 on %3 (%4)")
                   .arg(unique ? QStringLiteral("unique ") : QString(), ixName, name, columns);
    }
    for (const char* s : def.seeds) out << QString::fromUtf8(s);
    return out;
}

// Every description by name, and the names in creation order: the order of
// the lists, each in its own order.
struct Catalogue {
    QHash<QString, const TableDef*> byName;
    QStringList order;
};

const Catalogue& Descriptions()
{
    static const Catalogue catalogue = [] {
        Catalogue c;
        for (const schema::TableDefs* list :
             {&schema::GoodsTables(), &schema::PartnerTables(), &schema::StockTables(), &schema::DocumentTables(),
              &schema::InventoryTables(), &schema::FinanceTables(), &schema::ProductionTables(), &schema::PosTables(),
              &schema::AdminTables(), &schema::MemberTables()}) {
            for (const TableDef& d : *list) {
                const QString name = QString::fromUtf8(d.name);
                if (c.byName.contains(name)) throw std::logic_error("table described twice: " + std::string(d.name));
                c.byName.insert(name, &d);
                c.order << name;
            }
        }
        return c;
    }();
    return catalogue;
}

const TableDef& Describe(const QString& table)
{
    const TableDef* d = Descriptions().byName.value(table);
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
                      db ? db->statement() : QString(), db ? db->detail() : QString());
    }
}

// Indexes the server alone needs, over keys it compares as bytes
// (engine::CaselessKeySql): the ledger's rows by kind, partner, date and id,
// for the partner lists' seek a partner. The index holds each row's running
// balance and the columns its keys are made of: the server reads an index
// alone only when it holds every column the statement names. SQLite's
// partner index serves the same reads.
QStringList ServerIndexStatements(const QString& table)
{
    if (!engine::IsServer() || table != QLatin1String("kzm_ysyfk")) return {};
    return {QStringLiteral("create index if not exists ix_kzm_ysyfk_partner_keys on kzm_ysyfk (%1, %2, %3, id) "
                           "include (k_ljje, k_type, k_ghskh, k_rq)")
                .arg(engine::CaselessKeySql(QStringLiteral("k_type")), engine::CaselessKeySql(QStringLiteral("k_ghskh")),
                     engine::TextKeySql(QStringLiteral("k_rq")))};
}

void Build(const QString& table)
{
    OnTable(table, "创建", [&] {
        const QStringList statements = CreateStatements(Describe(table)) + ServerIndexStatements(table);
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
        const DocumentKind& kind = OpeningEntryKind(rows.str(QStringLiteral("k_type")));
        ExecSql(QStringLiteral("update kzm_ysyfk set gl_djh=?, k_djlx=?, u_sn=?, a_name=? where id=?"),
                {NextDocNo(kind), kind.prefix, staff, op, rows.field(QStringLiteral("id")).asInt64()});
    }
}

// The upgrades, numbered from 1 in the order they were added; a database
// stores the number of the last one it has had. A database from before
// versions were kept stores 0 and may already have some of the changes, so
// each step looks before it changes anything. New steps go at the end with
// the next number; a step once released is never changed.
struct Upgrade {
    int version;
    const char* table; // named in the message when the step fails
    void (*run)();
};

// Puts an index over the given columns in place of an older index of each
// table (table, the old index's columns, the new index's columns), both named
// as a new book names its indexes.
QString IndexName(const QString& table, QString columns)
{
    columns.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('_'));
    return QStringLiteral("ix_%1_%2").arg(table, columns);
}

void UpgradeScratchKeys()
{
    ExecSql(QStringLiteral("drop index if exists ix_kzm_bjtemp_a_name"));
    for (const QString& table : SchemaScratchTables()) {
        if (!ColumnExists(table, QStringLiteral("yl_djh"))) ExecSql(AddColumnSql(table, QStringLiteral("yl_djh")));
        ExecSql(QStringLiteral("delete from %1 where yl_djh is null").arg(table));
        ExecSql(QStringLiteral("create index if not exists ix_%1_yl_djh on %1 (yl_djh)").arg(table));
    }
}

void WidenIndexes(std::initializer_list<std::array<const char*, 3>> indexes)
{
    for (const auto& ix : indexes) {
        const QString table = QLatin1String(ix[0]), columns = QLatin1String(ix[2]);
        ExecSql(QStringLiteral("drop index if exists %1").arg(IndexName(table, QLatin1String(ix[1]))));
        ExecSql(QStringLiteral("create index if not exists %1 on %2 (%3)")
                    .arg(IndexName(table, columns), table, columns));
    }
}

const Upgrade kUpgrades[] = {
    // The requisition amount of department requisitions.
    {1, "kzm_bmlyd",
     [] {
         if (!ColumnExists(QStringLiteral("kzm_bmlyd"), QStringLiteral("ly_zje")))
             ExecSql(AddColumnSql(QStringLiteral("kzm_bmlyd"), QStringLiteral("ly_zje")));
     }},
    // The receivables and payables ledger.
    {2, "kzm_ysyfk",
     [] {
         if (!ColumnExists(QStringLiteral("kzm_ysyfk"), QStringLiteral("gl_djh"))) UpgradeAddLedger();
     }},
    // The reservations of document numbers.
    {3, "kzm_djyl",
     [] {
         if (!TableExists(QStringLiteral("kzm_djyl"))) CreateTable(QStringLiteral("kzm_djyl"));
     }},
    // The ledger read by kind, partner and date: the balance before an entry
    // and the later rows a back-dated entry moves; accounts found by code.
    {4, "kzm_ysyfk",
     [] {
         ExecSql(QStringLiteral("create index if not exists ix_kzm_yhzh_yh_sn on kzm_yhzh (yh_sn)"));
         ExecSql(QStringLiteral("drop index if exists ix_kzm_ysyfk_k_ghskh_k_rq"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_ysyfk_k_type_k_ghskh_k_rq "
                                "on kzm_ysyfk (k_type, k_ghskh, k_rq)"));
     }},
    // Return lines keep the purchase receipt they were returned from, so that
    // a receipt is never returned beyond what it received; the movement
    // journal read by kind and date (the document queries of a period).
    {5, "kzm_thsp",
     [] {
         if (!ColumnExists(QStringLiteral("kzm_thsp"), QStringLiteral("j_sn")))
             ExecSql(AddColumnSql(QStringLiteral("kzm_thsp"), QStringLiteral("j_sn")));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_thsp_j_sn on kzm_thsp (j_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_goodslist_gl_flag_gl_kdrq "
                                "on kzm_goodslist (gl_flag, gl_kdrq)"));
     }},
    // The stock query's history of one goods item and its period figures:
    // document lines found by goods, documents by date.
    {6, "kzm_jhsp",
     [] {
         ExecSql(QStringLiteral("create index if not exists ix_kzm_jhsp_g_sn on kzm_jhsp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_thsp_g_sn on kzm_thsp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_lsxssp_g_sn on kzm_lsxssp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_xsthsp_g_sn on kzm_xsthsp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_dbsp_g_sn on kzm_dbsp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_bssp_g_sn on kzm_bssp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_bysp_g_sn on kzm_bysp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_cfsp_g_sn on kzm_cfsp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_kbsp_g_sn on kzm_kbsp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_cfd_g_sn on kzm_cfd (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_kbd_g_sn on kzm_kbd (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_scjgdlb_g_sn on kzm_scjgdlb (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_scjgdpl_pl_gsn on kzm_scjgdpl (pl_gsn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_wfjgd_g_sn on kzm_wfjgd (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_wfjgdpl_pl_gsn on kzm_wfjgdpl (pl_gsn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_wftzdpl_pl_gsn on kzm_wftzdpl (pl_gsn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_scrksp_g_sn on kzm_scrksp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_bmlysp_g_sn on kzm_bmlysp (g_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_jhd_j_jhrq on kzm_jhd (j_jhrq)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_thd_th_thrq on kzm_thd (th_thrq)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_lsxsd_ls_xsrq on kzm_lsxsd (ls_xsrq)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_xsthd_th_xsrq on kzm_xsthd (th_xsrq)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_scjgd_jg_scrq on kzm_scjgd (jg_scrq)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_wfjgd_wf_fdrq on kzm_wfjgd (wf_fdrq)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_scrkd_sc_rq on kzm_scrkd (sc_rq)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_bmlyd_ly_rq on kzm_bmlyd (ly_rq)"));
     }},
    // The transfer, loss and overflow queries of a period: documents by date.
    {7, "kzm_kcdbd",
     [] {
         ExecSql(QStringLiteral("create index if not exists ix_kzm_kcdbd_db_dbrq on kzm_kcdbd (db_dbrq)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_bsd_bs_bsrq on kzm_bsd (bs_bsrq)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_byd_by_byrq on kzm_byd (by_byrq)"));
     }},
    // An account's journal of a period; the registers' lists and the ledgers
    // of all partners of a period.
    {8, "kzm_xjyh",
     [] {
         ExecSql(QStringLiteral("create index if not exists ix_kzm_xjyh_xj_kmmc_xj_rq on kzm_xjyh (xj_kmmc, xj_rq)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_ysyfk_k_type_k_rq on kzm_ysyfk (k_type, k_rq)"));
     }},
    // Formulas read by product: the processing picker offers the products
    // that have one.
    {9, "kzm_plxx",
     [] {
         ExecSql(QStringLiteral("create index if not exists ix_kzm_plxx_g_sn on kzm_plxx (g_sn)"));
     }},
    // Member passwords are stored hashed, as long as an operator's; the
    // returns at the till read by the bill they take back.
    {10, "kzm_hyxx",
     [] {
         if (TableExists(QStringLiteral("kzm_hyxx")))
             engine::WidenTextColumn(QStringLiteral("kzm_hyxx"), QStringLiteral("hy_mm"), 128);
         ExecSql(QStringLiteral("create index if not exists ix_kzm_posthd_pos_rjid on kzm_posthd (pos_rjid)"));
     }},
    // One partner's documents, payments and contacts, and one handler's
    // documents and payments, read through their codes (the partner and
    // salesperson views); the payments of a period by their date.
    {11, "kzm_jhd",
     [] {
         const char* indexes[][2] = {
             {"kzm_jhd", "ghs_sn"},   {"kzm_jhd", "u_sn"},   {"kzm_thd", "ghs_sn"},  {"kzm_thd", "u_sn"},
             {"kzm_lsxsd", "kh_sn"},  {"kzm_lsxsd", "u_sn"}, {"kzm_xsthd", "kh_sn"}, {"kzm_xsthd", "u_sn"},
             {"kzm_ghsfk", "ghs_sn"}, {"kzm_khfk", "kh_sn"}, {"kzm_ghsfk", "u_sn"}, {"kzm_khfk", "u_sn"},
             {"kzm_ghsfk", "gf_fkrq"}, {"kzm_khfk", "kf_fkrq"}, {"kzm_ghslx", "ghs_sn"}, {"kzm_khlx", "kh_sn"},
         };
         for (const auto& ix : indexes)
             ExecSql(QStringLiteral("create index if not exists ix_%1_%2 on %1 (%2)")
                         .arg(QLatin1String(ix[0]), QLatin1String(ix[1])));
     }},
    // Staged quotation lines, apart from the pickers' scratch lines.
    {12, "kzm_bjtemp",
     [] {
         if (!TableExists(QStringLiteral("kzm_bjtemp"))) CreateTable(QStringLiteral("kzm_bjtemp"));
     }},
    // The reminders after login read the sales whose collection falls due.
    {13, "kzm_lsxsd",
     [] {
         ExecSql(QStringLiteral("create index if not exists ix_kzm_lsxsd_ls_ckrq on kzm_lsxsd (ls_ckrq)"));
     }},
    // One partner's list reads its documents, returns and money rows from
    // the partner's index alone, wherever in the history they were entered;
    // one handler's sales and returns of a period are found by handler and
    // date together.
    {14, "kzm_lsxsd",
     [] {
         WidenIndexes({
             {"kzm_jhd", "ghs_sn", "ghs_sn, j_sn, ck_sn, u_sn, j_yfje, j_sfje"},
             {"kzm_thd", "ghs_sn", "ghs_sn, gl_djh, ck_sn, u_sn, th_yfje, th_sfje"},
             {"kzm_ghsfk", "ghs_sn", "ghs_sn, gf_sn, u_sn, gf_fkje, gf_fkfs"},
             {"kzm_lsxsd", "kh_sn", "kh_sn, gl_djh, ck_sn, u_sn, ls_yfje, ls_sfje"},
             {"kzm_xsthd", "kh_sn", "kh_sn, gl_djh, ck_sn, u_sn, th_yfje, th_sfje"},
             {"kzm_khfk", "kh_sn", "kh_sn, kf_sn, u_sn, kf_fkje, kf_fkfs"},
             {"kzm_lsxsd", "u_sn", "u_sn, ls_xsrq"},
             {"kzm_xsthd", "u_sn", "u_sn, th_xsrq"},
         });
     }},
    // One partner's list reads each kind of its rows in the order they were
    // entered straight from the partner's index (the id beside the code), and
    // the warehouse and handler names beside each row from the names' own
    // small indexes.
    {15, "kzm_jhd",
     [] {
         WidenIndexes({
             {"kzm_jhd", "ghs_sn, j_sn, ck_sn, u_sn, j_yfje, j_sfje", "ghs_sn, id, j_sn, ck_sn, u_sn, j_yfje, j_sfje"},
             {"kzm_thd", "ghs_sn, gl_djh, ck_sn, u_sn, th_yfje, th_sfje",
              "ghs_sn, id, gl_djh, ck_sn, u_sn, th_yfje, th_sfje"},
             {"kzm_ghsfk", "ghs_sn, gf_sn, u_sn, gf_fkje, gf_fkfs", "ghs_sn, id, gf_sn, u_sn, gf_fkje, gf_fkfs"},
             {"kzm_lsxsd", "kh_sn, gl_djh, ck_sn, u_sn, ls_yfje, ls_sfje",
              "kh_sn, id, gl_djh, ck_sn, u_sn, ls_yfje, ls_sfje"},
             {"kzm_xsthd", "kh_sn, gl_djh, ck_sn, u_sn, th_yfje, th_sfje",
              "kh_sn, id, gl_djh, ck_sn, u_sn, th_yfje, th_sfje"},
             {"kzm_khfk", "kh_sn, kf_sn, u_sn, kf_fkje, kf_fkfs", "kh_sn, id, kf_sn, u_sn, kf_fkje, kf_fkfs"},
             {"kzm_ckxx", "ck_sn", "ck_sn, ck_name"},
             {"kzm_user", "u_sn", "u_sn, u_name"},
         });
     }},
    // A line of a production document is found by its number and goods
    // together (entering, changing and removing a product's line), never
    // among all the lines of the goods in the history; a document's quantity
    // is summed from that index alone, and a department's name is found by
    // its code.
    {16, "kzm_scjgdlb",
     [] {
         WidenIndexes({
             {"kzm_scjgdlb", "gl_djh", "gl_djh, g_sn"},
             {"kzm_scrksp", "gl_djh", "gl_djh, g_sn, sc_flag, sc_sl"},
             {"kzm_bmlysp", "gl_djh", "gl_djh, g_sn, ly_flag, ly_sl"},
             {"kzm_dept", "de_sn", "de_sn, de_name"},
         });
     }},
    // The partner balances are read in code order from the partner's index
    // alone: code, name, short code and balance.
    {17, "kzm_khxx",
     [] {
         WidenIndexes({
             {"kzm_khxx", "kh_sn", "kh_sn, kh_name, kh_jm, kh_lwje"},
             {"kzm_ghsxx", "ghs_sn", "ghs_sn, ghs_name, ghs_jm, ghs_lwje"},
         });
     }},
    // One handler's documents and money rows are read from the handler's
    // index alone, in number order, wherever in the history they lie.
    {18, "kzm_jhd",
     [] {
         WidenIndexes({
             {"kzm_jhd", "u_sn", "u_sn, j_sn, j_yfje, j_sfje, ck_sn"},
             {"kzm_thd", "u_sn", "u_sn, gl_djh, th_yfje, th_sfje, ck_sn"},
             {"kzm_ghsfk", "u_sn", "u_sn, gf_sn, gf_fkje, gf_fkfs"},
             {"kzm_lsxsd", "u_sn, ls_xsrq", "u_sn, ls_xsrq, gl_djh, ls_yfje, ls_sfje, ck_sn"},
             {"kzm_xsthd", "u_sn, th_xsrq", "u_sn, th_xsrq, gl_djh, th_yfje, th_sfje, ck_sn"},
             {"kzm_khfk", "u_sn", "u_sn, kf_sn, kf_fkje, kf_fkfs"},
         });
     }},
    // The goods' names beside a line are read from the goods code's index
    // alone, without the goods row.
    {19, "kzm_goods",
     [] {
         WidenIndexes({{"kzm_goods", "g_sn", "g_sn, g_name, g_jm, dw_name, gg_name, color_name"}});
     }},
    // The purchase receipts and returns of a period are read in date order
    // from the date's index alone, with every column of the documents list
    // beside the date; the id after the date keeps each day's documents in
    // the order they were entered.
    {20, "kzm_jhd",
     [] {
         WidenIndexes({
             {"kzm_jhd", "j_jhrq", "j_jhrq, id, j_sn, ghs_sn, ck_sn, u_sn, j_yfje, j_sfje, j_yhje, j_note, a_name"},
             {"kzm_thd", "th_thrq", "th_thrq, id, gl_djh, ghs_sn, ck_sn, u_sn, th_yfje, th_sfje, th_note, a_name"},
         });
     }},
    // A department requisition or return keeps its signed quantity on its
    // header, as it keeps its amount: the documents list shows it without
    // summing every document's lines. Documents from before take theirs from
    // their lines.
    {21, "kzm_bmlyd",
     [] {
         if (ColumnExists(QStringLiteral("kzm_bmlyd"), QStringLiteral("ly_zsl"))) return;
         ExecSql(AddColumnSql(QStringLiteral("kzm_bmlyd"), QStringLiteral("ly_zsl")));
         ExecSql(QStringLiteral("update kzm_bmlyd set ly_zsl=(select sum(l.ly_flag*l.ly_sl) from kzm_bmlysp l "
                                "where l.gl_djh=kzm_bmlyd.gl_djh)"));
     }},
    // A goods item's journal rows of a kind and period, with their supplier,
    // quantity and amount, are read from the journal's goods index alone.
    {22, "kzm_goodslist",
     [] {
         WidenIndexes({{"kzm_goodslist", "g_sn", "g_sn, gl_flag, gl_kdrq, gl_sl, gl_zje, ghs_sn"}});
     }},
    // A contract's copy is named by the program; the name of the file the
    // clerk chose is kept beside it for the lists. Older rows show the name
    // of their copy.
    {23, "kzm_htgl",
     [] {
         for (const char* table : {"kzm_htgl", "kzm_khhtgl"})
             if (!ColumnExists(QLatin1String(table), QStringLiteral("ht_file")))
                 ExecSql(AddColumnSql(QLatin1String(table), QStringLiteral("ht_file")));
     }},
    // The next number of a supplier payment or a customer receipt is found by
    // one seek on the number's index, however many the day already has.
    {24, "kzm_ghsfk",
     [] {
         ExecSql(QStringLiteral("create index if not exists ix_kzm_ghsfk_gf_sn on kzm_ghsfk (gf_sn)"));
         ExecSql(QStringLiteral("create index if not exists ix_kzm_khfk_kf_sn on kzm_khfk (kf_sn)"));
     }},
    // The width of the till's receipt roll, 80 or 58 mm: the receipt is laid
    // out for the roll in the printer. Books of before print on 80 mm.
    {25, "kzm_posprint",
     [] {
         if (!ColumnExists(QStringLiteral("kzm_posprint"), QStringLiteral("pp_zk")))
             ExecSql(AddColumnSql(QStringLiteral("kzm_posprint"), QStringLiteral("pp_zk")));
     }},
    // Scratch rows belong to the window that keeps them (its reserved number
    // or key), no longer to the operator: several copies under one login
    // each keep their own. Rows kept by the operator before belong to no
    // window now and go.
    {26, "kzm_tempspxf",
     [] { UpgradeScratchKeys(); }},
    // With the books on a server, contracts' files are kept in the books, in
    // pieces, so that every workstation opens them and the server's backups
    // hold them.
    {27, "kzm_htwj",
     [] {
         if (!TableExists(QStringLiteral("kzm_htwj"))) CreateTable(QStringLiteral("kzm_htwj"));
     }},
    // The partner lists of a period read each partner's amounts of the
    // period, and of all time, from the ledger's index alone.
    {28, "kzm_ysyfk",
     [] {
         ExecSql(QStringLiteral("create index if not exists ix_kzm_ysyfk_k_type_k_ghskh_k_rq_k_qcje_k_yfje_k_sfje "
                                "on kzm_ysyfk (k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje)"));
     }},
    // On a server the partner lists seek each partner's latest row through
    // keys compared as bytes: the index is made by the next upgrade, in the
    // form that holds the running balance too.
    {29, "kzm_ysyfk", [] {}},
    // The server's partner keys hold each row's running balance and their
    // columns, so that the seek a partner reads the index alone.
    {30, "kzm_ysyfk",
     [] {
         if (!engine::IsServer()) return;
         ExecSql(QStringLiteral("drop index if exists ix_kzm_ysyfk_partner_keys"));
         for (const QString& s : ServerIndexStatements(QStringLiteral("kzm_ysyfk"))) ExecSql(s);
     }},
};

} // namespace

QStringList SchemaTables()
{
    return Descriptions().order;
}

QStringList SchemaKeptTables()
{
    QStringList kept;
    for (const QString& table : Descriptions().order)
        if (Describe(table).kept) kept << table;
    return kept;
}

QStringList SchemaScratchTables()
{
    QStringList scratch;
    for (const QString& table : Descriptions().order)
        if (Describe(table).scratch) scratch << table;
    return scratch;
}

QList<SchemaColumn> SchemaColumns(const QString& table)
{
    QList<SchemaColumn> out;
    for (const Column& c : ColumnsOf(Describe(table))) out.append({c.name, c.declared});
    return out;
}

QStringList SchemaIndexes(const QString& table)
{
    QStringList out;
    for (const char* ix : Describe(table).indexes) out << QString::fromUtf8(ix);
    return out;
}

int SchemaSeedCount(const QString& table)
{
    return int(Describe(table).seeds.size());
}

int LatestSchemaVersion()
{
    return std::end(kUpgrades)[-1].version;
}

void UpgradeSchema()
{
    const int latest = LatestSchemaVersion();
    const int stored = ReadSchemaVersion();
    if (stored > latest)
        throw DbError(QStringLiteral("数据库是较新版本的程序建立的（数据库版本 %1，本程序只认识到版本 %2），"
                                     "本程序不能使用它。请使用新版本的程序。")
                          .arg(stored)
                          .arg(latest),
                      {});
    for (const Upgrade& u : kUpgrades) {
        if (u.version <= stored) continue;
        Transaction t;
        // Another copy of the program may have run the step meanwhile; the
        // transaction holds the write lock from here on.
        if (ReadSchemaVersion() >= u.version) continue;
        try {
            OnTable(QString::fromUtf8(u.table), "升级", [&] { u.run(); });
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("数据库升级第 %1 步没有完成，这一步没有改动任何内容。\n").arg(u.version) +
                              e.message(),
                          e.statement(), e.detail());
        }
        WriteSchemaVersion(u.version);
        t.commit();
    }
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
    WriteSchemaVersion(LatestSchemaVersion());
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
