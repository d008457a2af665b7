/*
 * Builds the gift window and its entry dialog in code: the constructors create the widgets,
 * connect the buttons and arrange the layouts, and each FormActivate puts the fields back to their
 * starting values. The window's add button runs the dialog modally, and the dialog's OK passes its
 * four entries to CheckGiftEntry and closes only when they are accepted. In the window, the period
 * menu and FormActivate both write the same two date fields, so whichever ran last decides the
 * range shown.
 */
#include "admin/zpgl2.h"

#include "admin/viewlog.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

// A QPointer turns null by itself when its window is destroyed, so these globals never point at a
// deleted form.
QPointer<TF_Zpgl2> F_Zpgl2;
QPointer<TF_Zpgl2_Add> F_Zpgl2_Add;

TF_Zpgl2_Add::TF_Zpgl2_Add(QWidget* parent) : TForm(QStringLiteral("F_Zpgl2_Add"), QStringLiteral("增加赠品信息"), parent)
{
    auto* group = new QGroupBox(QStringLiteral("赠品信息"), this);
    tsn = MakeEdit(group, QStringLiteral("tsn"), kGiftCodeMax);
    tname = MakeEdit(group, QStringLiteral("tname"), kGiftNameMax);
    RefusePunctuation(tsn);
    RefusePunctuation(tname);
    tsl = new CurrencyEdit(group, QStringLiteral("tsl"));
    tsl->setDecimalPlaces(2);
    tjf = new QSpinBox(group);
    tjf->setObjectName(QStringLiteral("tjf"));
    // A QSpinBox spans 0 to 99 by default and cuts off what lies outside, so without this range
    // 500 points could not be entered. Negative points get past the widget and are left for
    // CheckGiftEntry to judge.
    tjf->setRange(-999999, 999999);
    auto* g = new QGridLayout(group);
    AddField(g, 0, 0, QStringLiteral("赠品编号："), tsn);
    AddField(g, 1, 0, QStringLiteral("赠品名称："), tname);
    AddField(g, 2, 0, QStringLiteral("库存数量："), tsl);
    AddField(g, 3, 0, QStringLiteral("兑换积分："), tjf);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(340, 220);
}

// Empties whatever an earlier use of the dialog left behind, because the same object can be shown
// again through F_Zpgl2_Add.
void TF_Zpgl2_Add::FormActivate()
{
    tsn->clear();
    tname->clear();
    tsl->setValue(Money());
    tjf->setValue(0);
}

