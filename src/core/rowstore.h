#pragma once
// The rows a query holds, kept compactly: one flat array of eight-byte cells,
// row after row, with the kind of each cell in a byte beside it, instead of a
// vector per row and a string per text. A whole number or a real sits in its
// cell; a text read from the database file keeps its UTF-8 bytes in a buffer
// of the store and becomes a QString only when it is read (most lists show a
// screenful, sums and filters read a few columns). A column's texts that
// repeat (names, units, dates, warehouses) are kept once: a text equal to one
// met lately in the same column points at the same bytes. Any other value (a
// blob, a value the generic query layer read, an edited value) is kept as it
// was given. value() gives back exactly the QVariant put in: its type, its
// value, and whether it is null.

#include <QMetaType>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

class RowStore {
public:
    RowStore() = default;
    RowStore(RowStore&&) = default;
    RowStore& operator=(RowStore&&) = default;

    // Empties the store; its rows will have `columns` cells.
    void reset(int columns);
    void clear() { reset(0); }
    int columns() const { return columns_; }
    int rows() const { return columns_ > 0 ? int(count_ / size_t(columns_)) : rows0_; }
    bool isEmpty() const { return rows() == 0; }

    // The value of a cell; an invalid QVariant outside the rows and columns.
    QVariant value(int row, int col) const;
    // The text of a cell holding a text or null (a null text for null),
    // without a variant; false for any other cell.
    bool text(int row, int col, QString* out) const;
    QVector<QVariant> row(int r) const;

    // A row added a cell at a time: exactly columns() calls per row.
    void addInteger(qint64 v) { push(Integer).i = v; }
    void addReal(double v) { push(Real).d = v; }
    void addNull() { push(Null); } // reads back as a null text, as the engine gives a NULL
    void addInvalid() { push(Invalid); }
    // Bytes that are plain UTF-8 (IsPlainUtf8), read back as
    // QString::fromUtf8 of them.
    void addText(const char* utf8, qsizetype size);
    void addValue(const QVariant& v);

    // Whole rows: a shorter row is filled with invalid values, a longer one cut.
    void appendRow(const QVector<QVariant>& row);
    void setRow(int r, const QVector<QVariant>& row);
    void removeRow(int r);

    // True when the bytes are UTF-8 as the standard defines it (no overlong
    // forms, no surrogates, nothing above U+10FFFF, no cut sequence), hold
    // neither U+FFFE nor U+FFFF and start with no byte order mark: bytes that
    // QString::fromUtf8 decodes as the database engine itself converts them
    // (it reads those two as the replacement mark, and keeps the mark that
    // fromUtf8 drops).
    static bool IsPlainUtf8(const char* bytes, qsizetype size);
    // How many bytes from the start are ASCII (all of them: the bytes read
    // the same as Latin-1).
    static qsizetype AsciiPrefix(const char* bytes, qsizetype size);

private:
    enum Kind : quint8 { Invalid, Null, Integer, Real, Text, EmptyText, Value };
    union Cell {
        qint64 i;
        double d;
        struct {
            quint32 block, offset; // Text: where its length and bytes are
        } text;
        quint64 index; // Value: in values_
    };
    static_assert(sizeof(Cell) == 8);

    // Cells with their kinds, and the bytes of texts, live in blocks of one
    // size that are never moved (a cell block holds its cells, then their
    // kinds): a growing list copies nothing, and blocks this small come from
    // (and go back to) the heap without touching fresh pages on every open.
    // A list opened again gets back, block for block, the room the one before
    // it left: every block it asks for has the size of the holes they left.
    static constexpr size_t kBlockBytes = 64 * 1024;
    // Each column remembers this many of its texts, by a hash of their bytes,
    // to find repeats; texts longer than kSharedText are not looked for.
    static constexpr size_t kSeenSlots = 512;
    static constexpr size_t kSharedText = 128;

    Cell& push(Kind kind)
    {
        if (next_ == end_) newCellBlock();
        *nextKind_++ = kind;
        ++count_;
        return *next_++;
    }
    void newCellBlock();
    void seekEnd(); // next_ and end_ after count_ changed otherwise than by push
    size_t blockOf(int row) const { return size_t(row) >> shift_; }
    size_t slotOf(int row, int col) const { return (size_t(row) & mask_) * size_t(columns_) + size_t(col); }
    Cell* cellsOf(size_t block) const { return reinterpret_cast<Cell*>(cellBlocks_[block].get()); }
    Kind* kindsOf(size_t block) const
    {
        return reinterpret_cast<Kind*>(cellBlocks_[block].get() + blockCells_ * sizeof(Cell));
    }
    Cell& cellAt(int row, int col) { return cellsOf(blockOf(row))[slotOf(row, col)]; }
    const Cell& cellAt(int row, int col) const { return cellsOf(blockOf(row))[slotOf(row, col)]; }
    Kind& kindAt(int row, int col) { return kindsOf(blockOf(row))[slotOf(row, col)]; }
    Kind kindAt(int row, int col) const { return kindsOf(blockOf(row))[slotOf(row, col)]; }
    Kind cellOf(const QVariant& v, Cell& c);
    // The bytes of a text: its length, then its UTF-8.
    const char* textAt(const Cell& c) const { return byteBlocks_[c.text.block].get() + c.text.offset; }
    Cell storeText(const char* utf8, size_t size);

    int columns_ = 0;
    int rows0_ = 0; // rows of a store without columns (loadRows of no fields)
    unsigned shift_ = 0; // rows per cell block: 1 << shift_
    size_t mask_ = 0;
    size_t blockCells_ = 0; // cells of a cell block
    size_t blockBytes_ = kBlockBytes; // the size of every block, of cells or of text bytes
    size_t count_ = 0; // cells added
    Cell* next_ = nullptr;
    Cell* end_ = nullptr;
    Kind* nextKind_ = nullptr;
    // Aligned as new[] aligns every block, for the eight-byte cells at its start.
    std::vector<std::unique_ptr<unsigned char[]>> cellBlocks_;
    std::vector<std::unique_ptr<char[]>> byteBlocks_;
    quint32 byteBlock_ = 0; // the block texts are added to
    size_t byteUsed_ = kBlockBytes; // of it (blockBytes_ when there is none yet)
    std::vector<Cell> seen_; // per column kSeenSlots texts met (block kNoText: none)
    static constexpr quint32 kNoText = 0xFFFFFFFFu;
    std::vector<QVariant> values_;
};
