/*
 * Gives one SQLite connection its own round, sum, total and avg in place of the built-in ones, and
 * adds len and search_text. The three aggregates share one accumulator, ExactSum: SumStep adds a
 * row, SumInverse takes it away again when a window frame moves on, and the final functions differ
 * only in how they read it. Registration lasts as long as the connection, so
 * RegisterEngineFunctions has to run on each newly opened one before statements that need these
 * functions.
 */
#include "core/sqlfuncs.h"

#include "core/dcomm.h"
#include "core/money.h"
#include "core/search.h"

#include <QSqlDriver>
#include <array>
#include <cmath>
#include <string>
#include <sqlite3.h>

namespace {

// A null in either argument gives null. An integer rounded to zero or more places comes back as
// the same integer, keeping its type; everything else goes through a double and comes back real,
// so round(2.5) is 2.0 and round(3.5) is 4.0.
void RoundFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    int places = 0;
    if (argc == 2) {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
        places = sqlite3_value_int(argv[1]);
    }
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        if (places >= 0) { sqlite3_result_int64(ctx, sqlite3_value_int64(v)); return; }
        [[fallthrough]];
    default: {
        const double x = sqlite3_value_double(v);
        sqlite3_result_double(ctx, decimal::RoundHalfEven(x, places));
        return;
    }
    }
}

// Exact accumulation: each value as an integer count of ten-thousandths.
struct ExactSum {
    // 128 bits wide because a 64-bit integer times the scale no longer fits 64 bits.
    __int128 scaled;
    // Kept beside `scaled` so that a sum of integers alone can be returned as an integer.
    int64_t intSum;
    int64_t count;
    // Stays set after the real value has left the window frame, so the sum goes on being real.
    bool anyReal;
    bool intOverflow;
};

// Adds (sign 1) or, for a row leaving a window frame, takes away (sign -1) one value.
void Accumulate(sqlite3_context* ctx, sqlite3_value* v, int sign)
{
    // SQLite hands out this block zeroed on the first call for a group and the same block
    // afterwards, so the fields need no initialising.
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
    if (!s) { sqlite3_result_error_nomem(ctx); return; }
    const int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_NULL) return;
    // Counted only after the null check: nulls neither enter the average's divisor nor turn an
    // empty sum into 0.
    s->count += sign;
    if (type == SQLITE_INTEGER) {
        const int64_t i = sqlite3_value_int64(v);
        s->scaled += sign * __int128(i) * Money::Scale;
        const bool overflow = sign > 0 ? __builtin_add_overflow(s->intSum, i, &s->intSum)
                                       : __builtin_sub_overflow(s->intSum, i, &s->intSum);
        if (overflow) s->intOverflow = true;
    } else {
        s->anyReal = true;
        int64_t raw = 0;
        const double d = sqlite3_value_double(v);
        // 12.34 adds 123400. When the scaled conversion reports failure, the product is rounded to
        // the nearest whole count instead.
        if (decimal::ScaledHalfEven(d, 4, raw)) s->scaled += sign * __int128(raw);
        else s->scaled += sign * __int128(std::llround(d * Money::Scale));
    }
}

void SumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Accumulate(ctx, argv[0], 1);
}

void SumInverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Accumulate(ctx, argv[0], -1);
}

double ScaledToDouble(__int128 scaled)
{
    return double(scaled) / double(Money::Scale);
}

// Also serves as the window value callback, so it must leave the accumulator unchanged. No
// non-null value gives null. With reals, 0.1 and 0.2 are held as 1000 and 2000, and only the final
// division by the scale returns to floating point, giving 0.3.
void SumFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0) { sqlite3_result_null(ctx); return; }
    if (!s->anyReal) {
        if (s->intOverflow) { sqlite3_result_error(ctx, "integer overflow", -1); return; }
        sqlite3_result_int64(ctx, s->intSum);
        return;
    }
    sqlite3_result_double(ctx, ScaledToDouble(s->scaled));
}

// Unlike sum, gives 0.0 rather than null when there were no rows.
void TotalFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_double(ctx, s ? ScaledToDouble(s->scaled) : 0.0);
}

