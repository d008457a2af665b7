/*
 * Holds the database rules for goods classes, goods, their named prices and the small unit, colour
 * and specification lists. Classes form a tree through gc_pid, while gc_sn codes grow by prefix,
 * so a class covers the goods whose class code begins with its own. The goods checks return a
 * message, or empty text when the input is accepted. Adding and modifying goods and deleting a
 * class run their check again inside the writing transaction and throw DbError on refusal, so an
 * earlier check by a window is only a preview. Records of a goods item are tied to it by its code
 * g_sn, which is why changing or deleting a code involves other tables.
 */
#include "masterdata/spxxgl_rules.h"

#include "core/search.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "core/references.h"
#include "core/textutil.h"
#include "masterdata/mdinput.h"

#include <QDate>

namespace {

constexpr int kClassNameLength = 32; // the short code of a longer name would not fit gc_jm
constexpr int kClassCodeLength = 16; // width of gc_sn: five levels below the root
// Typed short codes longer than this are cut, not refused; see SetGoodsShortCode.
constexpr int kShortCodeLength = 20;
constexpr int kPriceNameLength = 32;

// Works on a copy and trims the text fields named in the list; a field left out of it passes
// through as typed. Trimming twice changes nothing, so the checks can trim input that AddGoods or
// ModifyGoods has trimmed already.
GoodsInput Trimmed(const GoodsInput& in)
{
    GoodsInput t = in;
    for (QString* s : {&t.classCode, &t.code, &t.name, &t.type, &t.spec, &t.unit, &t.colour, &t.maker, &t.note,
                       &t.warehouse})
        *s = s->trimmed();
    return t;
}

// Forbidden goods count as well, since g_jy is not looked at. The query does not exclude the item
// being edited, so it must not be asked about an unchanged code: CheckGoodsChange calls it only
// when the code differs from the stored one.
bool CodeTaken(const QString& code)
{
    return !QueryScalar(QStringLiteral("select id from kzm_goods where g_sn=? limit 1"), {code}).isEmpty();
}

// Checks shared by adding and modifying, after the required fields.
QString CheckValues(const GoodsInput& in)
{
    // The first failing test decides the message. A text exactly at its limit passes, and so do
    // prices and a minimum stock of zero.
    if (in.name.size() > kGoodsNameLength) return TooLongText(QStringLiteral("商品名称"), kGoodsNameLength);
    if (in.maker.size() > kGoodsTextLength) return TooLongText(QStringLiteral("生产厂商"), kGoodsTextLength);
    if (in.note.size() > kGoodsTextLength) return TooLongText(QStringLiteral("备注"), kGoodsTextLength);
    if (in.spec.size() > 64) return TooLongText(QStringLiteral("规格型号"), 64);
    if (in.purchasePrice < Money()) return QStringLiteral("预设进价不能小于零！");
    if (in.salePrice < Money()) return QStringLiteral("预设售价不能小于零！");
    if (in.minStock < 0) return QStringLiteral("库存下限不能小于零！");
    return {};
}


} // namespace

// ---- Goods classes ----------------------------------------------------------

bool ClassCovers(const QString& classCode, const QString& goodsClassCode)
{
    // A class covers itself and its descendants: "001" covers goods in "001" and "001002", but not
    // in "002001". An empty class code covers everything, because each string starts with the
    // empty one.
    return goodsClassCode.startsWith(classCode);
}

// Looks the column up once and captures its index and the class code by value, so the returned
// filter needs neither argument to stay alive. The query later passed to the filter must have
// gc_sn at the same position as the one given here.
std::function<bool(const Query&, int)> GoodsClassFilter(const Query& goods, const QString& classCode)
{
    const int col = goods.fieldIndex(QStringLiteral("gc_sn"));
    if (col < 0) throw DbError(QStringLiteral("%1: 找不到字段 gc_sn").arg(goods.name()), goods.sql());
    return [col, classCode](const Query& q, int row) {
        return ClassCovers(classCode, q.rawValue(row, col).toString());
    };
}

