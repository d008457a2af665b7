// The goods windows where the behaviour lives in the window: the list's
// search box and keys, the class click, the forbid command and printing; the
// add window's order of checks and questions and what it keeps for the next
// item; the quick add window's hand-back; the dictionaries and named prices
// writing into their opener.
#include "core/codes.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "platform/combos.h"
#include "dialogs.h"
#include "messages.h"
#include "masterdata/dwgl.h"
#include "masterdata/goodsclass.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxgl_edit.h"
#include "masterdata/spxxgl_price.h"
#include "masterdata/engine/spxxgl_rules.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "masterdata/engine/namespace.h"

namespace test_goods_windows {

using namespace masterdata;

qint64 PutClass(const QString& code, qint64 parentKey, const QString& name)
{
    const qint64 key = QueryScalar("select max(gc_cid)+1 from kzm_goodsclass").toLongLong();
    ExecSql("insert into kzm_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values (?,?,'',?,?)",
            {code, name, SqlValue(parentKey), SqlValue(key)});
    return key;
}

void PutGoods(const QString& code, const QString& name, qint64 classKey, const QString& classCode,
              const QString& spec = {})
{
    GoodsInput in;
    in.classKey = classKey;
    in.classCode = classCode;
    in.code = code;
    in.name = name;
    in.unit = "盒";
    in.spec = spec;
    QVERIFY(AddGoods(in));
}

// A database with two classes whose codes look alike, and goods in each.
struct Books : TestDatabase {
    qint64 a = 0, a1 = 0, b = 0;
    Books()
    {
        a = PutClass("1001", 1, "五金");
        a1 = PutClass("1001100", a, "螺丝");
        b = PutClass("1100", 1, "电子");
        PutGoods("G1", "螺丝钉", a1, "1001100", "M6-20");
        PutGoods("G2", "垫圈", a, "1001");
        PutGoods("G3", "电阻", b, "1100");
    }
    ~Books()
    {
        // Windows go before the database they read.
        delete F_Spxxgl;
        delete F_Cgjh_Goods_Add;
        delete F_Spxxgl_Price;
        delete F_Dwgl;
    }
};

QStringList Shown(Query* q)
{
    QStringList l;
    for (int i = 0; i < q->recordCount(); ++i) l << q->text(i, q->fieldIndex("g_sn"));
    return l;
}

// Shows the window as the active one, so keys and focus behave as on a desktop.
void ShowActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Picks the action item of the combo the way a user does (activation).
void PickActionItem(QComboBox* combo)
{
    const int i = FindComboCode(combo, kActionCode);
    QVERIFY(i >= 0);
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// A key typed by the user: it goes to the focused control first.
void Press(QWidget* window, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window, key);
}

class TestGoodsWindows : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ClearProgramState(); }

    void listSearchAndKeys()
    {
        Books db;
        ShowActive(Kept(F_Spxxgl));
        Query* q = GoodsListQuery();
        QCOMPARE(Shown(q), QStringList({"G1", "G2", "G3"})); // the balancing goods never shows
        QCOMPARE(F_Spxxgl->cxGrid->footerDisplay("g_name"), QString("3"));

        Press(F_Spxxgl, Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), F_Spxxgl->tkey);
        // Short code, any case; a hyphen or a full stop cannot be typed.
        QTest::keyClicks(F_Spxxgl->tkey, "l-s.d");
        QCOMPARE(F_Spxxgl->tkey->text(), QString("lsd"));
        QCOMPARE(Shown(q), QStringList({"G1"}));
        F_Spxxgl->tkey->setText("m6"); // the specification counts too
        QCOMPARE(Shown(q), QStringList({"G1"}));
        F_Spxxgl->tkey->clear();
        QCOMPARE(q->recordCount(), 3);

        // A class click shows the class and its subclasses by code prefix and
        // replaces the search.
        F_Spxxgl->tkey->setText("垫");
        GoodsClassTree* tree = F_Spxxgl->classPane->tree;
        QVERIFY(tree->selectKey(db.b));
        emit tree->classClicked(tree->currentCode());
        QCOMPARE(Shown(q), QStringList({"G3"}));
        QCOMPARE(F_Spxxgl->tkey->text(), QString());
        QVERIFY(tree->selectKey(db.a));
        emit tree->classClicked(tree->currentCode());
        QCOMPARE(Shown(q), QStringList({"G1", "G2"}));
        emit tree->classClicked(QString()); // the root
        QCOMPARE(q->recordCount(), 3);

        // The class search selects by short code or name prefix.
        F_Spxxgl->findClass("电", false);
        QCOMPARE(tree->currentKey(), db.b);
        F_Spxxgl->findClass("无此类", true);
        QVERIFY(tree->currentIsRoot());

        Press(F_Spxxgl, Qt::Key_Escape);
        QVERIFY(!F_Spxxgl->isVisible());
        QVERIFY(!q->active());
    }

    void classMenu()
    {
        Books db;
        MessageRecorder msgs;
        Kept(F_Spxxgl)->show();
        GoodsClassTree* tree = F_Spxxgl->classPane->tree;
        tree->selectRoot();
        tree->prepareMenu();
        QVERIFY(tree->btnAdd->isEnabled());
        QVERIFY(!tree->btnDel->isEnabled() && !tree->btnRename->isEnabled());
        QVERIFY(!tree->btnMove->isVisible());
        // A class with goods beneath it stays.
        QVERIFY(tree->selectKey(db.a));
        tree->btnDelClick();
        QCOMPARE(msgs.texts(), QStringList({"该类别下有商品信息，不能删除！"}));
        // A new class below it gets the next code and the tree shows it.
        tree->btnAddClick();
        QCOMPARE(tree->currentCode(), QString("1001101"));
        QCOMPARE(tree->currentName(), QString("新类别"));
        QCOMPARE(F_DataModule->ADOQueryGoodsClass2->recordCount(), 4);
        const qint64 added = tree->currentKey();
        msgs.clear();
        msgs.answer(MsgAnswer::No);
        tree->btnDelClick();
        QCOMPARE(msgs.texts(), QStringList({"您确定要删除当前类别吗？"}));
        QVERIFY(tree->selectKey(added));
        tree->btnDelClick();
        QVERIFY(!tree->selectKey(added));
        QCOMPARE(tree->currentKey(), db.a); // back on its parent
        QCOMPARE(F_DataModule->ADOQueryGoodsClass2->recordCount(), 3);
        // Renaming in place: refused names put the stored one back.
        QVERIFY(tree->selectKey(db.b));
        tree->currentItem()->setText(0, "  ");
        QCOMPARE(msgs.lastText(), QString("类别名称必须填写！"));
        QCOMPARE(tree->currentItem()->text(0), QString("电子"));
        tree->currentItem()->setText(0, "电子元件");
        QCOMPARE(QueryScalar("select gc_name||'/'||gc_jm||'/'||gc_sn from kzm_goodsclass where gc_cid=?", {SqlValue(db.b)}),
                 QString("电子元件/DZYJ/1100"));
        QVERIFY(GoodsListQuery()->locate("g_sn", "G3"));
        QCOMPARE(GoodsListQuery()->str("gc_name"), QString("电子元件")); // the list shows the new name
    }

    void forbidKeepsTheRowInView()
    {
        Books db;
        Kept(F_Spxxgl)->show();
        Query* q = GoodsListQuery();
        QVERIFY(q->locate("g_sn", "G2"));
        F_Spxxgl->mnuForbidClick();
        QVERIFY(F_Spxxgl->chkDisp->isChecked());
        QCOMPARE(q->str("g_sn"), QString("G2"));
        QCOMPARE(q->str("jy_mark"), QString("√"));
        // The next row is usable: the command makes it forbidden, whatever
        // the mark of the previous click.
        QVERIFY(q->locate("g_sn", "G3"));
        F_Spxxgl->mnuForbidClick();
        QCOMPARE(QueryScalar("select count(*) from kzm_goods where g_jy<>0 and g_sn in ('G2','G3')"), QString("2"));
        // And on a forbidden row it allows it again.
        QVERIFY(q->locate("g_sn", "G2"));
        F_Spxxgl->mnuForbidClick();
        QCOMPARE(QueryScalar("select coalesce(g_jy,0)<>0 from kzm_goods where g_sn='G2'"), QString("0"));
        F_Spxxgl->chkDisp->setChecked(false);
        QCOMPARE(Shown(q), QStringList({"G1", "G2"}));
    }

    void deleteAsksAndRefusesUsedGoods()
    {
        Books db;
        MessageRecorder msgs;
        ExecSql("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn) values (0, 0, 0, 'G1', '100001')");
        Kept(F_Spxxgl)->show();
        Query* q = GoodsListQuery();
        QVERIFY(q->locate("g_sn", "G1"));
        F_Spxxgl->btnDele2Click();
        QCOMPARE(msgs.texts(), QStringList({"该商品已发生过业务，不能删除！"}));
        msgs.clear();
        QVERIFY(q->locate("g_sn", "G2"));
        msgs.answer(MsgAnswer::No);
        F_Spxxgl->btnDele2Click();
        QCOMPARE(msgs.texts(), QStringList({"您确定要删除该商品信息吗？"}));
        QCOMPARE(q->recordCount(), 3);
        F_Spxxgl->btnDele2Click();
        QCOMPARE(Shown(q), QStringList({"G1", "G3"}));
    }

    void printShowsTheFilteredRows()
    {
        Books db;
        Kept(F_Spxxgl)->show();
        ExecSql("update kzm_goods set g_kc=2.5 where g_sn in ('G1','G2')");
        F_Spxxgl->reloadGoods();
        GoodsClassTree* tree = F_Spxxgl->classPane->tree;
        QVERIFY(tree->selectKey(db.a));
        emit tree->classClicked(tree->currentCode());
        Report r;
        PrepareGoodsListReport(r, GoodsListQuery(), tree->currentName());
        const QString text = r.renderText();
        QVERIFY(text.contains("商品基本信息"));
        QVERIFY(text.contains("商品类别：五金"));
        QVERIFY(text.contains("螺丝钉") && text.contains("垫圈"));
        QVERIFY(!text.contains("电阻"));
        QVERIFY(text.contains("商品数：2"));
        QVERIFY(text.contains("5.00"));
    }

    void addWindowChecksAndKeeps()
    {
        Books db;
        MessageRecorder msgs;
        AutoGoodsCode = "1";
        Kept(F_Spxxgl)->show();
        QString code;
        AnswerNextDialog<TF_Spxxgl_Add>([&](TF_Spxxgl_Add* w) {
            auto leave = CloseAfter(w);
            ShowActive(w);
            // Nothing chosen: the checks in the window's order.
            w->btnSaveClick();
            QCOMPARE(msgs.lastText(), QString("类别名称必须填写！"));
            // Taking a class gives the code of the class.
            QVERIFY(w->classPane->tree->selectKey(db.b));
            w->setGoodsSN();
            QCOMPARE(w->gc_name->text(), QString("电子"));
            QCOMPARE(w->g_sn->text(), NextGoodsCode(db.b));
            w->btnSaveClick();
            QCOMPARE(msgs.lastText(), QString("商品名称必须填写！"));
            w->g_name->setText("电容");
            w->btnSaveClick();
            QCOMPARE(msgs.lastText(), QString("商品单位必须填写！"));
            QCOMPARE(QApplication::focusWidget(), w->ComDw);
            w->ComDw->setCurrentIndex(w->ComDw->findText("套"));
            // A purchase price that is not a number.
            w->g_jj->setFocus();
            w->g_jj->setText("-");
            w->btnSaveClick();
            QCOMPARE(msgs.lastText(), QString("预设进价必须是数字！"));
            w->g_jj->setText("0");
            // Opening stock at a zero price asks first; No writes nothing.
            w->g_kc->setFocus();
            QVERIFY(w->RzPanel_Ck->isVisible());
            w->g_kc->setText("5");
            msgs.answer(MsgAnswer::No);
            const QString before = QueryScalar("select count(*) from kzm_goods");
            w->btnSaveClick();
            QVERIFY(msgs.lastText().startsWith("建立期初库存时"));
            QCOMPARE(QApplication::focusWidget(), w->g_jj);
            QCOMPARE(QueryScalar("select count(*) from kzm_goods"), before);
            // Yes saves: the list shows it, the window stays for the next item.
            code = w->g_sn->text();
            w->btnSaveClick();
            QCOMPARE(QueryScalar("select g_name||'/'||g_kc||'/'||dw_name from kzm_goods where g_sn=?", {code}),
                     QString("电容/5/套"));
            QVERIFY(w->isVisible());
            QCOMPARE(w->cxGridTmp->rowCount(), 1);
            QCOMPARE(w->g_sn->text(), NextGoodsCode(db.b)); // the next code of the class kept
            QVERIFY(w->g_sn->text() != code);
            QCOMPARE(w->g_name->text(), QString());
            QCOMPARE(w->g_kc->value(), Money());
            QCOMPARE(w->gc_name->text(), QString("电子"));  // kept
            QCOMPARE(w->ComDw->currentText(), QString("套")); // kept
            // A code that exists, even in another class.
            w->g_sn->setText("G1");
            w->g_name->setText("x");
            w->btnSaveClick();
            QCOMPARE(msgs.lastText(), QString("商品编号已经存在，请重新输入！"));
            w->close();
        });
        // The window hands back the item saved last; the refused one after it changes nothing.
        const GoodsEditResult result = Kept(F_Spxxgl_Add)->run();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(result.saved, std::optional<QString>(code));

        // Opened from the list: the list shows every item saved once the window is left.
        QString second;
        AnswerNextDialog<TF_Spxxgl_Add>([&](TF_Spxxgl_Add* add) {
            QVERIFY(add->classPane->tree->selectKey(db.b));
            add->setGoodsSN();
            second = add->g_sn->text();
            add->g_name->setText("电感");
            add->ComDw->setCurrentIndex(add->ComDw->findText("套"));
            add->g_jj->setText("1");
            add->g_sptm->setText("6955");
            add->btnSaveClick();
            Press(add, Qt::Key_Escape);
        });
        F_Spxxgl->btnAdd2Click();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(GoodsListQuery()->locate("g_sn", code));
        QVERIFY(GoodsListQuery()->locate("g_sn", second));
        QCOMPARE(QueryScalar("select g_sptm from kzm_goods where g_sn=?", {second}), QString("6955"));
        delete F_Spxxgl_Add;
    }

    void quickAddHandsBackTheCode()
    {
        Books db;
        MessageRecorder msgs;
        AutoGoodsCode = "1";
        AnswerNextDialog<TF_Cgjh_Goods_Add>([&](TF_Cgjh_Goods_Add* w) {
            QVERIFY(w->classPane->tree->selectKey(db.a1));
            w->setGoodsSN();
            w->g_name->setText("自攻螺丝");
            w->ComDw->setCurrentIndex(w->ComDw->findText("盒"));
            QCOMPARE(w->comColor->findText("增加新颜色..."), -1); // no action item here
            Press(w, Qt::Key_F5);
        });
        const QString code = OpenQuickGoodsAdd(nullptr);
        QCOMPARE(code, QString::number(db.a1).leftJustified(7, '0') + "1");
        QCOMPARE(QueryScalar("select g_name from kzm_goods where g_sn=?", {code}), QString("自攻螺丝"));
        // Closed without a save: nothing comes back.
        AnswerNextDialog<TF_Cgjh_Goods_Add>([](TF_Cgjh_Goods_Add* w) { Press(w, Qt::Key_Escape); });
        QCOMPARE(OpenQuickGoodsAdd(nullptr), QString());
        QVERIFY(msgs.texts().isEmpty());
    }

    // A dialog of one field takes Enter in its field as its 保存.
    void oneFieldDialogSavesOnEnter()
    {
        Books db;
        MessageRecorder msgs;
        TF_Dwgl units;
        units.show();
        bool saved = false;
        AnswerNextDialog<TF_Dwgl_Add>([&](TF_Dwgl_Add* add) {
            const auto guard = CloseAfter(add);
            add->tname->setFocus();
            add->tname->setText(QStringLiteral("打"));
            QTest::keyClick(add->tname, Qt::Key_Return);
            saved = !add->isVisible();
        });
        units.btnAdd->click();
        QVERIFY(saved);
        QCOMPARE(QueryScalar("select count(*) from kzm_dw where dw_name=?", {QStringLiteral("打")}), QString("1"));
    }

    void dictionaryAndPriceWriteIntoTheOpener()
    {
        Books db;
        MessageRecorder msgs;
        Kept(F_Spxxgl)->show();
        QVERIFY(GoodsListQuery()->locate("g_sn", "G1"));
        auto* w = Kept(F_Spxxgl_Modi);
        // The window runs modally: the steps answer it, and it is closed when they leave it open.
        const auto steps = [&] {
            QCOMPARE(w->ComDw->currentText(), QString("盒"));

            // A new unit added in the list window comes back selected.
            AnswerNextDialog<TF_Dwgl>([&](TF_Dwgl* units) {
                AnswerNextDialog<TF_Dwgl_Add>([&](TF_Dwgl_Add* add) {
                    add->btnSaveClick();
                    QCOMPARE(msgs.lastText(), QString("单位名称必须填写！"));
                    add->tname->setText("箱");
                    Press(add, Qt::Key_F5);
                });
                units->btnAdd->click();
                units->btnOKClick();
            });
            PickActionItem(w->ComDw);
            QCOMPARE(w->ComDw->currentText(), QString("箱"));
            QCOMPARE(w->ComDw->itemText(0), QString("增加新单位..."));

            // Named prices: listed at the first opening, the chosen one goes into 预设售价.
            AnswerNextDialog<TF_Spxxgl_Price>([](TF_Spxxgl_Price* prices) {
                QCOMPARE(prices->cxGrid->rowCount(), 5);
                ExecSql("update kzm_goodsprice set gp_price=8.8 where g_sn='G1' and gp_name='售价2'");
                OpenQuery(GoodsPriceQuery(), GoodsPriceSql(), {"G1"});
                prices->cxGrid->setCurrentRow(1);
                prices->btnOKClick();
            });
            w->btnSpsjClick();
            QCOMPARE(w->g_sj->value(), Money::fromString("8.8"));

            // The list shows the goods item its opener names; closed, it gives no price.
            AnswerNextDialog<TF_Spxxgl_Price>([](TF_Spxxgl_Price* prices) {
                QCOMPARE(GoodsPriceQuery()->str("g_sn"), QString("G2"));
                prices->close();
            });
            QVERIFY(!PickGoodsPrice("G2").has_value());

            // The modify window keeps what the rules keep and saves the new unit;
            // a barcode of other goods is refused.
            ExecSql("update kzm_goods set g_sptm='6977' where g_sn='G2'");
            w->g_sptm->setText("6977");
            w->btnSaveClick();
            QCOMPARE(msgs.lastText(), QString("商品条码已经存在，请重新输入！"));
            w->g_sptm->setText("6901");
            w->btnSaveClick();
            QCOMPARE(QueryScalar("select dw_name||'/'||g_sj||'/'||g_sptm from kzm_goods where g_sn='G1'"),
                     QString("箱/8.8/6901"));
            QVERIFY(!w->isVisible());
        };
        AnswerNextDialog<TF_Spxxgl_Modi>([&](TF_Spxxgl_Modi*) {
            steps();
            if (w->isVisible()) w->closeWithoutAsking();
        });
        const GoodsEditResult r = ModifyGoodsItem("G1", nullptr);
        QCOMPARE(r.saved, std::optional<QString>("G1"));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    void priceEditShowsInTheList()
    {
        Books db;
        MessageRecorder msgs;
        auto* prices = Kept(F_Spxxgl_Price);
        prices->setGoods("G2");
        prices->show();
        prices->cxGrid->setCurrentRow(2);
        Query* q = GoodsPriceQuery();
        const qint64 id = q->field("id").asInt64();
        auto* edit = Kept(F_Spxxgl_Price_Modi);
        ShowActive(edit);
        QCOMPARE(edit->tname->text(), QString("售价3"));
        edit->tname->setText("会员价");
        edit->tprice->setValue(Money::fromString("6.5"));
        Press(edit, Qt::Key_F5);
        QVERIFY(!edit->isVisible());
        // The list shows the stored change on the same row, still of G2 only.
        QCOMPARE(q->recordCount(), 5);
        QCOMPARE(q->field("id").asInt64(), id);
        QCOMPARE(q->str("g_sn"), QString("G2"));
        QCOMPARE(q->str("gp_name") + "=" + q->str("gp_price"), QString("会员价=6.5"));
        QCOMPARE(QueryScalar("select gp_name||'='||gp_price from kzm_goodsprice where id=?", {SqlValue(id)}),
                 QString("会员价=6.5"));
        QVERIFY(msgs.texts().isEmpty());
        prices->close();
    }

    void shortCodeDialog()
    {
        Books db;
        Kept(F_Spxxgl)->show();
        QVERIFY(GoodsListQuery()->locate("g_sn", "G3"));
        AnswerNextDialog<TF_Spxxgl_JmModi>([](TF_Spxxgl_JmModi* jm) {
            QCOMPARE(jm->lName->text(), QString("电阻"));
            jm->tjm->clear();
            QTest::keyClicks(jm->tjm, "a.b-c");
            QCOMPARE(jm->tjm->text(), QString("abc"));
            Press(jm, Qt::Key_F5);
        });
        F_Spxxgl->mnuJmClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(QueryScalar("select g_jm from kzm_goods where g_sn='G3'"), QString("ABC"));
        F_Spxxgl->tkey->setText("abc");
        QCOMPARE(Shown(GoodsListQuery()), QStringList({"G3"}));
    }
};

KZM_TEST(TestGoodsWindows)

} // namespace test_goods_windows

#include "test_goods_windows.moc"
