// Every window the main window's function table opens, shown as a clerk sees
// it on a screen of 1366×768 with books of a busy day in the thousands and a
// goods item of the longest name at 123,456,789.12: the window and every
// dialog it opens lies wholly on the screen, Esc closes it, no amount field
// is narrower than the amount it shows, no label, combo box, button or grid
// column is narrower than its text (nor a combo box's text wider than the
// room beside its arrow, nor an amount wider than its cell, nor a guide's
// sentence left open), every amount any of its texts shows (labels, edits,
// lists, grid cells and footers, messages) is written the one way (the
// configured decimals, thousands separated, no currency sign, " 元" after it
// where the text carries the unit), and every key a caption names does what
// the caption says. Every tab of those windows and every dialog, picker,
// list and message box their buttons open are held to the same, and no
// click ends in an error box (on the server: every statement they run works
// there).
//
// With KZM_WINDOW_SHOTS set to a folder, a picture of each window is saved
// there (how the windows were looked at); with KZM_TOUR_ON_X set the tour
// runs on the X server of the display instead of an offscreen screen.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "daily/fcwxgl.h"
#include "daily/bjgl.h"
#include "daily/khjhgl_jh.h"
#include "daily/ywygl.h"
#include "daily/sjtx.h"
#include "dialogs.h"
#include "finance/fyjsr.h"
#include "finance/fylx.h"
#include "finance/gdzc.h"
#include "finance/xjyh.h"
#include "fixture.h"
#include "pos/dhzp.h"
#include "pos/posxs.h"
#include "pos/posxs_fk.h"
#include "pos/posxs_th.h"
#include "inventory/bsby.h"
#include "inventory/bsby_add.h"
#include "inventory/bsby_sele.h"
#include "inventory/cfkb_add.h"
#include "inventory/cfkb_sele.h"
#include "inventory/kccx_add.h"
#include "inventory/kccx_sele.h"
#include "inventory/cfkb.h"
#include "inventory/kccx_jth.h"
#include "inventory/kcdb.h"
#include "inventory/kcdb_add.h"
#include "inventory/kcdb_import.h"
#include "inventory/kcdb_sele.h"
#include "inventory/kcpd.h"
#include "inventory/kcpd_add.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/settlementwindow.h"
#include "masterdata/spxxgl_edit.h"
#include "messages.h"
#include "platform/decimals.h"
#include "platform/filedialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "core/numfmt.h"
#include "core/settlement.h"
#include "must.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"
#include "sales/engine/spxs_posting.h"
#include "sales/engine/spxs_rules.h"
#include "sales/engine/wlzwkh_sk_posting.h"
#include "sales/engine/xsth_posting.h"
#include "sales/engine/xsth_rules.h"
#include "previews.h"
#include "platform/report.h"
#include "platform/msgbox.h"
#include "production/bmly.h"
#include "production/lltl.h"
#include "production/wfjg.h"
#include "production/wfsh.h"
#include "production/wftz.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjh_add.h"
#include "purchasing/cgjh_import.h"
#include "purchasing/cgjh_pending.h"
#include "purchasing/cgjh_sele.h"
#include "purchasing/cgth.h"
#include "purchasing/cgth_add.h"
#include "purchasing/cgth_sele.h"
#include "purchasing/cgth_zdth.h"
#include "sales/spxs.h"
#include "sales/spxs_add.h"
#include "sales/spxs_check.h"
#include "sales/spxs_import.h"
#include "sales/spxs_kh.h"
#include "sales/spxs_sele.h"
#include "sales/thxs.h"
#include "sales/thxs_add.h"
#include "sales/thxs_sele.h"
#include "sales/xsdjcx.h"
#include "sales/xsth.h"
#include "sales/xsth_add.h"
#include "sales/xsth_sele.h"
#include "sales/wlzwkh_sk.h"
#include "purchasing/wlzwghs_fukuan.h"
#include "shell/mainform.h"
#include "shell/mainform_functions.h"
#include "shell/app.h"
#include "shell/skin.h"
#include "admin/engine/skin_rules.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QTabWidget>
#include <QAction>
#include <algorithm>
#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QAbstractSpinBox>
#include <QToolButton>
#include <QtTest>

#include "masterdata/engine/namespace.h"
#include "admin/engine/namespace.h"
#include "inventory/engine/namespace.h"
#include "purchasing/engine/namespace.h"
#include "sales/engine/namespace.h"

namespace test_window_tour {

using namespace masterdata;
using namespace admin;
using namespace inventory;
using namespace purchasing;
using namespace sales;
using namespace finance;

namespace {

const QSize kScreen(1366, 768);
const QString kScrew = QStringLiteral("10010001");
const QString kMotor = QStringLiteral("10010002");
const QString kPartner = QStringLiteral("100002"); // 华东五金, 华南商贸 and 张三
const QString kMainWarehouse = QStringLiteral("100001");
// A goods item with a name as long as its column takes (32 characters) and
// prices of nine digits.
const QString kLong = QStringLiteral("10010003");
const QString kLongName = QStringLiteral("特种高强度不锈钢六角法兰面螺栓螺母垫圈组合套装工业级专用型号款");
const QString kLarge = QStringLiteral("123456789.12");

// Books of one busy day, posted the way the clerks post them, with figures
// in the thousands so that an amount written without its separators shows:
// a receipt from 华东五金 of 1,000 screws at 24.94 and 3 motors at 9,500
// (5,000 paid), a sale to 华南商贸 of 2 motors at 12,800 and 100 screws at
// 38 (10,000 received), a screw taken back from the customer, 10 screws sent
// back to the supplier, and money received from and paid to them after.
void SeedBooks()
{
    CurrentOperatorName = QStringLiteral("admin");
    CurrentOperatorRole = QStringLiteral("100001");
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, ghs_lwje2, "
            "ghs_default, ghs_pl, ghs_forbid) values ('100002', '华东五金', 'HDWJ', '李四', '021-555', '上海', 0, 0, 0, 0, 0)");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_lwje, kh_default, kh_pl, "
            "kh_forbid) values ('100002', '华南商贸', 'HNSM', '王五', '020-1234', '广州', 0, 0, 0, 0)");
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values ('100002', '张三', 0, 0, 1, 1, 1)");
    ExecSql("insert into kzm_goodsclass (gc_name, gc_pid, gc_cid, gc_sn) values ('五金', 1, 2, '1000')");
    const char* goods = "insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_xspl, g_jy, "
                        "g_sptm, dw_name, gg_name, color_name, gc_cid, gc_sn) "
                        "values (?, ?, ?, ?, ?, 0, ?, ?, 0, 0, 0, ?, ?, ?, '红色', 2, '1000')";
    ExecSql(goods, {kScrew, QStringLiteral("螺丝"), QStringLiteral("LS"), 25, 38, 25, 25, QStringLiteral("6901"),
                    QStringLiteral("盒"), QStringLiteral("M6")});
    ExecSql(goods, {kMotor, QStringLiteral("电机"), QStringLiteral("DJ"), 9500, 12800, 9500, 9500, QStringLiteral("6902"),
                    QStringLiteral("台"), QStringLiteral("Y2-90")});
    ExecSql(goods, {kLong, kLongName, QStringLiteral("TZ"), Money::fromString(kLarge), Money::fromString(kLarge),
                    Money::fromString(kLarge), Money::fromString(kLarge), QStringLiteral("6903"), QStringLiteral("套"),
                    QStringLiteral("M12")});
    const PostingContext ctx = PostingContext::Current();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString cash = QStringLiteral("100001");

    PurchaseReceipt receipt;
    receipt.docNo = ReserveReceiptNo(today);
    AddReceiptLine(ctx, receipt.docNo, kScrew, Money::fromString(QStringLiteral("24.94")), Money(1000));
    AddReceiptLine(ctx, receipt.docNo, kMotor, Money(9500), Money(3));
    AddReceiptLine(ctx, receipt.docNo, kLong, Money::fromString(kLarge), Money(2));
    receipt.supplierCode = kPartner;
    receipt.warehouseCode = kMainWarehouse;
    receipt.handlerCode = kPartner;
    receipt.date = today;
    receipt.paid = Money(5000);
    receipt.settleMode = SettleRestPayable;
    receipt.accountCode = cash;
    Must(PostPurchaseReceipt(ctx, receipt));

