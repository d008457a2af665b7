/*
 * Fills combo boxes from database tables and finds items by the code stored with them. The table
 * fillers first read all rows through ReadRows and only then let Refill empty and rebuild the
 * list, so a failed read leaves the old items in place. The code is kept as the item's user data,
 * where the lookup functions and the action item handler read it back. FitComboToItems measures
 * the items present at the time, so it belongs after the filling.
 */
#include "platform/combos.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/query.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// The rows of "select * from table [condition] order by order".
struct Rows {
    Query q{QStringLiteral("ComboFill")};
    // −1 means not located. The code index stays −1 for plain lists, and AddRows takes that as the
    // sign to add items without a code.
    int name = -1;
    int code = -1;
};

void ReadRows(Rows& r, const QString& table, const QString& nameColumn, const QString& codeColumn,
              const QString& order, const QString& condition, const SqlParams& params)
{
    // Table, columns and order become part of the SQL text and cannot be bound as parameters, so
    // they are checked before the text is put together. The values of a condition travel
    // separately in params.
    CheckSqlName(table);
    CheckSqlName(nameColumn);
    if (!codeColumn.isEmpty()) CheckSqlName(codeColumn);
    CheckSqlOrder(order);
    QString sql = QStringLiteral("select * from ") + table;
    if (!condition.trimmed().isEmpty()) sql += QLatin1Char(' ') + condition.trimmed();
    sql += QStringLiteral(" order by ") + order;
    r.q.setSql(sql, params);
    r.q.open();
    r.name = r.q.fieldIndex(nameColumn);
    // The columns are looked up only after open, as the select takes every column and the result
    // tells which exist. A missing one raises an error that carries the statement.
    if (r.name < 0) throw DbError(QStringLiteral("%1: 找不到字段 %2").arg(table, nameColumn), sql);
    if (!codeColumn.isEmpty()) {
        r.code = r.q.fieldIndex(codeColumn);
        if (r.code < 0) throw DbError(QStringLiteral("%1: 找不到字段 %2").arg(table, codeColumn), sql);
    }
}

void AddRows(QComboBox* list, const Rows& r)
{
    for (int i = 0; i < r.q.recordCount(); ++i) {
        if (r.code >= 0) list->addItem(r.q.text(i, r.name), r.q.text(i, r.code));
        else list->addItem(r.q.text(i, r.name));
    }
}

// Clears the list and runs the filling without change signals; nothing is
// selected afterwards.
template <class F>
void Refill(QComboBox* list, F&& fill)
{
    // The blocker lives to the end of the function, so it also covers the final change of index,
    // and it lifts the block even if the filling throws.
    const QSignalBlocker blocker(list);
    list->clear();
    fill();
    // Qt makes the first item added to an empty box the current one, so the selection can only be
    // dropped after the filling.
    list->setCurrentIndex(-1);
}

void FillPlain(QComboBox* list, const QString& table, const QString& column, const QString& order, bool blank,
               const QString& header, bool headerFirst)
{
    Rows r;
    ReadRows(r, table, column, {}, order, {}, {});
    Refill(list, [&] {
        // With a header and a blank item, headerFirst gives header, blank, rows; otherwise the
        // order is blank, header, rows.
        if (headerFirst && !header.isEmpty()) list->addItem(header);
        if (blank) list->addItem(QString());
        if (!headerFirst && !header.isEmpty()) list->addItem(header);
        AddRows(list, r);
    });
}

void FillCoded(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
               const QString& order, const QString& condition, const SqlParams& params, const QString& header,
               const QString& trailer)
{
    Rows r;
    ReadRows(r, table, nameColumn, codeColumn, order, condition, params);
    Refill(list, [&] {
        if (!header.isEmpty()) list->addItem(header, kActionCode);
        AddRows(list, r);
        if (!trailer.isEmpty()) list->addItem(trailer, kActionCode);
    });
    // A list of conditions ("所有仓库", then each warehouse) is filled when its
    // window is shown, after its width was taken: it keeps as wide as its
    // longest item, so "所有仓库" never reads "所有仓…".
    if (!header.isEmpty() && !list->isEditable()) list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

} // namespace

void FillComboBox(QComboBox* list, const QString& table, const QString& column, const QString& order, bool blank,
                  const QString& header)
{
    FillPlain(list, table, column, order, blank, header, false);
}

void FillCxComboBox(QComboBox* list, const QString& table, const QString& column, const QString& order, bool blank,
                    const QString& header)
{
    FillPlain(list, table, column, order, blank, header, true);
}