// Adds a class under the parent through the caller's query and returns its new key. Parent and
// depth are checked before the transaction starts, so those refusals leave the query untouched.
qint64 CreateGoodsClass(Query* q, qint64 parentKey)
{
    const QString parentPid =
        QueryScalar(QStringLiteral("select gc_pid from kzm_goodsclass where gc_cid=? order by id limit 1"), {parentKey});
    if (parentPid.isEmpty()) throw DbError(QStringLiteral("找不到上级商品类别！"), {});
    const QString parentCode =
        QueryScalar(QStringLiteral("select gc_sn from kzm_goodsclass where gc_cid=? order by id limit 1"), {parentKey});
    // A level adds three characters to the code. A parent code of 13 still allows a child, as 13 +
    // 3 = 16 fills the column; one of 14 would need 17 and is refused.
    if (parentCode.size() + 3 > kClassCodeLength) throw DbError(QStringLiteral("商品类别最多只能分五级！"), {});
    try {
        Transaction t;
        // The key is one above the highest in use, so with keys 1, 2 and 7 the new class gets 8.
        // The number is read in the same transaction that inserts the row.
        const qint64 key =
            QueryScalar(QStringLiteral("select coalesce(max(gc_cid),0)+1 from kzm_goodsclass")).toLongLong();
        q->append();
        q->setValue(QStringLiteral("gc_pid"), SqlValue(parentKey));
        q->setValue(QStringLiteral("gc_name"), QStringLiteral("新类别"));
        q->setValue(QStringLiteral("gc_cid"), SqlValue(key));
        q->post();
        // Runs before the commit, so the posted row and what is done to it here are kept or lost
        // together.
        FinishNewGoodsClass(q);
        t.commit();
        return key;
    } catch (...) {
        // The transaction object has already been destroyed when this handler runs. Dropping the
        // pending edit and reopening the query then makes it show what the database holds, before
        // the error goes on to the caller.
        q->cancel();
        q->open();
        throw;
    }
}

// Returns the refusal, or empty text once renamed. The test for a current row comes first, because
// the root test reads gc_pid from that row; a gc_pid of 0 marks the root.
QString RenameCurrentGoodsClass(Query* q, const QString& name)
{
    const QString n = name.trimmed();
    if (q->recNo() < 0) return QStringLiteral("请选择商品类别！");
    if (q->integer(QStringLiteral("gc_pid")) == 0) return QStringLiteral("根类别不能重命名！");
    if (n.isEmpty()) return QStringLiteral("类别名称必须填写！");
    if (n.size() > kClassNameLength) return TooLongText(QStringLiteral("类别名称"), kClassNameLength);
    RenameGoodsClass(q, n);
    return {};
}

// Empty text means the class may be deleted. The tests run from goods to root to subclasses, so a
// root class with goods beneath it is refused because of the goods.
QString GoodsClassDeleteRefusal(qint64 classKey)
{
    Query c(QStringLiteral("GoodsClassRow"));
    c.setSql(QStringLiteral("select gc_pid, gc_sn from kzm_goodsclass where gc_cid=? order by id limit 1"), {classKey});
    c.open();
    if (c.isEmpty()) return QStringLiteral("找不到该商品类别！");
    const QString code = c.str(QStringLiteral("gc_sn"));
    // Goods of the class and of every class beneath it: their class code
    // begins with this one.
    const bool hasGoods =
        !QueryScalar(QStringLiteral("select 1 from kzm_goods where ?<>'' and substr(gc_sn,1,?)=? limit 1"),
                     {code, int(code.size()), code})
             .isEmpty();
    if (hasGoods) return QStringLiteral("该类别下有商品信息，不能删除！");
    if (c.integer(QStringLiteral("gc_pid")) == 0) return QStringLiteral("根类别不能删除！");
    if (!QueryScalar(QStringLiteral("select 1 from kzm_goodsclass where gc_pid=? limit 1"), {classKey}).isEmpty())
        return QStringLiteral("该类别下有子类别，不能删除！");
    return {};
}

