#include "pos/poslinepanel.h"

#include "platform/forms.h"
#include "platform/msgbox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "pos/engine/namespace.h"

namespace pos {

PosQuantityPanel MakePosQuantityPanel(QWidget* parent, const std::function<void()>& confirm)
{
    PosQuantityPanel p;
    p.panel = new QFrame(parent);
    p.panel->setObjectName(QStringLiteral("RzPanel_Sl"));
    p.panel->setFrameShape(QFrame::StyledPanel);
    p.name = MakeLabel(p.panel, QString(), QStringLiteral("spname"));
    p.old = MakeLabel(p.panel, QString(), QStringLiteral("ysl"));
    p.qty = new CurrencyEdit(p.panel, QStringLiteral("txsl"));
    p.qty->setDecimalPlaces(0);
    const auto guarded = [confirm] { Guarded(confirm); };
    p.ok = MakeButton(p.panel, QStringLiteral("btnOk2"), QStringLiteral("确定"), guarded);
    QFrame* panel = p.panel;
    p.quit = MakeButton(p.panel, QStringLiteral("btnExit2"), QStringLiteral("退出"), [panel] { panel->hide(); });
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
    p.panel->show();
    p.qty->setFocus();
    p.qty->selectAll();
}

QTableWidget* MakePosLineTable(QWidget* parent, const QStringList& captions)
{
    auto* t = new QTableWidget(0, int(captions.size()), parent);
    t->setObjectName(QStringLiteral("cxGridView"));
    t->setHorizontalHeaderLabels(captions);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setColumnWidth(1, 200);
    return t;
}

void FillPosLineTable(QTableWidget* table, const QList<QStringList>& rows)
{
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    if (!rows.isEmpty() && table->currentRow() < 0) table->setCurrentCell(0, 0);
}

} // namespace pos