    Sale sale;
    sale.docNo = ReserveSaleNo(today);
    AddDocumentLine(ctx, sale.docNo, {.goods = kMotor, .qty = Money(2), .price = Money(12800)});
    AddDocumentLine(ctx, sale.docNo, {.goods = kScrew, .qty = Money(100), .price = Money(38)});
    AddDocumentLine(ctx, sale.docNo, {.goods = kLong, .qty = Money(1), .price = Money::fromString(kLarge)});
    sale.customerCode = kPartner;
    sale.warehouseCode = kMainWarehouse;
    sale.handlerCode = kPartner;
    sale.date = today;
    sale.paid = Money(10000);
    sale.settleMode = 1;
    sale.accountCode = cash;
    Must(PostSale(ctx, sale));

    CustomerReturn taken;
    taken.docNo = ReserveCustomerReturnNo(today);
    AddCustomerReturnLine(ctx, taken.docNo, kScrew, Money(38), Money(1));
    taken.customerCode = kPartner;
    taken.warehouseCode = kMainWarehouse;
    taken.handlerCode = kPartner;
    taken.date = today;
    taken.accountCode = cash;
    Must(PostCustomerReturn(ctx, taken));

    PurchaseReturn sent;
    sent.docNo = ReserveReturnNo(today);
    AddReturnLine(ctx, sent.docNo, kScrew, Money::fromString(QStringLiteral("24.94")), Money(10), receipt.docNo);
    sent.supplierCode = kPartner;
    sent.warehouseCode = kMainWarehouse;
    sent.handlerCode = kPartner;
    sent.date = today;
    sent.accountCode = cash;
    sent.receiptNo = receipt.docNo;
    Must(PostPurchaseReturn(ctx, sent));

    Settlement received{kPartner, {}, today, Money(1500), Shortfall::Owed, QStringLiteral("现金"), cash, kPartner, {}};
    Must(PostCustomerReceipt(ctx, received));
    Settlement paid{kPartner, {}, today, Money(2000), Shortfall::Owed, QStringLiteral("现金"), cash, kPartner, {}};
    Must(PostSupplierPayment(ctx, paid));
}

void Settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Clicks every function of the main window's table on its button, panel by
// panel, as a clerk does; the main window looks the function up and shows its
// window (or runs its action). `look` gets each window while it is shown
// (modal, as the main window shows it) and leaves it open or closes it; a
// window still open afterwards is closed. Returns what went wrong: a function
// without a button, one that shows no window or the placeholder
// "此功能尚未完成". `opened` counts the functions that showed a window.
QStringList ClickEveryFunction(TF_MainForm& main, MessageRecorder& msgs,
                               const std::function<void(const FunctionEntry&, QDialog*)>& look, int* opened = nullptr)
{
    QStringList faults;
    if (opened) *opened = 0;
    for (const FunctionEntry& f : FunctionTable()) {
        const QString handler = QString::fromLatin1(f.handler);
        const FunctionButton* button = nullptr;
        for (const FunctionButton& b : FunctionButtons())
            if (handler == QLatin1String(b.handler)) {
                button = &b;
                break;
            }
        if (!button) {
            faults << handler + QStringLiteral(" 没有按钮");
            continue;
        }
        if (button->panel > 0) main.groupButton(button->panel)->click();
        QAbstractButton* b = main.functionButton(QString::fromLatin1(button->name));
        // Leaving the program asks first; the tour stays.
        const bool leaves = handler == QLatin1String("btn_TcxtClick");
        if (leaves) msgs.answer(MsgAnswer::No);
        QPointer<QDialog> shown;
        // A button that opens no window is a fault of the list below.
        AnswerDialogIfShown(
            [&main](QWidget* w) { return qobject_cast<QDialog*>(w) && w != &main; },
            [&](QWidget* w) {
                shown = static_cast<QDialog*>(w);
                QApplication::setActiveWindow(shown);
                Settle();
                look(f, shown);
                if (shown && shown->isVisible()) shown->reject();
                // A window the function opens after its own (the transfer
                // sale after a sale) is looked at under its own function.
                AnswerDialogIfShown([&main](QWidget* w) { return qobject_cast<QDialog*>(w) && w != &main; },
                                         [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
            });
        const int before = msgs.messages().size();
        b->click();
        Settle();
        DropDialogAnswers();
        QStringList said;
        for (int i = before; i < msgs.messages().size(); ++i) said << msgs.messages()[i].text;
        if (said.contains(QStringLiteral("此功能尚未完成")))
            faults << QStringLiteral("%1「%2」: 此功能尚未完成").arg(handler, QString::fromUtf8(button->caption));
        if (leaves) {
            DropDialogAnswers();
            if (!said.contains(QStringLiteral("是否要退出系统？"))) faults << handler + QStringLiteral(" 没有询问退出");
            if (opened) ++*opened;
            continue;
        }
        if (!shown) {
            DropDialogAnswers();
            faults << QStringLiteral("%1「%2」没有打开窗口 %3").arg(handler, QString::fromUtf8(button->caption), said.join(u'/'));
        } else if (opened) {
            ++*opened;
        }
    }
    return faults;
}

// The distinct windows of the function table, in its order.
QList<QDialog*> FunctionWindows()
{
    QList<QDialog*> windows;
    for (const FunctionEntry& f : FunctionTable()) {
        if (!f.window) continue;
        QDialog* w = f.window();
        if (w && !windows.contains(w)) windows << w;
    }
    // Today's reminders, shown after login.
    windows << Kept(daily::F_Sjtx);
    return windows;
}

void Shoot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    // On an X server the whole screen, with the window where it lies.
    const QPixmap shot = qEnvironmentVariableIsSet("KZM_TOUR_ON_X") && w->screen() ? w->screen()->grabWindow(0) : w->grab();
    shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

bool Shown(QWidget* w, QWidget* window)
{
    return w->isVisibleTo(window) && w->width() > 0;
}

QString Where(QWidget* w)
{
    QString path = w->objectName();
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            path = p->objectName() + QStringLiteral("/") + path;
            break;
        }
    return path.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : path;
}

// A grid column of money by its caption: amounts, prices, costs, balances
// (not rates, quantities, points or the names and numbers beside them).
bool MoneyCaption(const QString& caption)
{
    static const QRegularExpression money(
        QStringLiteral("金额|总额|总计|价|成本|应收|应付|实收|实付|欠款|余额|抹零|找零|费用|利润|毛利|货款|收入|支出|款"));
    static const QRegularExpression other(QStringLiteral(
        "率|%|数|积分|日期|时间|单号|编号|名称|方式|类型|类别|帐户|账户|人|说明|备注|状态|条件|级别|提醒"));
    return money.match(caption).hasMatch() && !other.match(caption).hasMatch();
}

// Widgets of the window whose text does not fit them.
QStringList CutWidgets(QWidget* window)
{
    QStringList cut;
    // The window wholly on the screen's working area.
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        const QRect g = window->frameGeometry();
        if (window->isVisible() && !area.contains(g))
            cut << QStringLiteral("窗口在屏幕外 (%1,%2 %3×%4)").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    }
    const QString title = window->windowTitle();
    // The title with the title bar's icon and buttons beside it.
    if (window->width() < window->fontMetrics().horizontalAdvance(title) + 120)
        cut << QStringLiteral("标题「%1」 %2px").arg(title).arg(window->width());
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!Shown(l, window) || l->text().isEmpty()) continue;
        // A wrapped text needs the height of its lines at its width.
        if (l->wordWrap()) {
            const int need = l->heightForWidth(l->width());
            if (need > l->height())
                cut << QStringLiteral("标签 %1「%2」 高 %3<%4").arg(Where(l), l->text()).arg(l->height()).arg(need);
            continue;
        }
        if (l->textFormat() == Qt::RichText) continue;
        if (l->text().contains(u'<')) continue; // rich text by content
        int need = 0;
        for (const QString& line : l->text().split(u'\n'))
            need = qMax(need, l->fontMetrics().horizontalAdvance(line) + 2 * l->margin());
        if (l->contentsRect().width() < need)
            cut << QStringLiteral("标签 %1「%2」 %3<%4").arg(Where(l), l->text()).arg(l->contentsRect().width()).arg(need);
    }
    // A text cut short by its writer: a quotation left open where the lines
    // of a guide end ("然后，点击“下"), or a "请点" with no button after it
    // on its line.
    QHash<QWidget*, QList<QLabel*>> guides;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (Shown(l, window)) guides[l->parentWidget()] << l;
    for (QList<QLabel*>& lines : guides) {
        std::sort(lines.begin(), lines.end(), [](QLabel* a, QLabel* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        int open = 0;
        QLabel* opened = nullptr;
        for (QLabel* l : lines)
            for (QChar c : l->text()) {
                if (c == u'“' && open++ == 0) opened = l;
                if (c == u'”' && open > 0) --open;
            }
        if (open > 0) cut << QStringLiteral("标签 %1「%2」的引号没有结束").arg(Where(opened), opened->text());
    }
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!Shown(l, window)) continue;
        const QString text = l->text().trimmed();
        if (!text.endsWith(QStringLiteral("请点")) && !text.endsWith(QStringLiteral("点击"))) continue;
        const QRect r(l->mapTo(window, QPoint(0, 0)), l->size());
        bool followed = false;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            const QRect br(b->mapTo(window, QPoint(0, 0)), b->size());
            followed = followed || (Shown(b, window) && br.left() >= r.right() - 2 && br.left() - r.right() < 40 &&
                                    br.top() <= r.center().y() && br.bottom() >= r.center().y());
        }
        if (!followed) cut << QStringLiteral("标签 %1「%2」后面没有按钮").arg(Where(l), text);
    }
    for (QComboBox* c : window->findChildren<QComboBox*>()) {
        if (!Shown(c, window) || c->currentText().isEmpty()) continue;
        // The text is drawn in the box's edit field, beside the arrow: what
        // does not fit there is elided ("所有仓…").
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.currentText = c->currentText();
        opt.rect = c->rect();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const int room = c->lineEdit() ? c->lineEdit()->contentsRect().width() - 4 : field.width() - 2;
        const int need = c->fontMetrics().horizontalAdvance(c->currentText());
        if (room < need)
            cut << QStringLiteral("下拉框 %1「%2」 %3<%4").arg(Where(c), c->currentText()).arg(room).arg(need);
    }
    // A box that shows a value the clerk does not type (the chosen class),
    // and an amount or quantity field with the figure the program put in.
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!Shown(e, window) || e->text().isEmpty()) continue;
        if (!e->isReadOnly() && !qobject_cast<CurrencyEdit*>(e)) continue;
        if (qobject_cast<QComboBox*>(e->parentWidget())) continue;
        const int need = e->fontMetrics().horizontalAdvance(e->text()) + 8;
        if (e->contentsRect().width() < need)
            cut << QStringLiteral("文本框 %1「%2」 %3<%4").arg(Where(e), e->text()).arg(e->contentsRect().width()).arg(need);
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!Shown(b, window) || b->text().isEmpty() || qobject_cast<QPushButton*>(b) == nullptr) continue;
        const int need = b->fontMetrics().horizontalAdvance(b->text());
        if (b->contentsRect().width() < need)
            cut << QStringLiteral("按钮 %1「%2」 %3<%4").arg(Where(b), b->text()).arg(b->contentsRect().width()).arg(need);
    }
    for (DataGrid* g : window->findChildren<DataGrid*>()) {
        if (!Shown(g, window)) continue;
        QTableView* v = g->findChild<QTableView*>();
        QHeaderView* h = v->horizontalHeader();
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        // A cell's text is drawn inside the focus frame's margins.
        const int cellMargin = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
        for (int i = 0; i < g->columnCount(); ++i) {
            const GridColumn& c = g->columnAt(i);
            if (v->isColumnHidden(i)) continue;
            const int width = h->sectionSize(i);
            if (width < h->fontMetrics().horizontalAdvance(c.caption()) + margin)
                cut << QStringLiteral("表格 %1 列「%2」 %3px").arg(Where(g), c.caption()).arg(width);
            // Figures are never cut: a cut amount reads as another one.
            if (!c.isNumeric() && !MoneyCaption(c.caption())) continue;
            for (int r = 0; r < g->rowCount(); ++r) {
                const QString text = g->cellText(r, i);
                if (width < v->fontMetrics().horizontalAdvance(text) + cellMargin) {
                    cut << QStringLiteral("表格 %1 列「%2」的「%3」 %4px").arg(Where(g), c.caption(), text).arg(width);
                    break;
                }
            }
            const QString footer = g->footerDisplay(c.field());
            if (c.footerKind() == GridFooterKind::Sum && width < v->fontMetrics().horizontalAdvance(footer) + cellMargin)
                cut << QStringLiteral("表格 %1 列「%2」的合计「%3」 %4px").arg(Where(g), c.caption(), footer).arg(width);
        }
    }
    return cut;
}

