/*
 * Checks and writes the goods register, the tree of goods classes, the named sales prices and the
 * unit, colour and specification dictionaries. Input is trimmed first, and a rule that fails comes
 * back as a refusal with the message to show, while a broken database state is thrown. Adding,
 * modifying and deleting goods, like deleting a class, repeat their check inside the transaction
 * that writes. Class codes grow by a suffix per level, so a class and everything beneath it are
 * found by comparing the start of gc_sn. Tables holding goods codes fall into two groups: the
 * goods' own, which follow a code change or deletion, and the rest, which block it.
 */
#include "masterdata/engine/spxxgl_rules.h"

#include "core/search.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/references.h"
#include "core/stockbook.h"
#include "core/textutil.h"
#include "masterdata/engine/mdinput.h"

#include <QDate>

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

constexpr int kClassNameLength = 32; // the short code of a longer name would not fit gc_jm
constexpr int kClassCodeLength = 16; // width of gc_sn: five levels below the root
constexpr int kShortCodeLength = 20;
constexpr int kPriceNameLength = 32;

GoodsInput Trimmed(const GoodsInput& in)
{
    GoodsInput t = in;
    // The pointers refer to the copy, so the caller's input keeps its spaces. A new text field of
    // GoodsInput has to be added here, or the checks will see it untrimmed.
    for (QString* s : {&t.classCode, &t.code, &t.name, &t.type, &t.spec, &t.unit, &t.colour, &t.maker, &t.note,
                       &t.barcode, &t.warehouse})
        *s = s->trimmed();
    return t;
}

bool CodeTaken(const QString& code)
{
    return RowExists(QStringLiteral("select id from kzm_goods where g_sn=? limit 1"), {code});
}

Outcome<> Refused(const QString& message)
{
    return Outcome<>::Refused(message);
}

// Checks shared by adding and modifying, after the required fields.
Outcome<> CheckValues(const GoodsInput& in)
{
    // Sizes count QString's UTF-16 units, so a common Chinese character counts as one, not as its
    // bytes in UTF-8.
    if (in.name.size() > kGoodsNameLength) return Refused(TooLongText(QStringLiteral("商品名称"), kGoodsNameLength));
    if (in.maker.size() > kGoodsTextLength) return Refused(TooLongText(QStringLiteral("生产厂商"), kGoodsTextLength));
    if (in.note.size() > kGoodsTextLength) return Refused(TooLongText(QStringLiteral("备注"), kGoodsTextLength));
    if (in.spec.size() > 64) return Refused(TooLongText(QStringLiteral("规格型号"), 64));
    // Zero is accepted here; NeedsZeroPriceQuestion picks out the case in which a zero purchase
    // price deserves a question.
    if (in.purchasePrice < Money()) return Refused(QStringLiteral("预设进价不能小于零！"));
    if (in.salePrice < Money()) return Refused(QStringLiteral("预设售价不能小于零！"));
    if (in.minStock < 0) return Refused(QStringLiteral("库存下限不能小于零！"));
    if (in.barcode.size() > kGoodsBarcodeLength)
        return Refused(TooLongText(QStringLiteral("商品条码"), kGoodsBarcodeLength));
    return Outcome<>::Ok();
}

// Every barcode entry finds goods by g_sptm, so one code names one goods item.
// `id` is the goods item's own row (0 for a new one).
bool BarcodeTaken(const QString& barcode, qint64 id)
{
    // Goods without a barcode do not clash with one another, and id<>? lets an item keep its own
    // barcode when it is modified.
    return !barcode.isEmpty() &&
           RowExists(QStringLiteral("select id from kzm_goods where g_sptm=? and id<>? limit 1"), {barcode, SqlValue(id)});
}


} // namespace

// ---- Goods classes ----------------------------------------------------------

bool ClassCovers(const QString& classCode, const QString& goodsClassCode)
{
    // Class "1001" covers "1001" and "1001002" but not "1002". An empty class code covers all
    // goods, since any text starts with the empty one.
    return goodsClassCode.startsWith(classCode);
}

