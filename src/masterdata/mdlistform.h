#pragma once
// What the master-data list windows share: a bar of buttons on top, the
// search line ("请输入…进行查询：" with the keyword edit `tkey` and
// "查询(F2)"), the grid filling the rest, an optional hint below, the grid's
// popup menu; the four-field search dialogs; the printed list held in the
// window (platform/listreport.h); and a note box limited in length.
#include "platform/forms.h"
#include "platform/listreport.h"
#include "platform/pickers.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include "masterdata/engine/namespace.h"

class DataGrid;
class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class Query;

namespace masterdata {

class MasterListForm : public TForm {
    Q_OBJECT
public:
    DataGrid* cxGrid = nullptr;
    QLineEdit* tkey = nullptr;
    QPushButton* btnQuery = nullptr; // "查询"; the window gives it its key (F2)
    QMenu* PopupMenu1 = nullptr;

    // True when the grid shows at least one row.
    bool hasRows() const;

protected:
    MasterListForm(const QString& instanceName, const QString& caption, QWidget* parent);
    // Lays the window out: `buttons` in a bar on top, the search line with
    // `searchCaption`, the grid and, when given, the hint under it. The grid
    // must have been given its columns and query first.
    void arrange(const QList<QPushButton*>& buttons, const QString& searchCaption, const QString& hint = {});
    // An item of the grid's popup menu (a separator for an empty text).
    QAction* addMenuItem(const QString& text, std::function<void()> handler, const QString& name = {});
    // Runs on a double click of a row.
    void onRowDoubleClicked(std::function<void()> handler);
};

// A search dialog of four fields and "确定(F5)" / "取消(Esc)" (F5 and Esc as
// the buttons); each activation empties the fields and focuses the first.
// The four texts of a search dialog as typed (name, contact, phone, address).
struct FourFieldSearch {
    QString name;
    QString contact;
    QString phone;
    QString address;
};

class FourFieldSearchForm : public TForm {
    Q_OBJECT
public:
    QLineEdit* tname;
    QLineEdit* tlxr;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Takes the four texts and closes.
    void btnOKClick();
    // Shows the dialog modally: the texts confirmed, nothing when it was left.
    std::optional<FourFieldSearch> ask();
    std::optional<FourFieldSearch> result;

protected:
    // Captions of the four fields with their limits.
    FourFieldSearchForm(const QString& instanceName, const QString& caption, QWidget* parent,
                        const QList<QPair<QString, int>>& fields, const QString& okCaption = QStringLiteral("确定"),
                        const QString& cancelCaption = QStringLiteral("取消"));
    void FormActivate() override;
};

// A dialog of one name field ("部门名称：", "付款方式：", "单位名称：") with
// "保存(F5)" and "退出(Esc)" (F5 and Esc as the buttons, Enter as 保存); the field refuses
// punctuation as typed unless told otherwise.
class NameFieldForm : public TForm {
    Q_OBJECT
public:
    QLineEdit* tname;
    QPushButton* btnSave;
    QPushButton* btnExit;

    virtual void btnSaveClick() = 0;

protected:
    NameFieldForm(const QString& instanceName, const QString& caption, const QString& label, int maxLength,
                  QWidget* parent, bool refusePunctuation = true);
};

// Keeps the rows where each non-empty text is contained (ignoring case) in at
// least one of its fields; `all` joins the conditions with AND, otherwise OR.
// No condition at all clears the filter.
struct FieldCondition {
    QStringList fields;
    QString text;
};
void FilterByConditions(Query* q, const QList<FieldCondition>& conditions, bool all);

// The printed list of a master-data window: portrait, the print date after
// `dateCaption` at the top right.
ListReport MasterListReport(const QString& title, const QString& dateCaption, const QList<ListReportColumn>& columns);

// Limits a note box to `max` characters and drops, as typed, the punctuation
// that name and note fields refuse.
void LimitNoteBox(QPlainTextEdit* box, int max);

// The wiring of a combo refilled by a shared picker: its action item ("-1")
// opens the picker through `pick` (over the combo's window); a choice refills
// the combo (so an item the picker just added is there) and is selected.
void ConnectPickerCombo(QComboBox* combo, std::function<void()> refill,
                        std::function<std::optional<PickerChoice>(QWidget* parent)> pick);

// A flag column shown as a tick (read-only).
inline const QString kTickFormat = QStringLiteral("√;√; ");

} // namespace masterdata
