/*
 * Builds the hub window with its eight panels, status bar and timers, and carries the program from
 * the first show through login to exit. A function button holds just a handler name; a click
 * passes it to runFunction, which checks the right and then runs an action or opens a modal
 * window. When such a window returns, and after the first show, runActivation refreshes the
 * parameters, caption and running rows. A successful login goes through operatorLoggedIn, which
 * starts the post-login windows and, once, the background check of the books. Timed backups, that
 * check and waiting saves report through setNotice, where each has its own key.
 */
#include "shell/mainform.h"
#include "shell/rjbz.h"
#include "admin/engine/skin_rules.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dbengine.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/ledger.h"
#include "shell/login.h"
#include "shell/mainform_functions.h"
#include "sales/xsdjcx.h"
#include "sales/xsth.h"
#include "shell/mainform_pictures.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "core/settings.h"
#include "shell/skin.h"
#include "shell/subsystems.h"
#include "shell/xtsd.h"
#include "platform/msgbox.h"
#include "admin/engine/maintenance.h"
#include "admin/mryt.h"
#include "daily/sjtx.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

using namespace sales;

// Turns null by itself when the window is destroyed, which is why EndProgram can test it before
// use.
QPointer<TF_MainForm> F_MainForm;

namespace {
const char* const kTitle = "Zelvo工业进销存管理系统";
bool g_programEnding = false;

// Windows shown after every login, each when its switch in kzm_txdisp is on;
// one whose window is not built yet is passed over.
struct PostLoginWindow {
    // Timer1Timer asks only whether this query gives an empty result, so the switch value belongs
    // in the where clause: the tip shows on '1', the reminders on '0'.
    const char* sql;
    WindowFactory window;
};
// Shown in this order. Both are modal, so the reminders are looked up after the tip has been
// closed.
const PostLoginWindow kPostLogin[] = {
    {"select t_mryt from kzm_txdisp where t_mryt='1'", Window(F_Mryt)}, // the daily tip
    {"select t_sjtx from kzm_txdisp where t_sjtx='0'", Window(daily::F_Sjtx)}, // today's reminders
};

// Lays the large buttons of a panel out in rows as wide as the panel allows.
class TileFlow : public QLayout {
public:
    // The one spacing serves between tiles and between rows. The margins are zero because arrange
    // works on the full rectangle and takes no margins into account.
    explicit TileFlow(int spacing) : spacing_(spacing) { setContentsMargins(0, 0, 0, 0); }
    // A layout owns its items, and QLayout leaves freeing them to the subclass. takeAt(0) gives
    // null on an empty list, which ends the loop; the widgets belong to their parent widget and
    // are not deleted here.
    ~TileFlow() override
    {
        while (QLayoutItem* i = takeAt(0)) delete i;
    }
    void addItem(QLayoutItem* item) override { items_ << item; }
    int count() const override { return int(items_.size()); }
    // Qt walks a layout by counting up until it gets null; value() gives null for an index outside
    // the list, where operator[] would not be allowed.
    QLayoutItem* itemAt(int i) const override { return items_.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the same arrange that setGeometry uses, so the height promised to the parent
    // layout matches the rows really laid out.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        arrange(r, true);
    }
    // Prefers rows of five; needs room for one.
    QSize sizeHint() const override
    {
        const QSize one = itemSize();
        const int n = qMin(5, int(items_.size()));
        // The height is measured one gap wider than the hint, which adds no sixth tile. Seven
        // tiles of 140x122 with spacing 12 give a width of 5*140+4*12 = 748; measured at 760 they
        // take rows of five and two, so the height is 122+12+122 = 256.
        return QSize(n * one.width() + qMax(0, n - 1) * spacing_, heightForWidth(n * (one.width() + spacing_)));
    }
    QSize minimumSize() const override { return itemSize(); }

private:
    QSize itemSize() const
    {
        // Starts as an invalid size of -1 by -1, so the first item sets it. Width and height grow
        // separately: the result can combine the width of one item with the height of another.
        QSize s;
        for (QLayoutItem* i : items_) s = s.expandedTo(i->sizeHint());
        return s;
    }
    // Places the items left to right, starting a new row when the next one does not fit, and gives
    // the height used. With apply false nothing is moved. Tiles 140 wide with spacing 12 in a
    // width of 300: the second ends at 292 and fits, the third would end at 444 and starts the
    // next row.
    int arrange(const QRect& r, bool apply) const
    {
        int x = r.x(), y = r.y(), line = 0;
        for (QLayoutItem* i : items_) {
            const QSize s = i->sizeHint();
            // QRect::right() is one less than x plus width, hence the + 1. The first test keeps an
            // item wider than the whole area on its row; without it an empty row would be put
            // above it.
            if (x > r.x() && x + s.width() > r.right() + 1) {
                x = r.x();
                y += line + spacing_;
                line = 0;
            }
            if (apply) i->setGeometry(QRect(QPoint(x, y), s));
            x += s.width() + spacing_;
            // The row is as high as its tallest item; the next row starts below that height plus
            // the spacing.
            line = qMax(line, s.height());
        }
        return y + line - r.y();
    }
    QList<QLayoutItem*> items_;
    int spacing_;
};

// Colours of the pictures on the large buttons, taken in turn within a panel.
const QRgb kTileColours[] = {0x2f7fd1, 0x2e9e5b, 0xe08a1e, 0x8459c7, 0x16a0a0, 0xd2485c, 0x4a5bd1, 0xb5742e};

// Group buttons top to bottom: panel number and caption.
struct Group { int panel; const char* caption; const char* glyph; const char* subtitle; };
// The order here is the order of the buttons on the left, while the panel number selects the page,
// the array slot (panel - 1) and the colour. 生产管理 stands fourth but is panel 7, slot 6. The
// numbers must stay unique and within 1 to 8.
const Group kGroups[] = {
    {1, "采购管理", "采", "采购进货、退货，供货商往来与采购单据"},
    {2, "销售管理", "销", "商品销售、顾客退货、POS收银与销售单据"},
    {3, "库存管理", "库", "调拨、盘点、报损报溢、拆分捆绑与库存查询"},
    {7, "生产管理", "产", "产品配料、加工、领料、入库与外发加工"},
    {8, "应收应付", "账", "应收应付登记、收款付款与往来帐表"},
    {4, "统计分析", "统", "采购、销售、业务员与库存的统计分析"},
    {5, "日常管理", "日", "供货商与客户、合同、报价、借货与维修"},
    {6, "系统设置", "设", "商品、往来单位、员工、仓库与系统参数"},
};

// A label that opens the home page when clicked; drawn in the colour of
// the text around it, underlined.
QLabel* LinkLabel(const QString& name, QWidget* parent, QObject* clicks)
{
    auto* l = new QLabel(QStringLiteral("管理软件  Zelvo是专家"), parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; the object given as clicks must handle the mouse release in
    // its eventFilter, as the main window does.
    l->installEventFilter(clicks);
    return l;
}

QLabel* Pane(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(6, 0, 6, 0);
    return l;
}
} // namespace

// buildLayout has to run before the wait notice is installed, because that callback writes to the
// notice pane. The timers are only created here; a login starts Timer1 and the activation starts
// TimerBackUp.
TF_MainForm::TF_MainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("F_MainForm"));
    F_MainForm = this;
    // The windows the main window opens are kept under it.
    SetKeptWindowParent(this);
    RegisterSubsystems();
    setWindowTitle(QString::fromUtf8(kTitle));
    // FormCreate: the background picture.
    bg_.load(QStringLiteral(":/bg"));
    buildLayout();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    TimerBackUp = new QTimer(this);
    TimerBackUp->setObjectName(QStringLiteral("TimerBackUp"));
    connect(TimerBackUp, &QTimer::timeout, this, [this] { TimerBackUpTimer(); });

    // WindowShortcut limits a key to the time this window is the active one, so Escape or F2
    // pressed in a modal window opened from here does not reach these handlers.
    auto key = [this](QKeySequence k, auto fn) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [fn] { Guarded(fn); });
    };
    key(QKeySequence(Qt::Key_F2), [this] { lockScreen(); });
    key(QKeySequence(Qt::Key_F1), [this] { openHelp(); });
    // close() arrives in closeEvent, so Escape asks the exit question like the window's close
    // button.
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
    // A save that waits for another workstation says so in the status bar
    // (the window does not answer meanwhile) and shows the busy cursor.
    SetWaitNotice([this](bool waiting) {
        if (waiting) {
            // Override cursors are stacked: a call with true must be matched by one with false, or
            // the busy cursor stays.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            setNotice(QStringLiteral("wait"), engine::WaitingText());
            RzStatusPane_Notice->repaint();
            // Lets painting and other pending events through but holds back keys and clicks, so
            // the user cannot start another function in the middle of the save that is waiting.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            setNotice(QStringLiteral("wait"), {});
            QApplication::restoreOverrideCursor();
        }
    });
}

