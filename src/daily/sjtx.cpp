/*
 * Shows the day's reminders on three tabs, collections due from customers, goods reminders and
 * goods at a stock alarm, and holds the dialogs that change the first two. Activation resets the
 * filters, runs the three searches, writes their row counts in the foot and brings a tab with rows
 * to the front. While it does so the flag activating_ silences the tab and warehouse handlers,
 * which would otherwise search again. The goods dialogs share one base that gathers the input and
 * leaves the saving to the derived class. A dialog is given its row through run(), fills its
 * fields in FormActivate and reports afterwards whether it saved.
 */
#include "daily/sjtx.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"
#include "inventory/documentpreview.h"
#include "masterdata/partnerpanel.h"
#include "platform/combos.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

// QPointers, so they turn null by themselves when the window or dialog they point to is deleted.
// The click handlers below reach the three dialogs through Kept().
QPointer<TF_Sjtx> F_Sjtx;
QPointer<TF_Sjtxgl_Add> F_Sjtxgl_Add;
QPointer<TF_Sjtxgl_Modi> F_Sjtxgl_Modi;
QPointer<TF_Sjtxgl_Modi1> F_Sjtxgl_Modi1;

namespace {

const QString kAllStaff = QStringLiteral("全体人员");
// Monday stands first, so position i is weekday i + 1 in the lists that input() builds and
// ReminderWeekdays() returns. Changing the order here would relabel the boxes without changing the
// numbers behind them.
const char* const kWeekdayNames[7] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

// An invalid date gives an empty string, as QDate::toString does.
QString Ymd(const QDateEdit* e)
{
    return e->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// The values travel as parameters beside the SQL text, so what the user typed into a filter need
// not be spliced into the statement here. The statement is replaced before opening, which lets one
// grid query serve a different filter at each search.
void OpenSql(Query* q, const SqlText& s)
{
    q->setSql(s.sql, s.params);
    q->open();
}

// A grid's right-click menu of actions in order.
void GridMenu(DataGrid* grid, QWidget* owner, const QList<QPair<QString, std::function<void()>>>& items)
{
    // CustomContextMenu makes the widget emit customContextMenuRequested instead of handling the
    // right click itself; without it the handler below would not run.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The items are captured by copy because the handler outlives this call. With the owner as
    // context object, Qt drops the connection when the owner is destroyed.
    QObject::connect(grid, &QWidget::customContextMenuRequested, owner, [grid, owner, items](const QPoint& p) {
        QMenu m(owner);
        for (const auto& item : items) {
            // Each action runs through Guarded, like the buttons that offer the same commands, so
            // a menu command and its button handle errors alike.
            const auto action = item.second;
            m.addAction(item.first, owner, [action] { Guarded(action); });
        }
        // exec() blocks until the menu closes and the chosen action is triggered before it
        // returns, so the menu can live on the stack. It wants screen coordinates, hence the
        // mapping.
        m.exec(grid->mapToGlobal(p));
    });
}

} // namespace

// ---- goods reminder dialogs ----

TGoodsReminderDialog::TGoodsReminderDialog(const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent)
{
    tname = MakeEdit(this, QStringLiteral("tname"), 64);
    // Opens the goods list unfiltered. Unlike typing in tname it leaves goods_ alone, so leaving
    // the list again keeps the goods chosen before.
    btnGhsSele = PickerButton(this, QStringLiteral("btnGhsSele"), [this] {
        goodsGrid->query()->clearFilter();
        showGoods(true);
    });
    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    comTxfs = MakeCombo(this, QStringLiteral("comTxfs"));
    // The order is part of the data: position 0 to 3 is reminder kind 1 to 4 in input(), in
    // comTxfsPropertiesChange() and when a row is loaded for changing. Insert or move an entry and
    // those three no longer agree with saved rows.
    comTxfs->addItems({QStringLiteral("提醒一次"), QStringLiteral("每日提醒"), QStringLiteral("每周提醒"),
                       QStringLiteral("每月提醒")});
    // Connected after the items are added, because adding the first item moves the index from -1
    // to 0 and would signal. The handler touches the RzPanel_Fs panels, which are created further
    // down.
    connect(comTxfs, &QComboBox::currentIndexChanged, this, [this] { comTxfsPropertiesChange(); });
    comAdmin = MakeCombo(this, QStringLiteral("comAdmin"));

    // One panel per kind that needs a time setting: a date for kind 1, weekday boxes for kind 3, a
    // day of the month for kind 4. Kind 2, daily, has none.
    RzPanel_Fs1 = new QWidget(this);
    RzPanel_Fs1->setObjectName(QStringLiteral("RzPanel_Fs1"));
    tdate = MakeDateEdit(RzPanel_Fs1, QStringLiteral("tdate"));
    auto* fs1 = new QHBoxLayout(RzPanel_Fs1);
    fs1->setContentsMargins(0, 0, 0, 0);
    fs1->addWidget(MakeLabel(RzPanel_Fs1, QStringLiteral("提醒时间：")));
    fs1->addWidget(tdate);
    fs1->addStretch(1);
    RzPanel_Fs3 = new QWidget(this);
    RzPanel_Fs3->setObjectName(QStringLiteral("RzPanel_Fs3"));
    auto* fs3 = new QHBoxLayout(RzPanel_Fs3);
    fs3->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i) {
        chk[i] = new QCheckBox(QString::fromUtf8(kWeekdayNames[i]), RzPanel_Fs3);
        chk[i]->setObjectName(QStringLiteral("chk%1").arg(i + 1));
        fs3->addWidget(chk[i]);
    }
    RzPanel_Fs4 = new QWidget(this);
    RzPanel_Fs4->setObjectName(QStringLiteral("RzPanel_Fs4"));
    comYue = MakeCombo(RzPanel_Fs4, QStringLiteral("comYue"));
    // Fills in 01 to 31, padded to two digits, so day 7 reads "07" and sits at position 6. The
    // code relies on day = position + 1 and does not parse the text.
    for (int d = 1; d <= 31; ++d) comYue->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    auto* fs4 = new QHBoxLayout(RzPanel_Fs4);
    fs4->setContentsMargins(0, 0, 0, 0);
    fs4->addWidget(MakeLabel(RzPanel_Fs4, QStringLiteral("提醒时间：")));
    fs4->addWidget(comYue);
    fs4->addWidget(MakeLabel(RzPanel_Fs4, QStringLiteral("日")));
    fs4->addStretch(1);