// The one written form of an amount: the configured places (a product
// shown as computed keeps the places beyond them, up to the four amounts are
// held to), thousands separated, no currency sign.
const QRegularExpression& OneAmountForm()
{
    // Compiled once for each number of places: it is matched against every
    // text of every window the tour looks at.
    static QHash<int, QRegularExpression> forms;
    const int places = ConfiguredPlaces(AmountDecimals, 2);
    auto it = forms.find(places);
    if (it == forms.end()) {
        it = forms.insert(places, QRegularExpression(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d{%1,%2}$")
                                                         .arg(places)
                                                         .arg(qMax(places, 4))));
        it->optimize();
    }
    return *it;
}

struct CaptionLabel {
    QLabel* label;
    QString text;
    QRect rect; // in the window
};

// The window's shown labels that caption a value ("…："), with their places.
QList<CaptionLabel> CaptionLabels(QWidget* window)
{
    QList<CaptionLabel> captions;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window)) continue;
        const QString text = l->text().trimmed();
        if (!text.endsWith(u'：') && !text.endsWith(u':')) continue;
        captions.append({l, text, QRect(l->mapTo(window, QPoint(0, 0)), l->size())});
    }
    return captions;
}

// The caption a value stands beside: the nearest label ending in "：" to its
// left on the same line of the window (a grid layout's caption cell, a
// panel's caption).
QString CaptionOf(QWidget* w, QWidget* window, const QList<CaptionLabel>& captions)
{
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    QString caption;
    int nearest = 200;
    for (const CaptionLabel& c : captions) {
        if (c.label == w || c.label->isAncestorOf(w)) continue;
        const QRect& lr = c.rect;
        const int gap = r.left() - lr.right();
        if (gap < -2 || gap >= nearest) continue;
        if (qAbs(lr.center().y() - r.center().y()) > qMax(lr.height(), r.height()) / 2) continue;
        nearest = gap;
        caption = c.text;
    }
    return caption;
}

// What a text shows of amounts that is not in the one written form (an empty
// list when all is well): a figure with a currency sign; a figure with "元"
// after it not written "1,080.00 元"; a figure right after a word of money
// ("应付金额 84", "总金额：24940.00"); the whole text when its caption is one
// of money; a figure of thousands with decimals and no separator.
QStringList StrayAmountsIn(const QString& text, const QString& caption = QString())
{
    static const QString figure = QStringLiteral("(-?\\d[\\d,]*(?:\\.\\d+)?)");
    static const QRegularExpression sign(QStringLiteral("[￥¥]\\s*-?\\d"));
    static const QRegularExpression yuan(figure + QStringLiteral("(\\s*)元"));
    static const QRegularExpression worded(
        QStringLiteral("(金额|总额|总计|单价|售价|进价|价格|成本|应收|应付|实收|实付|已收|已付|未收|未付|欠款|余额|抹零|找零|"
                       "利润|货款|收入|支出|退款|付款|收款)\\s*[：:]?\\s*") + figure + QStringLiteral("(?![\\d%])"));
    static const QRegularExpression unseparated(QStringLiteral("(?<![\\d,.])\\d{4,}\\.\\d+"));
    static const QRegularExpression quantity(QStringLiteral("数量|数目|库存|件数|笔数|次数|数："));
    const QRegularExpression& good = OneAmountForm();
    QStringList stray;
    const auto bad = [&](const QString& what) { stray << QStringLiteral("「%1」%2").arg(text, what); };
    if (sign.match(text).hasMatch()) bad(QStringLiteral("带货币符号"));
    for (const auto& m : yuan.globalMatch(text))
        if (!good.match(m.captured(1)).hasMatch() || m.captured(2) != QStringLiteral(" "))
            bad(QStringLiteral("「%1」").arg(m.captured()));
    for (const auto& m : worded.globalMatch(text))
        if (!good.match(m.captured(2)).hasMatch()) bad(QStringLiteral("「%1」").arg(m.captured()));
    static const QRegularExpression lone(QStringLiteral("^\\s*-?[\\d,.]*\\d[\\d,.]*\\s*(元)?\\s*$"));
    if (MoneyCaption(caption) && lone.match(text).hasMatch()) {
        QString value = text.trimmed();
        if (value.endsWith(QStringLiteral(" 元"))) value.chop(2);
        if (!good.match(value).hasMatch()) bad(QStringLiteral("在「%1」旁").arg(caption));
    }
    if (!quantity.match(caption).hasMatch())
        for (const auto& m : unseparated.globalMatch(text)) bad(QStringLiteral("「%1」没有千位分隔").arg(m.captured()));
    stray.removeDuplicates();
    return stray;
}

