/*
 * Packs rows into heap blocks and rebuilds variants from them on reading. reset() fixes the block
 * geometry and must come before cells are added; the add calls then write through push() at one
 * running position, so a cell's row and column follow from the count. Its kind byte tells whether
 * the eight bytes are a number, a place in the text blocks or an index into values_. Texts and
 * variants of replaced rows keep their room until reset().
 */
#include "core/rowstore.h"

#include <QHashFunctions>
#include <QString>
#include <algorithm>
#include <cstring>

void RowStore::reset(int columns)
{
    columns_ = columns;
    rows0_ = 0;
    // Doubles the rows per block while twice as many still fit. Ten columns take 90 bytes a row,
    // so shift_ stops at 9: 512 rows in 46080 bytes, since 1024 would need 92160. A very wide row
    // leaves shift_ at 0, one row a block.
    shift_ = 0;
    constexpr size_t perCell = sizeof(Cell) + sizeof(Kind);
    while (columns_ > 0 && (size_t(2) << shift_) * size_t(columns_) * perCell <= kBlockBytes) ++shift_;
    mask_ = (size_t(1) << shift_) - 1;
    blockCells_ = (mask_ + 1) * size_t(columns_);
    // The text blocks take the size of the cell blocks (between half and all
    // of kBlockBytes, more only for a row wider than that).
    blockBytes_ = columns_ > 0 ? blockCells_ * perCell : kBlockBytes;
    count_ = 0;
    next_ = end_ = nullptr;
    nextKind_ = nullptr;
    // The old store is let go before the new one is filled.
    cellBlocks_.clear();
    byteBlocks_.clear();
    byteBlock_ = 0;
    // Looks full, so that storeText opens a block for the first short text.
    byteUsed_ = blockBytes_;
    // The remembered texts point into the byte blocks just freed.
    seen_.clear();
    values_ = {};
}

void RowStore::newCellBlock()
{
    cellBlocks_.emplace_back(new unsigned char[blockBytes_]);
    const size_t block = cellBlocks_.size() - 1;
    next_ = cellsOf(block);
    end_ = next_ + blockCells_;
    nextKind_ = kindsOf(block);
}

// Divides by blockCells_, so the store must have columns. With 5120 cells a block and 5120 left,
// block is 1 and at is 0: one block is kept, and the null pointers make the next push() open
// another.
void RowStore::seekEnd()
{
    const size_t block = count_ / blockCells_, at = count_ % blockCells_;
    // Blocks past the last cell are let go; a full last block is followed by a new one.
    const size_t kept = std::min(cellBlocks_.size(), at ? block + 1 : block);
    cellBlocks_.resize(kept);
    if (block < cellBlocks_.size()) {
        next_ = cellsOf(block) + at;
        end_ = cellsOf(block) + blockCells_;
        nextKind_ = kindsOf(block) + at;
    } else {
        next_ = end_ = nullptr;
        nextKind_ = nullptr;
    }
}

QVariant RowStore::value(int row, int col) const
{
    if (row < 0 || col < 0 || col >= columns_ || row >= rows()) return {};
    const Cell& c = cellAt(row, col);
    switch (kindAt(row, col)) {
    case Integer:
        return QVariant(c.i);
    case Real:
        return QVariant(c.d);
    case Null:
        return QVariant(QMetaType::fromType<QString>());
    case EmptyText:
        // An empty text is the empty text, never a null one.
        return QVariant(QStringLiteral(""));
    case Text: {
        const char* at = textAt(c);
        quint32 size;
        // Texts are packed without padding, so the length may lie unaligned and is copied out.
        std::memcpy(&size, at, sizeof size);
        return QVariant(QString::fromUtf8(at + sizeof size, qsizetype(size)));
    }
    case Value:
        return values_[size_t(c.index)];
    case Invalid:
        break;
    }
    return {};
}

bool RowStore::text(int row, int col, QString* out) const
{
    if (row < 0 || col < 0 || col >= columns_ || row >= rows()) return false;
    const Cell& c = cellAt(row, col);
    switch (kindAt(row, col)) {
    case Null:
        *out = QString();
        return true;
    case EmptyText:
        *out = QStringLiteral("");
        return true;
    case Text: {
        const char* at = textAt(c);
        quint32 size;
        std::memcpy(&size, at, sizeof size);
        *out = QString::fromUtf8(at + sizeof size, qsizetype(size));
        return true;
    }
    default:
        return false;
    }
}

QVector<QVariant> RowStore::row(int r) const
{
    QVector<QVariant> out;
    if (r < 0 || r >= rows()) return out;
    out.reserve(columns_);
    for (int c = 0; c < columns_; ++c) out.push_back(value(r, c));
    return out;
}

RowStore::Cell RowStore::storeText(const char* utf8, size_t size)
{
    const quint32 n = quint32(size);
    const size_t need = sizeof n + size;
    char* to;
    quint32 block;
    if (need > blockBytes_ / 4) {
        // A long text (a note) has a block of its own.
        byteBlocks_.emplace_back(new char[need]);
        block = quint32(byteBlocks_.size() - 1);
        to = byteBlocks_.back().get();
    } else {
        // As need is at most a quarter of a block here, less than a quarter stays unused when a
        // new one is opened.
        if (byteUsed_ + need > blockBytes_) {
            byteBlocks_.emplace_back(new char[blockBytes_]);
            byteBlock_ = quint32(byteBlocks_.size() - 1);
            byteUsed_ = 0;
        }
        block = byteBlock_;
        to = byteBlocks_[byteBlock_].get() + byteUsed_;
        byteUsed_ += need;
    }
    std::memcpy(to, &n, sizeof n);
    std::memcpy(to + sizeof n, utf8, size);
    Cell c;
    c.text.block = block;
    c.text.offset = quint32(to - byteBlocks_[block].get());
    return c;
}