    RzPanel_Goods = new QWidget(this);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    goodsGrid = new DataGrid(RzPanel_Goods, QStringLiteral("cxGridGoods"));
    goodsGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    goodsGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    goodsGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    goodsGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    goodsGrid->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    goodsGrid->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 100);
    // Not shown, but the keyword filter below searches g_jm together with the name and the number.
    goodsGrid->addColumn(QStringLiteral("g_jm"), QString()).hidden();
    // The query belongs to the data module and is looked up by name; prepare() opens it and
    // FormClose() closes it.
    goodsGrid->setQuery(F_DataModule->query(QStringLiteral("Q_Goods7")));
    connect(goodsGrid, &DataGrid::rowDoubleClicked, this, [this] { btnSeleClick(); });
    // While the list is shown F5 takes its goods and Esc puts it away, as
    // its buttons say.
    const auto picking = [this] { return RzPanel_Goods->isVisible(); };
    // btnSele shares F5 with btnOK, and btnExit shares Esc with btnCancel. The picking condition
    // ties the first pair to the visible list, while showGoods() hides the second pair for as long
    // as the list is up.
    btnSele = KeyButton(this, QStringLiteral("btnSele"), QStringLiteral("确定"), Qt::Key_F5, picking,
                        [this] { btnSeleClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, picking,
                        [this] { showGoods(false); });
    auto* gp = new QVBoxLayout(RzPanel_Goods);
    gp->setContentsMargins(0, 0, 0, 0);
    gp->addWidget(goodsGrid, 1);
    gp->addLayout(ButtonBar({btnSele, btnExit}));
    // textEdited fires for typing but not for setText(), so filling in a chosen name does not come
    // back here and reopen the list. Typing drops the earlier choice at once: goods_ stays empty
    // until a row is taken, so a new name cannot be saved with the old goods number.
    connect(tname, &QLineEdit::textEdited, this, [this](const QString& text) {
        goods_.clear();
        showGoods(true);
        goodsGrid->query()->setKeywordFilter({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")},
                                             text.trimmed());
    });

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("提醒商品："), FieldWithButton(tname, btnGhsSele));
    auto* box = settingsBox = new QGroupBox(QStringLiteral("提醒设置"), this);
    auto* bg = new QGridLayout(box);
    AddField(bg, 0, 0, QStringLiteral("提醒内容："), tnote);
    AddField(bg, 1, 0, QStringLiteral("提醒方式："), comTxfs);
    AddField(bg, 2, 0, QStringLiteral("提醒对象："), comAdmin);
    bg->addWidget(RzPanel_Fs1, 3, 1);
    bg->addWidget(RzPanel_Fs3, 4, 1);
    bg->addWidget(RzPanel_Fs4, 5, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(RzPanel_Goods, 1);
    l->addWidget(box);
    l->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(560, 460);
}

// The common start of both dialogs, to be called first in FormActivate. It refills the staff box
// and selects its first entry, so a derived class must choose its own target afterwards.
void TGoodsReminderDialog::prepare()
{
    // The dialogs are kept between uses, so a true left from the last save would make run() report
    // success after a cancel.
    saved_ = false;
    FillCodeCombo(comAdmin, QStringLiteral("kzm_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                  QStringLiteral("id"), kAllStaff);
    comAdmin->setCurrentIndex(0);
    // Loads the goods anew at each opening. The coalesce counts a null g_jy as 0, so such goods
    // are offered too, and the number kDiscountGoodsSn is left out of the list.
    OpenQuery(goodsGrid->query(),
              QStringLiteral("select g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_sccs from kzm_goods "
                             "where coalesce(g_jy, 0)=0 and g_sn<>? order by g_sn"),
              {kDiscountGoodsSn});
    showGoods(false);
}

// Switches the dialog between its two states: the goods list with its own buttons, or the settings
// with 确定 and 退出. Exactly one of the two is up, which is what lets them use the same keys.
void TGoodsReminderDialog::showGoods(bool on)
{
    RzPanel_Goods->setVisible(on);
    settingsBox->setVisible(!on);
    btnOK->setVisible(!on);
    btnCancel->setVisible(!on);
}

void TGoodsReminderDialog::FormClose()
{
    goodsGrid->query()->close();
}

void TGoodsReminderDialog::comTxfsPropertiesChange()
{
    // Position 0 gives kind 1 and shows the date, position 2 gives kind 3 and shows the weekdays,
    // position 3 gives kind 4 and shows the day of the month. Position 1 gives kind 2, which
    // matches none of the tests, so the three panels are hidden.
    const int kind = comTxfs->currentIndex() + 1;
    RzPanel_Fs1->setVisible(kind == 1);
    RzPanel_Fs3->setVisible(kind == 3);
    RzPanel_Fs4->setVisible(kind == 4);
}

// Reached by the button, F5 or a double click. With no row in the list it does nothing and the
// list stays open; otherwise it takes number and name together and goes back to the settings.
void TGoodsReminderDialog::btnSeleClick()
{
    if (!HasRow(goodsGrid)) return;
    goods_ = goodsGrid->query()->str(QStringLiteral("g_sn"));
    tname->setText(goodsGrid->query()->str(QStringLiteral("g_name")));
    showGoods(false);
}

// Reads the fields into one value without judging them; a refusal comes from save(). The date, the
// weekdays and the day of the month are all handed to ReminderTimeText() together with the kind,
// also those whose panel is hidden.
GoodsReminderInput TGoodsReminderDialog::input() const
{
    const auto kind = ReminderKind(comTxfs->currentIndex() + 1);
    QList<int> days;
    // With Monday and Wednesday ticked, boxes 0 and 2, the list is 1, 3. No tick leaves it empty.
    for (int i = 0; i < 7; ++i)
        if (chk[i]->isChecked()) days << i + 1;
    return GoodsReminderInput{goods_, tnote->toPlainText(), kind, CxComboItemCode(comAdmin, comAdmin->currentIndex()),
                              ReminderTimeText(kind, tdate->date(), days, comYue->currentIndex() + 1)};
}

void TGoodsReminderDialog::btnOKClick()
{
    // save() is the derived class's, adding or modifying. On a refusal the reason is shown and the
    // dialog stays with its input; saved_ is set just before closing, so leaving by 退出 makes run()
    // return false.
    const auto r = save(input());
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    saved_ = true;
    closeWithoutAsking();
}

TF_Sjtxgl_Add::TF_Sjtxgl_Add(QWidget* parent)
    : TGoodsReminderDialog(QStringLiteral("F_Sjtxgl_Add"), QStringLiteral("添加商品提醒"), parent)
{
}

bool TF_Sjtxgl_Add::run()
{
    exec();
    return saved_;
}

void TF_Sjtxgl_Add::FormActivate()
{
    prepare();
    // Setting the index signals only when it changes. If the box already stands at 0 nothing is
    // emitted, so the handler is called by hand on the next line to bring the panels in step.
    comTxfs->setCurrentIndex(0);
    comTxfsPropertiesChange();
    goods_.clear();
    tname->clear();
    tnote->clear();
    tdate->setDate(QDate::currentDate());
}

// The value AddGoodsReminder() returns on success is dropped, so that both dialogs can share one
// save() signature; a refusal is passed on with its text.
Outcome<> TF_Sjtxgl_Add::save(const GoodsReminderInput& in)
{
    const auto r = AddGoodsReminder(PostingContext::Current(), in, QDate::currentDate());
    return r ? Outcome<>::Ok() : Outcome<>::Refused(r.refusal());
}

TF_Sjtxgl_Modi::TF_Sjtxgl_Modi(QWidget* parent)
    : TGoodsReminderDialog(QStringLiteral("F_Sjtxgl_Modi"), QStringLiteral("修改商品提醒"), parent)
{
}

bool TF_Sjtxgl_Modi::run(const GoodsReminderRow& row)
{
    // Must be set before exec(), since FormActivate fills the fields from it and save() takes the
    // id from it.
    row_ = row;
    exec();
    return saved_;
}

void TF_Sjtxgl_Modi::FormActivate()
{
    prepare();
    // Set directly from the row because the name put into tname does not touch goods_. A change
    // that leaves the goods alone therefore saves the same number.
    goods_ = row_.goods;
    tname->setText(row_.goodsName);
    tnote->setPlainText(row_.note);
    comTxfs->setCurrentIndex(int(row_.kind) - 1);
    comTxfsPropertiesChange();
    // The row's time is text whose form depends on the kind. It is read as a date for a one-time
    // reminder; for other kinds, or text that does not parse, the hidden or shown date field
    // starts at today.
    const QDate once = QDate::fromString(row_.time, QStringLiteral("yyyy-MM-dd"));
    tdate->setDate(row_.kind == ReminderKind::Once && once.isValid() ? once : QDate::currentDate());
    if (row_.kind == ReminderKind::Weekly) {
        const QList<int> days = ReminderWeekdays(row_.time);
        for (int i = 0; i < 7; ++i) chk[i]->setChecked(days.contains(i + 1));
    }
    // The day is turned back into a position: day 15 selects index 14, which reads "15".
    if (row_.kind == ReminderKind::Monthly) comYue->setCurrentIndex(ReminderDayOfMonth(row_.time) - 1);
    // The row brings the target's name, not its code, so the entry is searched by text. findText()
    // returns -1 for a name that is not in the box, and then the first entry is selected.
    const int target = comAdmin->findText(row_.targetName);
    comAdmin->setCurrentIndex(target >= 0 ? target : 0);
}

Outcome<> TF_Sjtxgl_Modi::save(const GoodsReminderInput& in)
{
    // The id is the one from run(), so the reminder changed is the row the dialog was opened on.
    return ModifyGoodsReminder(PostingContext::Current(), row_.id, in);
}

// ---- collection date ----

TF_Sjtxgl_Modi1::TF_Sjtxgl_Modi1(QWidget* parent)
    : TForm(QStringLiteral("F_Sjtxgl_Modi1"), QStringLiteral("修改单据提醒时间"), parent)
{
    auto* box = new QGroupBox(QStringLiteral("单据信息"), this);
    auto* g = new QGridLayout(box);
    gl_djh = AddInfo(g, 0, 0, QStringLiteral("单  据  号："), QStringLiteral("gl_djh"));
    kh_name = AddInfo(g, 1, 0, QStringLiteral("客户名称："), QStringLiteral("kh_name"));
    ls_xsrq = AddInfo(g, 2, 0, QStringLiteral("开单日期："), QStringLiteral("ls_xsrq"));
    yfje = AddInfo(g, 3, 0, QStringLiteral("应收金额："), QStringLiteral("yfje"));
    ls_sfje = AddInfo(g, 4, 0, QStringLiteral("实收金额："), QStringLiteral("ls_sfje"));
    ls_yhje = AddInfo(g, 5, 0, QStringLiteral("优惠金额："), QStringLiteral("ls_yhje"));
    wfje = AddInfo(g, 6, 0, QStringLiteral("欠款金额："), QStringLiteral("wfje"));
    ls_ckrq = AddInfo(g, 7, 0, QStringLiteral("原提醒时间："), QStringLiteral("ls_ckrq"));
    tdate = MakeDateEdit(this, QStringLiteral("tdate"));
    AddField(g, 8, 0, QStringLiteral("新提醒时间："), tdate);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(box);
    l->addLayout(ButtonBar({btnOK, btnCancel}));
}

// Returns the new date as yyyy-MM-dd text, or an empty optional when the dialog was left without a
// successful move.
std::optional<QString> TF_Sjtxgl_Modi1::run(const CollectionRow& row)
{
    row_ = row;
    exec();
    return result_;
}

void TF_Sjtxgl_Modi1::FormActivate()
{
    // Clears the result of an earlier use of this dialog, so that closing it by 退出 is not taken
    // for a move.
    result_.reset();
    // Runs parallel to the labels array: entry i is written to label i, eight of each. A new field
    // needs an entry at the same place in both arrays and a higher loop bound. The amounts arrive
    // already formatted by the caller.
    const QString texts[] = {row_.docNo, row_.customer, row_.date, row_.due, row_.paid, row_.discount, row_.owed,
                             row_.collectDate};
    QLabel* labels[] = {gl_djh, kh_name, ls_xsrq, yfje, ls_sfje, ls_yhje, wfje, ls_ckrq};
    for (int i = 0; i < 8; ++i) labels[i]->setText(texts[i]);
    // The new date starts at today; the old one is shown above it in ls_ckrq.
    tdate->setDate(QDate::currentDate());
}

void TF_Sjtxgl_Modi1::btnOKClick()
{
    const QString date = tdate->date().isValid() ? Ymd(tdate) : QString();
    // An invalid date goes on as an empty string. A refusal is shown and the dialog stays open;
    // result_ is set after the move has succeeded, so the caller does not show a date that was
    // refused.
    if (const auto r = MoveCollectionDate(row_.docNo, date); !r) {
        ShowInfo(r.refusal());
        return;
    }
    result_ = date;
    closeWithoutAsking();
}

// ---- the reminders window ----

TF_Sjtx::TF_Sjtx(QWidget* parent) : TForm(QStringLiteral("F_Sjtx"), QStringLiteral("今日事件提醒"), parent)
{
    // The build functions run before cxPage has its value, so they may use it just inside handlers
    // that run later, as the F2 conditions do. Their order fixes the tab indexes that
    // cxPageChange(), FormActivate() and exportActive() count on: 0 collections, 1 goods, 2 stock.
    cxPage = MakePages(this, {{buildTab1(), QStringLiteral("我方收款提醒")},
                              {buildTab2(), QStringLiteral("商品事件提醒")},
                              {buildTab3(), QStringLiteral("商品库存量报警")}});
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->widget(0)->setObjectName(QStringLiteral("cxTab1"));
    cxPage->widget(1)->setObjectName(QStringLiteral("cxTab2"));
    cxPage->widget(2)->setObjectName(QStringLiteral("cxTab3"));
    // FormActivate changes tabs itself after it has searched. Without the test, landing on the
    // goods or stock tab would reset its filter and run its search a second time.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (!activating_) Guarded([this, i] { cxPageChange(i); });
    });
    sktx = MakeLabel(this, QString(), QStringLiteral("sktx"));
    sptx = MakeLabel(this, QString(), QStringLiteral("sptx"));
    kctx = MakeLabel(this, QString(), QStringLiteral("kctx"));
    for (QLabel* l : {sktx, sptx, kctx}) SetRole(l, QStringLiteral("alert"));
    chkTc = new QCheckBox(QStringLiteral("程序启动时不再弹出本窗口"), this);
    chkTc->setObjectName(QStringLiteral("chkTc"));
    auto* foot = new QHBoxLayout;
    foot->addWidget(MakeLabel(this, QStringLiteral("收款提醒：")));
    foot->addWidget(sktx);
    foot->addSpacing(20);
    foot->addWidget(MakeLabel(this, QStringLiteral("商品提醒：")));
    foot->addWidget(sptx);
    foot->addSpacing(20);
    foot->addWidget(MakeLabel(this, QStringLiteral("库存提醒：")));
    foot->addWidget(kctx);
    foot->addStretch(1);
    foot->addWidget(chkTc);
    // MakePages laid the pages out; the foot goes below them.
    if (auto* l = qobject_cast<QBoxLayout*>(layout())) l->addLayout(foot);
    resize(1000, 600);
}

QWidget* TF_Sjtx::buildTab1()
{
    auto* w = new QWidget(this);
    btn_ChaKan = MakeButton(w, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"),
                            [this] { Guarded([this] { btn_ChaKanClick(); }); });
    btn_Modi = MakeButton(w, QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { Guarded([this] { btn_ModiClick(); }); });
    btn_Prin = MakeButton(w, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { Guarded([this] { btn_PrinClick(); }); });
    btn_Export = MakeButton(w, QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { Guarded([this] { exportActive(); }); });
    btn_Exit = MakeButton(w, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    tdate11 = MakeDateEdit(w, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(w, QStringLiteral("tdate12"));
    btnMenu = DatePopup(w, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu"));
    tKhName = MakeEdit(w, QStringLiteral("tKhName"), 64);
    tKhName->setToolTip(QStringLiteral("回车键开始查询"));
    RefusePunctuation(tKhName);
    connect(tKhName, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnSearch1Click(); }); });
    RzPanel_Kh = new PartnerPanel(this, {PartnerSide::Customer}, w);
    RzPanel_Kh->setObjectName(QStringLiteral("RzPanel_Kh"));
    RzPanel_Kh->btnOK->setObjectName(QStringLiteral("btnOK2"));
    RzPanel_Kh->btnExit->setObjectName(QStringLiteral("btnExit2"));
    // The code is stored before the search because btnSearch1Click() filters by customer_; the
    // name in the edit is what the user sees.
    RzPanel_Kh->onChosen = [this](const QString& code, const QString& name) {
        customer_ = code;
        tKhName->setText(name);
        btnSearch1Click();
    };
    chkKhAll = new QCheckBox(QStringLiteral("查询全部客户"), w);
    chkKhAll->setObjectName(QStringLiteral("chkKhAll"));
    chkKhAll->hide();
    connect(chkKhAll, &QCheckBox::toggled, this, [this](bool on) {
        // The picker button unticks the box itself, and that must not start a search. Ticking
        // clears the customer, puts the panel and the box away and searches without a customer
        // code.
        if (!on) return;
        Guarded([this] {
            tKhName->setText(QStringLiteral("全部客户"));
            customer_.clear();
            RzPanel_Kh->hide();
            chkKhAll->hide();
            btnSearch1Click();
        });
    });
    btnGhsSele = PickerButton(w, QStringLiteral("btnGhsSele"), [this] {
        // A box still ticked from the last use would not signal when the user wants 查询全部客户 again,
        // so it is unticked before it is shown.
        chkKhAll->setChecked(false);
        chkKhAll->show();
        RzPanel_Kh->showAll(customer_);
    });
    // The search buttons of the three tabs share F2; each has a condition on the current tab
    // index, so the key searches the tab in front. The button is made over the window and then
    // moved to its page.
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), Qt::Key_F2,
                           [this] { return cxPage->currentIndex() == 0; }, [this] { btnSearch1Click(); });
    btnSearch1->setParent(w);

    cxGrid1View = new DataGrid(w, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 140).count(QStringLiteral("单据合计："));
    cxGrid1View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    cxGrid1View->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("开单日期"), 90);
    cxGrid1View->addColumn(QStringLiteral("yfje"), QStringLiteral("应收金额"), 80).money().sum();
    cxGrid1View->addColumn(QStringLiteral("ls_sfje"), QStringLiteral("实收金额"), 80).money().sum();
    cxGrid1View->addColumn(QStringLiteral("ls_yhje"), QStringLiteral("优惠金额"), 80).money().sum();
    cxGrid1View->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 80).money().sum().red();
    cxGrid1View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid1View->addColumn(QStringLiteral("ls_ckrq"), QStringLiteral("提醒日期"), 90);
    cxGrid1View->addColumn(QStringLiteral("ls_note"), QStringLiteral("备注"), 120);
    cxGrid1View->addColumn(QStringLiteral("id"), QString()).hidden();
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Sjtx1")));
    GridMenu(cxGrid1View, this,
             {{QStringLiteral("修改(&X)"), [this] { btn_ModiClick(); }},
              {QStringLiteral("查看单据(&Y)"), [this] { btn_ChaKanClick(); }},
              {QStringLiteral("导出到Excel(&E)"), [this] { exportActive(); }},
              {QStringLiteral("打印(&Z)"), [this] { btn_PrinClick(); }}});

    auto* filter = new QHBoxLayout;
    AddPeriodFields(filter, tdate11, tdate12, btnMenu, QStringLiteral("提醒时间："));
    filter->addWidget(MakeLabel(w, QStringLiteral("客户名称：")));
    filter->addWidget(FieldWithButton(tKhName, btnGhsSele));
    filter->addWidget(btnSearch1);
    filter->addStretch(1);
    auto* l = new QVBoxLayout(w);
    l->addLayout(ButtonBar({btn_ChaKan, btn_Modi, btn_Prin, btn_Export, btn_Exit}));
    l->addLayout(filter);
    l->addWidget(RzPanel_Kh);
    l->addWidget(chkKhAll);
    l->addWidget(cxGrid1View, 1);
    return w;
}