// Divides by the non-null values only: 1, 2 and null give 30000 / 10000 / 2 = 1.5.
void AvgFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0) { sqlite3_result_null(ctx); return; }
    sqlite3_result_double(ctx, ScaledToDouble(s->scaled) / double(s->count));
}

void LenFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const void* text = sqlite3_value_text16(argv[0]);
    // Asked for after the text16 call, which does the conversion to UTF-16 that this size
    // describes.
    const int bytes = sqlite3_value_bytes16(argv[0]);
    // Characters as the user sees them: UTF-16 units, with surrogate pairs counted once.
    const auto* u = static_cast<const char16_t*>(text);
    // "A" followed by an emoji outside the basic plane is 6 bytes, 3 units, and counts as 2.
    int n = 0;
    for (int i = 0; i < bytes / 2; ++i)
        if (!(u[i] >= 0xDC00 && u[i] <= 0xDFFF)) ++n;
    sqlite3_result_int(ctx, n);
}

// search_text(x): SearchText of x. The characters it changes are ASCII, so
// they are single bytes of the UTF-8 text and never part of another
// character: the text is rewritten byte by byte from a table built once.
struct SearchTextTable {
    std::array<std::string, 128> replacement;
    std::array<bool, 128> changed{};
};

const SearchTextTable& SearchTable()
{
    static const SearchTextTable table = [] {
        SearchTextTable t;
        for (const auto& c : SearchTextChanges()) {
            // The character is used directly as the index, so each one in SearchTextChanges must
            // stay below 128.
            t.changed[size_t(c.first)] = true;
            t.replacement[size_t(c.first)] = c.second.toStdString();
        }
        return t;
    }();
    return table;
}

void SearchTextFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const auto* text = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    if (!text) { sqlite3_result_error_nomem(ctx); return; }
    const SearchTextTable& t = SearchTable();
    int first = 0;
    while (first < bytes && !(text[first] < 128 && t.changed[text[first]])) ++first;
    // Text with nothing to change is returned without building a string.
    if (first == bytes) {
        sqlite3_result_text(ctx, reinterpret_cast<const char*>(text), bytes, SQLITE_TRANSIENT);
        return;
    }
    std::string out(reinterpret_cast<const char*>(text), size_t(first));
    out.reserve(size_t(bytes) + 16);
    for (int i = first; i < bytes; ++i) {
        const unsigned char b = text[i];
        if (b < 128 && t.changed[b]) out += t.replacement[b];
        else out += char(b);
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because `out` dies on
    // return.
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

void RegisterEngineFunctions(const QSqlDatabase& db)
{
    // The variant holds the driver's sqlite3 pointer; the type name is checked before the cast
    // below, which would otherwise misread another driver's handle.
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("数据库驱动不是 SQLite"), {});
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    if (!handle) throw DbError(QStringLiteral("数据库未打开"), {});
    // Deterministic lets SQLite reuse a result for equal arguments, so these functions must depend
    // on nothing but their arguments.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Return codes are or-ed together, so one failure is enough to throw at the end; the combined
    // value is only good for comparing with SQLITE_OK.
    int rc = SQLITE_OK;
    rc |= sqlite3_create_function_v2(handle, "round", 1, flags, nullptr, RoundFunc, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(handle, "round", 2, flags, nullptr, RoundFunc, nullptr, nullptr, nullptr);
    // Aggregates that also serve as window functions ("sum(x) over (…)"): the
    // frame's value is read without ending the accumulation.
    rc |= sqlite3_create_window_function(handle, "sum", 1, flags, nullptr, SumStep, SumFinal, SumFinal, SumInverse,
                                         nullptr);
    rc |= sqlite3_create_window_function(handle, "total", 1, flags, nullptr, SumStep, TotalFinal, TotalFinal,
                                         SumInverse, nullptr);
    rc |= sqlite3_create_window_function(handle, "avg", 1, flags, nullptr, SumStep, AvgFinal, AvgFinal, SumInverse,
                                         nullptr);
    rc |= sqlite3_create_function_v2(handle, "len", 1, flags, nullptr, LenFunc, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(handle, "search_text", 1, flags, nullptr, SearchTextFunc, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("无法注册数据库函数：") + QString::fromUtf8(sqlite3_errmsg(handle)), {});
}
