// The production query window over a small book of one processing order, a
// production in of two goods, a production return, a department requisition
// of two goods and a department return: what each tab lists with its kind and
// department filters, the lower lists of the summaries with each line's own
// amount, the deletions' refusals and their success from the window, and the
// scrap dialog's refusals and the total it sets.
#include "core/document.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "previews.h"
#include "production/cpjg_bf.h"
#include "production/cpjgcx.h"
#include "production/engine/bmly_posting.h"
#include "production/engine/cpjg_posting.h"
#include "production/engine/cpjg_rules.h"
#include "production/engine/documentkinds.h"
#include "production/engine/scrk_posting.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "production/engine/namespace.h"

namespace test_production_query {

using namespace production;
using namespace production_test;

namespace {

using V = DocQueryTab::View;

const PostingContext kMarch = As(QStringLiteral("admin"));

QString EnterDoc(const QString& prefix, const QStringList& lines)
{
    production::RegisterDocumentKinds();
    const QString no = ReserveDocNo(*FindDocumentKind(prefix), kDate);
    for (const QString& l : lines) {
        const QStringList f = l.split(' ');
        AddDocumentLine(kMarch, no, {f[0], M(f[1]), f.size() > 2 ? M(f[2]) : Money()});
    }
    return no;
}

QString PostDoc(const QString& prefix, const QString& warehouse, const QStringList& lines)
{
    const QString no = EnterDoc(prefix, lines);
    Outcome<int> r = Outcome<int>::Refused(QString());
    if (prefix == "JG") r = PostProcessingOrder(kMarch, {no, warehouse, kHandler, kDept, kDate, QStringLiteral("首批")});
    else if (prefix == "SC" || prefix == "ST")
        r = PostProductionDocument(kMarch, {prefix == "ST" ? ProductionKind::Return : ProductionKind::In, no, warehouse,
                                            kHandler, kDept, kDate, QString(), {}});
    else
        r = PostDepartmentDocument(kMarch, {prefix == "LT" ? DepartmentKind::Return : DepartmentKind::Requisition, no,
                                            warehouse, kHandler, kDept, kDate, QString(), {}});
    if (!r) qFatal("not posted: %s", qPrintable(r.refusal()));
    return no;
}

struct Book {
    QString jg, sc, st, ly, lt;
};

// P1 × 4 and P2 × 2 processed into the main warehouse; P1 2 at 6 and P3 1 at 5
// produced in (17 in all), P1 1 at 4 returned; R1 2 at 3.5 and S1 1 at 10
// requisitioned (17), R1 1 at 3.5 returned.
Book SeedBook()
{
    SeedProcessing();
    Book b;
    b.jg = PostDoc("JG", kMain, {"P1 4", "P2 2"});
    b.sc = PostDoc("SC", kMain, {"P1 2 6", "P3 1 5"});
    b.st = PostDoc("ST", kMain, {"P1 1 4"});
    b.ly = PostDoc("LY", kParts, {"R1 2 3.5", "S1 1 10"});
    b.lt = PostDoc("LT", kParts, {"R1 1 3.5"});
    return b;
}

// The rows of a grid's query, the fields joined by "|", rows by " / ".
QString Shown(DataGrid* g, const QStringList& fields)
{
    const Query* q = g->query();
    if (!q->active()) return QStringLiteral("(closed)");
    QStringList rows;
    for (int r = 0; r < q->recordCount(); ++r) {
        QStringList cells;
        for (const QString& f : fields) cells << q->text(r, q->fieldIndex(f));
        rows << cells.join('|');
    }
    return rows.join(QStringLiteral(" / "));
}

// The window shown over March 2024 on the tab given, in the view given.
TF_Cpjgcx* Open(DocQueryTab* (*tab)(TF_Cpjgcx*) = nullptr, V view = V::Documents)
{
    TF_Cpjgcx* w = Kept(F_Cpjgcx);
    w->show();
    DocQueryTab* t = tab ? tab(w) : w->cxTab1;
    w->cxPage->setCurrentWidget(t);
    t->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    t->setView(view);
    t->runQuery();
    return w;
}

DocQueryTab* Tab1(TF_Cpjgcx* w) { return w->cxTab1; }
DocQueryTab* Tab4(TF_Cpjgcx* w) { return w->cxTab4; }
DocQueryTab* Tab5(TF_Cpjgcx* w) { return w->cxTab5; }

// Focuses the row of the grid whose field has the value.
void Focus(DataGrid* g, const QString& field, const QString& value)
{
    QVERIFY2(g->query()->locate(field, value), qPrintable(value));
}

} // namespace

class TestProductionQuery : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete F_Cpjgcx;
        delete F_Cpjg_Bf;
    }

    // Processing orders by product line, by product and by material, and
    // per department.
    void processingLists()
    {
        TestDatabase db;
        const Book b = SeedBook();
        // P2 no longer has a stock row anywhere: the product summary leaves it out.
        ExecSql("delete from kzm_kcsp where g_sn='P2'");
        BooksPlanted(); // the stock row gone
        TF_Cpjgcx* w = Open();
        DocQueryTab* t = w->cxTab1;
        QCOMPARE(Shown(t->cxGrid2, {"gl_djh", "g_sn", "g_name", "de_name", "sm", "jg_sl", "jg_bfsl", "ck_name", "u_name"}),
                 QString("%1|P1|产品一|生产部|生产增加|4|0|主仓库|李四 / %1|P2|产品二|生产部|生产增加|2|0|主仓库|李四").arg(b.jg));
        // The order's materials with their stock now: R1 100−8−2+2−1... as the book stands.
        QCOMPARE(Shown(t->cxGrid3, {"pl_gsn", "ck_name", "pl_zsl"}),
                 QString("R1|配料仓库|8 / R2|主仓库|2 / R1|配料仓库|2 / S1|配料仓库|0.5"));
        // The keyword narrows to the product's code, name or short code.
        w->tKey->setText("cpe");
        t->runQuery();
        QCOMPARE(Shown(t->cxGrid2, {"g_sn"}), QString("P2"));
        w->tKey->clear();

        t->setView(V::Summary);
        t->runQuery();
        QCOMPARE(Shown(t->cxGrid4, {"g_sn", "jgsl", "kcsl"}), QString("P1|4|5"));
        QCOMPARE(Shown(t->cxGrid5, {"gl_djh", "jg_sl", "ck_name"}), QString("%1|4|主仓库").arg(b.jg));

        // Another period lists nothing and closes the lower list.
        t->setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 30));
        t->setView(V::Documents);
        t->runQuery();
        QCOMPARE(Shown(t->cxGrid2, {"g_sn"}), QString("(closed)"));
        QCOMPARE(Shown(t->cxGrid3, {"g_sn"}), QString("(closed)"));

        // Materials grouped by material, price and warehouse; the group's lines below.
        w->cxPage->setCurrentWidget(w->cxTab2);
        DocQueryTab* m = w->cxTab2;
        m->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        m->runQuery();
        QCOMPARE(Shown(m->cxGrid4, {"g_sn", "ck_name", "zsl"}), QString("R1|配料仓库|10 / R2|主仓库|2 / S1|配料仓库|0.5"));
        QCOMPARE(Shown(m->cxGrid5, {"gl_djh", "g_sn", "cp_name", "pl_zsl"}),
                 QString("%1|P1|产品一|8 / %1|P2|产品二|2").arg(b.jg));
        // Above the lines: the material's code and name.
        QCOMPARE(m->lGoods->text(), QString("R1 原料一"));
        // Every material line of the period, by product, with the material's
        // name, its warehouse and its order's department and handler.
        m->setView(V::Detail);
        m->runQuery();
        QCOMPARE(Shown(m->cxGrid6, {"g_sn", "pl_gsn", "g_name", "ck_name", "de_name", "u_name", "pl_zsl"}),
                 QString("P1|R1|原料一|配料仓库|生产部|李四|8 / P1|R2|原料二|主仓库|生产部|李四|2 / "
                         "P2|R1|原料一|配料仓库|生产部|李四|2 / P2|S1|半成品一|配料仓库|生产部|李四|0.5"));

        // Per department: the department chooser's "所有部门" and one department.
        w->cxPage->setCurrentWidget(w->cxTab3);
        DocQueryTab* d = w->cxTab3;
        d->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        d->runQuery();
        QCOMPARE(Shown(d->cxGrid2, {"de_name", "g_sn", "zsl"}), QString("生产部|P1|4 / 生产部|P2|2"));
        QCOMPARE(Shown(d->cxGrid3, {"gl_djh", "jg_sl"}), QString("%1|4").arg(b.jg));
        // Above the lines: the department and the product.
        QCOMPARE(d->lDoc->text(), QString("生产部 产品一"));
        QVERIFY(SelectComboCode(w->comDept, "100002"));
        d->runQuery();
        QCOMPARE(Shown(d->cxGrid2, {"g_sn"}), QString("(closed)"));
        QVERIFY(SelectComboCode(w->comDept, "-1"));
        d->setView(V::Summary);
        d->runQuery();
        QCOMPARE(Shown(d->cxGrid4, {"g_sn", "zsl"}), QString("R1|10 / R2|2 / S1|0.5"));
    }

    // Production in and return, requisitions and returns: documents, summary
    // with each line's own signed amount below it, journal detail, and the
    // kind filters of "单据过滤".
    void productionAndRequisitionLists_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("documents"); // number key|type|quantity|amount
        QTest::addColumn<QString>("summary");   // goods|quantity|amount
        QTest::addColumn<QString>("lower");     // of the first goods: quantity|amount
        QTest::addColumn<QString>("detail");    // goods|type|quantity

        QTest::newRow("production, all") << 4 << "" << "st|退库单|-1|-4 / sc|入库单|3|17"
                                         << "P1|1|8 / P3|1|5" << "2|12 / -1|-4"
                                         << "P1|退库单|-1 / P3|入库单|1 / P1|入库单|2";
        QTest::newRow("production in") << 4 << "1" << "sc|入库单|3|17" << "P1|2|12 / P3|1|5" << "2|12 / -1|-4"
                                       << "P3|入库单|1 / P1|入库单|2";
        QTest::newRow("production return") << 4 << "-1" << "st|退库单|-1|-4" << "P1|-1|-4" << "2|12 / -1|-4"
                                           << "P1|退库单|-1";
        QTest::newRow("requisition, all") << 5 << "" << "lt|退回单|-1|-3.5 / ly|领用单|3|17"
                                          << "R1|1|3.5 / S1|1|10" << "2|7 / -1|-3.5"
                                          << "R1|退回单|-1 / S1|领用单|1 / R1|领用单|2";
        QTest::newRow("requisition") << 5 << "LY" << "ly|领用单|3|17" << "R1|2|7 / S1|1|10" << "2|7"
                                     << "S1|领用单|1 / R1|领用单|2";
        QTest::newRow("department return") << 5 << "LT" << "lt|退回单|-1|-3.5" << "R1|-1|-3.5" << "-1|-3.5"
                                           << "R1|退回单|-1";
    }

    void productionAndRequisitionLists()
    {
        QFETCH(int, tab);
        QFETCH(QString, kind);
        QFETCH(QString, documents);
        QFETCH(QString, summary);
        QFETCH(QString, lower);
        QFETCH(QString, detail);
        TestDatabase db;
        const Book b = SeedBook();
        TF_Cpjgcx* w = Open(tab == 4 ? Tab4 : Tab5);
        DocQueryTab* t = tab == 4 ? w->cxTab4 : w->cxTab5;
        const bool production = tab == 4;
        if (production) w->setProductionKindFilter(kind);
        else w->setRequisitionKindFilter(kind);

        QString docs = Shown(t->cxGrid2, {"gl_djh", "djlx", "zsl", "zje"});
        for (const auto& [key, no] : {std::pair{"sc", b.sc}, {"st", b.st}, {"ly", b.ly}, {"lt", b.lt}})
            docs.replace(no, QString::fromLatin1(key));
        QCOMPARE(docs, documents);

        t->setView(V::Summary);
        t->runQuery();
        QCOMPARE(Shown(t->cxGrid4, {"g_sn", "zsl", "zje"}), summary);
        QCOMPARE(Shown(t->cxGrid5, {"qsl", "qje"}), lower);

        t->setView(V::Detail);
        t->runQuery();
        QCOMPARE(Shown(t->cxGrid6, {"g_sn", "djlx", "gl_sl"}), detail);

        // A department without documents lists none.
        QVERIFY(SelectComboCode(production ? w->comDeptcx : w->comDept5, "100003"));
        t->runQuery();
        QCOMPARE(Shown(t->cxGrid6, {"g_sn"}), QString("(closed)"));
    }

    // Every column a list declares is a field of the statement it runs, in
    // each view of each tab (an empty cell, a wrong export or print otherwise).
    void columnsAreFieldsOfTheirStatements()
    {
        TestDatabase db;
        SeedBook();
        TF_Cpjgcx* w = Open();
        const QList<QPair<DocQueryTab*, QList<V>>> tabs{{w->cxTab1, {V::Documents, V::Summary}},
                                                        {w->cxTab2, {V::Summary, V::Detail}},
                                                        {w->cxTab3, {V::Documents, V::Summary}},
                                                        {w->cxTab4, {V::Documents, V::Summary, V::Detail}},
                                                        {w->cxTab5, {V::Documents, V::Summary, V::Detail}}};
        QStringList missing;
        for (const auto& [t, views] : tabs) {
            w->cxPage->setCurrentWidget(t);
            for (V v : views) {
                t->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
                t->setView(v);
                t->runQuery();
                // The view's upper list and the lower list of its first row.
                const QList<DataGrid*> shown = v == V::Documents ? QList{t->cxGrid2, t->cxGrid3}
                                               : v == V::Summary ? QList{t->cxGrid4, t->cxGrid5}
                                                                 : QList{t->cxGrid6};
                for (DataGrid* g : shown) {
                    const Query* q = g->query();
                    QVERIFY2(q->active() && q->recordCount() > 0, qPrintable(g->objectName()));
                    for (int i = 0; i < g->columnCount(); ++i)
                        if (q->fieldIndex(g->columnAt(i).field()) < 0)
                            missing << g->objectName() + QLatin1Char('.') + g->columnAt(i).field();
                }
            }
        }
        QCOMPARE(missing, QStringList());
    }

    // F2 presses the shown tab's "查询(F2)"; entering tab 4 brings back its
    // document view over this month with an empty keyword and its caption.
    void keysAndTabEntry()
    {
        TestDatabase db;
        SeedBook();
        TF_Cpjgcx* w = Open();
        w->tKey->setText("zzz");
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(Shown(w->cxTab1->cxGrid2, {"g_sn"}), QString("(closed)"));

        DocQueryTab* t = Open(Tab4, V::Summary)->cxTab4;
        t->viewChosen();
        QCOMPARE(w->lKey4->text(), QString("商品名称编号："));
        w->tkey3->setText("P3");
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(Shown(t->cxGrid4, {"g_sn"}), QString("P3"));

        w->cxPage->setCurrentWidget(w->cxTab5);
        w->cxPage->setCurrentWidget(t);
        QCOMPARE(t->view(), V::Documents);
        QCOMPARE(w->tkey3->text(), QString());
        QCOMPARE(w->lKey4->text(), QString("单据编号信息："));
        QCOMPARE(t->from(), QDate::currentDate().toString("yyyy-MM-01"));
    }

    // "查看单据" previews the focused document from its kind's report.
    void documentPreview()
    {
        TestDatabase db;
        const Book b = SeedBook();
        PreviewRecorder previews;
        TF_Cpjgcx* w = Open(Tab4);
        Focus(w->cxTab4->cxGrid2, "gl_djh", b.st);
        w->cxTab4->btn_ChaKan->click();
        QCOMPARE(previews.shown.size(), 1);
        QVERIFY(previews.shown.last().text.contains(QStringLiteral("生产退库单")));
        QCOMPARE(previews.shown.last().var("ckName"), QString("主仓库"));
        QCOMPARE(previews.shown.last().var("deName"), QString("生产部"));

        Open(Tab1);
        w->cxTab1->btn_ChaKan->click();
        QCOMPARE(previews.shown.size(), 2);
        QCOMPARE(previews.shown.last().var("zsl"), QString("6"));
    }

    // The deletions: refused outside the document views and while scrap is
    // recorded, nothing changed; a No keeps the document; a Yes takes it back.
    void deletions()
    {
        TestDatabase db;
        const Book b = SeedBook();
        MessageRecorder messages;
        TF_Cpjgcx* w = Open(Tab1, V::Summary);
        auto before = FullDump();

        w->btn_Dele->click();
        QCOMPARE(messages.texts(), QStringList{"删除操作只能在单据表或报废表中进行！"});
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());

        // A scrapped line keeps the whole order.
        Open(Tab1);
        ExecSql("update kzm_scjgdlb set jg_bfsl=1 where gl_djh=? and g_sn='P2'", {b.jg});
        before = FullDump();
        messages.clear();
        Focus(w->cxTab1->cxGrid2, "g_sn", "P1");
        w->btn_Dele->click();
        QCOMPARE(messages.texts(), QStringList{"该单据已经出现报废信息，不能删除！"});
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());

        ExecSql("update kzm_scjgdlb set jg_bfsl=0 where gl_djh=?", {b.jg});
        before = FullDump();
        messages.clear();
        messages.answer(MsgAnswer::No);
        w->btn_Dele->click();
        QCOMPARE(messages.texts(), QStringList{"您的操作将删除该单据及\r\n\r\n与本单据有关的信息，\r\n\r\n确定删除吗？"});
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());

        w->btn_Dele->click();
        QCOMPARE(QueryScalar("select count(*) from kzm_scjgdlb where gl_djh=?", {b.jg}), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_goodslist where gl_djh=?", {b.jg}), QString("0"));
        QCOMPARE(Shown(w->cxTab1->cxGrid2, {"g_sn"}), QString("(closed)"));
        QCOMPARE(TotalsMismatch(), QString());

        // Production documents: the document view only.
        Open(Tab4, V::Summary);
        before = FullDump();
        messages.clear();
        w->btn_Dele4->click();
        QCOMPARE(messages.texts(), QStringList{"删除操作只能在单据表选项中进行！"});
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());

        Open(Tab4);
        Focus(w->cxTab4->cxGrid2, "gl_djh", b.sc);
        messages.clear();
        w->btn_Dele4->click();
        QCOMPARE(messages.texts(), QStringList{"您确定要删除当前选中的单据吗？"});
        QCOMPARE(QueryScalar("select count(*) from kzm_scrksp where gl_djh=?", {b.sc}), QString("0"));
        QCOMPARE(QueryScalar("select log_note from kzm_log order by id desc limit 1"),
                 QString("删除生产单%1，共2种商品").arg(b.sc));
        // The list shows what is left, the return.
        QCOMPARE(Shown(w->cxTab4->cxGrid2, {"gl_djh"}), b.st);
        QCOMPARE(Shown(w->cxTab4->cxGrid3, {"g_sn"}), QString("P1"));
        QCOMPARE(TotalsMismatch(), QString());
    }

    // "产品报废" on the document view only; the dialog refuses a total not
    // above 0 or above the produced quantity and keeps its line; a total
    // accepted is shown in the reloaded list and in "报废表".
    void scrap()
    {
        TestDatabase db;
        const Book b = SeedBook();
        MessageRecorder messages;
        TF_Cpjgcx* w = Open(Tab1, V::Summary);
        w->btn_Bf->click();
        QCOMPARE(messages.texts(), QStringList{"只能在单据表中进行报废操作！"});

        Open(Tab1);
        Focus(w->cxTab1->cxGrid2, "g_sn", "P1");
        const QString p1Stock = QueryScalar("select g_kc from kzm_goods where g_sn='P1'");
        QCOMPARE(p1Stock, QString("5"));
        messages.clear();
        QStringList shown;
        AnswerNextDialog<TF_Cpjg_Bf>([&](TF_Cpjg_Bf* d) {
            shown << d->gsn->text() << d->gname->text() << d->dename->text() << d->jgsl->text() << d->note->text();
            for (const char* typed : {"0", "4.5", "3"}) {
                d->tbfsl->setText(QString::fromLatin1(typed));
                d->btnOK->click();
            }
            if (d->isVisible()) d->btnExit->click();
        });
        w->btn_Bf->click();
        QCOMPARE(shown, QStringList({"P1", "产品一", "生产部", "4", "首批"}));
        QCOMPARE(messages.texts(), QStringList({"报废数量必须大于0！", "报废数量不能大于加工数量！"}));
        QCOMPARE(QueryScalar("select g_kc from kzm_goods where g_sn='P1'"), QString("2"));
        QCOMPARE(Shown(w->cxTab1->cxGrid2, {"g_sn", "jg_bfsl"}), QString("P1|3 / P2|0"));
        QCOMPARE(w->cxTab1->cxGrid2->query()->str("g_sn"), QString("P1"));

        w->cxTab1->rNarrowed->click();
        QCOMPARE(Shown(w->cxTab1->cxGrid2, {"g_sn", "jg_bfsl"}), QString("P1|3"));
        messages.clear();
        w->btn_Bf->click();
        QCOMPARE(messages.texts(), QStringList{"只能在单据表中进行报废操作！"});
        // The scrap view still deletes, and refuses the scrapped order.
        w->btn_Dele->click();
        QCOMPARE(messages.texts().last(), QString("该单据已经出现报废信息，不能删除！"));
        Q_UNUSED(b);
    }
};

KZM_TEST(TestProductionQuery)

} // namespace test_production_query

#include "test_production_query.moc"