// The check is repeated in the transaction that deletes, so goods or subclasses added since the
// window last asked still prevent it. A refusal is thrown, which leaves the class in place.
void DeleteGoodsClass(qint64 classKey)
{
    RunInTransaction([&] {
        const QString refusal = GoodsClassDeleteRefusal(classKey);
        if (!refusal.isEmpty()) throw DbError(refusal, {});
        ExecSql(QStringLiteral("delete from kzm_goodsclass where gc_cid=?"), {classKey});
    });
}

// Finds a class by the beginning of its short code or name, leaving out the root. With several
// matches the one with the lowest id wins; blank input gives an empty result without a query.
// LikeStartsWith builds the pattern, and the escape clause must stay in step with it.
QString FindGoodsClassName(const QString& prefix)
{
    const QString p = prefix.trimmed();
    if (p.isEmpty()) return {};
    const QString pattern = LikeStartsWith(p);
    return QueryScalar(QStringLiteral("select gc_name from kzm_goodsclass where gc_pid<>0 and "
                                      "(gc_jm like ? escape '\\' or gc_name like ? escape '\\') order by id limit 1"),
                       {pattern, pattern});
}

// ---- Goods -----------------------------------------------------------------

QString GoodsListSql(bool withForbidden)
{
    // The join goes by gc_sn, not gc_cid, so goods whose class code has no class row are missing
    // from the list. Changing a class code therefore has to change the goods' copies too.
    QString sql = QStringLiteral(
        "select kzm_goods.id, g_sn, g_name, kzm_goodsclass.gc_name, g_jm, g_jy, "
        "case when coalesce(g_jy,0)<>0 then '√' else '' end as jy_mark, dw_name, g_lx, gg_name, color_name, "
        "g_zdkc, g_kc, g_jj, g_sj, g_sccs, g_bz, g_sptm, kzm_goods.gc_sn, kzm_goods.gc_cid "
        "from kzm_goods join kzm_goodsclass on kzm_goods.gc_sn=kzm_goodsclass.gc_sn");
    if (!withForbidden) sql += QStringLiteral(" where coalesce(g_jy,0)=0");
    return sql + QStringLiteral(" order by kzm_goods.id");
}

// Required fields come first, then the code, then the shared value checks and last the opening
// stock. The input is trimmed here, so a field of blanks counts as empty.
QString CheckNewGoods(const GoodsInput& raw)
{
    const GoodsInput in = Trimmed(raw);
    if (in.classKey <= 0 || in.classCode.isEmpty()) return QStringLiteral("类别名称必须填写！");
    if (in.code.isEmpty()) return QStringLiteral("商品编号必须填写！");
    if (in.name.isEmpty()) return QStringLiteral("商品名称必须填写！");
    if (in.unit.isEmpty()) return QStringLiteral("商品单位必须填写！");
    if (in.code.size() > kGoodsCodeLength) return TooLongText(QStringLiteral("商品编号"), kGoodsCodeLength);
    if (CodeTaken(in.code)) return QStringLiteral("商品编号已经存在，请重新输入！");
    if (QString v = CheckValues(in); !v.isEmpty()) return v;
    if (in.openingQty < Money()) return QStringLiteral("期初库存不能小于零！");
    // The warehouse matters only with opening stock: at quantity 0 an unknown or empty warehouse
    // is accepted, at quantity 5 it must exist in kzm_ckxx.
    if (in.openingQty > Money() &&
        QueryScalar(QStringLiteral("select id from kzm_ckxx where ck_sn=? limit 1"), {in.warehouse}).isEmpty())
        return QStringLiteral("请选择期初仓库！");
    return {};
}

