#pragma once
// Rules of the goods master data: the class tree, adding goods with their
// opening stock, modifying, deleting only unused goods, forbidding, short
// codes, named sales prices and the unit, colour and specification lists.
// Plain functions on plain values; the windows only gather the values and
// show what these return.
#include "core/money.h"
#include "core/outcome.h"

#include <QString>
#include <QStringList>
#include <functional>

#include "masterdata/engine/namespace.h"

class Query;

namespace masterdata {

// ---- Goods classes ----------------------------------------------------------

// Whether a goods item filed under `goodsClassCode` lies in the class
// `classCode` or beneath it: the goods' class code begins with the class code.
// The root (empty code) covers every class.
bool ClassCovers(const QString& classCode, const QString& goodsClassCode);
// A filter of the goods list (Q_Goods) to the class and every class beneath it.
std::function<bool(const Query&, int)> GoodsClassFilter(const Query& goods, const QString& classCode);

// Adds a class named "新类别" below the class `parentKey` (gc_cid) through the
// tree's query `q` (every class, current row = the new class afterwards) and
// gives it its code and short code. Gives the new class's key; refused with
// "商品类别最多只能分五级！" below the fifth level. One transaction: a
// failure leaves the table as it was and reloads `q`.
Outcome<qint64> CreateGoodsClass(Query* q, qint64 parentKey);
// Renames the current class of `q`; the code stays. Nothing is written when
// refused.
Outcome<> RenameCurrentGoodsClass(Query* q, const QString& name);
// Refused when the class cannot be deleted: "该类别下有商品信息，不能删除！"
// when goods lie in it or beneath it, "该类别下有子类别，不能删除！" when it
// has subclasses, "根类别不能删除！" for the root.
Outcome<> CheckGoodsClassDelete(qint64 classKey);
// Checks again and deletes the class in one transaction.
Outcome<> DeleteGoodsClass(qint64 classKey);
// The first class other than the root whose short code or name begins with
// the text (compared as every search compares: PrefixCondition); empty when none.
QString FindGoodsClassName(const QString& prefix);

// ---- Goods -----------------------------------------------------------------

struct GoodsInput {
    QString classCode; // gc_sn of the class taken
    qint64 classKey = 0; // gc_cid of the class taken (0: none)
    QString code;
    QString name;
    QString type;   // g_lx
    QString spec;   // gg_name
    QString unit;   // dw_name
    QString colour; // color_name
    QString maker;  // g_sccs
    QString note;   // g_bz
    QString barcode; // g_sptm: optional; unique among goods when not empty
    Money purchasePrice;
    Money salePrice;
    int minStock = 0;
    // Adding only: the opening stock and its warehouse (ck_sn).
    Money openingQty;
    QString warehouse;
};

// Field limits of the goods editor windows.
inline constexpr int kGoodsCodeLength = 20;
inline constexpr int kGoodsNameLength = 32;
inline constexpr int kGoodsTextLength = 32; // manufacturer, note
inline constexpr int kGoodsBarcodeLength = 64;

// The statement of the goods list: every goods item with its class name,
// joined on the class code, in order of entry; only usable goods unless
// `withForbidden`.
QString GoodsListSql(bool withForbidden);

// The checks of a new goods item, in the window's order (class, code, name,
// unit, then code taken, then the barcode: "商品条码已经存在，请重新输入！"
// when another goods item has it). Texts are taken trimmed.
Outcome<> CheckNewGoods(const GoodsInput& in);
// The checks of a change to the goods item with id `id`; a changed code is
// refused when the goods item is in use or the code is taken, a barcode that
// another goods item has as for a new one.
Outcome<> CheckGoodsChange(qint64 id, const GoodsInput& in);
// A zero purchase price with opening stock: the window asks first.
bool NeedsZeroPriceQuestion(const GoodsInput& in);

// Adds the goods item in one transaction: the goods row (short code from the
// name, its barcode, last purchase price, cost and average cost = the purchase price, the
// default supplier) and, for an opening stock above 0, the stock row of the
// warehouse and the month's stock summary (js_sl, js_cgsl += q; js_zje,
// js_cgje += q × price), the month's rows made before the stock changes.
// Refused (nothing written) when CheckNewGoods refuses.
Outcome<> AddGoods(const GoodsInput& in);
// Lists an added goods item (code and name) in the add window's list of this
// session, kept under the window's key.
void ListAddedGoods(const QString& key, const QString& code, const QString& name);
// Writes the editable columns of the goods item with id `id` (class, name,
// short code from the name, type, specification, unit, colour, minimum stock,
// preset prices, manufacturer, note, barcode, and the code when it changed). Stock,
// average cost, last purchase price, cost, counters and the forbidden flag
// are never written. Refused (nothing written) when CheckGoodsChange refuses.
Outcome<> ModifyGoods(qint64 id, const GoodsInput& in);

// Tables whose rows belong to the goods item itself and go with it (named
// prices, the add window's list of saved goods, the unused reminder table);
// every other table holding the goods code is a use.
QStringList GoodsOwnTables();
// The first table that uses the goods code (g_sn anywhere, or the material
// column pl_gsn of formulas and processing), empty when none.
QString GoodsInUseTable(const QString& code);
// Deletes an unused goods item with the rows of GoodsOwnTables(), in one
// transaction. Refused with "该商品已发生过业务，不能删除！" (nothing
// deleted) when it is in use.
Outcome<> DeleteGoods(const QString& code);

// Flips the forbidden flag g_jy of the goods item with id `id`; gives the
// new state (true = forbidden). Refused with "该商品信息已不存在！".
Outcome<bool> ToggleGoodsForbidden(qint64 id);

// Stores a short code typed by hand: trimmed, upper case, normalised
// (SanitizeName), at most 20 characters. Returns what was stored.
QString SetGoodsShortCode(qint64 id, const QString& typed);

// ---- Named sales prices ----------------------------------------------------

// The statement of one goods item's named prices, in order (bind the code).
QString GoodsPriceSql();
// Creates the five named prices "售价1" … "售价5" at 0 when the goods code has
// none; true when it created them.
bool EnsureNamedPrices(const QString& goodsCode);
// Renames and reprices one named price; refused for a name over 32 characters.
Outcome<> UpdateNamedPrice(qint64 id, const QString& name, Money price);

// ---- Units, colours, specifications -----------------------------------------

struct Dictionary {
    QString table;      // kzm_dw
    QString codeColumn; // dw_sn
    QString nameColumn; // dw_name
    QString label;      // "单位名称"
    int nameLength;     // of the add dialog's name box
    QString emptyMessage; // "单位名称必须填写！"
};
const Dictionary& UnitDictionary();
const Dictionary& ColourDictionary();
const Dictionary& SpecDictionary();

// Adds an entry (name trimmed and normalised by SanitizeText, code from
// NextMasterCode). Gives the new code; refused for an empty or too-long name.
Outcome<QString> AddDictionaryEntry(const Dictionary& d, const QString& name);
// Deletes the entry with the code; goods keep the name they store.
void DeleteDictionaryEntry(const Dictionary& d, const QString& code);

} // namespace masterdata