void TF_Zpgl2_Add::btnOKClick()
{
    // The braces fill the entry by position: code, name, quantity, points. A refusal brings its
    // own message and leaves the dialog open with everything typed still in place, ready to be
    // corrected.
    if (const auto ok = CheckGiftEntry({tsn->text(), tname->text(), tsl->value(), tjf->value()}); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    closeWithoutAsking(QDialog::Accepted);
}

TF_Zpgl2::TF_Zpgl2(QWidget* parent) : TForm(QStringLiteral("F_Zpgl2"), QStringLiteral("赠品管理"), parent)
{
    btn_Jh = MakeButton(this, QStringLiteral("btn_Jh"), QStringLiteral("进货"));
    btn_Add = MakeButton(this, QStringLiteral("btn_Add"), QStringLiteral("增加"), [] { Kept(F_Zpgl2_Add)->exec(); });
    btn_Modi = MakeButton(this, QStringLiteral("btn_Modi"), QStringLiteral("修改"));
    // Acts only on a gift row; the list has none.
    btn_Dele = MakeButton(this, QStringLiteral("btn_Dele"), QStringLiteral("删除"));
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    btnSearch = KeyButton(this, QStringLiteral("btnSearch"), QStringLiteral("查询"), Qt::Key_F2, [] {});
    tdate1 = MakeDateEdit(this, QStringLiteral("tdate1"));
    tdate2 = MakeDateEdit(this, QStringLiteral("tdate2"));
    PopupMenu_Date = new QMenu(this);
    const QStringList entries = {QStringLiteral("今天(&T)"), QStringLiteral("昨天(&U)"), QStringLiteral("前天(&V)"),
                                 QStringLiteral("最近七天(&W)"), QStringLiteral("最近一月(&X)"), QStringLiteral("本月(&Y)"),
                                 QStringLiteral("上月(&Z)"), QStringLiteral("所有时间(&A)")};
    // An entry's position in the list is the period number handed to PeriodRange, so the order
    // here must match the numbering there: 今天 passes 0, 本月 passes 5 and 所有时间 passes 7. The index
    // is captured by value because the loop variable is gone when an entry is chosen.
    for (int i = 0; i < entries.size(); ++i)
        connect(PopupMenu_Date->addAction(entries[i]), &QAction::triggered, this, [this, i] {
            // The current date is read at the click, so a window left open past midnight still
            // gets the right day.
            const auto r = PeriodRange(i, QDate::currentDate());
            tdate1->setDate(r.first);
            tdate2->setDate(r.second);
        });
    btnMenu = MakeButton(this, QStringLiteral("btnMenu"), QStringLiteral("▼"), [this] {
        // A popup is placed in screen coordinates, hence the mapping; 26 pixels down from the
        // button's top edge puts the menu below its caption.
        PopupMenu_Date->popup(btnMenu->mapToGlobal(QPoint(0, 26)));
    });
    btnSearch2 = KeyButton(this, QStringLiteral("btnSearch2"), QStringLiteral("查询"), Qt::Key_F3, [] {});
    lDetail = MakeLabel(this, QString(), QStringLiteral("lDetail"));

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("zp_sn"), QStringLiteral("赠品编号"), 90).count(QStringLiteral("记录数："));
    cxGrid1View->addColumn(QStringLiteral("zp_name"), QStringLiteral("赠品名称"), 160);
    cxGrid1View->addColumn(QStringLiteral("zp_jm"), QStringLiteral("简码"), 90);
    cxGrid1View->addColumn(QStringLiteral("zp_sl"), QStringLiteral("库存数量"), 80).quantity();
    cxGrid1View->addColumn(QStringLiteral("zp_jf"), QStringLiteral("兑换积分"), 80);
    // This grid uses some field names of the first one, but zp_sl is the quantity of a single
    // transaction here and the stock on hand there, as the captions show.
    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("zp_note"), QStringLiteral("业务类型"), 90).count(QStringLiteral("记录数："));
    cxGrid2View->addColumn(QStringLiteral("zp_jhrq"), QStringLiteral("业务日期"), 100);
    cxGrid2View->addColumn(QStringLiteral("zp_sn"), QStringLiteral("赠品编号"), 90);
    cxGrid2View->addColumn(QStringLiteral("zp_name"), QStringLiteral("赠品名称"), 160);
    cxGrid2View->addColumn(QStringLiteral("zp_sl"), QStringLiteral("业务数量"), 80).quantity();
    cxGrid2View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 90);

    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btn_Jh, btn_Add, btn_Modi, btn_Dele, btn_Exit}) top->addWidget(w);
    top->addStretch(1);
    auto* search = new QHBoxLayout;
    search->addWidget(MakeLabel(this, QStringLiteral("输入赠品相关信息进行查询赠品：")));
    search->addWidget(tkey, 1);
    search->addWidget(btnSearch);
    search->addSpacing(12);
    search->addWidget(MakeLabel(this, QStringLiteral("查询日期：")));
    search->addWidget(tdate1);
    search->addWidget(MakeLabel(this, QStringLiteral("至")));
    search->addWidget(tdate2);
    search->addWidget(btnMenu);
    search->addWidget(btnSearch2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(search);
    v->addWidget(cxGrid1View, 1);
    v->addWidget(MakeLabel(this, QStringLiteral("单据的详细信息：")));
    v->addWidget(lDetail);
    v->addWidget(cxGrid2View, 1);
    // The exit button is made without a key, so Escape is bound on the window itself.
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(820, 560);
}

void TF_Zpgl2::FormActivate()
{
    tkey->clear();
    lDetail->clear();
    const QDate today = QDate::currentDate();
    // The range starts as the current month so far: on 17 March it runs from 1 March to 17 March.
    // Both ends come from one reading of the date, so they cannot fall on different days around
    // midnight.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
}

} // namespace admin