QWidget* TF_Sjtx::buildTab2()
{
    auto* w = new QWidget(this);
    btn_Add = MakeButton(w, QStringLiteral("btn_Add"), QStringLiteral("增加"), [this] { Guarded([this] { btn_AddClick(); }); });
    btnModi2 = MakeButton(w, QStringLiteral("btnModi2"), QStringLiteral("修改"), [this] { Guarded([this] { btnModi2Click(); }); });
    btn_Dele = MakeButton(w, QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { Guarded([this] { btn_DeleClick(); }); });
    btn_Prin1 = MakeButton(w, QStringLiteral("btn_Prin1"), QStringLiteral("打印"), [this] { Guarded([this] { btn_Prin1Click(); }); });
    btn_Export1 = MakeButton(w, QStringLiteral("btn_Export1"), QStringLiteral("导出"), [this] { Guarded([this] { exportActive(); }); });
    btn_Exit1 = MakeButton(w, QStringLiteral("btn_Exit1"), QStringLiteral("退出"), [this] { close(); });
    tdate21 = MakeDateEdit(w, QStringLiteral("tdate21"));
    tdate22 = MakeDateEdit(w, QStringLiteral("tdate22"));
    btnMenu1 = DatePopup(w, tdate21, tdate22, [this] { btnSearch2Click(); }, QStringLiteral("btnMenu1"));
    tname2 = MakeEdit(w, QStringLiteral("tname2"), 64);
    tname2->setToolTip(QStringLiteral("回车键开始查询"));
    RefusePunctuation(tname2);
    connect(tname2, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnSearch2Click(); }); });
    btnSearch2 = KeyButton(this, QStringLiteral("btnSearch2"), QStringLiteral("查询"), Qt::Key_F2,
                           [this] { return cxPage->currentIndex() == 1; }, [this] { btnSearch2Click(); });
    btnSearch2->setParent(w);
    cxGrid2View = new DataGrid(w, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("记录数："));
    cxGrid2View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140).count();
    cxGrid2View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid2View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid2View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid2View->addColumn(QStringLiteral("tx_sj"), QStringLiteral("提醒时间"), 100);
    cxGrid2View->addColumn(QStringLiteral("txdx"), QStringLiteral("提醒对象"), 80);
    cxGrid2View->addColumn(QStringLiteral("tx_note"), QStringLiteral("提醒内容"), 240);
    cxGrid2View->addColumn(QStringLiteral("id"), QString()).hidden();
    cxGrid2View->addColumn(QStringLiteral("tx_tjsj"), QString()).hidden();
    // Q_Sjtx3 feeds this second tab and Q_Sjtx2 the third, so the query numbers do not follow the
    // tab order.
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_Sjtx3")));
    GridMenu(cxGrid2View, this,
             {{QStringLiteral("增加(&W)"), [this] { btn_AddClick(); }},
              {QStringLiteral("修改(&X)"), [this] { btnModi2Click(); }},
              {QStringLiteral("删除(&Y)"), [this] { btn_DeleClick(); }},
              {QStringLiteral("导出到Excel(&E)"), [this] { exportActive(); }},
              {QStringLiteral("打印(&Z)"), [this] { btn_Prin1Click(); }}});
    auto* filter = new QHBoxLayout;
    AddPeriodFields(filter, tdate21, tdate22, btnMenu1, QStringLiteral("提醒时间："));
    filter->addWidget(MakeLabel(w, QStringLiteral("输入商品或事件信息进行查询：")));
    filter->addWidget(tname2, 1);
    filter->addWidget(btnSearch2);
    auto* l = new QVBoxLayout(w);
    l->addLayout(ButtonBar({btn_Add, btnModi2, btn_Dele, btn_Prin1, btn_Export1, btn_Exit1}));
    l->addLayout(filter);
    l->addWidget(cxGrid2View, 1);
    return w;
}

