/*
 * Builds the common parts of the master-data windows: a list window, two input dialogs, a row
 * filter, a print layout and helpers for note boxes and picker combos. The list window is made in
 * two steps: the constructor creates the widgets, and a subclass then calls arrange to place them.
 * The search dialog hands its texts back through `result`, which its OK button fills and ask()
 * empties again. Handlers given for menu items and row double clicks run inside Guarded.
 */
#include "masterdata/mdlistform.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "core/search.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

MasterListForm::MasterListForm(const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent)
{
    cxGrid = new DataGrid(this, QStringLiteral("cxGrid"));
    tkey = MakeEdit(this, QStringLiteral("tkey"), 64);
    RefusePunctuation(tkey);
    btnQuery = MakeButton(this, QStringLiteral("btnQuery"), QStringLiteral("查询"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    cxGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt gives this position in viewport coordinates for scroll areas, so it is mapped through the
    // viewport. Mapped through the view itself, the menu would be off by the space the headers
    // take.
    connect(cxGrid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(cxGrid->view()->viewport()->mapToGlobal(pos)); });
}

bool MasterListForm::hasRows() const
{
    // The order matters: a grid without a query stops at the first test, and rows are counted only
    // for an active query.
    return cxGrid->query() && cxGrid->query()->active() && cxGrid->rowCount() > 0;
}

// Meant for one call, since a widget keeps its first layout and Qt ignores a second. The keyword
// edit and the grid carry the stretch, so they take the extra space when the window grows.
void MasterListForm::arrange(const QList<QPushButton*>& buttons, const QString& searchCaption, const QString& hint)
{
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : buttons) {
        b->setMinimumWidth(64);
        bar->addWidget(b);
    }
    bar->addStretch(1);

    auto* search = new QHBoxLayout;
    search->addWidget(MakeLabel(this, searchCaption));
    search->addWidget(tkey, 1);
    search->addWidget(btnQuery);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(search);
    layout->addWidget(cxGrid, 1);
    if (!hint.isEmpty()) {
        QLabel* h = MakeLabel(this, hint, QStringLiteral("lblHint"));
        SetRole(h, QStringLiteral("alert"));
        layout->addWidget(h);
    }
    setMinimumSize(760, 460);
    resize(900, 560);
}

QAction* MasterListForm::addMenuItem(const QString& text, std::function<void()> handler, const QString& name)
{
    // A separator returns here, so a handler or name passed with an empty text is dropped.
    if (text.isEmpty()) return PopupMenu1->addSeparator();
    QAction* a = PopupMenu1->addAction(text);
    if (!name.isEmpty()) a->setObjectName(name);
    if (handler) connect(a, &QAction::triggered, this, [fn = std::move(handler)] { Guarded(fn); });
    return a;
}

void MasterListForm::onRowDoubleClicked(std::function<void()> handler)
{
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [fn = std::move(handler)] { Guarded(fn); });
}

FourFieldSearchForm::FourFieldSearchForm(const QString& instanceName, const QString& caption, QWidget* parent,
                                         const QList<QPair<QString, int>>& fields, const QString& okCaption,
                                         const QString& cancelCaption)
    : TForm(instanceName, caption, parent)
{
    // Addresses of the members, so the loop can create an edit and store it in its member.
    // `edits`, `names` and `fields` must keep the same order.
    QLineEdit** edits[] = {&tname, &tlxr, &ttele, &taddress};
    const char* names[] = {"tname", "tlxr", "ttele", "taddress"};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        *edits[i] = MakeEdit(this, QString::fromLatin1(names[i]), fields.value(i).second);
        RefusePunctuation(*edits[i]);
        (*edits[i])->setMinimumWidth(220);
        AddField(grid, i, 0, fields.value(i).first, *edits[i]);
    }
    btnOK = KeyButton(this, QStringLiteral("btnOK"), okCaption, Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), cancelCaption, Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
}

void FourFieldSearchForm::FormActivate()
{
    for (QLineEdit* e : {tname, tlxr, ttele, taddress}) e->clear();
    tname->setFocus();
}

void FourFieldSearchForm::btnOKClick()
{
    // Must be stored before closing, because ask() reads it once exec() returns. Esc goes through
    // close() and leaves it empty, which ask() passes on as no search.
    result = FourFieldSearch{tname->text(), tlxr->text(), ttele->text(), taddress->text()};
    closeWithoutAsking();
}