std::function<bool(const Query&, int)> GoodsClassFilter(const Query& goods, const QString& classCode)
{
    // The column is looked up once, when the filter is made, so the returned function must be used
    // on rows with the same field layout as `goods`. It holds its own copy of the class code and
    // may outlive the caller's string.
    const int col = goods.fieldIndex(QStringLiteral("gc_sn"));
    if (col < 0) throw DbError(QStringLiteral("%1: 找不到字段 gc_sn").arg(goods.name()), goods.sql());
    return [col, classCode](const Query& q, int row) {
        return ClassCovers(classCode, q.rawValue(row, col).toString());
    };
}

Outcome<qint64> CreateGoodsClass(Query* q, qint64 parentKey)
{
    // A parent that is gone is thrown as an error, whereas too deep a tree is an ordinary refusal
    // below.
    if (!RowExists(QStringLiteral("select gc_pid from kzm_goodsclass where gc_cid=? and gc_pid is not null limit 1"),
                   {parentKey}))
        throw DbError(QStringLiteral("找不到上级商品类别！"), {});
    const QString parentCode =
        QueryScalar(QStringLiteral("select gc_sn from kzm_goodsclass where gc_cid=? order by id limit 1"), {parentKey});
    // A new level adds three characters: a parent code of 13 gives 16 and still fits, while one of
    // 16 would need 19 and is refused.
    if (parentCode.size() + 3 > kClassCodeLength)
        return Outcome<qint64>::Refused(QStringLiteral("商品类别最多只能分五级！"));
    try {
        return RunInTransaction([&] {
            // The next key is read in the same transaction as the insert that uses it; an empty
            // table starts at 1.
            const qint64 key = QueryInt(QStringLiteral("select coalesce(max(gc_cid),0)+1 from kzm_goodsclass"));
            q->append();
            q->setValue(QStringLiteral("gc_pid"), SqlValue(parentKey));
            q->setValue(QStringLiteral("gc_name"), QStringLiteral("新类别"));
            q->setValue(QStringLiteral("gc_cid"), SqlValue(key));
            q->post();
            FinishNewGoodsClass(q);
            return key;
        });
    } catch (...) {
        // The query may still hold the appended row although the transaction failed. Cancelling
        // and reopening brings it back to what the database holds before the error goes on to the
        // caller.
        q->cancel();
        q->open();
        throw;
    }
}

Outcome<> RenameCurrentGoodsClass(Query* q, const QString& name)
{
    const QString n = name.trimmed();
    // Works on the row the query stands on, so the caller must have positioned it; a negative
    // recNo means there is no current row. The root is recognised by a gc_pid of 0.
    if (q->recNo() < 0) return Refused(QStringLiteral("请选择商品类别！"));
    if (q->integer(QStringLiteral("gc_pid")) == 0) return Refused(QStringLiteral("根类别不能重命名！"));
    if (n.isEmpty()) return Refused(QStringLiteral("类别名称必须填写！"));
    if (n.size() > kClassNameLength) return Refused(TooLongText(QStringLiteral("类别名称"), kClassNameLength));
    RenameGoodsClass(q, n);
    return Outcome<>::Ok();
}

// The first obstacle found decides the message: goods first, then being the root, then subclasses.
// A root class with goods is therefore refused because of its goods.
Outcome<> CheckGoodsClassDelete(qint64 classKey)
{
    Query c(QStringLiteral("GoodsClassRow"));
    c.setSql(QStringLiteral("select gc_pid, gc_sn from kzm_goodsclass where gc_cid=? order by id limit 1"), {classKey});
    c.open();
    if (c.isEmpty()) return Refused(QStringLiteral("找不到该商品类别！"));
    // For code "1001" the test below compares the first four characters of each goods' gc_sn. Its
    // ?<>'' part matters for a class without a code, whose zero-length prefix would otherwise
    // match all goods.
    const QString code = c.str(QStringLiteral("gc_sn"));
    // Goods of the class and of every class beneath it: their class code
    // begins with this one.
    const bool hasGoods = RowExists(QStringLiteral("select 1 from kzm_goods where ?<>'' and substr(gc_sn,1,?)=? limit 1"),
                                    {code, int(code.size()), code});
    if (hasGoods) return Refused(QStringLiteral("该类别下有商品信息，不能删除！"));
    if (c.integer(QStringLiteral("gc_pid")) == 0) return Refused(QStringLiteral("根类别不能删除！"));
    if (RowExists(QStringLiteral("select 1 from kzm_goodsclass where gc_pid=? limit 1"), {classKey}))
        return Refused(QStringLiteral("该类别下有子类别，不能删除！"));
    return Outcome<>::Ok();
}