// The order matters. buildPanels needs the panels and homeUrl, in front of which it inserts the
// top bar buttons; showPanel(1) needs the stack pages and the group buttons.
void TF_MainForm::buildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("mainClient"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    topBar_ = new QWidget(central);
    topBar_->setObjectName(QStringLiteral("topBar"));
    topBar_->setMinimumHeight(64);
    topBarLayout_ = new QHBoxLayout(topBar_);
    topBarLayout_->setContentsMargins(12, 6, 12, 6);
    auto* title = new QLabel(QString::fromUtf8(kTitle), topBar_);
    title->setObjectName(QStringLiteral("lTitle"));
    QFont tf = title->font();
    tf.setPointSize(18);
    tf.setBold(true);
    title->setFont(tf);
    topBarLayout_->addWidget(title);
    topBarLayout_->addStretch(1);
    homeUrl = LinkLabel(QStringLiteral("homeUrl"), topBar_, this);
    topBarLayout_->addWidget(homeUrl, 0, Qt::AlignTop);
    outer->addWidget(topBar_);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->setSpacing(8);
    auto* left = new QFrame(central);
    left->setObjectName(QStringLiteral("leftBar"));
    left->setFixedWidth(150);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(6, 6, 6, 6);
    leftLayout->setSpacing(6);
    for (const Group& g : kGroups) {
        auto* b = new QPushButton(QString::fromUtf8(g.caption), left);
        b->setObjectName(QStringLiteral("menu%1_btn").arg(g.panel));
        b->setCheckable(true);
        // Works among buttons with the same parent, so all group buttons must be children of left.
        // Checking one then unchecks the previous one.
        b->setAutoExclusive(true);
        b->setMinimumHeight(44);
        b->setIcon(GlyphIcon(QString::fromUtf8(g.glyph), QColor(kTileColours[g.panel - 1]), 26, true));
        b->setIconSize(QSize(26, 26));
        QFont bf = b->font();
        bf.setPointSizeF(bf.pointSizeF() * 1.1);
        b->setFont(bf);
        // Stored by panel number, not by position in the bar, so that showPanel(n) finds the
        // button that goes with page n.
        groupButtons_[g.panel - 1] = b;
        leftLayout->addWidget(b);
        const int n = g.panel;
        connect(b, &QPushButton::clicked, this, [this, n] { showPanel(n); });
    }
    leftLayout->addStretch(1);
    homeUrl_Left = LinkLabel(QStringLiteral("homeUrl_Left"), left, this);
    homeUrl_Left->setWordWrap(true);
    leftLayout->addWidget(homeUrl_Left);
    body->addWidget(left);

    auto* stackHost = new QWidget(central);
    stack_ = new QStackedLayout(stackHost);
    for (int n = 1; n <= 8; ++n) {
        auto* p = new QFrame(stackHost);
        p->setObjectName(QStringLiteral("RzPanel_Menu%1").arg(n));
        p->setProperty("kzmPanel", true);
        p->setFrameShape(QFrame::StyledPanel);
        panels_[n - 1] = p;
        stack_->addWidget(p);
    }
    body->addWidget(stackHost, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);
    buildPanels();
    showPanel(1);

    RzStatusPane_Rj = Pane(QStringLiteral("RzStatusPane_Rj"), QString::fromUtf8("Zelvo软件"), this);
    RzStatusPane_Admin = Pane(QStringLiteral("RzStatusPane_Admin"), QString(), this);
    RzClockStatus1 = Pane(QStringLiteral("RzClockStatus1"), QString(), this);
    RzStatusPane_Help = Pane(QStringLiteral("RzStatusPane_Help"), QString(), this);
    {
        QPalette pal = RzStatusPane_Help->palette();
        pal.setColor(QPalette::WindowText, QColor(Qt::darkBlue)); // a skin may set its own
        RzStatusPane_Help->setPalette(pal);
    }
    RzStatusPane_Help->setCursor(Qt::PointingHandCursor);
    RzStatusPane_Help->installEventFilter(this);
    RzStatusPane_Btns = Pane(QStringLiteral("RzStatusPane_Btns"), QString::fromUtf8("按F2键锁定屏幕"), this);
    RzStatusPane_Btns->setAlignment(Qt::AlignCenter);
    RzStatusPane_Notice = Pane(QStringLiteral("RzStatusPane_Notice"), QString(), this);
    // Red, readable on the light and the dark skins alike.
    RzStatusPane_Notice->setStyleSheet(QStringLiteral("color: #e53935;"));
    RzStatusPane_Notice->hide();
    statusBar()->addWidget(RzStatusPane_Rj);
    statusBar()->addWidget(RzStatusPane_Admin);
    statusBar()->addWidget(RzClockStatus1);
    statusBar()->addWidget(RzStatusPane_Help, 1);
    // Permanent widgets sit at the right end and are not covered by temporary status bar messages,
    // so the notice stays in sight.
    statusBar()->addPermanentWidget(RzStatusPane_Notice);
    statusBar()->addPermanentWidget(RzStatusPane_Btns);
    auto* clock = new QTimer(this);
    auto tick = [this] {
        RzClockStatus1->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    };
    // Fills the pane at once; the timer first fires a second later.
    tick();
    connect(clock, &QTimer::timeout, this, tick);
    clock->start(1000);
}