QWidget* TF_Sjtx::buildTab3()
{
    auto* w = new QWidget(this);
    btn_Prin3 = MakeButton(w, QStringLiteral("btn_Prin3"), QStringLiteral("打印"), [this] { Guarded([this] { btn_Prin3Click(); }); });
    btn_Export3 = MakeButton(w, QStringLiteral("btn_Export3"), QStringLiteral("导出"), [this] { Guarded([this] { exportActive(); }); });
    btn_Exit3 = MakeButton(w, QStringLiteral("btn_Exit3"), QStringLiteral("退出"), [this] { close(); });
    tkey = MakeEdit(w, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    connect(tkey, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnSearch3Click(); }); });
    comCk = MakeCombo(w, QStringLiteral("comCk"));
    // Choosing a warehouse searches at once. Refilling the box also changes its index, and
    // fillWarehouses() sets activating_ so that this does not count as a choice.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!activating_) Guarded([this] { btnSearch3Click(); });
    });
    btnSearch3 = KeyButton(this, QStringLiteral("btnSearch3"), QStringLiteral("查询"), Qt::Key_F2,
                           [this] { return cxPage->currentIndex() == 2; }, [this] { btnSearch3Click(); });
    btnSearch3->setParent(w);
    cxGrid3View = new DataGrid(w, QStringLiteral("cxGrid3View"));
    cxGrid3View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("商品合计："));
    cxGrid3View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count();
    cxGrid3View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid3View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid3View->addColumn(QStringLiteral("kc"), QStringLiteral("当前库存"), 80).quantity().sum().red();
    cxGrid3View->addColumn(QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), 80);
    cxGrid3View->setQuery(F_DataModule->query(QStringLiteral("Q_Sjtx2")));
    GridMenu(cxGrid3View, this,
             {{QStringLiteral("导出到Excel(&E)"), [this] { exportActive(); }},
              {QStringLiteral("打印(&Z)"), [this] { btn_Prin3Click(); }}});
    auto* filter = new QHBoxLayout;
    filter->addWidget(MakeLabel(w, QStringLiteral("输入商品相关信息进行查询：")));
    filter->addWidget(tkey, 1);
    filter->addWidget(MakeLabel(w, QStringLiteral("当前仓库：")));
    filter->addWidget(comCk);
    filter->addWidget(btnSearch3);
    auto* l = new QVBoxLayout(w);
    l->addLayout(ButtonBar({btn_Prin3, btn_Export3, btn_Exit3}));
    l->addLayout(filter);
    l->addWidget(cxGrid3View, 1);
    return w;
}