Outcome<> DeleteGoodsClass(qint64 classKey)
{
    return RunInTransaction([&]() -> Outcome<> {
        // Checked here even if a window has asked before, because goods or subclasses may have
        // been added in the meantime. A refusal leaves before anything is deleted.
        if (const auto allowed = CheckGoodsClassDelete(classKey); !allowed) return allowed;
        ExecSql(QStringLiteral("delete from kzm_goodsclass where gc_cid=?"), {classKey});
        return Outcome<>::Ok();
    });
}

QString FindGoodsClassName(const QString& prefix)
{
    // Text that SearchKeyword reduces to nothing gives an empty name without asking the database.
    if (SearchKeyword(prefix).isEmpty()) return {};
    const SqlText c = PrefixCondition({QStringLiteral("gc_jm"), QStringLiteral("gc_name")}, prefix);
    // The root is left out by gc_pid<>0, and when several classes match, the one with the lowest
    // id wins.
    return QueryScalar(QStringLiteral("select gc_name from kzm_goodsclass where gc_pid<>0 and ") + c.sql +
                           QStringLiteral(" order by id limit 1"),
                       c.params);
}

// ---- Goods -----------------------------------------------------------------

QString GoodsListSql(bool withForbidden)
{
    // The inner join on gc_sn leaves out goods whose class code matches no class. id, gc_sn and
    // gc_cid are qualified because both tables have them. A null g_jy counts as not forbidden,
    // both in the mark and in the filter.
    QString sql = QStringLiteral(
        "select kzm_goods.id, g_sn, g_name, kzm_goodsclass.gc_name, g_jm, g_jy, "
        "case when coalesce(g_jy,0)<>0 then '√' else '' end as jy_mark, dw_name, g_lx, gg_name, color_name, "
        "g_zdkc, g_kc, g_jj, g_sj, g_sccs, g_bz, g_sptm, kzm_goods.gc_sn, kzm_goods.gc_cid "
        "from kzm_goods join kzm_goodsclass on kzm_goods.gc_sn=kzm_goodsclass.gc_sn");
    if (!withForbidden) sql += QStringLiteral(" where coalesce(g_jy,0)=0");
    return sql + QStringLiteral(" order by kzm_goods.id");
}

Outcome<> CheckNewGoods(const GoodsInput& raw)
{
    const GoodsInput in = Trimmed(raw);
    // Required fields come first and the database lookups later, so an incomplete form is refused
    // without a query. The first failure is the one reported.
    if (in.classKey <= 0 || in.classCode.isEmpty()) return Refused(QStringLiteral("类别名称必须填写！"));
    if (in.code.isEmpty()) return Refused(QStringLiteral("商品编号必须填写！"));
    if (in.name.isEmpty()) return Refused(QStringLiteral("商品名称必须填写！"));
    if (in.unit.isEmpty()) return Refused(QStringLiteral("商品单位必须填写！"));
    if (in.code.size() > kGoodsCodeLength) return Refused(TooLongText(QStringLiteral("商品编号"), kGoodsCodeLength));
    if (CodeTaken(in.code)) return Refused(QStringLiteral("商品编号已经存在，请重新输入！"));
    if (const auto v = CheckValues(in); !v) return v;
    if (BarcodeTaken(in.barcode, 0)) return Refused(QStringLiteral("商品条码已经存在，请重新输入！"));
    if (in.openingQty < Money()) return Refused(QStringLiteral("期初库存不能小于零！"));
    // The warehouse matters just for goods that start with stock; with an opening quantity of 0 it
    // may stay empty.
    if (in.openingQty > Money() &&
        !RowExists(QStringLiteral("select id from kzm_ckxx where ck_sn=? limit 1"), {in.warehouse}))
        return Refused(QStringLiteral("请选择期初仓库！"));
    return Outcome<>::Ok();
}

