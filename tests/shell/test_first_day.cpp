// A new clerk's first day, in the order the clerk meets things: the first
// login and the first save on new books, the help page, a goods item added in
// a class; the purchase and sales windows each with its own waiting
// documents (whichever is used first); the partner pickers; the balances; a
// customer return of a discounted sale; the keys of line dialogs, pickers and
// the stocktake entry.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/passwords.h"
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "inventory/kcpd_add.h"
#include "inventory/engine/kcpd_posting.h"
#include "masterdata/ghsgl.h"
#include "masterdata/goodsclass.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxgl_edit.h"
#include "messages.h"
#include "platform/grid.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjh_add.h"
#include "purchasing/cgjh_pending.h"
#include "purchasing/cgjh_sele.h"
#include "sales/spxs.h"
#include "sales/spxs_add.h"
#include "sales/spxs_save.h"
#include "sales/thxs.h"
#include "sales/xsth.h"
#include "sales/engine/xsth_rules.h"
#include "sales/xsth_sele.h"
#include "shell/login.h"
#include "shell/mainform_functions.h"
#include "shell/rjbz.h"
#include "shell/subsystems.h"
#include "shell/xtwh.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QtTest>

#include "masterdata/engine/namespace.h"
#include "admin/engine/namespace.h"
#include "inventory/engine/namespace.h"
#include "purchasing/engine/namespace.h"
#include "sales/engine/namespace.h"

namespace test_first_day {

using namespace masterdata;
using namespace admin;
using namespace inventory;
using namespace purchasing;
using namespace sales;

namespace {

const QString kSupplier = QStringLiteral("100002");
const QString kCustomer = QStringLiteral("100002");
const QString kScrew = QStringLiteral("10010001");

// Goods with a barcode and stock; partners besides the defaults. No handler:
// the books are new.
void SeedGoodsAndPartners()
{
    CurrentOperatorName = QStringLiteral("admin");
    CurrentOperatorRole = QStringLiteral("100001");
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, ghs_lwje2, "
            "ghs_default, ghs_pl, ghs_forbid) values (?, '华东五金', 'HDWJ', '李四', '021-555', '上海', 140, 140, 0, 0, 0)",
            {kSupplier});
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_lwje, kh_default, kh_pl, "
            "kh_forbid) values (?, '华南商贸', 'HNSM', '王五', '020-1234', '广州', 1312.5, 0, 0, 0)",
            {kCustomer});
    ExecSql("insert into kzm_goodsclass (gc_name, gc_pid, gc_cid, gc_sn) values ('五金', 1, 2, '1000')");
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_xspl, g_jy, g_sptm, "
            "dw_name, gg_name, color_name, gc_cid, gc_sn) "
            "values (?, '螺丝', 'LS', 25, 38, 10, 25, 25, 0, 0, 0, '6901', '盒', 'M6', '红色', 2, '1000')",
            {kScrew});
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values ('100001', ?, 10, 25, 0)", {kScrew});
}

void SeedHandler()
{
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values ('100002', '张三', 0, 0, 1, 1, 1)");
}

void Settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

template <class T>
T* Open(QPointer<T>& w)
{
    Kept(w)->show();
    QApplication::setActiveWindow(w);
    Settle();
    return w;
}

// Presses a key where the clerk's focus is in the window.
void Press(QWidget* window, int key)
{
    QApplication::setActiveWindow(window);
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window) target = window;
    QTest::keyClick(target, Qt::Key(key));
}

bool Errors(const MessageRecorder& msgs)
{
    for (const MsgRecord& m : msgs.messages())
        if (m.kind == MsgKind::Error || m.text.contains(QStringLiteral("找不到字段"))) return true;
    return false;
}

// Scans the goods into the window's document and saves it to wait for audit.
void SavePendingSale(TF_Spxs* w)
{
    w->cxPage->setCurrentIndex(0);
    w->tSptm->setText(QStringLiteral("6901"));
    w->tSptmEnter();
    AnswerNextDialog<TF_Spxs_Save>([](TF_Spxs_Save* d) {
        d->rNoChk->setChecked(true);
        d->btnOKClick();
    });
    Press(w, Qt::Key_F5);
}