// Every visible text of the window that shows an amount not in the one
// written form: labels, edits (as shown while the clerk is elsewhere) and
// the cells of lists that are not our grids (DataGrid: StrayGridAmounts).
QStringList StrayTexts(QWidget* window)
{
    QStringList stray;
    // Notes hold what the clerk typed or the books wrote down long ago.
    static const QRegularExpression note(QStringLiteral("备注|说明"));
    const auto add = [&](QWidget* w, const QStringList& found) {
        if (w->objectName().contains(QLatin1String("note"), Qt::CaseInsensitive)) return;
        for (const QString& f : found) stray << Where(w) + f;
    };
    const QList<CaptionLabel> captions = CaptionLabels(window);
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->text().isEmpty()) continue;
        const QString text = l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text())
                                 ? l->text()
                                 : QTextDocumentFragment::fromHtml(l->text()).toPlainText();
        const QString caption = CaptionOf(l, window, captions);
        if (!note.match(caption).hasMatch()) add(l, StrayAmountsIn(text, caption));
    }
    // The choices of a dialog ("该单据客户欠款14,940.00 元").
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && !b->text().isEmpty()) add(b, StrayAmountsIn(b->text()));
    // Figures side by side in one panel carry the unit alike: all with
    // " 元" after them or none.
    QHash<QWidget*, QList<QLabel*>> panels;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisibleTo(window) && MoneyCaption(CaptionOf(l, window, captions))) panels[l->parentWidget()] << l;
    static const QRegularExpression figureOnly(QStringLiteral("^-?[\\d,]+\\.\\d+( 元)?$"));
    for (const QList<QLabel*>& figures : std::as_const(panels)) {
        QList<QLabel*> with, without;
        for (QLabel* l : figures)
            if (figureOnly.match(l->text().trimmed()).hasMatch())
                (l->text().trimmed().endsWith(QStringLiteral(" 元")) ? with : without) << l;
        if (!with.isEmpty())
            for (QLabel* l : std::as_const(without))
                stray << Where(l) + QStringLiteral("「%1」没有「元」，旁边的金额有").arg(l->text());
    }
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(window) || e->hasFocus() || e->text().isEmpty()) continue;
        if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget())) continue;
        const QString caption = CaptionOf(e, window, captions);
        if (!note.match(caption).hasMatch()) add(e, StrayAmountsIn(e->text(), caption));
    }
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        bool inGrid = false;
        for (QWidget* p = v->parentWidget(); p && !inGrid; p = p->parentWidget()) inGrid = qobject_cast<DataGrid*>(p);
        if (!v->isVisibleTo(window) || !v->model() || inGrid) continue;
        if (qobject_cast<QComboBox*>(v->parentWidget()) || v->window() != window) continue;
        QAbstractItemModel* m = v->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString header = m->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < qMin(m->rowCount(), 50); ++r) {
                const QString text = m->index(r, c).data().toString();
                if (!text.isEmpty()) add(v, StrayAmountsIn(text, MoneyCaption(header) ? header + QStringLiteral("：") : QString()));
            }
        }
    }
    stray.removeDuplicates();
    return stray;
}

// Money columns of the window's grids not written the one way the labels
// are: a column of money not declared an amount, a cell or a footer sum not
// in the one written form, or the column's pattern writing a large amount
// another way.
QStringList StrayGridAmounts(QWidget* window)
{
    const QRegularExpression& good = OneAmountForm();
    const Money probe = Money::fromString(QStringLiteral("-1234567.5"));
    QStringList stray;
    for (DataGrid* g : window->findChildren<DataGrid*>()) {
        if (!g->isVisibleTo(window)) continue;
        for (int i = 0; i < g->columnCount(); ++i) {
            const GridColumn& c = g->columnAt(i);
            if (c.isHidden() || c.isCheckBox() || (!c.isAmount() && !MoneyCaption(c.caption()))) continue;
            const QString where = QStringLiteral("表格 %1 列「%2」").arg(Where(g), c.caption());
            if (!c.isAmount()) {
                stray << where + QStringLiteral("不是金额列");
                continue;
            }
            const QString shown = FormatFloat(c.pattern(), probe);
            if (shown != FormatAmount(probe)) stray << where + QStringLiteral("写作「%1」").arg(shown);
            for (int r = 0; r < qMin(g->rowCount(), 50); ++r) {
                const QString text = g->cellText(r, i);
                if (!text.isEmpty() && !good.match(text).hasMatch()) {
                    stray << where + QStringLiteral("的「%1」").arg(text);
                    break;
                }
            }
            if (c.footerKind() != GridFooterKind::Sum) continue;
            const QString sum = FormatFloat(c.footerPattern(), probe);
            if (sum != FormatAmount(probe)) stray << where + QStringLiteral("的合计写作「%1」").arg(sum);
            const QString footer = g->footerDisplay(c.field()).mid(c.footerPrefix().size());
            if (!good.match(footer).hasMatch()) stray << where + QStringLiteral("的合计「%1」").arg(footer);
        }
    }
    return stray;
}

// Shows the partner accounts the window has, for the partners of the books.
void ShowAccounts(QWidget* window)
{
    for (PartnerAccountPanel* p : window->findChildren<PartnerAccountPanel*>())
        p->showFor(QStringLiteral("100002"));
}

// Presses a key where the clerk's focus is.
void Press(QWidget* window, int key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window) target = window;
    QTest::keyClick(target, Qt::Key(key));
}

QDialog* ShowWindow(QDialog* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    Settle();
    return w;
}

// A message box as the program shows it: its whole title in view.
QString CutMessageBox(const MsgRecord& m)
{
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(m);
    box->show();
    Settle();
    const int need = box->fontMetrics().horizontalAdvance(m.title) + 120;
    const QString fault = box->width() < need ? QStringLiteral("提示框「%1」的标题「%2」 %3<%4")
                                                     .arg(m.text, m.title)
                                                     .arg(box->width())
                                                     .arg(need)
                                               : QString();
    box->hide();
    return fault;
}

// A box that ends a handler in failure: a database failure or a critical message.
bool ErrorBox(const MsgRecord& m)
{
    return m.kind == MsgKind::Error || m.text.contains(QStringLiteral("数据库操作失败"));
}

} // namespace

// The sweep of a window as a clerk explores it: every tab of it, and every
// button shown on it clicked once, each question answered No; a dialog or
// menu a click opens is looked at (with every tab of it), swept itself while
// it is at most `depth` dialogs deep, and closed. Every window, tab, dialog
// and message box meets the text and layout checks, and no click may end in
// an error box.
class WindowSweep {
public:
    WindowSweep(MessageRecorder& msgs, int depth) : msgs_(msgs), depth_(depth) {}
    QStringList faults;
    int clicks = 0;
    int dialogs = 0;