Outcome<> CheckGoodsChange(qint64 id, const GoodsInput& raw)
{
    const GoodsInput in = Trimmed(raw);
    const QString stored = QueryScalar(QStringLiteral("select g_sn from kzm_goods where id=?"), {id});
    // Existence is asked on its own rather than judged from the stored code, so an id without a
    // row is refused before any field is looked at.
    if (!RowExists(QStringLiteral("select id from kzm_goods where id=?"), {id}))
        return Refused(QStringLiteral("该商品信息已不存在！"));
    if (in.classKey <= 0 || in.classCode.isEmpty()) return Refused(QStringLiteral("类别名称必须填写！"));
    if (in.name.isEmpty()) return Refused(QStringLiteral("商品名称必须填写！"));
    if (in.unit.isEmpty()) return Refused(QStringLiteral("商品单位必须填写！"));
    // The code rules apply to a changed code alone. An unchanged one would be found by CodeTaken
    // as the item's own row, and goods with business must still be open to other edits.
    if (in.code != stored) {
        if (in.code.isEmpty()) return Refused(QStringLiteral("商品编号必须填写！"));
        if (in.code.size() > kGoodsCodeLength) return Refused(TooLongText(QStringLiteral("商品编号"), kGoodsCodeLength));
        if (CodeTaken(in.code)) return Refused(QStringLiteral("商品编号已经存在，请重新输入！"));
        // Asks about the stored code, not the new one: rows in other tables refer to the goods by
        // it and would lose their goods if it changed.
        if (!GoodsInUseTable(stored).isEmpty()) return Refused(QStringLiteral("该商品已发生过业务，不能修改商品编号！"));
    }
    if (const auto v = CheckValues(in); !v) return v;
    if (BarcodeTaken(in.barcode, id)) return Refused(QStringLiteral("商品条码已经存在，请重新输入！"));
    return Outcome<>::Ok();
}

bool NeedsZeroPriceQuestion(const GoodsInput& in)
{
    // An opening quantity is booked at the purchase price, so 10 pieces at price 0 would enter
    // stock without value. CheckNewGoods allows this, which leaves the question to the caller.
    return in.purchasePrice.isZero() && in.openingQty > Money();
}

void ListAddedGoods(const QString& key, const QString& code, const QString& name)
{
    // The values are bound in the order of the column list, so the key comes last although it is
    // the first argument. These rows belong to GoodsOwnTables and thus do not count as business.
    ExecSql(QStringLiteral("insert into kzm_goodstmp (g_sn, g_name, yl_djh) values (?, ?, ?)"), {code, name, key});
}

Outcome<> AddGoods(const GoodsInput& raw)
{
    const GoodsInput in = Trimmed(raw);
    Outcome<> result = Outcome<>::Ok();
    RunInTransaction([&] {
        // The check runs in the writing transaction, so a code or barcode found free here is the
        // state the insert relies on. On refusal the lambda returns with nothing written, and the
        // message travels out through `result`.
        result = CheckNewGoods(in);
        if (!result) return;
        // New goods take the default supplier; should several carry the flag, the lowest id wins.
        const QString supplier =
            QueryScalar(QStringLiteral("select ghs_sn from kzm_ghsxx where ghs_default<>0 order by id limit 1"));
        // One price fills four columns: g_jj as typed, and g_scjj, g_cbj and g_pjjj as starting
        // values.
        const Money p = in.purchasePrice;
        // The goods start without stock: an opening quantity enters through the stock book.
        ExecSql(QStringLiteral("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_zdkc, g_tjsp, g_sccs, g_bz, "
                               "g_kc, g_scjj, g_cbj, g_pjjj, g_cgpl, g_xspl, g_jgpl, g_plpl, g_jy, g_sptm, ghs_sn, "
                               "gc_cid, gc_sn, dw_name, gg_name, color_name, g_lx) "
                               "values (?,?,?,?,?,?,0,?,?,0,?,?,?,0,0,0,0,0,?,?,?,?,?,?,?,?)"),
                {in.code, in.name, PinyinInitials(in.name), p, in.salePrice, in.minStock, in.maker, in.note, p, p, p,
                 in.barcode, supplier, SqlValue(in.classKey), in.classCode, in.unit, in.spec, in.colour, in.type});
        // Booked after the goods row exists and in the same transaction, so that goods and opening
        // stock are kept or dropped together. The stock goes to the current month, written like
        // "2024-05".
        if (in.openingQty > Money())
            AddNewGoodsStock(in.code, in.warehouse, QDate::currentDate().toString(QStringLiteral("yyyy-MM")),
                             in.openingQty, p);
    });
    return result;
}