void SavePendingReceipt(TF_Cgjh* w)
{
    w->cxPage->setCurrentIndex(0);
    w->tSptm->setText(QStringLiteral("6901"));
    w->tSptmEnter();
    AnswerNextDialog<TF_Cgjh_Save>([](TF_Cgjh_Save* d) {
        d->rbUnchecked->setChecked(true);
        d->btnOKClick();
    });
    Press(w, Qt::Key_F5);
}

int VisibleRows(DataGrid* g)
{
    QTableView* v = g->findChild<QTableView*>();
    return v->viewport()->height() / v->verticalHeader()->defaultSectionSize();
}

} // namespace

class TestFirstDay : public QObject {
    Q_OBJECT
private slots:
    // The account panels show the totals the engines give, as in the program.
    void initTestCase() { RegisterSubsystems(); }

    // A failed check leaves its windows: they go before the next books.
    void cleanup()
    {
        DropDialogAnswers();
        delete F_Cgjh.data();
        delete F_Spxs.data();
        delete F_Thxs.data();
        delete F_Xsth.data();
        delete F_Ghsgl.data();
        delete F_Kcpd_Add.data();
        delete F_Login.data();
        delete F_Spxxgl.data();
    }

    // New books: the login says the administrator's password is empty, the
    // first save says where handlers come from.
    void firstUse()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedGoodsAndPartners();
        TF_Login* login = Open(F_Login);
        QVERIFY(login->lFirstUse->isVisible());
        QVERIFY(login->lFirstUse->text().contains(QStringLiteral("admin")));
        QVERIFY(login->lFirstUse->text().contains(QStringLiteral("密码为空")));
        login->hide();
        SetOperatorPassword(QueryInt("select id from kzm_admin where a_name='admin'"), QStringLiteral("x1"));
        login->show();
        Settle();
        QVERIFY(!login->lFirstUse->isVisible()); // a password is set: nothing to tell
        delete login;