// An unchanged code skips the length, duplicate and usage tests, so goods with business records
// can still have their name or price changed. A new code needs a free value and an old code that
// no business table uses.
QString CheckGoodsChange(qint64 id, const GoodsInput& raw)
{
    const GoodsInput in = Trimmed(raw);
    const QString stored = QueryScalar(QStringLiteral("select g_sn from kzm_goods where id=?"), {id});
    // Asks for the id separately, because an empty result for g_sn could also come from an
    // existing row with an empty code.
    if (QueryScalar(QStringLiteral("select id from kzm_goods where id=?"), {id}).isEmpty())
        return QStringLiteral("该商品信息已不存在！");
    if (in.classKey <= 0 || in.classCode.isEmpty()) return QStringLiteral("类别名称必须填写！");
    if (in.name.isEmpty()) return QStringLiteral("商品名称必须填写！");
    if (in.unit.isEmpty()) return QStringLiteral("商品单位必须填写！");
    if (in.code != stored) {
        if (in.code.isEmpty()) return QStringLiteral("商品编号必须填写！");
        if (in.code.size() > kGoodsCodeLength) return TooLongText(QStringLiteral("商品编号"), kGoodsCodeLength);
        if (CodeTaken(in.code)) return QStringLiteral("商品编号已经存在，请重新输入！");
        if (!GoodsInUseTable(stored).isEmpty()) return QStringLiteral("该商品已发生过业务，不能修改商品编号！");
    }
    return CheckValues(in);
}

// True when opening stock would be booked at a cost of zero. It is a question for the user, not a
// refusal: CheckNewGoods accepts such input.
bool NeedsZeroPriceQuestion(const GoodsInput& in)
{
    return in.purchasePrice.isZero() && in.openingQty > Money();
}

// Inserts the goods item and, when it has opening stock, also the warehouse stock row and the
// month's totals. All of it is one transaction, so a failure at any step leaves no goods item with
// half its stock booked.
void AddGoods(const GoodsInput& raw)
{
    const GoodsInput in = Trimmed(raw);
    RunInTransaction([&] {
        const QString refusal = CheckNewGoods(in);
        if (!refusal.isEmpty()) throw DbError(refusal, {});
        const bool opening = in.openingQty > Money();
        const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
        if (opening) {
            // The month's rows first: made afterwards they would open with the
            // new stock already in them and count it twice.
            EnsureStockMonthRow(month, in.warehouse);
        }
        // The new item takes the default supplier with the lowest id; without a default the
        // supplier code is empty.
        const QString supplier =
            QueryScalar(QStringLiteral("select ghs_sn from kzm_ghsxx where ghs_default<>0 order by id limit 1"));
        const Money p = in.purchasePrice;
        // The purchase price p goes into four columns: g_jj and the three cost columns g_scjj,
        // g_cbj and g_pjjj. The placeholders are positional, so a new column must be added at the
        // same place in the column list, the values and the arguments.
        ExecSql(QStringLiteral("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_zdkc, g_tjsp, g_sccs, g_bz, "
                               "g_kc, g_scjj, g_cbj, g_pjjj, g_cgpl, g_xspl, g_jgpl, g_plpl, g_jy, g_sptm, ghs_sn, "
                               "gc_cid, gc_sn, dw_name, gg_name, color_name, g_lx) "
                               "values (?,?,?,?,?,?,0,?,?,?,?,?,?,0,0,0,0,0,'',?,?,?,?,?,?,?)"),
                {in.code, in.name, PinyinInitials(in.name), p, in.salePrice, in.minStock, in.maker, in.note,
                 opening ? in.openingQty : Money(), p, p, p, supplier, SqlValue(in.classKey), in.classCode, in.unit,
                 in.spec, in.colour, in.type});
        if (!opening) return;
        const Money q = in.openingQty;
        // An item without opening stock gets no kzm_kcsp row here; the function has returned by
        // then.
        ExecSql(QStringLiteral("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn) values (?,?,0,?,?)"),
                {q, p, in.code, in.warehouse});
        // Adds to the warehouse's row for the current month, which EnsureStockMonthRow provided
        // above; without that row the update would change nothing. For 10 pieces at 2.50, js_sl
        // and js_cgsl grow by 10, js_zje and js_cgje by 25.
        ExecSql(QStringLiteral("update kzm_kcjs set js_sl=js_sl+?, js_cgsl=js_cgsl+?, js_zje=js_zje+?, "
                               "js_cgje=js_cgje+? where js_rq=? and ck_sn=?"),
                {q, q, q * p, q * p, month, in.warehouse});
    });
}