Outcome<> ModifyGoods(qint64 id, const GoodsInput& raw)
{
    const GoodsInput in = Trimmed(raw);
    Outcome<> result = Outcome<>::Ok();
    RunInTransaction([&] {
        result = CheckGoodsChange(id, in);
        if (!result) return;
        // The old code has to be read before the update overwrites it, because the goods' own
        // tables are still to be found by it.
        const QString stored = QueryScalar(QStringLiteral("select g_sn from kzm_goods where id=?"), {id});
        // Stock, the cost columns g_scjj, g_cbj and g_pjjj, the supplier and the forbidden flag
        // are left out on purpose of this update: a new purchase price does not revalue existing
        // stock.
        ExecSql(QStringLiteral("update kzm_goods set g_sn=?, gc_cid=?, gc_sn=?, g_name=?, g_jm=?, g_lx=?, gg_name=?, "
                               "dw_name=?, color_name=?, g_zdkc=?, g_jj=?, g_sj=?, g_sccs=?, g_bz=?, g_sptm=? where id=?"),
                {in.code, SqlValue(in.classKey), in.classCode, in.name, PinyinInitials(in.name), in.type, in.spec,
                 in.unit, in.colour, in.minStock, in.purchasePrice, in.salePrice, in.maker, in.note, in.barcode,
                 SqlValue(id)});
        // Moving the code in these tables is enough, since CheckGoodsChange has refused the change
        // if another table uses the old one.
        if (in.code != stored)
            for (const QString& table : GoodsOwnTables())
                ExecSql(QStringLiteral("update %1 set g_sn=? where g_sn=?").arg(table), {in.code, stored});
    });
    return result;
}

QStringList GoodsOwnTables()
{
    // The list steers three things at once: its tables are ignored by GoodsInUseTable, recoded by
    // ModifyGoods and emptied of the goods by DeleteGoods. A table added here stops blocking
    // deletion and loses its rows instead.
    return {QStringLiteral("kzm_goodsprice"), QStringLiteral("kzm_goodstmp"), QStringLiteral("kzm_goodsremind")};
}

QString GoodsInUseTable(const QString& code)
{
    // kzm_goods is excepted as well, or the goods' own row would count as a use. The second search
    // covers tables that keep the goods code in pl_gsn; an empty result means unused.
    QStringList except = GoodsOwnTables();
    except << QStringLiteral("kzm_goods");
    QString table = FirstTableUsingCode(QStringLiteral("g_sn"), code, except);
    if (table.isEmpty()) table = FirstTableUsingCode(QStringLiteral("pl_gsn"), code);
    return table;
}

Outcome<> DeleteGoods(const QString& code)
{
    Outcome<> result = Outcome<>::Ok();
    RunInTransaction([&] {
        if (!GoodsInUseTable(code).isEmpty()) {
            result = Refused(QStringLiteral("该商品已发生过业务，不能删除！"));
            return;
        }
        ExecSql(QStringLiteral("delete from kzm_goods where g_sn=?"), {code});
        // Left behind, these rows would attach themselves to later goods given the same code;
        // EnsureNamedPrices, for one, would find the old prices and create none.
        for (const QString& table : GoodsOwnTables())
            ExecSql(QStringLiteral("delete from %1 where g_sn=?").arg(table), {code});
    });
    return result;
}