void FillSettleModeCombo(QComboBox* list, const QString& kind)
{
    Refill(list, [&] {
        list->addItem(QStringLiteral("按实付款结算"), QStringLiteral("1"));
        // Any other kind, including "CG" in capitals, leaves the list with the first item only.
        if (kind == QLatin1String("cg")) list->addItem(QStringLiteral("余款记入应付帐"), QStringLiteral("2"));
        else if (kind == QLatin1String("xs")) list->addItem(QStringLiteral("余款记入应收帐"), QStringLiteral("2"));
    });
}

void FillCodeCombo(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                   const QString& order, const QString& header)
{
    FillCoded(list, table, nameColumn, codeColumn, order, {}, {}, header, {});
}

void FillCodeComboHeader(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                         const QString& order, const QString& condition, const QString& header,
                         const SqlParams& params)
{
    FillCoded(list, table, nameColumn, codeColumn, order, condition, params, header, {});
}

void FillCodeComboTrailer(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                          const QString& order, const QString& condition, const QString& trailer,
                          const SqlParams& params)
{
    FillCoded(list, table, nameColumn, codeColumn, order, condition, params, {},
              condition.trimmed().isEmpty() ? QString() : trailer);
}

void FillCodeComboVcl(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                      const QString& order)
{
    FillCoded(list, table, nameColumn, codeColumn, order, {}, {}, {}, {});
}

QString ComboItemCode(const QComboBox* list, int index)
{
    // An index of −1, which Qt reports when nothing is selected, ends here, so callers can pass
    // currentIndex() unchecked.
    if (!list || index < 0 || index >= list->count()) return {};
    const QVariant v = list->itemData(index, Qt::UserRole);
    return v.isValid() ? v.toString() : QString();
}

QString CxComboItemCode(const QComboBox* list, int index)
{
    return ComboItemCode(list, index);
}

QString CurrentComboCode(const QComboBox* list)
{
    return list ? ComboItemCode(list, list->currentIndex()) : QString();
}

int FindComboCode(const QComboBox* list, const QString& code)
{
    if (!list) return -1;
    for (int i = 0; i < list->count(); ++i) {
        // Items without a code hold an invalid variant whose toString() is also empty. Without the
        // isValid test, a search for an empty code would stop at such an item.
        const QVariant v = list->itemData(i, Qt::UserRole);
        if (v.isValid() && v.toString() == code) return i;
    }
    return -1;
}

bool SelectComboCode(QComboBox* list, const QString& code)
{
    const int i = FindComboCode(list, code);
    // An unknown code gives i = −1, which clears the selection. Signals are not blocked here, so
    // connected handlers see the change. The list must not be null, although FindComboCode accepts
    // that.
    list->setCurrentIndex(i);
    return i >= 0;
}

void AddComboItem(QComboBox* list, const QString& text, const QString& code)
{
    list->addItem(text, code);
}

void ConnectActionItem(QComboBox* list, std::function<void()> openPicker)
{
    // activated is sent for a choice by the user, not for setCurrentIndex, so filling the list or
    // selecting by code never opens the picker. With the list as context, the connection ends when
    // the list is destroyed.
    QObject::connect(list, &QComboBox::activated, list, [list, open = std::move(openPicker)](int index) {
        if (ComboItemCode(list, index) != kActionCode) return;
        // The selection is cleared before the picker opens; done afterwards, it would wipe out the
        // choice the picker had just put into the list.
        list->setCurrentIndex(-1);
        if (list->isEditable()) list->setEditText(QString());
        if (open) open();
    });
}

void FitComboToItems(QComboBox* list)
{
    int text = 0;
    for (int i = 0; i < list->count(); ++i) text = qMax(text, list->fontMetrics().horizontalAdvance(list->itemText(i)));
    // What the frame, padding and arrow take of the box's width, the style's way.
    QStyleOptionComboBox opt;
    opt.initFrom(list);
    opt.editable = list->isEditable();
    opt.frame = list->hasFrame();
    // The 400 is a trial width: only the difference between the whole box and its edit field
    // matters. If the style leaves a field of 370, the box needs 30 beyond its text, so a longest
    // text of 120 gives a minimum width of 120 + 30 + 4 = 154.
    opt.rect = QRect(0, 0, 400, list->sizeHint().height());
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, list);
    list->setMinimumWidth(text + opt.rect.width() - field.width() + 4);
}