    void sweep(QDialog* w, const QString& where, int level = 0)
    {
        look(w, where);
        QSet<QAbstractButton*> clicked;
        if (level < depth_) clickButtons(w, where, level, clicked);
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!w->isVisible() || !tabs->isVisibleTo(w) || !tabs->isTabEnabled(i)) continue;
                const QString tab = where + QStringLiteral("「%1」").arg(tabs->tabText(i));
                if (tabs->currentIndex() != i) {
                    tabs->setCurrentIndex(i);
                    Settle();
                    checkMessages(tab);
                    look(w, tab);
                }
                if (level < depth_) clickButtons(w, tab, level, clicked);
            }
        }
    }

    // The messages shown since the last look.
    void checkMessages(const QString& where)
    {
        for (; seen_ < msgs_.messages().size(); ++seen_) {
            const MsgRecord& m = msgs_.messages()[seen_];
            if (ErrorBox(m)) faults << where + QStringLiteral(" 出现错误提示: ") + m.text;
            if (m.text.contains(u'?')) faults << where + QStringLiteral(" 提示用了半角问号: ") + m.text;
            for (const QString& s : StrayAmountsIn(m.text)) faults << where + QStringLiteral(" 提示金额: ") + s;
            if (boxesLooked_.contains(m.title + m.text)) continue;
            boxesLooked_.insert(m.title + m.text);
            if (const QString cut = CutMessageBox(m); !cut.isEmpty()) faults << where + QStringLiteral(": ") + cut;
        }
    }

    void look(QWidget* w, const QString& where)
    {
        ShowAccounts(w);
        Settle();
        for (const QString& c : CutWidgets(w)) faults << where + QStringLiteral(": ") + c;
        for (const QString& t : StrayTexts(w)) faults << where + QStringLiteral(" 金额: ") + t;
        for (const QString& t : StrayGridAmounts(w)) faults << where + QStringLiteral(" 金额: ") + t;
    }

private:
    MessageRecorder& msgs_;
    int depth_;
    qsizetype seen_ = 0;
    QSet<QString> boxesLooked_;
    QSet<QString> clickedKinds_; // the classes of dialogs whose buttons were clicked

    static bool Leaves(const QString& caption)
    {
        static const QRegularExpression leave(QStringLiteral("^(退出|关闭|取消|返回)|帮助"));
        return leave.match(caption).hasMatch();
    }

    void clickButtons(QDialog* w, const QString& where, int level, QSet<QAbstractButton*>& clicked)
    {
        for (QPointer<QAbstractButton> b : w->findChildren<QAbstractButton*>()) {
            if (!w->isVisible()) return;
            if (!b || clicked.contains(b) || !b->isVisibleTo(w) || !b->isEnabled() || b->window() != w) continue;
            if (qobject_cast<QCheckBox*>(b) || Leaves(b->text())) continue;
            if (auto* p = qobject_cast<QPushButton*>(b); p && p->menu()) continue;
            if (auto* t = qobject_cast<QToolButton*>(b); t && (t->popupMode() == QToolButton::InstantPopup || t->menu())) continue;
            clicked.insert(b);
            const QString at = QStringLiteral("%1 %2「%3」").arg(where, Where(b), b->text());
            answerOpened(w, at, level + 1);
            ++clicks;
            b->click();
            Settle();
            DropDialogAnswers();
            checkMessages(at);
            // A click that closed the window (a confirmation): the window
            // stays open for the rest of the sweep, as it is at the top.
            if (!w->isVisible() && level == 0) {
                w->show();
                Settle();
            }
            if (b && b->isVisibleTo(w)) look(w, at);
        }
    }

    // Whatever dialog or menu over `w` a click opens next is looked at; one
    // after another, as long as the click opens them.
    void answerOpened(QWidget* w, const QString& at, int level)
    {
        AnswerDialogIfShown([w](QWidget* d) { return d != w && (qobject_cast<QDialog*>(d) || qobject_cast<QMenu*>(d)); },
                                 [this, w, at, level](QWidget* d) {
                                     lookAtOpened(d, at, level);
                                     answerOpened(w, at, level);
                                 });
    }

    // A dialog or menu a click opened: looked at with its tabs, swept while
    // not too deep, then closed.
    void lookAtOpened(QWidget* d, const QString& where, int level)
    {
        if (auto* menu = qobject_cast<QMenu*>(d)) {
            menu->hide();
            return;
        }
        auto* dialog = static_cast<QDialog*>(d);
        ++dialogs;
        const QString name = where + QStringLiteral(" → ") +
                             (d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className()) : d->objectName());
        QApplication::setActiveWindow(dialog);
        checkMessages(name);
        // A dialog of a class met before (the goods picker of many windows)
        // is looked at with every tab of it again; its buttons were clicked
        // the first time.
        const QString kind = QString::fromLatin1(d->metaObject()->className()) + u'/' + d->objectName();
        const bool again = clickedKinds_.contains(kind);
        if (level < depth_) clickedKinds_.insert(kind);
        sweep(dialog, name, again ? depth_ : level);
        if (dialog->isVisible()) dialog->reject();
        if (dialog->isVisible()) dialog->QDialog::done(QDialog::Rejected);
        checkMessages(name);
    }
};

