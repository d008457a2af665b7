/*
 * Implements the account panel, the barcode panel and the right-button menu of a document's lines.
 * AccountPanel watches the focus of other widgets through an event filter and shows or hides
 * itself accordingly, while BarcodePanel passes Enter to whatever handler the window put in
 * onEnter. FillDocLinesMenu turns a DocLinesMenu description into actions and offers the barcode
 * panel's toggle if the window has one.
 */
#include "platform/docpanels.h"

#include "core/comm.h"
#include "core/posting.h"
#include "platform/combos.h"
#include "platform/forms.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

AccountPanel::AccountPanel(const QString& caption, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("RzPanel_Yhzh"));
    setFrameShape(QFrame::StyledPanel);
    comYhzh = MakeCombo(this, QStringLiteral("comYhzh"));
    auto* close = CloseButton(this, QStringLiteral("btnYhzhClose"), [this] { hide(); });
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(4, 2, 4, 2);
    box->addWidget(new QLabel(caption, this));
    box->addWidget(comYhzh, 1);
    box->addWidget(close);
}

void AccountPanel::fill()
{
    FillCodeCombo(comYhzh, QStringLiteral("kzm_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                  QStringLiteral("id"));
    // An empty account list has no entry to select.
    if (comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
}

void AccountPanel::follow(QWidget* paid, std::initializer_list<QWidget*> fields)
{
    paid_ = paid;
    // The panel filters the events of the paid edit and of the listed fields. Widgets not listed
    // leave it as it is, so the account combo can take the focus without closing the panel.
    paid->installEventFilter(this);
    for (QWidget* w : fields) w->installEventFilter(this);
}

bool AccountPanel::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == paid_) {
            // Asked at each focus, so a change of the setting counts the next time the edit is
            // entered.
            if (CashBankKept()) show();
        } else {
            hide();
        }
    }
    // The event is passed on, so the watched field still handles its own focus change.
    return QFrame::eventFilter(o, e);
}

BarcodePanel::BarcodePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("RzPanel_Tm"));
    setFrameShape(QFrame::StyledPanel);
    tSptm = MakeEdit(this, QStringLiteral("tSptm"), 64);
    connect(tSptm, &QLineEdit::returnPressed, this, [this] {
        // Enter does nothing until the window has set onEnter.
        if (onEnter) Guarded(onEnter);
    });
    auto* menuButton = new QToolButton(this);
    menuButton->setText(QStringLiteral("▼"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    menu->addAction(QStringLiteral("隐藏条码输入面板(&Y)"), this, [this] { hide(); });
    actOpenAfterScan = menu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    actOpenAfterScan->setCheckable(true);
    menuButton->setMenu(menu);
    auto* close = CloseButton(this, QStringLiteral("btnTmClose"), [this] { hide(); });
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(4, 2, 4, 2);
    box->addWidget(new QLabel(QStringLiteral("条码："), this));
    box->addWidget(tSptm, 1);
    box->addWidget(menuButton);
    box->addWidget(close);
    setMaximumWidth(420);
}

QString BarcodePanel::toggleText() const
{
    // Names the action a click will take: "hide" for a visible panel, otherwise "show".
    return isVisible() ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)");
}

void FillDocLinesMenu(QMenu* m, const DocLinesMenu& menu)
{
    auto add = [](QMenu* into, const DocLinesMenu::Item& item) {
        // Copied because the action can run after the DocLinesMenu description is gone.
        std::function<void()> run = item.run;
        into->addAction(item.caption, into, [run] { Guarded(run); })->setEnabled(item.enabled);
    };
    add(m, menu.add);
    add(m, menu.modify);
    add(m, menu.remove);
    QMenu* print = m->addMenu(menu.printCaption);
    // Disables the whole submenu, so its two items need no flag of their own.
    print->setEnabled(menu.printEnabled);
    add(print, menu.print);
    add(print, menu.preview);
    if (menu.ownMenus) menu.ownMenus(m);
    if (BarcodePanel* panel = menu.barcode) {
        m->addSeparator();
        m->addAction(panel->toggleText(), m, [panel] { panel->setVisible(!panel->isVisible()); });
    }
}