// Also selects the first entry, 所有仓库, and empties the search text, so the rows in the grid may no
// longer match the filter. Both callers run btnSearch3Click() afterwards.
void TF_Sjtx::fillWarehouses()
{
    // The former value is put back instead of false because FormActivate calls this with the flag
    // already set. Clearing it here would wake the handlers for the rest of the activation.
    const bool was = activating_;
    activating_ = true;
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    comCk->setCurrentIndex(0);
    tkey->clear();
    activating_ = was;
}

void TF_Sjtx::FormActivate()
{
    activating_ = true;
    // The box says "do not show again" while the setting says "show", so the value is inverted
    // here and once more in FormClose().
    chkTc->setChecked(!RemindersShownAfterLogin());
    cxPage->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    tdate11->setDate(today);
    tdate12->setDate(today);
    tKhName->clear();
    customer_.clear();
    RzPanel_Kh->prepare();
    RzPanel_Kh->hide();
    chkKhAll->hide();
    fillWarehouses();
    tdate21->setDate(today);
    tdate22->setDate(today);
    tname2->clear();
    // All three searches run whichever tab ends up in front, because the foot needs their row
    // counts. They come after the filters are reset, since they read the dates, the customer, the
    // texts and the warehouse from them.
    btnSearch1Click();
    btnSearch2Click();
    btnSearch3Click();
    const auto count = [](DataGrid* g) { return g->query()->recordCount(); };
    // These counts are written during activation alone; a later search, addition or deletion
    // leaves them as they are.
    for (QLabel* l : {kctx, sptx, sktx}) l->setText(QStringLiteral("0 条"));
    // The first tab with rows, in the order collection, goods, stock.
    if (const int n = count(cxGrid3View); n > 0) {
        // The tabs are tried from last to first, so the last switch wins. With 4 stock rows, no
        // goods rows and 2 collections the page goes to 2 and then to 0. With no rows at all it
        // stays on tab 0, selected above.
        kctx->setText(QStringLiteral("%1 条").arg(n));
        cxPage->setCurrentIndex(2);
    }
    if (const int n = count(cxGrid2View); n > 0) {
        sptx->setText(QStringLiteral("%1 条").arg(n));
        cxPage->setCurrentIndex(1);
    }
    if (const int n = count(cxGrid1View); n > 0) {
        sktx->setText(QStringLiteral("%1 条").arg(n));
        cxPage->setCurrentIndex(0);
    }
    activating_ = false;
}