// Changes the descriptive fields, the prices and the class. Stock and the cost columns set by
// AddGoods stay as they are, and opening quantity and warehouse in the input are ignored.
void ModifyGoods(qint64 id, const GoodsInput& raw)
{
    const GoodsInput in = Trimmed(raw);
    RunInTransaction([&] {
        const QString refusal = CheckGoodsChange(id, in);
        if (!refusal.isEmpty()) throw DbError(refusal, {});
        // The old code must be read before the update overwrites it, since the dependent tables
        // are still keyed by it.
        const QString stored = QueryScalar(QStringLiteral("select g_sn from kzm_goods where id=?"), {id});
        ExecSql(QStringLiteral("update kzm_goods set g_sn=?, gc_cid=?, gc_sn=?, g_name=?, g_jm=?, g_lx=?, gg_name=?, "
                               "dw_name=?, color_name=?, g_zdkc=?, g_jj=?, g_sj=?, g_sccs=?, g_bz=? where id=?"),
                {in.code, SqlValue(in.classKey), in.classCode, in.name, PinyinInitials(in.name), in.type, in.spec,
                 in.unit, in.colour, in.minStock, in.purchasePrice, in.salePrice, in.maker, in.note, SqlValue(id)});
        // CheckGoodsChange has refused codes used in other tables, so only these dependent tables
        // can still hold the old code and need to follow.
        if (in.code != stored)
            for (const QString& table : GoodsOwnTables())
                ExecSql(QStringLiteral("update %1 set g_sn=? where g_sn=?").arg(table), {in.code, stored});
    });
}

// Tables whose rows belong to the goods item itself. They do not count as business use, and their
// rows follow a code change and are removed with the item; adding a table here changes all three
// behaviours.
QStringList GoodsOwnTables()
{
    return {QStringLiteral("kzm_goodsprice"), QStringLiteral("kzm_goodstmp"), QStringLiteral("kzm_goodsremind")};
}

// Returns the first table that uses the code, or empty text when there is none. The second search
// is needed because goods codes are also stored in columns named pl_gsn, which a search for g_sn
// does not see.
QString GoodsInUseTable(const QString& code)
{
    QStringList except = GoodsOwnTables();
    except << QStringLiteral("kzm_goods");
    QString table = FirstTableUsingCode(QStringLiteral("g_sn"), code, except);
    if (table.isEmpty()) table = FirstTableUsingCode(QStringLiteral("pl_gsn"), code);
    return table;
}

// Usage is reported by the returned text, while database errors are thrown. The usage test and the
// deletions share one transaction, so the item and its dependent rows disappear together. A code
// that does not exist deletes nothing and also returns empty text.
QString DeleteGoods(const QString& code)
{
    QString refusal;
    RunInTransaction([&] {
        if (!GoodsInUseTable(code).isEmpty()) {
            refusal = QStringLiteral("该商品已发生过业务，不能删除！");
            return;
        }
        ExecSql(QStringLiteral("delete from kzm_goods where g_sn=?"), {code});
        for (const QString& table : GoodsOwnTables())
            ExecSql(QStringLiteral("delete from %1 where g_sn=?").arg(table), {code});
    });
    return refusal;
}

// The flip is done by the database from the stored value, not from what a window last showed: null
// or 0 becomes 1, anything else becomes 0. The new state is read back in the same transaction and
// returned; no updated row means the item is gone.
bool ToggleGoodsForbidden(qint64 id)
{
    bool now = false;
    RunInTransaction([&] {
        if (ExecSql(QStringLiteral("update kzm_goods set g_jy=case when coalesce(g_jy,0)<>0 then 0 else 1 end "
                                   "where id=?"),
                    {SqlValue(id)}) == 0)
            throw DbError(QStringLiteral("该商品信息已不存在！"), {});
        now = QueryScalar(QStringLiteral("select coalesce(g_jy,0)<>0 from kzm_goods where id=?"), {SqlValue(id)}) ==
              QLatin1String("1");
    });
    return now;
}

