#pragma once
// Drop-down lists filled from master tables, with the business code of each
// item; the defaults of a new document; shared partner lists; row tests.
//
// Codes: every code filler stores the row's code as the item's Qt::UserRole
// data. An action or "all" item carries kActionCode ("-1"); items added by a
// plain filler carry none. Read a code with ComboItemCode / CxComboItemCode
// (or CurrentComboCode); never rely on the item text, names may repeat.
//
// Argument order (one order for every caller, whatever window it serves):
//     list, table, name column, code column, order, [condition], [header/trailer]
// Table, columns and order are fixed texts of the calling code (checked to be
// plain names); a condition is a complete "where …" clause written by the
// calling code whose values, if any, are bound through `params`.
//
// Every filler clears the list first and leaves no item selected (current
// index −1), without emitting change signals while it fills. Plain lists and
// the "Cx" lists are both QComboBox; the two families differ only
// in the order of their first items, as the names tell.
#include "core/dcomm.h"
#include "core/lookups.h"

#include <QString>
#include <functional>

class QComboBox;

inline const QString kActionCode = QStringLiteral("-1");

// Items: an empty item when `blank`; then `header` when not empty; one item per
// row (the name column's text). No codes.
void FillComboBox(QComboBox* list, const QString& table, const QString& column, const QString& order, bool blank,
                  const QString& header = {});
// Items: `header` when not empty; then an empty item when `blank`; one per row.
void FillCxComboBox(QComboBox* list, const QString& table, const QString& column, const QString& order, bool blank,
                    const QString& header = {});
// "按实付款结算" (code "1"); then for kind "cg" "余款记入应付帐", for kind "xs"
// "余款记入应收帐" (code "2").
void FillSettleModeCombo(QComboBox* list, const QString& kind);
// `header` with code "-1" first when not empty; then one item per row with the
// code column's value.
void FillCodeCombo(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                   const QString& order, const QString& header = {});
// As FillCodeCombo over the rows that meet the condition.
void FillCodeComboHeader(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                         const QString& order, const QString& condition, const QString& header,
                         const SqlParams& params = {});
// The rows that meet the condition, then `trailer` with code "-1" last when
// both the condition and the trailer are not empty (callers that want the
// trailer over every row pass "where 1=1").
void FillCodeComboTrailer(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                          const QString& order, const QString& condition, const QString& trailer,
                          const SqlParams& params = {});
// One item per row with its code, nothing else.
void FillCodeComboVcl(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                      const QString& order);

// The box at least as wide as its longest item needs beside its arrow, so
// that a crowded row squeezes other fields before it cuts a name ("所有仓…").
void FitComboToItems(QComboBox* list);

// The code of the item at `index`; empty for an index outside the list (no
// item selected) or an item without a code.
QString ComboItemCode(const QComboBox* list, int index);
QString CxComboItemCode(const QComboBox* list, int index);
// The code of the selected item (empty when none).
QString CurrentComboCode(const QComboBox* list);
// Index of the first item carrying the code; −1 when none.
int FindComboCode(const QComboBox* list, const QString& code);
// Selects the item carrying the code; false (and nothing selected) when none.
bool SelectComboCode(QComboBox* list, const QString& code);
// Appends an item with its code.
void AddComboItem(QComboBox* list, const QString& text, const QString& code);
// An action item ("新增经办人.....", code "-1") opens a picker: when the user
// picks it the list is left without a selection and `openPicker` runs (which
// refills the list with the picker's choice, see ConnectPickerCombo).
void ConnectActionItem(QComboBox* list, std::function<void()> openPicker);