void TF_Sjtx::FormClose()
{
    // Stored whenever the window closes, changed or not; there is no separate save button for it.
    StoreRemindersShownAfterLogin(!chkTc->isChecked());
    for (DataGrid* g : {cxGrid1View, cxGrid2View, cxGrid3View}) g->query()->close();
    RzPanel_Kh->list()->close();
}

// Runs when the user changes tabs. The goods tab starts over with today's period and no text, the
// stock tab with a fresh warehouse list; going back to the collection tab keeps its filter and
// rows.
void TF_Sjtx::cxPageChange(int index)
{
    if (index == 1) {
        tdate21->setDate(QDate::currentDate());
        tdate22->setDate(QDate::currentDate());
        tname2->clear();
        btnSearch2Click();
    } else if (index == 2) {
        fillWarehouses();
        btnSearch3Click();
    }
}

void TF_Sjtx::btnSearch1Click()
{
    OpenSql(cxGrid1View->query(), CollectionReminderSql(Ymd(tdate11), Ymd(tdate12), customer_));
}

void TF_Sjtx::btnSearch2Click()
{
    // Today is passed separately from the chosen period, so the query builder knows both the
    // current day and the range asked for.
    OpenSql(cxGrid2View->query(),
            GoodsReminderSql(tname2->text(), QDate::currentDate(), tdate21->date(), tdate22->date()));
}