// Defined here, where BackgroundFullCheck is a complete type, as the unique_ptr needs for deleting
// it. The wait callback holds this window's pointer, so it is replaced by an empty one before the
// window goes.
TF_MainForm::~TF_MainForm()
{
    SetWaitNotice({});
}

void TF_MainForm::buildPanels()
{
    // The layouts of each panel that the first loop creates and the loop over the buttons fills,
    // at index panel - 1.
    struct PanelParts {
        TileFlow* tiles = nullptr;
        QVBoxLayout* picture = nullptr;
        QVBoxLayout* shortcuts = nullptr;
    } parts[8];

    for (int n = 1; n <= 8; ++n) {
        QFrame* panel = panels_[n - 1];
        auto* v = new QVBoxLayout(panel);
        v->setContentsMargins(20, 14, 14, 14);
        v->setSpacing(12);
        QString caption, subtitle;
        // Searched by number, since kGroups is in display order and not in panel order.
        for (const Group& g : kGroups)
            if (g.panel == n) {
                caption = QString::fromUtf8(g.caption);
                subtitle = QString::fromUtf8(g.subtitle);
            }
        auto* title = new QLabel(caption, panel);
        title->setObjectName(QStringLiteral("lPanelTitle%1").arg(n));
        title->setProperty("kzmPanelTitle", true);
        QFont tf = title->font();
        tf.setPointSizeF(tf.pointSizeF() * 1.6);
        tf.setBold(true);
        title->setFont(tf);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(14);
        heading->addWidget(title);
        auto* sub = new QLabel(subtitle, panel);
        sub->setObjectName(QStringLiteral("lPanelSubtitle%1").arg(n));
        sub->setProperty("kzmMuted", true);
        heading->addWidget(sub, 0, Qt::AlignBottom);
        heading->addStretch(1);
        v->addLayout(heading);
        v->addSpacing(6);
        auto* row = new QHBoxLayout;
        row->setSpacing(18);
        auto* tileBox = new QVBoxLayout;
        parts[n - 1].tiles = new TileFlow(12);
        tileBox->addLayout(parts[n - 1].tiles);
        // Takes up the height left over, which keeps the rows of tiles at the top of the panel.
        tileBox->addStretch(1);
        row->addLayout(tileBox, 1);
        parts[n - 1].picture = new QVBoxLayout;
        row->addLayout(parts[n - 1].picture);
        auto* shortcuts = new QFrame(panel);
        shortcuts->setObjectName(QStringLiteral("RzPanel_Right%1").arg(n));
        shortcuts->setProperty("kzmShortcuts", true);
        shortcuts->setFixedWidth(172);
        parts[n - 1].shortcuts = new QVBoxLayout(shortcuts);
        parts[n - 1].shortcuts->setContentsMargins(10, 10, 10, 10);
        parts[n - 1].shortcuts->setSpacing(8);
        auto* head = new QLabel(QStringLiteral("快捷方式"), shortcuts);
        head->setProperty("kzmPanelTitle", true);
        QFont hf = head->font();
        hf.setBold(true);
        head->setFont(hf);
        parts[n - 1].shortcuts->addWidget(head);
        row->addWidget(shortcuts);
        v->addLayout(row, 1);
    }
    // Tiles placed so far in each panel, for the colour: the ninth tile has i = 8 and 8 % 8 = 0,
    // so it starts again with the first colour.
    int placed[8] = {};
    for (const FunctionButton& b : FunctionButtons()) {
        const QString handler = QString::fromLatin1(b.handler);
        const QString caption = QString::fromUtf8(b.caption);
        const QString glyph = QString::fromUtf8(b.glyph);
        auto* t = new QToolButton;
        // functionButton finds the button by this name, so names must be unique within the window.
        t->setObjectName(QString::fromLatin1(b.name));
        t->setText(caption);
        t->setToolTip(caption);
        // The button can be reached with Tab but does not take the focus when clicked.
        t->setFocusPolicy(Qt::TabFocus);
        t->setCursor(Qt::PointingHandCursor);
        // The handler is kept by name and the right is checked at the click. The buttons therefore
        // need no rebuilding when the operator changes.
        connect(t, &QToolButton::clicked, this, [this, handler] { Guarded([this, handler] { runFunction(handler); }); });
        switch (b.kind) {
        case ButtonKind::TopBar: {
            t->setParent(topBar_);
            t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            t->setAutoRaise(true);
            // The bar already holds the title, the stretch and homeUrl, so the first button gets
            // index 3 and the next one 4.
            t->setIcon(GlyphIcon(glyph, QColor(kTileColours[topBarLayout_->count() % 8]), 30, true));
            t->setIconSize(QSize(30, 30));
            t->setMinimumWidth(72);
            // Inserting in front of homeUrl keeps the link at the far right and the buttons in the
            // order of the table.
            topBarLayout_->insertWidget(topBarLayout_->indexOf(homeUrl), t);
            break;
        }
        case ButtonKind::Tile: {
            const int i = placed[b.panel - 1]++;
            t->setParent(panels_[b.panel - 1]);
            t->setProperty("kzmTile", true);
            t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            t->setIcon(GlyphIcon(glyph, QColor(kTileColours[i % 8]), 60, false));
            t->setIconSize(QSize(60, 60));
            // One fixed size for the tiles lets them line up in columns, as TileFlow places items
            // by their own size hints and has no grid.
            t->setFixedSize(140, 122);
            QFont f = t->font();
            f.setPointSizeF(f.pointSizeF() * 1.05);
            t->setFont(f);
            parts[b.panel - 1].tiles->addWidget(t);
            break;
        }
        case ButtonKind::Picture: {
            t->setParent(panels_[b.panel - 1]);
            t->setProperty("kzmTile", true);
            t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            t->setIcon(WarehouseIcon(128));
            t->setIconSize(QSize(128, 128));
            t->setFixedSize(190, 190);
            parts[b.panel - 1].picture->addWidget(t);
            parts[b.panel - 1].picture->addStretch(1);
            break;
        }
        case ButtonKind::Shortcut: {
            QVBoxLayout* col = parts[b.panel - 1].shortcuts;
            t->setParent(col->parentWidget());
            t->setProperty("kzmShortcut", true);
            t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            // The heading label already counts as one item, so the first shortcut gets (1 + 3) % 8
            // = 4, a different colour from the first tile, which has index 0.
            t->setIcon(GlyphIcon(glyph, QColor(kTileColours[(col->count() + 3) % 8]), 26, true));
            t->setIconSize(QSize(26, 26));
            t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            t->setMinimumHeight(40);
            col->addWidget(t);
            break;
        }
        }
    }
    // Added after the last button; put in earlier, the stretch would push the shortcuts to the
    // bottom and shift their colour index.
    for (PanelParts& p : parts) p.shortcuts->addStretch(1);
}

