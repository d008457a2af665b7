#include "core/rowstore.h"

#include <QString>
#include <cstring>

void RowStore::reset(int columns)
{
    columns_ = columns;
    rows0_ = 0;
    cells_ = {};
    bytes_ = {};
    values_ = {};
}

void RowStore::reserveRows(qsizetype rows)
{
    if (columns_ > 0) cells_.reserve(size_t(rows) * size_t(columns_));
}

QVariant RowStore::value(int row, int col) const
{
    if (row < 0 || col < 0 || col >= columns_) return {};
    const size_t at = size_t(row) * size_t(columns_) + size_t(col);
    if (at >= cells_.size()) return {};
    const Cell& c = cells_[at];
    switch (c.kind) {
    case Cell::Integer:
        return QVariant(c.i);
    case Cell::Real:
        return QVariant(c.d);
    case Cell::Null:
        return QVariant(QMetaType::fromType<QString>());
    case Cell::Text:
        // An empty text is the empty text, never a null one.
        if (c.size == 0) return QVariant(QStringLiteral(""));
        return QVariant(QString::fromUtf8(bytes_.data() + c.at, qsizetype(c.size)));
    case Cell::Value:
        return values_[size_t(c.at)];
    case Cell::Invalid:
        break;
    }
    return {};
}

QVector<QVariant> RowStore::row(int r) const
{
    QVector<QVariant> out;
    if (r < 0 || r >= rows()) return out;
    out.reserve(columns_);
    for (int c = 0; c < columns_; ++c) out.push_back(value(r, c));
    return out;
}

void RowStore::addText(const char* utf8, qsizetype size)
{
    Cell& c = push(Cell::Text);
    c.at = bytes_.size();
    c.size = quint32(size);
    bytes_.insert(bytes_.end(), utf8, utf8 + size);
}

RowStore::Cell RowStore::cellOf(const QVariant& v)
{
    Cell c{};
    if (!v.isValid()) {
        c.kind = Cell::Invalid;
    } else if (v.typeId() == QMetaType::LongLong && !v.isNull()) {
        c.kind = Cell::Integer;
        c.i = v.toLongLong();
    } else if (v.typeId() == QMetaType::Double && !v.isNull()) {
        c.kind = Cell::Real;
        c.d = v.toDouble();
    } else if (v.typeId() == QMetaType::QString && v.isNull()) {
        c.kind = Cell::Null;
    } else {
        c.kind = Cell::Value;
        c.at = values_.size();
        values_.push_back(v);
    }
    return c;
}

void RowStore::addValue(const QVariant& v)
{
    const Cell c = cellOf(v);
    cells_.push_back(c);
}

void RowStore::appendRow(const QVector<QVariant>& row)
{
    if (columns_ == 0) {
        ++rows0_;
        return;
    }
    for (int c = 0; c < columns_; ++c) {
        if (c < row.size()) addValue(row[c]);
        else addInvalid();
    }
}

void RowStore::setRow(int r, const QVector<QVariant>& row)
{
    if (r < 0 || r >= rows()) return;
    for (int c = 0; c < columns_; ++c)
        cells_[size_t(r) * size_t(columns_) + size_t(c)] = c < row.size() ? cellOf(row[c]) : Cell{};
}

void RowStore::removeRow(int r)
{
    if (r < 0 || r >= rows()) return;
    if (columns_ == 0) {
        --rows0_;
        return;
    }
    const auto from = cells_.begin() + qsizetype(r) * columns_;
    cells_.erase(from, from + columns_);
}

bool RowStore::IsPlainUtf8(const char* bytes, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return false;
    while (i < size) {
        // Runs of ASCII eight bytes at a time.
        while (i + 8 <= size) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= size) break;
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const auto cont = [&](qsizetype k) { return i + k < size && (p[i + k] & 0xC0) == 0x80; };
        if (c < 0xC2) return false; // a continuation byte, or an overlong two-byte form
        if (c < 0xE0) {
            if (!cont(1)) return false;
            i += 2;
        } else if (c < 0xF0) {
            if (!cont(1) || !cont(2)) return false;
            const unsigned c1 = p[i + 1];
            if (c == 0xE0 && c1 < 0xA0) return false; // overlong
            if (c == 0xED && c1 >= 0xA0) return false; // a surrogate
            // U+FFFE and U+FFFF: the engine reads them as the replacement mark.
            if (c == 0xEF && c1 == 0xBF && p[i + 2] >= 0xBE) return false;
            i += 3;
        } else if (c < 0xF5) {
            if (!cont(1) || !cont(2) || !cont(3)) return false;
            const unsigned c1 = p[i + 1];
            if (c == 0xF0 && c1 < 0x90) return false; // overlong
            if (c == 0xF4 && c1 >= 0x90) return false; // above U+10FFFF
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}