        TF_Spxs* w = Open(F_Spxs);
        w->tSptm->setText(QStringLiteral("6901"));
        w->tSptmEnter();
        msgs.clear();
        QVERIFY(!w->btnOKClick());
        QCOMPARE(msgs.texts().size(), 1);
        const QString refusal = msgs.lastText();
        QVERIFY2(refusal.startsWith(QStringLiteral("请选择经办人！")), qPrintable(refusal));
        QVERIFY2(refusal.contains(QStringLiteral("系统设置 → 员工设置")), qPrintable(refusal));
        // With a handler of sales the refusal is the plain one.
        ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
                "values ('100003', '采购员', 0, 0, 1, 0, 0)");
        msgs.clear();
        w->btnOKClick();
        QVERIFY(msgs.lastText().contains(QStringLiteral("员工设置"))); // a purchase handler is no sales handler
        ExecSql("update kzm_user set u_xs=1 where u_sn='100003'");
        w->comUser->setCurrentIndex(w->comUser->findText(QStringLiteral("新增经办人.....")));
        msgs.clear();
        DropDialogAnswers();
        w->btnOKClick();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("请选择经办人！")});
        w->closeWithoutAsking();
        delete w;
    }

    // The help page says where every function of the main window really is.
    void helpSaysWhereFunctionsAre()
    {
        TestDatabase db;
        QFile page(db.path() + QStringLiteral("/readme.htm"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString help = QString::fromUtf8(page.readAll());
        const QHash<int, QString> groups = {{0, QStringLiteral("主窗口顶部")}, {1, QStringLiteral("采购管理")},
                                            {2, QStringLiteral("销售管理")},   {3, QStringLiteral("库存管理")},
                                            {4, QStringLiteral("统计分析")},   {5, QStringLiteral("日常管理")},
                                            {6, QStringLiteral("系统设置")},   {7, QStringLiteral("生产管理")},
                                            {8, QStringLiteral("应收应付")}};
        QStringList missing;
        for (const FunctionButton& b : FunctionButtons()) {
            if (b.kind == ButtonKind::Picture) continue;
            const FunctionEntry* f = FindFunction(QString::fromLatin1(b.handler));
            if (!f || !f->window) continue; // not built: the page says such buttons do nothing yet
            // A tile by its group; a shortcut beside the tiles by its caption
            // wherever the page puts it.
            const QString where = b.kind == ButtonKind::Shortcut
                                      ? QStringLiteral(" → ") + QString::fromUtf8(b.caption)
                                      : groups.value(b.panel) + QStringLiteral(" → ") + QString::fromUtf8(b.caption);
            if (!help.contains(where)) missing << where;
        }
        CurrentOperatorRole = QStringLiteral("100001");
        TF_Xtwh hub;
        for (QPushButton* b : hub.findChildren<QPushButton*>()) {
            if (b->isHidden()) continue;
            const QString where = QStringLiteral("系统设置 → 系统维护 → ") + b->text();
            if (!help.contains(where)) missing << where;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QVERIFY(!help.contains(QStringLiteral("在“库存管理”中录入期初库存")));

        // And the other way: every "组 → 功能" the page names is a button of
        // that group (or of the maintenance hub, or a shortcut) that opens
        // something, and a third step is a button of the window it opens.
        QStringList wrong;
        QList<QPointer<QDialog>> opened;
        const auto closeOpened = qScopeGuard([&] {
            for (const QPointer<QDialog>& w : opened) delete w.data();
        });
        // A step may itself hold "、" (the caption "拆分、捆绑").
        const QRegularExpression path(QStringLiteral("[^\\s<>“”（）()，。；、]+(?: → [^\\s<>“”（）()，。；]+)+"));
        for (const auto& m : path.globalMatch(help)) {
            const QStringList steps = m.captured().split(QStringLiteral(" → "));
            const int panel = groups.key(steps[0], -1);
            const bool shortcut = steps[0] == QStringLiteral("快捷按钮");
            if (panel < 0 && !shortcut) continue; // "登录后 → …": not a place in the main window
            if (steps[0] == QStringLiteral("系统设置") && steps[1] == QStringLiteral("系统维护") && steps.size() > 2) {
                bool found = false;
                for (QPushButton* b : hub.findChildren<QPushButton*>())
                    found = found || (!b->isHidden() && b->text() == steps[2]);
                if (!found) wrong << m.captured();
                continue;
            }
            const FunctionEntry* f = nullptr;
            const auto findButton = [&](const QString& caption) {
                const FunctionEntry* found = nullptr;
                for (const FunctionButton& b : FunctionButtons())
                    if (b.kind != ButtonKind::Picture && QString::fromUtf8(b.caption) == caption &&
                        (shortcut ? b.kind == ButtonKind::Shortcut : b.panel == panel))
                        found = FindFunction(QString::fromLatin1(b.handler));
                return found;
            };
            f = findButton(steps[1]);
            if (!f && steps.size() == 2 && steps[1].contains(QStringLiteral("、"))) {
                // "A、B": each a function of the group.
                bool all = true;
                for (const QString& one : steps[1].split(QStringLiteral("、"))) {
                    const FunctionEntry* e = findButton(one);
                    all = all && e && (e->window || e->action);
                }
                if (!all) wrong << m.captured();
                continue;
            }
            if (!f || (!f->window && !f->action)) {
                wrong << m.captured();
                continue;
            }
            if (steps.size() > 2 && f->window) {
                QDialog* w = f->window();
                opened << w;
                bool found = false;
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                    found = found || b->text().startsWith(steps[2]);
                if (!found) wrong << m.captured();
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // F1 opens the help page in the desktop's browser; without one the clerk
    // learns where the page is.
    void helpWithoutBrowserSaysWhereThePageIs()
    {
        TestDatabase db;
        MessageRecorder msgs;
        QUrl opened;
        OpenHelpPage([&](const QUrl& url) {
            opened = url;
            return true;
        });
        const QString page = QDir(db.path()).filePath(QStringLiteral("readme.htm"));
        QCOMPARE(opened, QUrl::fromLocalFile(page));
        QCOMPARE(msgs.texts().size(), 0);
        OpenHelpPage([](const QUrl&) { return false; });
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY2(msgs.lastText().contains(QDir::toNativeSeparators(page)), qPrintable(msgs.lastText()));
    }

    // A goods item added from the goods list takes the class selected there.
    void newGoodsTakesTheSelectedClass()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedGoodsAndPartners();
        TF_Spxxgl* list = Open(F_Spxxgl);
        QVERIFY(list->classPane->tree->selectKey(2));
        QString className;
        qint64 classKey = 0;
        AnswerNextDialog<TF_Spxxgl_Add>([&](TF_Spxxgl_Add* d) {
            className = d->gc_name->text();
            classKey = d->classKey;
            d->close();
        });
        list->btnAdd2Click();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(className, QStringLiteral("五金"));
        QCOMPARE(classKey, qint64(2));
        // The root selected: no class taken.
        list->classPane->tree->selectRoot();
        AnswerNextDialog<TF_Spxxgl_Add>([&](TF_Spxxgl_Add* d) {
            className = d->gc_name->text();
            d->close();
        });
        list->btnAdd2Click();
        QCOMPARE(className, QString());
        delete list;
        delete F_Spxxgl_Add.data();
    }

    // The purchase and sales windows each keep their own waiting documents:
    // saving one kind never breaks the list of the other, whichever window
    // was opened first.
    void waitingDocumentsInBothOrders_data()
    {
        QTest::addColumn<bool>("purchaseFirst");
        QTest::newRow("purchase tab first, then a waiting sale") << true;
        QTest::newRow("sales tab first, then a waiting receipt") << false;
    }
    void waitingDocumentsInBothOrders()
    {
        QFETCH(bool, purchaseFirst);
        TestDatabase db;
        MessageRecorder msgs;
        SeedGoodsAndPartners();
        SeedHandler();
        TF_Cgjh* cgjh = Open(F_Cgjh);
        TF_Spxs* spxs = Open(F_Spxs);
        QWidget* first = purchaseFirst ? static_cast<QWidget*>(cgjh) : spxs;
        // The clerk looks at the first window's waiting tab and leaves it.
        if (purchaseFirst) cgjh->cxPage->setCurrentIndex(1), cgjh->btnSearch2Click();
        else spxs->cxPage->setCurrentIndex(1), spxs->btnSearch2Click();
        Press(first, Qt::Key_Escape);
        Settle();
        QVERIFY(!first->isVisible());
        // The other window saves a document to wait for audit.
        if (purchaseFirst) {
            spxs->show();
            Settle();
            SavePendingSale(spxs);
        } else {
            cgjh->show();
            Settle();
            SavePendingReceipt(cgjh);
        }
        Settle();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY2(!Errors(msgs), qPrintable(msgs.texts().join(QLatin1Char('\n'))));
        QCOMPARE(QueryScalar("select count(*) from kzm_shdj where sh_flag=?", {purchaseFirst ? "xs" : "cj"}),
                 QString("1"));
        // Each window lists its own kind, with its own partner column.
        QVERIFY(cgjh->Q_Shdj != spxs->Q_Shdj);
        cgjh->show();
        cgjh->cxPage->setCurrentIndex(1);
        cgjh->btnSearch2Click();
        spxs->show();
        spxs->cxPage->setCurrentIndex(1);
        spxs->btnSearch2Click();
        Settle();
        QVERIFY(cgjh->Q_Shdj->hasField(QStringLiteral("ghs_name")));
        QVERIFY(spxs->Q_Shdj->hasField(QStringLiteral("kh_name")));
        QCOMPARE(cgjh->Q_Shdj->recordCount(), purchaseFirst ? 0 : 1);
        QCOMPARE(spxs->Q_Shdj->recordCount(), purchaseFirst ? 1 : 0);
        QVERIFY2(!Errors(msgs), qPrintable(msgs.texts().join(QLatin1Char('\n'))));
        cgjh->closeWithoutAsking();
        spxs->closeWithoutAsking();
        delete cgjh;
        delete spxs;
        delete F_Spxs_Save.data();
        delete F_Cgjh_Save.data();
    }

    // The "…" button of the purchase, sales and transfer-sale windows lists
    // every partner on the tab "全部…信息", in the room of the lines; a
    // search typed in the partner field shows in the panel's search box and
    // filters; Enter takes a single match.
    void partnerPickersListEveryone_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("采购进货") << QStringLiteral("F_Cgjh");
        QTest::newRow("商品销售") << QStringLiteral("F_Spxs");
        QTest::newRow("调货销售") << QStringLiteral("F_Thxs");
    }
    void partnerPickersListEveryone()
    {
        QFETCH(QString, window);
        TestDatabase db;
        MessageRecorder msgs;
        SeedGoodsAndPartners();
        SeedHandler();
        TForm* w = window == QLatin1String("F_Cgjh")   ? static_cast<TForm*>(Open(F_Cgjh))
                   : window == QLatin1String("F_Spxs") ? static_cast<TForm*>(Open(F_Spxs))
                                                        : static_cast<TForm*>(Open(F_Thxs));
        w->resize(1000, 600);
        Settle();
        PartnerPanel* panel = w->findChild<PartnerPanel*>();
        auto* field = w->findChild<QLineEdit*>(window == QLatin1String("F_Cgjh") ? "tghs" : "tkh");
        auto* pick = w->findChild<QAbstractButton*>("btnSeleGhs");
        QVERIFY(panel && field && pick);
        // The field holds the default partner; the button lists everyone.
        QVERIFY(!field->text().isEmpty());
        pick->click();
        Settle();
        QVERIFY(panel->isVisible());
        if (panel->page) QCOMPARE(panel->page->currentIndex(), 0);
        QCOMPARE(panel->gridAll->rowCount(), 2);
        QVERIFY2(VisibleRows(panel->gridAll) >= 8, qPrintable(QString::number(VisibleRows(panel->gridAll))));
        // Typing in the field searches; the search shows in the panel.
        field->setText(QStringLiteral("华"));
        emit field->textEdited(field->text());
        QCOMPARE(panel->tkey->text(), QStringLiteral("华"));
        QCOMPARE(panel->gridAll->rowCount(), 1);
        // Hidden and shown again by typing: the kept search still applies.
        Press(w, Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(w->isVisible()); // Esc hid the panel, not the window
        field->setText(QStringLiteral("华南"));
        emit field->textEdited(field->text());
        QCOMPARE(panel->gridAll->rowCount(), window == QLatin1String("F_Cgjh") ? 0 : 1);
        // The button again: everyone, the search cleared.
        pick->click();
        Settle();
        QCOMPARE(panel->tkey->text(), QString());
        QCOMPARE(panel->gridAll->rowCount(), 2);
        // Enter in the search box takes a single match.
        panel->tkey->setText(window == QLatin1String("F_Cgjh") ? QStringLiteral("五金") : QStringLiteral("商贸"));
        panel->tkey->setFocus();
        Press(w, Qt::Key_Return);
        QVERIFY(!panel->isVisible());
        QCOMPARE(field->text(), window == QLatin1String("F_Cgjh") ? QStringLiteral("华东五金") : QStringLiteral("华南商贸"));
        w->closeWithoutAsking();
        delete w;
    }

    // What is owed reads the same everywhere: the caption says who owes whom,
    // the amount is signed only when it runs against the caption.
    void balancesReadTheSameEverywhere()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedGoodsAndPartners();
        SeedHandler();
        // The balances as the ledgers keep them: each partner's opening row.
        const auto ledger = [](const QString& kind, const QString& partner, const QString& no, const QString& date,
                               const QString& opening, const QString& paid) {
            ExecSql("insert into kzm_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_type, k_djlx, k_ghskh) "
                    "values (?, ?, 0, ?, ?, ?, ?, ?)",
                    {no, date, Money::fromString(paid), Money::fromString(opening), kind, no.left(2), partner});
            RecomputeLedgerFrom(partner, kind, date);
        };
        ledger("ghs", kSupplier, "YF240101010001", "2024-01-01", "140", "0");
        ledger("kh", kCustomer, "YS240101010001", "2024-01-01", "1312.5", "0");
        TF_Cgjh* cgjh = Open(F_Cgjh);
        cgjh->RzPanel_Ghs1->showFor(kSupplier);
        QCOMPARE(cgjh->RzPanel_Ghs1->lUnpaid->text(), QStringLiteral("140.00 元"));
        TF_Ghsgl* list = Open(F_Ghsgl);
        DataGrid* g = list->findChild<DataGrid*>(QStringLiteral("cxGrid"));
        QVERIFY(g);
        int col = -1;
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->columnAt(i).caption() == QStringLiteral("我方应付金额")) col = i;
        QVERIFY(col >= 0);
        QVERIFY(g->query()->locate(QStringLiteral("ghs_sn"), kSupplier));
        QCOMPARE(g->cellText(g->currentRow(), col), QStringLiteral("￥140.00"));
        list->close();
        // Paid in advance: against the caption, below zero.
        ledger("ghs", kSupplier, "FK240102010001", "2024-01-02", "0", "170");
        cgjh->RzPanel_Ghs1->showFor(kSupplier);
        QCOMPARE(cgjh->RzPanel_Ghs1->lUnpaid->text(), QStringLiteral("-30.00 元"));
        TF_Spxs* spxs = Open(F_Spxs);
        spxs->RzPanel_Kh1->showFor(kCustomer);
        QCOMPARE(spxs->RzPanel_Kh1->lUnpaid->text(), QStringLiteral("1,312.50 元"));
        cgjh->closeWithoutAsking();
        spxs->closeWithoutAsking();
        delete cgjh;
        delete spxs;
        delete list;
    }

    // A sale line of 5 at 38.00 less 10% (171.00) returned: the return shows
    // and proposes the price charged, and the line dialog's history shows the
    // price each sale charged. Enter confirms the dialog.
    void returnOfADiscountedSale()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedGoodsAndPartners();
        SeedHandler();
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, ls_qk, a_name) "
                "values ('XS240301010001', ?, '100001', '100002', '2024-03-01', 171, 171, 0, 'admin')",
                {kCustomer});
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
                "values ('XS240301010001', ?, 38, 5, 171, 0.9, 171, 'admin')",
                {kScrew});
        TF_Xsth* w = Open(F_Xsth);
        const QString no = w->gldjh->text();
        QVERIFY(CopySaleLineToReturn(PostingContext::Current(), QueryInt("select id from kzm_lsxssp"), no));
        w->openLines();
        QCOMPARE(w->cxGridView->rowCount(), 1);
        QCOMPARE(w->cxGridView->cellText(0, 4), QStringLiteral("34.20")); // 单价
        QCOMPARE(w->cxGridView->cellText(0, 6), QStringLiteral("171.00")); // 总金额
        QStringList shown;
        AnswerNextDialog<TF_Xsth_Sele>([&](TF_Xsth_Sele* d) {
            shown << d->tgsj->value().toString() << d->tsl->value().toString() << d->cxGridXs->cellText(0, 2)
                  << d->cxGridXs->cellText(0, 4);
            d->tsl->setFocus();
            Press(d, Qt::Key_Return); // Enter confirms
            if (d->isVisible()) d->close();
        });
        w->cxGridView->setCurrentRow(0);
        w->btnModiClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        // Proposed: the price charged; the history's 销售单价 is what each sale charged.
        QCOMPARE(shown, QStringList({"34.2", "5", "34.20", "171.00"}));
        // Confirmed unchanged: the refund is what the sale charged.
        QCOMPARE(Rows("select th_dj, th_sl, th_zje, th_dzl from kzm_xsthsp where gl_djh=?", {no}),
                 QStringList{"34.2|5|171|1"});
        w->closeWithoutAsking();
        delete w;
        delete F_Xsth_Sele.data();
    }

    // In a goods picker Enter in the search takes the single match into its
    // line dialog, where Enter confirms.
    void enterTakesASingleMatch()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedGoodsAndPartners();
        SeedHandler();
        TF_Cgjh* w = Open(F_Cgjh);
        int staged = -1;
        AnswerNextDialog<TF_Cgjh_Add>([&](TF_Cgjh_Add* d) {
            AnswerNextDialog<TF_Cgjh_Sele>([](TF_Cgjh_Sele* s) {
                s->tsl->setValue(Money(3));
                s->tsl->setFocus();
                Press(s, Qt::Key_Return);
                if (s->isVisible()) s->close();
            });
            d->tkey->setText(QStringLiteral("LS"));
            d->tkey->setFocus();
            Press(d, Qt::Key_Return);
            staged = d->cxGridSel->rowCount();
            d->btnOKClick();
            if (d->isVisible()) d->close();
        });
        w->btnAddOldClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(staged, 1);
        QCOMPARE(Rows("select g_sn, jh_sl from kzm_jhsp where j_sn=?", {w->jsn->text()}),
                 QStringList{kScrew + "|3"});
        w->closeWithoutAsking();
        delete w;
        delete F_Cgjh_Add.data();
        delete F_Cgjh_Sele.data();
    }

    // The stocktake entry: "确定" keeps the counts entered, "取消" asks and
    // on "否" puts the document back as the dialog found it.
    void stocktakeEntryKeepsOrPutsBack()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedGoodsAndPartners();
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jy, gc_cid, gc_sn, dw_name) "
                "values ('10010002', '垫圈', 'DQ', 0, 2, '1000', '套')");
        ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values ('100001', '10010002', 4, 1, 0)");
        TF_Kcpd_Add* w = Kept(F_Kcpd_Add);
        w->request = {};
        w->show();
        Settle();
        const QString no = w->gldjh->text();
        w->cxGridGoods->setCurrentRow(0);
        w->btnOKClick();
        w->tpdsl->setValue(Money(8));
        w->btnOk2Click();
        QVERIFY(w->btnSave->text().contains(QStringLiteral("确定")));
        Press(w, Qt::Key_F5); // 确定: kept, nothing asked
        QVERIFY(!w->isVisible());
        QCOMPARE(msgs.texts(), QStringList());
        const QStringList kept = Rows("select g_sn, pd_sl from kzm_kcpd where gl_djh=? order by id", {no});
        QCOMPARE(kept, QStringList{kScrew + "|8"});

        // Reopened on the document: a count changed, a line added, the first
        // deleted, then 取消.
        StocktakeEntryRequest modify;
        modify.mode = StocktakeEntryRequest::Mode::Modify;
        modify.docNo = no;
        modify.date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        modify.warehouseName = QStringLiteral("主仓库");
        modify.operatorName = QStringLiteral("admin");
        auto change = [&] {
            w->request = modify;
            w->show();
            Settle();
            w->cxGridPd->setCurrentRow(0);
            w->btnModiClick();
            w->tpdsl->setValue(Money(9));
            w->btnOk2Click();
            w->cxGridGoods->setCurrentRow(1);
            w->btnOKClick();
            w->tpdsl->setValue(Money(2));
            w->btnOk2Click();
            QCOMPARE(Rows("select g_sn, pd_sl from kzm_kcpd where gl_djh=? order by id", {no}),
                     QStringList({kScrew + "|9", "10010002|2"}));
        };
        change();
        msgs.clear();
        msgs.answer(MsgAnswer::Cancel);
        Press(w, Qt::Key_Escape); // 取消, then "取消": the dialog stays
        QVERIFY(w->isVisible());
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("当前单据还未保存，是否保存？")});
        msgs.answer(MsgAnswer::No);
        w->btnExit->click(); // 取消, then "否": put back
        QVERIFY(!w->isVisible());
        QCOMPARE(Rows("select g_sn, pd_sl from kzm_kcpd where gl_djh=? order by id", {no}), kept);
        // "是" keeps the changes.
        change();
        msgs.answer(MsgAnswer::Yes);
        w->btnExit->click();
        QCOMPARE(Rows("select g_sn, pd_sl from kzm_kcpd where gl_djh=? order by id", {no}),
                 QStringList({kScrew + "|9", "10010002|2"}));
        delete w;
    }
};

KZM_TEST(TestFirstDay)

} // namespace test_first_day

#include "test_first_day.moc"