class TestWindowTour : public QObject {
    Q_OBJECT
    QFont desktopFont_; // the platform's own, before the program chose its font

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), kScreen);
        // The windows that open one another across subsystems, as the program
        // wires them.
        RegisterSplitBundleOpener();
        // The windows in the font the program sets them in.
        desktopFont_ = QApplication::font();
        ChooseProgramFont();
        if (const int pt = qEnvironmentVariableIntValue("KZM_TOUR_FONT_PT")) {
            QFont f = QApplication::font();
            f.setPointSize(pt);
            QApplication::setFont(f);
        }
        // The offscreen screen cannot pass size hints to a window manager.
        static const QtMessageHandler shown = qInstallMessageHandler(nullptr);
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains(QLatin1String("propagateSizeHints")) && !text.contains(QLatin1String("does not support")))
                shown(type, context, text);
        });
    }

    // In the skin the books start with and in a dark one. At two places the
    // windows are also explored as a clerk does (WindowSweep): every tab,
    // and every button on them with whatever dialog, picker, list or message
    // the click opens, questions answered No; the till's payment and return
    // besides. On the server this runs every statement those windows and
    // dialogs run there, and no click may end in an error box.
    void everyWindowFitsAndShowsItsTextWhole_data()
    {
        QTest::addColumn<int>("amountDecimals");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("pointSize"); // 0: the program's font
        QTest::newRow("two places, every dialog opened") << 2 << QString() << 0;
        QTest::newRow("three places, dark") << 3 << QStringLiteral("DarkSide") << 0;
        QTest::newRow("the desktop's font at 10 points") << 2 << QString() << 10;
    }
    void everyWindowFitsAndShowsItsTextWhole()
    {
        QFETCH(int, amountDecimals);
        QFETCH(QString, skin);
        QFETCH(int, pointSize);
        const bool explore = amountDecimals == 2 && pointSize == 0;
        const QFont programFont = QApplication::font();
        const auto restoreFont = qScopeGuard([&] { QApplication::setFont(programFont); });
        if (pointSize > 0) {
            QFont f = desktopFont_;
            f.setPointSize(pointSize);
            QApplication::setFont(f);
        }
        TestDatabase db;
        MessageRecorder msgs;
        msgs.answerOthers(MsgAnswer::No);
        PreviewRecorder previews;
        SeedBooks();
        QVERIFY(ChangeSkin(skin.isEmpty() ? StoredSkinName() : skin));
        ExecSql("update kzm_xtcs set cs_xsws=?", {amountDecimals});
        AmountDecimals = amountDecimals;
        SetFileDialogHandler([](const FileDialogRequest&) { return QString(); });
        SetPrintDialogHandler([](QPrinter*) { return false; });
        const auto restore = qScopeGuard([] {
            SetFileDialogHandler(nullptr);
            SetPrintDialogHandler(nullptr);
            DropDialogAnswers();
            AmountDecimals = 2;
        });
        WindowSweep sweep(msgs, explore ? 2 : 0);
        QList<QDialog*> seen;
        const auto lookAt = [&](QDialog* w) {
            sweep.checkMessages(w->objectName());
            if (seen.contains(w)) return;
            seen << w;
            ShowAccounts(w);
            Settle();
            const QRect g = w->frameGeometry();
            if (g.width() > kScreen.width() || g.height() > kScreen.height())
                sweep.faults << w->objectName() + QStringLiteral(" 超出屏幕 %1×%2").arg(g.width()).arg(g.height());
            if (explore) Shoot(w, w->objectName());
            // The partner list its "…" button opens gets the window's height.
            for (PartnerPanel* p : w->findChildren<PartnerPanel*>()) {
                auto* pick = w->findChild<QAbstractButton*>(QStringLiteral("btnSeleGhs"));
                if (!pick || !pick->isVisibleTo(w)) continue;
                pick->click();
                Settle();
                QTableView* v = p->gridAll->findChild<QTableView*>();
                const int rows = v->viewport()->height() / v->verticalHeader()->defaultSectionSize();
                if (!p->isVisible() || rows < 8)
                    sweep.faults << w->objectName() + QStringLiteral(" 往来单位列表只显示 %1 行").arg(rows);
                sweep.look(w, w->objectName() + QStringLiteral(" 往来单位列表"));
                if (explore) Shoot(w, w->objectName() + QStringLiteral("_partners"));
                p->hide();
            }
            sweep.sweep(w, w->objectName());
        };
        {
            // Every function as the main window opens it.
            TF_MainForm main;
            sweep.faults << ClickEveryFunction(main, msgs, [&](const FunctionEntry&, QDialog* w) { lookAt(w); });
        }
        // Today's reminders, shown after login.
        QDialog* reminders = ShowWindow(Kept(daily::F_Sjtx));
        lookAt(reminders);
        delete reminders;
        if (explore) {
            // The shortfall of a receipt and of a payment below what is owed,
            // for the partner as a whole.
            for (const bool supplier : {false, true}) {
                const QString where = supplier ? QStringLiteral("F_WlzwGhs_Fukuan_Chae") : QStringLiteral("F_Wlzwkh_Sk_Chae2");
                bool asked = false;
                AnswerNextDialog<masterdata::SettlementWindow>([&](masterdata::SettlementWindow* w) {
                    sweep.look(w, w->objectName());
                    AnswerNextDialog<masterdata::ShortfallDialog>([&](masterdata::ShortfallDialog* d) {
                        asked = true;
                        sweep.look(d, where);
                        Shoot(d, where);
                        d->btnCancel->click();
                    });
                    w->tfkje->setValue(Money(1));
                    w->btnOK->click();
                    Settle();
                    w->close();
                });
                if (supplier) purchasing::RunSupplierPayment(kPartner, QString(), kMainWarehouse);
                else RunCustomerReceipt(kPartner, QString());
                DropDialogAnswers();
                sweep.checkMessages(where);
                if (!asked) sweep.faults << where + QStringLiteral(" 没有打开");
            }
            // The till's payment and the confirmation of a return at the till,
            // the cashier's way: a motor rung up by its barcode and paid (F5),
            // then taken back.
            {
                pos::TF_Posxs* till = Kept(pos::F_Posxs);
                ShowWindow(till);
                till->tbh->setFocus();
                QTest::keyClicks(till->tbh, QStringLiteral("6902"));
                QTest::keyClick(till->tbh, Qt::Key_Return);
                Settle();
                const QString bill = till->billNo();
                bool paid = false;
                AnswerNextDialog<pos::TF_Posxs_Fk>([&](pos::TF_Posxs_Fk* d) {
                    Settle();
                    sweep.look(d, QStringLiteral("F_Posxs_Fk"));
                    paid = true;
                    d->btnSave->click();
                });
                QTest::keyClick(till->tbh, Qt::Key_F5);
                Settle();
                sweep.checkMessages(QStringLiteral("F_Posxs_Fk"));
                QVERIFY(paid);
                pos::TF_Posxs_Th taking;
                ShowWindow(&taking);
                taking.txsdh->setText(bill);
                QTest::keyClick(taking.txsdh, Qt::Key_Return);
                taking.tspbh->setText(kMotor);
                QTest::keyClick(taking.tspbh, Qt::Key_Return);
                Settle();
                sweep.look(&taking, QStringLiteral("F_Posxs_Th"));
                bool asked = false;
                AnswerNextDialog<pos::TF_Posxs_Thje>([&](pos::TF_Posxs_Thje* d) {
                    sweep.look(d, QStringLiteral("F_Posxs_Thje"));
                    asked = true;
                    d->btnExit->click();
                });
                taking.post();
                sweep.checkMessages(QStringLiteral("F_Posxs_Th"));
                QVERIFY(asked);
                taking.closeWithoutAsking();
                till->closeWithoutAsking();
            }
        }
        sweep.checkMessages(QStringLiteral("F_Sjtx"));
        sweep.faults.removeDuplicates();
        for (const QString& f : std::as_const(sweep.faults)) qWarning().noquote() << f; // the whole list
        QVERIFY2(sweep.faults.isEmpty(), qPrintable(sweep.faults.join(QLatin1Char('\n'))));
    }

    // Caption and key agree: a button whose caption names a key ("查询(F2)")
    // is what that key presses, and a label naming one ("商品编号/条码(F2)：")
    // is where the key puts the cursor, in every function window as it opens.
    // (Esc is the escape test's.) The buttons' own actions are taken off for
    // the sweep: a key pressing its button shows as the button's click; a key
    // doing something else has any window it opens closed.
    void captionedKeysDoWhatTheCaptionSays()
    {
        TestDatabase db;
        MessageRecorder msgs;
        PreviewRecorder previews;
        SeedBooks();
        QVERIFY(ChangeSkin(StoredSkinName()));
        SetFileDialogHandler([](const FileDialogRequest&) { return QString(); });
        const auto restore = qScopeGuard([] {
            SetFileDialogHandler(nullptr);
            DropDialogAnswers();
        });
        const QRegularExpression named(QStringLiteral("\\((F\\d{1,2}|Del|Ctrl\\+[A-Z])\\)"));
        QStringList wrong;
        for (QDialog* w : FunctionWindows()) {
            ShowWindow(w);
            const auto press = [w](const QKeyCombination& k) {
                AnswerDialogIfShown([w](QWidget* d) { return d != w && d->isWindow(); },
                                    [](QWidget* d) { d->close(); });
                QWidget* target = QApplication::focusWidget();
                if (!target || target->window() != w) target = w;
                QTest::keyClick(target, k.key(), k.keyboardModifiers());
                Settle();
                DropDialogAnswers();
            };
            for (QLabel* l : w->findChildren<QLabel*>()) {
                const auto m = named.match(l->text());
                if (!m.hasMatch() || !Shown(l, w)) continue;
                QWidget* buddy = l->buddy();
                if (!buddy) {
                    wrong << QStringLiteral("%1 %2「%3」不知道按键去哪里").arg(w->objectName(), Where(l), l->text());
                    continue;
                }
                w->setFocus();
                press(QKeySequence::fromString(m.captured(1))[0]);
                if (!w->isVisible()) ShowWindow(w);
                QWidget* focus = QApplication::focusWidget();
                if (focus != buddy && !buddy->isAncestorOf(focus))
                    wrong << QStringLiteral("%1 %2「%3」按键后焦点在 %4")
                                 .arg(w->objectName(), Where(l), l->text(), focus ? Where(focus) : QStringLiteral("无"));
            }
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                const auto m = named.match(b->text());
                if (!m.hasMatch() || !Shown(b, w) || !b->isEnabled()) continue;
                if (auto* p = qobject_cast<QPushButton*>(b); p && p->menu()) continue; // a menu: its items carry no key
                if (auto* t = qobject_cast<QToolButton*>(b); t && t->popupMode() == QToolButton::InstantPopup) continue;
                QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
                int clicks = 0;
                QObject::connect(b, &QAbstractButton::clicked, b, [&clicks] { ++clicks; });
                press(QKeySequence::fromString(m.captured(1))[0]);
                if (!w->isVisible()) ShowWindow(w);
                if (clicks == 0) wrong << QStringLiteral("%1 %2「%3」").arg(w->objectName(), Where(b), b->text());
            }
            w->hide();
            delete w;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The help says Esc closes every window: each of them, with the focus
    // wherever the window puts it.
    void escClosesEveryWindow()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedBooks();
        QVERIFY(ChangeSkin(StoredSkinName()));
        QStringList stayed;
        QList<QDialog*> seen;
        const auto pressEsc = [&](QDialog* w) {
            if (seen.contains(w)) return;
            seen << w;
            Press(w, Qt::Key_Escape);
            Settle();
            if (w->isVisible()) stayed << w->objectName();
        };
        {
            TF_MainForm main;
            stayed << ClickEveryFunction(main, msgs, [&](const FunctionEntry&, QDialog* w) { pressEsc(w); });
        }
        QDialog* reminders = ShowWindow(Kept(daily::F_Sjtx));
        pressEsc(reminders);
        reminders->hide();
        delete reminders;
        QVERIFY2(stayed.isEmpty(), qPrintable(stayed.join(QLatin1Char(' '))));
    }

    // Every function of the main window, clicked on its button, opens its
    // window (or runs its action) through the main window's own lookup: none
    // shows the placeholder "此功能尚未完成".
    void everyFunctionOpensFromTheMainWindow()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedBooks();
        int opened = 0;
        QStringList faults;
        QSet<QString> windows;
        {
            TF_MainForm main;
            faults = ClickEveryFunction(
                main, msgs, [&](const FunctionEntry&, QDialog* w) { windows << w->objectName(); }, &opened);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(opened, 74);
        QCOMPARE(FunctionTable().size(), 74);
        // Among them the contracts and the quotations.
        QVERIFY(windows.contains(QStringLiteral("F_Htgl")));
        QVERIFY(windows.contains(QStringLiteral("F_Bjgl")));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The pickers and line dialogs the document windows open, opened the
    // clerk's way, at the same size.
    void pickersAndLineDialogsShowTheirTextWhole_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("the books' skin") << QString();
        QTest::newRow("dark") << QStringLiteral("DarkSide");
    }
    void pickersAndLineDialogsShowTheirTextWhole()
    {
        QFETCH(QString, skin);
        TestDatabase db;
        MessageRecorder msgs;
        SeedBooks();
        QVERIFY(ChangeSkin(skin.isEmpty() ? StoredSkinName() : skin));
        // A staged line of large figures in the pickers' 所选商品: one under
        // each number or key the windows hold, so that the picker a window
        // opens lists it.
        const auto stageLargeLines = [] {
            ExecSql("delete from kzm_tempspxf");
            ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, a_name, ts_dzl, ts_zhdj, yl_djh) "
                    "select '10010001', 1234.5, 1000, 1234500, 'admin', 1, 1234.5, yl_djh from kzm_djyl");
        };
        QStringList faults;
        auto check = [&faults, &skin](QWidget* d) {
            Settle();
            for (const QString& c : CutWidgets(d)) faults << d->objectName() + QStringLiteral(": ") + c;
            // The staged lines' figures are in view without scrolling.
            for (QGroupBox* box : d->findChildren<QGroupBox*>()) {
                if (box->title() != QStringLiteral("所选商品") || !box->isVisibleTo(d)) continue;
                for (DataGrid* g : box->findChildren<DataGrid*>()) {
                    QHeaderView* h = g->view()->horizontalHeader();
                    for (int i = 0; i < g->columnCount(); ++i)
                        if (g->columnAt(i).isNumeric() && !g->view()->isColumnHidden(i) &&
                            h->sectionPosition(i) + h->sectionSize(i) > g->view()->viewport()->width())
                            faults << d->objectName() + QStringLiteral(": 所选商品的「%1」不在视野内 (%2>%3)")
                                                          .arg(g->columnAt(i).caption())
                                                          .arg(h->sectionPosition(i) + h->sectionSize(i))
                                                          .arg(g->view()->viewport()->width());
                }
            }
            for (const QString& s : StrayTexts(d)) faults << d->objectName() + QStringLiteral(" 金额: ") + s;
            for (const QString& s : StrayGridAmounts(d)) faults << d->objectName() + QStringLiteral(" 金额: ") + s;
            if (skin.isEmpty()) Shoot(d, d->objectName());
        };
        struct Opener {
            QDialog* window;
            const char* button;
            const char* dialog;
        };
        const QList<Opener> openers = {
            {Kept(F_Cgjh), "btnAddOld", "F_Cgjh_Add"},   {Kept(F_Cgth), "btnAddOld", "F_Cgth_Add"},
            {Kept(F_Spxs), "btnAddOld", "F_Spxs_Add"},   {Kept(F_Xsth), "btnAddOld", "F_Xsth_Add"},
            {Kept(F_Thxs), "btnAddOld", "F_Thxs_Add"},   {Kept(F_Kcdb), "btnAddOld", "F_Kcdb_Add"},
            {Kept(F_Bsby), "btnAddOld", "F_Bsby_Add"},   {Kept(F_Kcpd), "btnAddPdd", "F_Kcpd_Add"},
            {Kept(production::F_Lltl), "btnAddOld", "F_Lltl_Add"}, {Kept(production::F_Bmly), "btnAddOld", "F_Bmly_Add"},
            {Kept(production::F_Wfsh), "btnAddOld", "F_WfjgSele"},
            {Kept(finance::F_Fyjsr), "btn_Zjfy", "F_Fyjsr_Add"}, {Kept(finance::F_Fyjsr), "btn_Zjsr", "F_Fyjsr_Add1"},
            {Kept(finance::F_Gdzc), "btn_Zczj", "F_Gdzc_Zj"},    {Kept(finance::F_Gdzc), "btn_Zcjs", "F_Gdzc_Js"},
            {Kept(finance::F_Gdzc), "btn_Zcjz", "F_Gdzc_Qc"},
            {Kept(F_Xjyh), "btn_Chuk", "F_Xjyh_Ck"},     {Kept(F_Xjyh), "btn_Rukuan", "F_Xjyh_Jk"},
            {Kept(F_Xjyh), "btn_Yhzz", "F_Xjyh_Zz"},
            {Kept(daily::F_Khjhgl_Jh), "btnAddOld", "F_Khjhgl_Jh_Add"},
            {Kept(daily::F_Fcwxgl), "btn_Add", "F_Fcwxgl_Add"},
            {Kept(daily::F_Ywygl), "btnAdd", "F_Ywyrz_Add"},
            {Kept(daily::F_Bjgl), "btn_Add", "F_Bjgl_Add"},    {Kept(daily::F_Bjgl), "btn_Add2", "F_Bjgl_Add2"},
        };
        for (const Opener& o : openers) {
            ShowWindow(o.window);
            auto* b = o.window->findChild<QAbstractButton*>(QString::fromLatin1(o.button));
            QVERIFY2(b, o.button);
            // The clerk reaches a button on a tab page by choosing the page.
            for (QWidget* page = b; page && page != o.window; page = page->parentWidget())
                if (auto* tabs = page->parentWidget() ? qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget())
                                                      : nullptr;
                    tabs && tabs->indexOf(page) >= 0)
                    tabs->setCurrentWidget(page);
            stageLargeLines();
            bool opened = false;
            AnswerNextDialog(QString::fromLatin1(o.dialog), [&](QDialog* d) {
                opened = true;
                check(d);
                d->reject();
            });
            b->click();
            Settle();
            if (!opened) {
                DropDialogAnswers();
                faults << QString::fromLatin1(o.dialog) + QStringLiteral(" 没有打开");
            }
            o.window->hide();
        }
        // The till's gifts window, from its system menu.
        {
            QDialog* till = ShowWindow(Kept(pos::F_Posxs));
            auto* menu = till->findChild<QMenu*>(QStringLiteral("PopupMenu_Xt"));
            QVERIFY(menu);
            QAction* gifts = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("兑换赠品(&U)")) gifts = a;
            QVERIFY(gifts);
            bool opened = false;
            AnswerNextDialog(QStringLiteral("F_Dhzp"), [&](QDialog* d) {
                opened = true;
                check(d);
                d->reject();
            });
            gifts->trigger();
            Settle();
            if (!opened) {
                DropDialogAnswers();
                faults << QStringLiteral("F_Dhzp 没有打开");
            }
            till->hide();
            delete pos::F_Dhzp.data();
        }
        // Line dialogs.
        AnswerNextDialog<TF_Xsth_Sele>([&](TF_Xsth_Sele* d) {
            check(d);
            d->close();
        });
        EditCustomerReturnLine({CustomerReturnLineEdit::Mode::Add, QStringLiteral("10010001"), QStringLiteral("100001"),
                                QStringLiteral("100002"), {}, {}, {}});
        AnswerNextDialog<TF_Kcdb_Sele>([&](TF_Kcdb_Sele* d) {
            check(d);
            d->close();
        });
        EditTransferLine(
            {TransferLineRequest::Mode::AddStaged, QStringLiteral("10010001"), QStringLiteral("100001"), Money(1)});
        // The goods of the longest name and the largest prices.
        const QString screw = kLong;
        const QString mainWarehouse = QStringLiteral("100001");
        const QList<std::pair<const char*, std::function<void()>>> lineDialogs = {
            {"F_Cgjh_Sele",
             [&] {
                 EditPurchaseLine({PurchaseLineRequest::Mode::Add, screw, mainWarehouse,
                                   PurchaseLineRequest::Stock::Warehouse, QStringLiteral("100001"), {}, {}});
             }},
            {"F_Cgth_Sele",
             [&] { EditReturnLine({ReturnLineRequest::Mode::Add, screw, QStringLiteral("100001"), {}, {}}); }},
            {"F_Spxs_Sele",
             [&] { EditSaleLine({SaleLineMode::Stage, screw, {}, 0, mainWarehouse, {}}, QStringLiteral("100002")); }},
            {"F_Thxs_Sele",
             [&] {
                 EditTransferSaleLine({{}, screw, 0, QStringLiteral("10"), TransferSaleLineRequest::Target::Staging});
             }},
            {"F_Bsby_Sele", [&] { EditLossLine({LossKind::Loss, mainWarehouse, screw, Money(1), {}}); }},
            {"F_Cfkb_Sele",
             [&] { EditSplitBundleLine({CfkbKind::Split, SplitBundleLineRequest::Mode::Add, screw, {}, Money(1), {}}); }},
            {"F_Cfkb_Sele2",
             [&] {
                 EditSplitBundleLine(
                     {CfkbKind::Bundle, SplitBundleLineRequest::Mode::Add, screw, {}, Money(1), mainWarehouse});
             }},
            {"F_Kccx_Sele", [&] { EnterReferenceQuantity({QStringLiteral("j"), screw, false}); }},
            {"F_Cfkb_Add", [&] { PickSplitBundleLines({CfkbKind::Split, QStringLiteral("CF240301010001"), {}, QStringLiteral("CF240301010001")}); }},
            {"F_Cfkb_Add2", [&] { PickSplitBundleLines({CfkbKind::Bundle, QStringLiteral("KB240301010001"), {}, QStringLiteral("KB240301010001")}); }},
            {"F_Kccx_Add", [&] { Kept(F_Kccx_Add)->run(QStringLiteral("j")); }},
            {"F_Fylx", [&] { finance::EditEntryTypes({finance::EntrySide::Income}); }},
            {"F_Wfjg_Modi", [&] { production::EditOrderMaterial({QStringLiteral("WF240301010001"), 0, kLong, Money(1)}, nullptr); }},
            {"F_Wftz_Sele",
             [&] { production::AskAdjustmentQty({kLong, Money(1), [](Money) { return Outcome<>::Ok(); }}, nullptr); }},
            {"F_Wftz_Add", [&] { production::PickAdjustmentLines({QStringLiteral("100001"), QStringLiteral("普通供货商"), QStringLiteral("WT240301010001")}, nullptr); }},
        };
        for (const auto& [name, open] : lineDialogs) {
            bool opened = false;
            AnswerNextDialog(QString::fromLatin1(name), [&](QDialog* d) {
                opened = true;
                check(d);
                d->reject();
            });
            open();
            if (!opened) {
                DropDialogAnswers();
                faults << QString::fromLatin1(name) + QStringLiteral(" 没有打开");
            }
        }
        // The audit boxes of the waiting documents.
        AnswerNextDialog<TF_Cgjh_Check>([&](TF_Cgjh_Check* d) {
            check(d);
            d->close();
        });
        AskPendingAudit({QStringLiteral("JH240301010001"), QStringLiteral("P-0001"), QStringLiteral("2024-03-01"),
                         QStringLiteral("华东五金"), QStringLiteral("主仓库"), QStringLiteral("张三"),
                         QStringLiteral("admin"), Money(1305), Money(1305), 0, {}});
        AnswerNextDialog<TF_Spxs_Check>([&](TF_Spxs_Check* d) {
            check(d);
            d->close();
        });
        AuditPendingSaleInDialog({QStringLiteral("XS240301010002"), QStringLiteral("P-0002"),
                                  QStringLiteral("2024-03-01"), QStringLiteral("华南商贸"), QStringLiteral("主仓库"),
                                  QStringLiteral("张三"), QStringLiteral("admin"), Money(100), Money(100), 0, {}});
        // A new goods item with its opening stock's warehouse beside it.
        TF_Spxxgl_Add* goods = Kept(F_Spxxgl_Add);
        ShowWindow(goods);
        goods->findChild<QWidget*>(QStringLiteral("g_kc"))->setFocus();
        Settle();
        QVERIFY(goods->findChild<QWidget*>(QStringLiteral("RzPanel_Ck"))->isVisible());
        check(goods);
        delete goods;
        QCOMPARE(PendingDialogAnswers(), 0);
        // Kept windows go with the books they were opened on.
        QList<QPointer<QDialog>> kept;
        for (QDialog* w : std::initializer_list<QDialog*>{F_Cgjh_Add, F_Cgth_Add, F_Spxs_Add, F_Xsth_Add, F_Thxs_Add,
                                                          F_Kcdb_Add, F_Bsby_Add, F_Kcpd_Add, F_Xsth_Sele, F_Kcdb_Sele,
                                                          F_Cgjh_Check, F_Spxs_Check, F_Cgjh_Sele, F_Cgth_Sele,
                                                          F_Spxs_Sele, F_Thxs_Sele, F_Bsby_Sele, F_Cfkb_Sele,
                                                          F_Cfkb_Sele2, F_Kccx_Sele, F_Cfkb_Add, F_Cfkb_Add2,
                                                          F_Kccx_Add, F_Xjyh_Ck, F_Xjyh_Jk, F_Xjyh_Zz})
            kept << w;
        for (const Opener& o : openers) kept << o.window;
        for (QDialog* w : FunctionWindows()) kept << w;
        for (const QPointer<QDialog>& w : kept) delete w.data();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // No list of one window is a list of another: a window that opens its
    // list with its own statement never changes what another window shows.
    void everyWindowKeepsItsOwnLists()
    {
        TestDatabase db;
        QList<QDialog*> windows = FunctionWindows();
        windows << Kept(F_Cgjh_Add) << Kept(F_Cgth_Add) << Kept(F_Spxs_Add) << Kept(F_Xsth_Add) << Kept(F_Thxs_Add)
                << Kept(F_Kcdb_Add) << Kept(F_Bsby_Add) << Kept(F_Kcpd_Add) << Kept(F_Spxs_Import)
                << Kept(F_Spxs_Cgd_Import) << Kept(F_Cgjh_Import) << Kept(F_Kcdb_Import) << Kept(F_Spxs_Sele)
                << Kept(F_Xsth_Sele) << Kept(F_Spxs_Kh) << Kept(F_Cgth_Zdth);
        QHash<Query*, QString> owner;
        QStringList shared;
        for (QDialog* w : windows)
            for (DataGrid* g : w->findChildren<DataGrid*>()) {
                if (g->window() != w) continue; // a window within a window: counted as itself
                Query* q = g->query();
                if (!q) continue;
                const QString other = owner.value(q);
                if (!other.isEmpty() && other != w->objectName())
                    shared << QStringLiteral("%1: %2 / %3")
                                  .arg(q->objectName(), qMin(other, w->objectName()), qMax(other, w->objectName()));
                owner.insert(q, w->objectName());
            }
        shared.removeDuplicates();
        QList<QPointer<QDialog>> kept;
        for (QDialog* w : windows)
            if (!kept.contains(w)) kept << w;
        for (const QPointer<QDialog>& w : kept) delete w.data();
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QLatin1Char('\n'))));
    }
};

int Main(int argc, char** argv)
{
    // An offscreen screen of the clerk's size (unless run on a real X server
    // of that size: KZM_TOUR_ON_X=1 xvfb-run -s "-screen 0 1366x768x24" …).
    if (qEnvironmentVariableIsSet("KZM_TOUR_ON_X")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        QApplication app(argc, argv);
        WatchDialogs();
        TestWindowTour t;
        return QTest::qExec(&t, argc, argv);
    }
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    f.write(QStringLiteral("{\"screens\":[{\"name\":\"clerk\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                           "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}")
                .arg(kScreen.width())
                .arg(kScreen.height())
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    QApplication app(argc, argv);
    WatchDialogs();
    TestWindowTour t;
    return QTest::qExec(&t, argc, argv);
}

KZM_TEST_MAIN(Main)

} // namespace test_window_tour

#include "test_window_tour.moc"