void TF_Sjtx::btnSearch3Click()
{
    // The box is read by the code behind its entry, not by the warehouse name it shows.
    OpenSql(cxGrid3View->query(), ReminderStockAlarmSql(CxComboItemCode(comCk, comCk->currentIndex()), tkey->text()));
}

void TF_Sjtx::btn_ModiClick()
{
    Query* q = cxGrid1View->query();
    if (!HasRow(cxGrid1View)) return;
    // The amounts are turned into text with two decimals here, as the dialog does nothing more
    // than show them.
    CollectionRow row{q->str(QStringLiteral("gl_djh")),  q->str(QStringLiteral("kh_name")),
                      q->str(QStringLiteral("ls_xsrq")), q->money(QStringLiteral("yfje")).toFixed(2),
                      q->money(QStringLiteral("ls_sfje")).toFixed(2), q->money(QStringLiteral("ls_yhje")).toFixed(2),
                      q->money(QStringLiteral("wfje")).toFixed(2), q->str(QStringLiteral("ls_ckrq"))};
    const auto moved = Kept(F_Sjtxgl_Modi1)->run(row);
    if (!moved) return;
    // The row shows the new date until the next search.
    q->edit();
    // No search follows, so the row stays in the list even when its new date lies outside the
    // period asked for.
    q->setValue(QStringLiteral("ls_ckrq"), *moved);
}