// The text is cleaned before it is cut, so removed characters do not use up the 20 places. The
// return value is what was stored, which can differ from what was typed; a caller should show
// that.
QString SetGoodsShortCode(qint64 id, const QString& typed)
{
    const QString t = SanitizeName(typed.trimmed().toUpper()).left(kShortCodeLength);
    ExecSql(QStringLiteral("update kzm_goods set g_jm=? where id=?"), {t, SqlValue(id)});
    return t;
}

// ---- Named sales prices ----------------------------------------------------

QString GoodsPriceSql()
{
    return QStringLiteral("select id, gp_name, gp_price, g_sn from kzm_goodsprice where g_sn=? order by id");
}

// A single existing row is enough to leave the item alone, so an item with two prices is not
// filled up to five. Otherwise it gets "售价1" to "售价5", each at 0. True means the rows were created
// by this call.
bool EnsureNamedPrices(const QString& goodsCode)
{
    bool created = false;
    RunInTransaction([&] {
        if (!QueryScalar(QStringLiteral("select id from kzm_goodsprice where g_sn=? limit 1"), {goodsCode}).isEmpty())
            return;
        for (int i = 1; i <= 5; ++i)
            ExecSql(QStringLiteral("insert into kzm_goodsprice (gp_name, gp_price, g_sn) values (?, 0, ?)"),
                    {QStringLiteral("售价%1").arg(i), goodsCode});
        created = true;
    });
    return created;
}

void UpdateNamedPrice(qint64 id, const QString& name, Money price)
{
    const QString n = name.trimmed();
    if (n.size() > kPriceNameLength) throw DbError(TooLongText(QStringLiteral("售价名称"), kPriceNameLength), {});
    ExecSql(QStringLiteral("update kzm_goodsprice set gp_name=?, gp_price=? where id=?"), {n, price, SqlValue(id)});
}

// ---- Units, colours, specifications -----------------------------------------

const Dictionary& UnitDictionary()
{
    // The entries give table, code column, name column, label, longest name and the message for an
    // empty name. AddDictionaryEntry and DeleteDictionaryEntry build their SQL from them, so
    // another list only needs another such description.
    static const Dictionary d{QStringLiteral("kzm_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"),
                              QStringLiteral("单位名称"), 32, QStringLiteral("单位名称必须填写！")};
    return d;
}

const Dictionary& ColourDictionary()
{
    static const Dictionary d{QStringLiteral("kzm_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"),
                              QStringLiteral("颜色名称"), 16, QStringLiteral("颜色名称必须填写！")};
    return d;
}

const Dictionary& SpecDictionary()
{
    static const Dictionary d{QStringLiteral("kzm_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name"),
                              QStringLiteral("规格型号名称"), 32, QStringLiteral("规格型号名称必须填写！")};
    return d;
}

// Returns a refusal or empty text. The new code is drawn inside the inserting transaction and
// handed out only when the caller passed a pointer for it.
QString AddDictionaryEntry(const Dictionary& d, const QString& name, QString* code)
{
    const QString n = name.trimmed();
    if (n.isEmpty()) return d.emptyMessage;
    if (n.size() > d.nameLength) return TooLongText(d.label, d.nameLength);
    // Table and column names cannot be bound as parameters and are pasted into the SQL text, so
    // they are checked first; code and name are bound.
    CheckSqlName(d.table);
    CheckSqlName(d.codeColumn);
    CheckSqlName(d.nameColumn);
    RunInTransaction([&] {
        const QString c = NextMasterCode(d.table, d.codeColumn);
        ExecSql(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(d.table, d.codeColumn, d.nameColumn),
                {c, SanitizeText(n)});
        if (code) *code = c;
    });
    return {};
}

// Goods store the unit, colour and specification as text, not as this code, so deleting an entry
// leaves existing goods unchanged. An unknown code deletes nothing.
void DeleteDictionaryEntry(const Dictionary& d, const QString& code)
{
    CheckSqlName(d.table);
    CheckSqlName(d.codeColumn);
    ExecSql(QStringLiteral("delete from %1 where %2=?").arg(d.table, d.codeColumn), {code});
}