QAbstractButton* TF_MainForm::functionButton(const QString& name) const
{
    // Searches all levels below the window. Gives null when no button has this name, so callers
    // must check.
    return findChild<QAbstractButton*>(name);
}

void TF_MainForm::dispMsg(const QString& name)
{
    ShowInfo(QStringLiteral("您没有权限进行") + name);
}

// Goes through the entry in a fixed order: an unknown handler does nothing, a missing right ends
// with the refusal, then an action takes precedence over a window. An entry without a column needs
// no right.
void TF_MainForm::runFunction(const QString& handler)
{
    FunctionEntry* f = FindFunction(handler);
    if (!f) return;
    if (f->column && !HasRight(f->column, f->position)) {
        dispMsg(QString::fromUtf8(f->denial));
        return;
    }
    // No activation follows an action here; one that changes what the main window shows has to
    // call runActivation itself, as btn_HbglClick does.
    if (f->action) {
        f->action();
        return;
    }
    if (!f->window) {
        ShowInfo(QStringLiteral("此功能尚未完成"));
        return;
    }
    // The window may be destroyed while its modal loop runs. The QPointer is null then, and the
    // follow-up is not asked for.
    const QPointer<QDialog> w = f->window();
    showFunctionWindow(w);
    // The sales window may ask for the transfer sale to follow it.
    if (f->followUp && w) showFunctionWindow(f->followUp(w));
}