void TF_Sjtx::btn_ChaKanClick()
{
    if (!HasRow(cxGrid1View)) return;
    PreviewDocument(cxGrid1View->query()->str(QStringLiteral("gl_djh")), this);
}

void TF_Sjtx::btn_AddClick()
{
    Kept(F_Sjtxgl_Add)->run();
    // Refreshed whether or not the dialog saved, which costs one query after a cancel.
    cxGrid2View->query()->refresh();
}

void TF_Sjtx::btnModi2Click()
{
    if (!HasRow(cxGrid2View)) return;
    Query* q = cxGrid2View->query();
    // These values come from the query, not from the grid's columns: tx_fs has no column, so the
    // search must keep selecting it.
    GoodsReminderRow row{q->field(QStringLiteral("id")).asInt64(), q->str(QStringLiteral("g_sn")),
                         q->str(QStringLiteral("g_name")),         q->str(QStringLiteral("tx_note")),
                         q->str(QStringLiteral("tx_sj")),          q->str(QStringLiteral("txdx")),
                         ReminderKind(qBound(1, q->integer(QStringLiteral("tx_fs")), 4))};
    // The kind is held within 1 to 4 because the dialog uses kind - 1 as a position among four
    // entries. A stored 0 becomes 1 and a 9 becomes 4.
    Kept(F_Sjtxgl_Modi)->run(row);
    q->refresh();
}

void TF_Sjtx::btn_DeleClick()
{
    // Checked before the question, so the user is not asked to confirm when there is no row to
    // delete.
    if (!HasRow(cxGrid2View)) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该提醒信息吗？"))) return;
    DeleteGoodsReminder(cxGrid2View->query()->field(QStringLiteral("id")).asInt64());
    cxGrid2View->query()->refresh();
}

void TF_Sjtx::btn_PrinClick()
{
    ListReport lr{.title = QStringLiteral("我方收款提醒"),
                  .columns = {{QStringLiteral("@line"), QStringLiteral("序号")},
                              {QStringLiteral("kh_name"), QStringLiteral("客户名称")},
                              {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                              {QStringLiteral("ls_xsrq"), QStringLiteral("开单日期")},
                              {QStringLiteral("yfje"), QStringLiteral("应收金额"), QStringLiteral("money")},
                              {QStringLiteral("ls_sfje"), QStringLiteral("实收金额"), QStringLiteral("money")},
                              {QStringLiteral("ls_yhje"), QStringLiteral("优惠金额"), QStringLiteral("money")},
                              {QStringLiteral("wfje"), QStringLiteral("欠款金额"), QStringLiteral("money")},
                              {QStringLiteral("u_name"), QStringLiteral("经办人")},
                              {QStringLiteral("ls_ckrq"), QStringLiteral("提醒日期")}},
                  .heading = QStringLiteral("提醒日期：{{date1}} 至 {{date2}}"),
                  .footer = QStringLiteral("合计　应收金额：{{@sum yfje|money}}　实收金额：{{@sum ls_sfje|money}}　"
                                           "优惠金额：{{@sum ls_yhje|money}}　欠款金额：{{@sum wfje|money}}")};
    // Gives the report the period for its heading, in the same yyyy-MM-dd form the search uses.
    // The rows come from the grid's own query.
    lr.setPeriod(Ymd(tdate11), Ymd(tdate12));
    lr.preview(cxGrid1View->query(), this);
}

void TF_Sjtx::btn_Prin1Click()
{
    ListReport lr{.title = QStringLiteral("商品事件提醒记录"),
                  .columns = {{QStringLiteral("@line"), QStringLiteral("序号")},
                              {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                              {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                              {QStringLiteral("dw_name"), QStringLiteral("单位")},
                              {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                              {QStringLiteral("color_name"), QStringLiteral("颜色")},
                              {QStringLiteral("tx_sj"), QStringLiteral("提醒时间")},
                              {QStringLiteral("txdx"), QStringLiteral("提醒对象")},
                              {QStringLiteral("tx_note"), QStringLiteral("提醒内容")}},
                  .heading = QStringLiteral("提醒日期：{{date1}} 至 {{date2}}")};
    lr.setPeriod(Ymd(tdate21), Ymd(tdate22));
    lr.preview(cxGrid2View->query(), this);
}

void TF_Sjtx::btn_Prin3Click()
{
    ListReport lr{.title = QStringLiteral("库存报警商品"),
                  .columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                              {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                              {QStringLiteral("dw_name"), QStringLiteral("单位")},
                              {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                              {QStringLiteral("color_name"), QStringLiteral("颜色")},
                              {QStringLiteral("kc"), QStringLiteral("当前库存"), QStringLiteral("qty")},
                              {QStringLiteral("g_zdkc"), QStringLiteral("库存下限")}},
                  .heading = QStringLiteral("当前仓库：{{ckName}}")};
    // Supplies {{ckName}} in the heading with the entry's visible text, so the report names the
    // warehouse as the box does.
    lr.setVariable(QStringLiteral("ckName"), comCk->currentText());
    lr.preview(cxGrid3View->query(), this);
}

void TF_Sjtx::exportActive()
{
    DataGrid* grids[] = {cxGrid1View, cxGrid2View, cxGrid3View};
    // The array follows the tab order. QTabWidget reports -1 when it has no current page, and the
    // bound turns that into the first grid instead of an index outside the array.
    ExportGridWithDialog(grids[qBound(0, cxPage->currentIndex(), 2)], this);
}

} // namespace daily