void RowStore::addText(const char* utf8, qsizetype size)
{
    const size_t n = size_t(size);
    if (n == 0) {
        push(EmptyText).i = 0;
        return;
    }
    if (n > kSharedText) {
        const Cell c = storeText(utf8, n);
        push(Text) = c;
        return;
    }
    // The same text met lately in this column is shared.
    if (seen_.empty()) {
        // Marked by kNoText, as a zeroed slot would mean block 0, offset 0, a real place.
        Cell none;
        none.text = {kNoText, 0};
        seen_.assign(size_t(columns_) * kSeenSlots, none);
    }
    // count_ is the cell about to be pushed: 23 with ten columns is column 3. The hash only picks
    // a slot, so length and bytes are compared before sharing; a different text takes over the
    // slot, while cells pointing at the old one keep their bytes.
    const size_t col = count_ % size_t(columns_);
    Cell& slot = seen_[col * kSeenSlots + (qHashBits(utf8, n) & (kSeenSlots - 1))];
    if (slot.text.block != kNoText) {
        const char* at = textAt(slot);
        quint32 had;
        std::memcpy(&had, at, sizeof had);
        if (had == n && std::memcmp(at + sizeof had, utf8, n) == 0) {
            const Cell c = slot;
            push(Text) = c;
            return;
        }
    }
    slot = storeText(utf8, n);
    const Cell c = slot;
    push(Text) = c;
}

// A null number keeps its type by falling through to values_; so does a non-null QString, which is
// not turned into UTF-8 here.
RowStore::Kind RowStore::cellOf(const QVariant& v, Cell& c)
{
    c.i = 0;
    if (!v.isValid()) return Invalid;
    if (v.typeId() == QMetaType::LongLong && !v.isNull()) {
        c.i = v.toLongLong();
        return Integer;
    }
    if (v.typeId() == QMetaType::Double && !v.isNull()) {
        c.d = v.toDouble();
        return Real;
    }
    if (v.typeId() == QMetaType::QString && v.isNull()) return Null;
    c.index = values_.size();
    values_.push_back(v);
    return Value;
}

void RowStore::addValue(const QVariant& v)
{
    Cell c;
    const Kind k = cellOf(v, c);
    push(k) = c;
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

// Overwrites cells in place. A value sent to values_ gets a new entry each time, so repeated edits
// grow it until reset().
void RowStore::setRow(int r, const QVector<QVariant>& row)
{
    if (r < 0 || r >= rows()) return;
    for (int c = 0; c < columns_; ++c) {
        Cell cell;
        cell.i = 0;
        kindAt(r, c) = c < row.size() ? cellOf(row[c], cell) : Invalid;
        cellAt(r, c) = cell;
    }
}

void RowStore::removeRow(int r)
{
    if (r < 0 || r >= rows()) return;
    if (columns_ == 0) {
        --rows0_;
        return;
    }
    // The rows after it move up one; the values and texts stay where they are.
    const int n = rows();
    // Copied row by row because neighbours may lie in different blocks: with 512 rows a block, row
    // 512 moves from the second block to the end of the first.
    for (int i = r; i + 1 < n; ++i) {
        std::memcpy(&cellAt(i, 0), &cellAt(i + 1, 0), sizeof(Cell) * size_t(columns_));
        std::memcpy(&kindAt(i, 0), &kindAt(i + 1, 0), sizeof(Kind) * size_t(columns_));
    }
    count_ -= size_t(columns_);
    // count_ shrank without push(), so the writing position must be set back or the next row would
    // land one too far.
    seekEnd();
}

qsizetype RowStore::AsciiPrefix(const char* bytes, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    // Eight bytes at a time.
    for (; i + 8 <= size; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        // A top bit set in one of the eight bytes ends this loop; the byte loop below finds it,
        // and also handles a tail under eight bytes.
        if (w & 0x8080808080808080ULL) break;
    }
    while (i < size && p[i] < 0x80) ++i;
    return i;
}

bool RowStore::IsPlainUtf8(const char* bytes, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return false;
    while (i < size) {
        i += AsciiPrefix(bytes + i, size - i);
        if (i >= size) break;
        const unsigned c = p[i];
        // Tests the bound first, so a sequence cut at the end fails without reading past it.
        const auto cont = [&](qsizetype k) { return i + k < size && (p[i + k] & 0xC0) == 0x80; };
        if (c < 0xC2) return false; // a continuation byte, or an overlong two-byte form
        if (c < 0xE0) {
            if (!cont(1)) return false;
            i += 2;
        } else if (c < 0xF0) {
            if (!cont(1) || !cont(2)) return false;
            // ED 9F BF is U+D7FF, the last before the surrogates; ED A0 80 is U+D800, the first of
            // them.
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