void TF_MainForm::showFunctionWindow(QDialog* w)
{
    // Also covers a follow-up that gives no window: nothing is shown and no extra activation runs.
    if (!w) return;
    w->exec();
    // Back to the main window: its activation prepares it again.
    if (isVisible()) {
        raise();
        activateWindow();
    }
    runActivation();
}

// The activation follows whether the login succeeded or was cancelled.
void TF_MainForm::btn_HbglClick()
{
    logIn(LoginMode::ChangeOperator);
    runActivation();
}

bool TF_MainForm::logIn(LoginMode mode)
{
    // By the time a result comes back the login state is already set, so operatorLoggedIn can read
    // the globals. After a cancelled change of operator the panes stay as they were.
    if (AskLogin()) {
        operatorLoggedIn();
        return true;
    }
    if (mode == LoginMode::FirstLogin) EndProgram();
    return false;
}

void TF_MainForm::operatorLoggedIn()
{
    RzStatusPane_Admin->setText(QStringLiteral("操作员：") + CurrentOperatorName);
    RzStatusPane_Rj->setText(AccountSetChosen == QLatin1String("1") ? QStringLiteral("当前帐套:") + AccountSetName
                                                                     : QStringLiteral("Zelvo软件"));
    // Lets logIn return before the post-login windows open from the event loop. A new login within
    // the 200 ms restarts the wait, so the windows are not shown twice for it.
    Timer1->start(200);
    // The pointer stays set after the first login, so a change of operator does not start a second
    // check.
    if (!fullCheck_) startFullCheck();
}