std::optional<FourFieldSearch> FourFieldSearchForm::ask()
{
    result.reset();
    exec();
    return std::exchange(result, std::nullopt);
}

NameFieldForm::NameFieldForm(const QString& instanceName, const QString& caption, const QString& label, int maxLength,
                             QWidget* parent, bool refusePunctuation)
    : TForm(instanceName, caption, parent)
{
    tname = MakeEdit(this, QStringLiteral("tname"), maxLength);
    if (refusePunctuation) RefusePunctuation(tname);
    // The lambda calls the virtual method at click time, so the subclass's btnSaveClick runs
    // although it is wired in the base constructor.
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    // One field: Enter in it saves, as F5 does.
    ConfirmOnEnter(this, btnSave);
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(this, label));
    row->addWidget(tname, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(ButtonBar({btnSave, btnExit}));
    resize(340, 100);
}

// Example: the conditions are name "ab" and phone "13", and a row matches by phone but not by
// name. With `all` false it stays, with `all` true it is dropped.
void FilterByConditions(Query* q, const QList<FieldCondition>& conditions, bool all)
{
    QList<QPair<QList<int>, QString>> conds;
    for (const FieldCondition& c : conditions) {
        if (c.text.isEmpty()) continue;
        QList<int> cols;
        for (const QString& f : c.fields)
            if (q->fieldIndex(f) >= 0) cols << q->fieldIndex(f);
        // Fields the query does not have were skipped above. A condition left without columns can
        // never hit: under AND it hides every row, under OR it adds nothing.
        conds.append({cols, c.text});
    }
    if (conds.isEmpty()) {
        q->clearFilter();
        return;
    }
    // The filter keeps its own copy of the conditions, with column numbers looked up at this
    // moment. If the query's columns change, it has to be set anew.
    q->setFilter([conds, all](const Query& query, int row) {
        for (const auto& c : conds) {
            bool hit = false;
            for (int col : c.first)
                if (KeywordMatches(Query::textOf(query.rawValue(row, col), query.columnKind(col)), c.second)) {
                    hit = true;
                    break;
                }
            if (all && !hit) return false;
            if (!all && hit) return true;
        }
        // Reached under AND when no condition failed and under OR when none hit, so `all` is
        // itself the answer.
        return all;
    });
}

ListReport MasterListReport(const QString& title, const QString& dateCaption, const QList<ListReportColumn>& columns)
{
    ListReport lr{.title = title, .columns = columns};
    lr.printDate = dateCaption + QStringLiteral("{{@date}}");
    lr.landscape = false;
    return lr;
}

void LimitNoteBox(QPlainTextEdit* box, int max)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, max] {
        const QString text = box->toPlainText();
        QString kept;
        kept.reserve(text.size());
        for (QChar c : text)
            if (!IsRefusedPunctuation(c)) kept += c;
        // Cutting after the refused characters are gone keeps them from using up the limit: if the
        // comma is refused and `max` is 3, "a,bcd" becomes "abc".
        kept.truncate(max);
        // setPlainText below emits textChanged again; this test ends that second round, because
        // the text then needs no change.
        if (kept == text) return;
        QTextCursor cur = box->textCursor();
        // setPlainText moves the cursor to the start and clears the undo history. The old position
        // is put back, capped at the new length: 7 becomes 5 when five characters are kept.
        const int pos = qMin(cur.position(), int(kept.size()));
        box->setPlainText(kept);
        cur = box->textCursor();
        cur.setPosition(pos);
        box->setTextCursor(cur);
    });
}

void ConnectPickerCombo(QComboBox* combo, std::function<void()> refill,
                        std::function<std::optional<PickerChoice>(QWidget* parent)> pick)
{
    // A QPointer turns null when the combo is destroyed, so the test after pick() notices a combo
    // that went away while the picker was open.
    QPointer<QComboBox> target(combo);
    ConnectActionItem(combo, [target, refill = std::move(refill), pick = std::move(pick)] {
        Guarded([&] {
            const auto choice = pick(target->window());
            if (!choice || !target) return;
            if (refill) refill();
            PutPickerChoice(target, *choice);
        });
    });
}

} // namespace masterdata