Outcome<bool> ToggleGoodsForbidden(qint64 id)
{
    return RunInTransaction([&]() -> Outcome<bool> {
        // Flipping the flag inside the statement needs no earlier read. Null counts as 0 and
        // becomes 1, and an update that touches no row shows that the goods are gone.
        if (ExecSql(QStringLiteral("update kzm_goods set g_jy=case when coalesce(g_jy,0)<>0 then 0 else 1 end where id=?"),
                    {SqlValue(id)}) == 0)
            return Outcome<bool>::Refused(QStringLiteral("该商品信息已不存在！"));
        const bool now = QueryInt(QStringLiteral("select coalesce(g_jy,0)<>0 from kzm_goods where id=?"), {SqlValue(id)}) != 0;
        return now;
    });
}

QString SetGoodsShortCode(qint64 id, const QString& typed)
{
    // The cut to 20 characters comes after cleaning, so the limit applies to what is stored. The
    // stored text is returned because it can differ from what was typed.
    const QString t = SanitizeName(typed.trimmed().toUpper()).left(kShortCodeLength);
    ExecSql(QStringLiteral("update kzm_goods set g_jm=? where id=?"), {t, SqlValue(id)});
    return t;
}

// ---- Named sales prices ----------------------------------------------------

QString GoodsPriceSql()
{
    return QStringLiteral("select id, gp_name, gp_price, g_sn from kzm_goodsprice where g_sn=? order by id");
}

bool EnsureNamedPrices(const QString& goodsCode)
{
    bool created = false;
    RunInTransaction([&] {
        // A single existing row is enough to leave the goods alone, so a partial set is not filled
        // up to five. Testing inside the transaction keeps a repeated call from adding a second
        // set.
        if (RowExists(QStringLiteral("select id from kzm_goodsprice where g_sn=? limit 1"), {goodsCode})) return;
        for (int i = 1; i <= 5; ++i)
            ExecSql(QStringLiteral("insert into kzm_goodsprice (gp_name, gp_price, g_sn) values (?, 0, ?)"),
                    {QStringLiteral("售价%1").arg(i), goodsCode});
        created = true;
    });
    return created;
}

Outcome<> UpdateNamedPrice(qint64 id, const QString& name, Money price)
{
    const QString n = name.trimmed();
    // The length is tested before the update, which writes name and price together, so a refusal
    // changes neither.
    if (n.size() > kPriceNameLength) return Refused(TooLongText(QStringLiteral("售价名称"), kPriceNameLength));
    ExecSql(QStringLiteral("update kzm_goodsprice set gp_name=?, gp_price=? where id=?"), {n, price, SqlValue(id)});
    return Outcome<>::Ok();
}

// ---- Units, colours, specifications -----------------------------------------

const Dictionary& UnitDictionary()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference. The fields run: table, code column, name column, label for messages, longest
    // name, message for an empty name.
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
    // The limit of 32 lies within the 64 characters CheckValues takes for the specification stored
    // with the goods.
    static const Dictionary d{QStringLiteral("kzm_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name"),
                              QStringLiteral("规格型号名称"), 32, QStringLiteral("规格型号名称必须填写！")};
    return d;
}

Outcome<QString> AddDictionaryEntry(const Dictionary& d, const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty()) return Outcome<QString>::Refused(d.emptyMessage);
    if (n.size() > d.nameLength) return Outcome<QString>::Refused(TooLongText(d.label, d.nameLength));
    // Table and column names cannot be bound as parameters and are pasted into the statement, so
    // they pass CheckSqlName first; the values themselves stay bound.
    CheckSqlName(d.table);
    CheckSqlName(d.codeColumn);
    CheckSqlName(d.nameColumn);
    QString code;
    RunInTransaction([&] {
        // Taking the next code and inserting with it share one transaction, so the code is not
        // handed out twice in between.
        code = NextMasterCode(d.table, d.codeColumn);
        ExecSql(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(d.table, d.codeColumn, d.nameColumn),
                {code, SanitizeText(n)});
    });
    return code;
}

void DeleteDictionaryEntry(const Dictionary& d, const QString& code)
{
    CheckSqlName(d.table);
    CheckSqlName(d.codeColumn);
    // Goods store the unit, colour and specification by name, not by this code, so deleting an
    // entry leaves the texts of existing goods as they are.
    ExecSql(QStringLiteral("delete from %1 where %2=?").arg(d.table, d.codeColumn), {code});
}

} // namespace masterdata