void TF_MainForm::startFullCheck()
{
    // Created before the server test, so that on a server too later logins find it set and do not
    // come here again.
    fullCheck_ = std::make_unique<BackgroundFullCheck>();
    // The server keeps its books in files of its own, which it checks itself;
    // there is no database file of this program to check.
    if (engine::IsServer()) return;
    fullCheck_->start(DatabaseFilePath(), this, [this](const FullCheckResult& r) {
        Guarded([&] { fullCheckDone(r); });
    });
}

bool TF_MainForm::fullCheckRunning() const
{
    return fullCheck_ && fullCheck_->running();
}

void TF_MainForm::fullCheckDone(const FullCheckResult& r)
{
    // A file restored in its place since is not the one checked.
    const QString path = DatabaseFilePath();
    // Compares the result with the file now in use; when they do not match, the result is dropped
    // without a message.
    if (!IsFileChecked(r, path)) return;
    const QString said = NoteFullCheck(r, path);
    if (said.isEmpty()) return;
    // Index damage can be repaired from the data, so only that case goes on to the offer below.
    // The notice is set before the box opens, because the box blocks until it is answered.
    if (r.damage != BookDamage::Indexes) {
        setNotice(QStringLiteral("books"), QStringLiteral("数据库文件已损坏，系统暂停保存，请从备份恢复"));
        ShowError(said);
        return;
    }
    setNotice(QStringLiteral("books"), QStringLiteral("数据库索引已损坏，系统暂停保存"));
    // Answering no leaves the notice standing; FormActivate removes it once the books are no
    // longer reported as damaged.
    if (!AskYesNo(said + QStringLiteral("\n\n是否现在先备份数据库，然后重建索引？"))) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On success this holds the path of the copy saved before the rebuild, which the closing
    // message names; otherwise it holds the reason for the refusal.
    const auto rebuilt = RebuildDamagedIndexes();
    QApplication::restoreOverrideCursor();
    if (!rebuilt) {
        setNotice(QStringLiteral("books"), QStringLiteral("数据库文件已损坏，系统暂停保存，请从备份恢复"));
        ShowError(rebuilt.refusal());
        return;
    }
    setNotice(QStringLiteral("books"), {});
    ShowInfo(QStringLiteral("索引已重建，数据库检查正常，可以继续使用。\n重建之前的数据库已保存为 ") +
             QDir::toNativeSeparators(*rebuilt));
}

// Each source has its own key, "wait", "books" or "backup", so clearing one leaves the others. The
// same key replaces its old text. QMap sorts by key: with a failed backup and damaged books, the
// backup text comes first, then "；" and the books text.
void TF_MainForm::setNotice(const QString& key, const QString& text)
{
    if (text.isEmpty()) notices_.remove(key);
    else notices_.insert(key, text);
    const QStringList all = notices_.values();
    // Long texts (a folder's path) are cut in the pane and shown whole in its tip.
    RzStatusPane_Notice->setText(
        RzStatusPane_Notice->fontMetrics().elidedText(all.join(QStringLiteral("；")), Qt::ElideMiddle, 460));
    RzStatusPane_Notice->setToolTip(all.join(QLatin1Char('\n')));
    RzStatusPane_Notice->setVisible(!all.isEmpty());
}

