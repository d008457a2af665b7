#include "core/rowstore.h"

#include <QString>
#include <algorithm>
#include <cstring>

void RowStore::reset(int columns)
{
    columns_ = columns;
    rows0_ = 0;
    shift_ = 0;
    while (columns_ > 0 && (size_t(2) << shift_) * size_t(columns_) * sizeof(Cell) <= kCellBlockBytes) ++shift_;
    mask_ = (size_t(1) << shift_) - 1;
    count_ = 0;
    next_ = end_ = nullptr;
    cellBlocks_.clear();
    byteBlocks_.clear();
    byteBlock_ = 0;
    byteUsed_ = kByteBlock;
    values_ = {};
}

void RowStore::newCellBlock()
{
    const size_t cells = (mask_ + 1) * size_t(columns_);
    cellBlocks_.emplace_back(new Cell[cells]);
    next_ = cellBlocks_.back().get();
    end_ = next_ + cells;
}

void RowStore::seekEnd()
{
    const size_t cells = (mask_ + 1) * size_t(columns_);
    const size_t block = count_ / cells, at = count_ % cells;
    // Blocks past the last cell are let go; a full last block is followed by a new one.
    cellBlocks_.resize(std::min(cellBlocks_.size(), at ? block + 1 : block));
    if (block < cellBlocks_.size()) {
        next_ = cellBlocks_[block].get() + at;
        end_ = cellBlocks_[block].get() + cells;
    } else {
        next_ = end_ = nullptr;
    }
}

QVariant RowStore::value(int row, int col) const
{
    if (row < 0 || col < 0 || col >= columns_ || row >= rows()) return {};
    const Cell& c = cellAt(row, col);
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
        return QVariant(QString::fromUtf8(byteBlocks_[c.text.block].get() + c.text.offset, qsizetype(c.size)));
    case Cell::Value:
        return values_[size_t(c.index)];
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
    const size_t n = size_t(size);
    if (n == 0) {
        Cell& c = push(Cell::Text);
        c.text = {0, 0};
        c.size = 0;
        return;
    }
    char* to;
    quint32 block;
    if (n > kByteBlock / 4) {
        // A long text (a note) has a block of its own.
        byteBlocks_.emplace_back(new char[n]);
        block = quint32(byteBlocks_.size() - 1);
        to = byteBlocks_.back().get();
    } else {
        if (byteUsed_ + n > kByteBlock) {
            byteBlocks_.emplace_back(new char[kByteBlock]);
            byteBlock_ = quint32(byteBlocks_.size() - 1);
            byteUsed_ = 0;
        }
        block = byteBlock_;
        to = byteBlocks_[byteBlock_].get() + byteUsed_;
        byteUsed_ += n;
    }
    std::memcpy(to, utf8, n);
    Cell& c = push(Cell::Text);
    c.text.block = block;
    c.text.offset = quint32(to - byteBlocks_[block].get());
    c.size = quint32(size);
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
        c.index = values_.size();
        values_.push_back(v);
    }
    return c;
}

void RowStore::addValue(const QVariant& v)
{
    const Cell c = cellOf(v);
    push(c.kind) = c;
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
    for (int c = 0; c < columns_; ++c) cellAt(r, c) = c < row.size() ? cellOf(row[c]) : Cell{};
}

void RowStore::removeRow(int r)
{
    if (r < 0 || r >= rows()) return;
    if (columns_ == 0) {
        --rows0_;
        return;
    }
    // The rows after it move up one; the cells of values and texts stay where they are.
    const int n = rows();
    for (int i = r; i + 1 < n; ++i)
        std::memcpy(&cellAt(i, 0), &cellAt(i + 1, 0), sizeof(Cell) * size_t(columns_));
    count_ -= size_t(columns_);
    seekEnd();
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
