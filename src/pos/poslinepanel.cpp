/*
 * Supplies the line table, quantity panel, buttons and bill detail view that till windows share. A
 * window calls buildLineParts first to create the widgets and then layOutLineParts to place them;
 * rows are filled separately through FillPosLineTable. The quantity panel stays hidden until
 * OpenPosQuantityPanel loads a line into it. The remaining functions build a list of bills above
 * the lines of one bill and load those lines by document number.
 */
#include "pos/poslinepanel.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/numfmt.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include "pos/engine/posxs_held.h"

#include "pos/engine/namespace.h"

namespace pos {

// The returned struct holds plain pointers to widgets that belong to the panel, so copies of it
// refer to the same controls and are valid as long as the panel lives.
PosQuantityPanel MakePosQuantityPanel(QWidget* parent, const std::function<void()>& confirm)
{
    PosQuantityPanel p;
    p.panel = new QFrame(parent);
    p.panel->setObjectName(QStringLiteral("RzPanel_Sl"));
    p.panel->setFrameShape(QFrame::StyledPanel);
    p.name = MakeLabel(p.panel, QString(), QStringLiteral("spname"));
    p.old = MakeLabel(p.panel, QString(), QStringLiteral("ysl"));
    p.qty = new CurrencyEdit(p.panel, QStringLiteral("txsl"));
    // No decimal places: this panel takes whole quantities.
    p.qty->setDecimalPlaces(0);
    const auto guarded = [confirm] { Guarded(confirm); };
    p.ok = MakeButton(p.panel, QStringLiteral("btnOk2"), QStringLiteral("确定"), guarded);
    // The quit action captures the panel pointer by itself because p is a local that is gone by
    // the time the button is clicked.
    QFrame* panel = p.panel;
    p.quit = MakeButton(p.panel, QStringLiteral("btnExit2"), QStringLiteral("退出"), [panel] { panel->hide(); });
    // Enter in the quantity field runs the same guarded confirm as the button.
    QObject::connect(p.qty, &QLineEdit::returnPressed, p.panel, guarded);
    auto* g = new QGridLayout(p.panel);
    AddField(g, 0, 0, QStringLiteral("商品名称："), p.name);
    AddField(g, 1, 0, QStringLiteral("原  数  量："), p.old);
    AddField(g, 2, 0, QStringLiteral("新  数  量："), p.qty);
    g->addLayout(ButtonBar({p.ok, p.quit}), 3, 0, 1, 2);
    p.panel->hide();
    return p;
}

void OpenPosQuantityPanel(const PosQuantityPanel& p, const QString& name, Money qty)
{
    p.name->setText(name);
    p.old->setText(qty.toString());
    p.qty->setValue(qty);
    // The panel is shown before the field is focused, as a hidden widget cannot take the focus at
    // once; selecting the text then lets the first digit typed replace the old quantity.
    p.panel->show();
    p.qty->setFocus();
    p.qty->selectAll();
}

// The members set from quantity_ are further names for the same widgets, not copies. This must run
// before layOutLineParts, which uses the table, panel and buttons created here.
void PosLineParts::buildLineParts(TForm* form, const QStringList& captions, const LineActions& actions)
{
    cxGridView = MakePosLineTable(form, captions);
    quantity_ = MakePosQuantityPanel(form, actions.confirmQuantity);
    RzPanel_Sl = quantity_.panel;
    spname = quantity_.name;
    ysl = quantity_.old;
    txsl = quantity_.qty;
    btnOk2 = quantity_.ok;
    btnExit2 = quantity_.quit;

    btnDel = KeyButton(form, QStringLiteral("btnDel"), QStringLiteral("删除"), Qt::Key_F3, actions.deleteLine);
    btnSl = KeyButton(form, QStringLiteral("btnSl"), QStringLiteral("数量"), Qt::Key_F4, actions.showQuantity);
    btnSave = KeyButton(form, QStringLiteral("btnSave"), QStringLiteral("确定"), Qt::Key_F5, actions.post);
    QFrame* panel = RzPanel_Sl;
    // Works in two steps: with the quantity panel open the first use hides it, and the next one
    // closes the window.
    btnExit = KeyButton(form, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [form, panel] {
        if (panel->isVisible()) panel->hide();
        else form->close();
    });
}

void PosLineParts::layOutLineParts(QWidget* form, QLayout* head, QWidget* footer)
{
    auto* v = new QVBoxLayout(form);
    v->addLayout(head);
    auto* mid = new QHBoxLayout;
    mid->addWidget(cxGridView, 1);
    mid->addWidget(RzPanel_Sl);
    v->addLayout(mid, 1);
    // The footer is optional; null leaves the buttons directly below the table.
    if (footer) v->addWidget(footer);
    v->addLayout(ButtonBar({btnDel, btnSl, btnSave, btnExit}));
}

QTableWidget* MakePosLineTable(QWidget* parent, const QStringList& captions)
{
    auto* t = new QTableWidget(0, int(captions.size()), parent);
    t->setObjectName(QStringLiteral("cxGridView"));
    t->setHorizontalHeaderLabels(captions);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every column keeps the width of its text and the name takes what is
    // left: the figures stay in view while the quantity panel stands beside.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 1 is taken to be the goods name, so captions needs at least two entries with the name
    // second.
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return t;
}

// Replaces the table's contents; the table owns the items and deletes the ones it replaces. Going
// from five rows to three drops the last two. A row with fewer cells than the table has columns
// leaves the old text in the rest, so each row should be full width.
void FillPosLineTable(QTableWidget* table, const QList<QStringList>& rows)
{
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    // The first row is selected when none is current; otherwise the current row stays, so a refill
    // does not throw the user back to the top.
    if (!rows.isEmpty() && table->currentRow() < 0) table->setCurrentCell(0, 0);
}

// The grid comes with its own query attached but not opened, so it stays empty until
// ShowPosBillLines loads a bill.
DataGrid* MakePosBillLinesGrid(QWidget* parent, const QString& name, const QString& queryName)
{
    auto* g = new DataGrid(parent, name);
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).count(QStringLiteral("记录数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    g->addColumn(QStringLiteral("pos_dj"), QStringLiteral("单价"), 90).money();
    g->addColumn(QStringLiteral("pos_dzl"), QStringLiteral("折扣"), 70).format(RatePattern());
    g->addColumn(QStringLiteral("dhdj"), QStringLiteral("折后单价"), 90).money();
    g->addColumn(QStringLiteral("pos_sl"), QStringLiteral("数量"), 80).quantity().sum();
    g->addColumn(QStringLiteral("pos_zje"), QStringLiteral("金额"), 100).money().sum();
    g->setQuery(F_DataModule->ownQuery(parent, queryName));
    return g;
}

// Puts the bills above a lower half made of the label and the lines. The stretch factors share
// extra height 3 to 2, so about 60 of 100 added pixels go to the bills.
QSplitter* PosListOverDetail(QWidget* parent, QWidget* bills, QLabel* label, QWidget* lines)
{
    auto* lower = new QWidget(parent);
    auto* lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(label);
    lv->addWidget(lines, 1);
    auto* split = new QSplitter(Qt::Vertical, parent);
    split->addWidget(bills);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    return split;
}

void ShowPosBillLines(QLabel* label, DataGrid* lines, const QString& docNo)
{
    // An empty number means no bill is chosen: label and lines are both cleared, so that the
    // previous bill's lines do not stay on view.
    if (docNo.isEmpty()) {
        label->clear();
        lines->query()->close();
        return;
    }
    label->setText(QStringLiteral("单据 ") + docNo + QStringLiteral(" 的详细信息"));
    const SqlText s = HeldLinesSql(docNo);
    // The document number travels with the statement's parameters, so sql and params must come
    // from the same HeldLinesSql result.
    OpenQuery(lines->query(), s.sql, s.params);
}

} // namespace pos