void TF_MainForm::lockScreen()
{
    Kept(F_Xtsd)->exec();
    // The lock window does not go through showFunctionWindow, so the activation is called here.
    runActivation();
}

void TF_MainForm::endProgram()
{
    // Lets closeEvent accept without the exit question, as there is no session to leave.
    exitConfirmed_ = true;
    // Still inside the first show: the window never comes onto the screen.
    setAttribute(Qt::WA_DontShowOnScreen, true);
}

void EndProgram()
{
    g_programEnding = true;
    if (F_MainForm) F_MainForm->endProgram();
    // Queued because the first login can run inside the first show, before the event loop has
    // started; a direct quit() would have no effect then.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool ProgramEndRequested()
{
    return g_programEnding;
}

void TF_MainForm::showPanel(int n)
{
    // A number outside 1 to 8 is ignored and the current panel stays.
    if (n < 1 || n > 8) return;
    stack_->setCurrentWidget(panels_[n - 1]);
    // setChecked does not emit clicked, so this does not call showPanel again. It matters for
    // calls from code, where no button was pressed.
    groupButtons_[n - 1]->setChecked(true);
}

void TF_MainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Show events come again, for instance after the window was hidden; the skin and the first
    // login belong to the first one alone.
    if (!shown_) {
        shown_ = true;
        Guarded([this] { FormShow(); });
    }
}

void TF_MainForm::FormShow()
{
    // The stored skin first; a skin that cannot be read leaves the look as it
    // is, and the login follows in any case.
    Guarded([] { Kept(F_Skin)->ChangeSkin(admin::StoredSkinName()); });
    if (loginAtFirstShow_) logIn(LoginMode::FirstLogin);
    // After the login the main window becomes the active window of the program.
    QTimer::singleShot(0, this, [this] { runActivation(); });
}

void TF_MainForm::runActivation()
{
    // An activation asked for while one is running is dropped, which prevents recursion. Guarded
    // takes care of a failure in FormActivate, so the flag is reset afterwards and later
    // activations still run.
    if (activating_) return;
    activating_ = true;
    Guarded([this] { FormActivate(); });
    activating_ = false;
}

bool TF_MainForm::eventFilter(QObject* o, QEvent* e)
{
    // Labels act on the release of any mouse button. Returning true ends the handling there; all
    // other events go on to the base class.
    if (e->type() == QEvent::MouseButtonRelease && (o == RzStatusPane_Help || o == homeUrl || o == homeUrl_Left)) {
        RzStatusPane_HelpClick();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void TF_MainForm::FormActivate()
{
    // Comes first so that the rest of the activation works with freshly loaded parameters.
    LoadSystemParameters();
    for (QLabel* l : {homeUrl, homeUrl_Left}) l->setToolTip(HomePageUrlValue);
    RzStatusPane_Help->setText(QString::fromUtf8("按F1键查看帮助文档  ") + HomePageUrlValue);
    // Read once, so the day and the month rows belong to the same date even when midnight at the
    // end of a month passes in between.
    const QDate today = QDate::currentDate();
    // Damaged books are not written to, not even the running rows; books
    // restored from a backup are sound again.
    const bool writable = BooksDamagedRefusal().isEmpty();
    if (writable) setNotice(QStringLiteral("books"), {});
    if (writable) {
        EnsureAnalysisDay(today.toString(QStringLiteral("yyyy-MM-dd")));
        EnsureStockMonth(today.toString(QStringLiteral("yyyy-MM")));
    }
    const QString shortName = QueryScalar(QStringLiteral("select c_jc from kzm_company "));
    setWindowTitle(QString::fromUtf8(kTitle) + QStringLiteral(" [") + shortName + QStringLiteral("] 2013V1"));
    if (AutoBackupFlag == QLatin1String("1") && BackupHours > 0) {
        // Milliseconds for QTimer, which takes an int. The product is formed in 64 bits and
        // capped: 596 hours give 2,145,600,000 and still fit, 597 give 2,149,200,000 and are cut
        // to INT_MAX.
        const int interval = int(qMin<qint64>(qint64(BackupHours) * 3600 * 1000, INT_MAX));
        // Restarts only when stopped or when the hours have changed. The activation runs after
        // every function window, and an unconditional start would keep putting the next backup
        // off.
        if (!TimerBackUp->isActive() || TimerBackUp->interval() != interval) TimerBackUp->start(interval);
    }
    // Numbers and lines left by a copy of the program on this workstation that
    // ended without closing its windows.
    if (writable) GiveUpAbandonedDocNos();
    setVisible(true);
}

void TF_MainForm::Timer1Timer()
{
    Timer1->stop();
    for (const PostLoginWindow& w : kPostLogin) {
        if (!w.window) continue;
        // The query runs just before its window would open; any value at all shows it.
        if (!QueryScalar(QString::fromLatin1(w.sql)).isEmpty()) showFunctionWindow(w.window());
    }
}

void TF_MainForm::TimerBackUpTimer()
{
    const QString failed = backupDatabase();
    // A failure stays in the status bar, with its time in front, until a later timed run returns
    // without an error; no box interrupts the user's work.
    setNotice(QStringLiteral("backup"),
              failed.isEmpty() ? QString()
                               : QTime::currentTime().toString(QStringLiteral("HH:mm ")) + QStringLiteral("自动") + failed);
}

QString TF_MainForm::BackupFileName(const QString& folder, const QString& accountSetName, const QDateTime& at)
{
    // The leading :: picks the free function; without it the method would call itself.
    return ::BackupFileName(folder, accountSetName, at);
}

QString TF_MainForm::backupDatabase()
{
    QString failed;
    try {
        const QString folder = QueryScalar(QStringLiteral("select back_path from kzm_backup"));
        // No folder set means nothing to do: the empty result reads as no failure to both callers.
        if (folder.isEmpty()) return {};
        // A copy that cannot be written or does not pass its check leaves no file.
        if (const auto file = BackupDatabase(folder); !file) failed = file.refusal();
    } catch (const std::exception& e) {
        failed = QStringLiteral("备份失败：") + QString::fromUtf8(e.what());
    }
    if (failed.isEmpty()) return {};
    qWarning().noquote() << failed;
    // Has its own try, so that a log that cannot be written does not replace the reason for the
    // failed backup.
    try {
        WriteLog(QStringLiteral("自动") + failed);
    } catch (const DbError&) {
        // The log is in the same database; the message still tells the user.
    }
    return failed;
}

bool TF_MainForm::confirmExit()
{
    if (!AskYesNo(QString::fromUtf8("是否要退出系统？"), QString::fromUtf8("信息提醒"))) return false;
    // Written before the backup, so the copy already contains this log line. Guarded keeps a
    // failing log from stopping the exit.
    Guarded([] { WriteLog(QString::fromUtf8("退出系统")); });
    if (BackupOnExitFlag == QLatin1String("1")) {
        // A failed backup only warns; the program still ends.
        const QString failed = backupDatabase();
        if (!failed.isEmpty())
            ShowWarning(QStringLiteral("退出时的自动备份没有完成：\n") + failed +
                        QStringLiteral("\n请在“系统维护 → 备份/恢复数据”中检查备份路径。"));
    }
    return true;
}

void TF_MainForm::closeEvent(QCloseEvent* e)
{
    // Once the exit is confirmed, a further close event neither asks again nor repeats the log
    // line and the backup.
    if (exitConfirmed_ || confirmExit()) {
        exitConfirmed_ = true;
        e->accept();
        // Deferred to the event loop, so that this close event is finished before the program
        // quits.
        QTimer::singleShot(0, qApp, &QApplication::quit);
    } else {
        e->ignore();
    }
}

void TF_MainForm::paintEvent(QPaintEvent*)
{
    // A picture that did not load has size 0; the loops below would then step by 0 and never end.
    if (bg_.width() <= 0 || bg_.height() <= 0) return;
    QPainter p(this);
    // Repeats the picture from the top left corner. A window of 1000x700 with a picture of 400x300
    // starts columns at 0, 400 and 800 and rows at 0, 300 and 600; the window's edge cuts off the
    // rest.
    for (int y = 0; y < height(); y += bg_.height())
        for (int x = 0; x < width(); x += bg_.width()) p.drawPixmap(x, y, bg_);
}

void TF_MainForm::openHelp()
{
    OpenHelpPage();
}

void TF_MainForm::RzStatusPane_HelpClick()
{
    QDesktopServices::openUrl(QUrl(HomePageUrlValue));
}
