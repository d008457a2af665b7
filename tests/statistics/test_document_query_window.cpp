// The document query window over books holding one document of every kind:
// the search in the loaded rows, the lines of the document in hand, and the
// reprint of each kind with its template, variables and lines.
#include "core/comm.h"
#include "core/query.h"
#include "docqueryfixture.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "statistics/djcx.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "statistics/engine/namespace.h"

namespace test_document_query_window {

using namespace statistics;
using namespace docquery_test;

namespace {

// The previews the window shows: the template's file, the variables (names
// in lower case), the text of the pages and the names the form reads that
// nothing supplied. With KZM_REPRINT_PDFS set to a folder each is also
// written there as a PDF (how the forms were looked at).
struct Reprints {
    struct Shown {
        QString file;
        QHash<QString, QString> vars;
        QString text;
        QStringList unsupplied;
        QString var(const char* name) const { return vars.value(QString::fromLatin1(name).toLower(), "(unset)"); }
    };
    QList<Shown> shown;
    Reprints()
    {
        SetPreviewHandler([this](const Report& r) {
            Shown s{QFileInfo(r.fileName()).fileName(), {}, r.renderText(), r.unsuppliedNames()};
            for (const QString& n : r.variableNames()) s.vars.insert(n.toLower(), r.variable(n));
            shown << s;
            const QString dir = qEnvironmentVariable("KZM_REPRINT_PDFS");
            if (!dir.isEmpty() && !s.file.isEmpty()) {
                QDir().mkpath(dir);
                r.exportPdf(QDir(dir).filePath(QFileInfo(s.file).baseName() + "_" + s.vars.value("gldjh") + ".pdf"));
            }
        });
    }
    ~Reprints() { SetPreviewHandler(nullptr); }
};

TF_Djcx* Open()
{
    TF_Djcx* w = Kept(F_Djcx);
    w->show();
    return w;
}

// With KZM_WINDOW_SHOTS set to a folder, a picture of the window as it stands.
void Shoot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + ".png"));
}

// The numbers of the list's rows as shown.
QStringList Numbers(TF_Djcx* w)
{
    const Query* q = w->cxGrid1View->query();
    QStringList out;
    for (int r = 0; r < q->recordCount(); ++r) out << q->text(r, q->fieldIndex("djh"));
    return out;
}

// Makes the listed document the one in hand, as a click on its row does.
void Pick(TF_Djcx* w, const QString& no)
{
    const int row = Numbers(w).indexOf(no);
    QVERIFY2(row >= 0, qPrintable(no));
    w->cxGrid1View->setCurrentRow(w->cxGrid1View->gridRow(row));
}

QString Lines(TF_Djcx* w)
{
    const Query* q = w->cxGrid2View->query();
    if (!q->active()) return "(closed)";
    QStringList rows;
    for (int r = 0; r < q->recordCount(); ++r) rows << q->text(r, q->fieldIndex("g_name")) + "×" + q->text(r, q->fieldIndex("sl"));
    return rows.join(" / ");
}

} // namespace

class TestDocumentQueryWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { delete F_Djcx; }

    // The search keeps the loaded rows whose number, original number or note
    // holds the text in any case; the lines follow the row in hand; a text
    // found only in a handler's name leaves nothing; the next showing starts
    // from the whole list again.
    void searchAndLines()
    {
        TestDatabase db;
        const DocumentBook b;
        TF_Djcx* w = Open();
        QCOMPARE(Numbers(w).size(), 19);
        QCOMPARE(w->xxnr->text(), "单据" + b.no["CJ"] + "的详细内容：");
        QCOMPARE(Lines(w), QString("螺丝×100 / 螺母×50 / 扳手×10"));
        QCOMPARE(w->cxGrid1View->footerDisplay("djh"), QString("单据合计："));
        Shoot(w, "djcx");

        // Added after the window was filled: not searched until it is shown again.
        ExecSql("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_note, gl_djh, gf_je, u_sn, a_name, ghs_sn) "
                "values ('GF240311010001', '2024-03-11', '现金', 5, 'cj', '', 5, ?, 'admin', ?)",
                {kZhang, kEast});
        w->tname->setText("  cj ");
        w->btnSearch3->click();
        QStringList found = Numbers(w);
        QCOMPARE(found, (QStringList{b.no["CJ"], b.no["GF"], b.no["XS"], b.no["BS"]}));
        QCOMPARE(w->cxGrid1View->footerDisplay("rq"), QString("4"));
        QCOMPARE(w->xxnr->text(), "单据" + b.no["CJ"] + "的详细内容：");
        Shoot(w, "djcx_search");
        // The payment row in hand: named above the lines, which are gone.
        Pick(w, b.no["GF"]);
        QCOMPARE(w->xxnr->text(), "单据" + b.no["GF"] + "的详细内容：");
        QCOMPARE(Lines(w), QString("(closed)"));
        Pick(w, b.no["XS"]);
        QCOMPARE(Lines(w), QString("螺丝×10"));

        // Typed as the clerk types it into notes: "-" is stored in its full-width form.
        w->tname->setText("Cj-88");
        w->btnSearch3->click();
        QCOMPARE(Numbers(w), QStringList{b.no["XS"]});
        QCOMPARE(Lines(w), QString("螺丝×10"));

        w->tname->setText("张三");
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(Numbers(w), QStringList());
        QCOMPARE(w->xxnr->text(), QString());
        QCOMPARE(Lines(w), QString("(closed)"));

        w->close();
        Open();
        QCOMPARE(w->tname->text(), QString());
        QCOMPARE(Numbers(w).size(), 20);
        w->tname->setText("cj");
        w->btnSearch3Click();
        QCOMPARE(Numbers(w).size(), 5);
    }

    // Each kind previews its own form from the folder "report", with its
    // variables and lines; nothing the form reads is left unsupplied.
    void reprintEveryKind_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("vars"); // name=value
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("XS") << "XS" << "spxs.fr3" << QStringList{"khName=华南商贸", "yf=伍拾元整", "sf=伍拾元整", "uName=李四"}
                            << QStringList{"螺丝"};
        // A customer return and a purchase return print what is refunded.
        QTest::newRow("XT") << "XT" << "xsth.fr3" << QStringList{"yf=伍元整", "khName=华南商贸"} << QStringList{"螺丝"};
        QTest::newRow("CJ") << "CJ" << "cgjh.fr3" << QStringList{"ghsName=华东五金", "yf=柒佰伍拾元整", "sf=柒佰伍拾元整"}
                            << QStringList{"扳手", "螺母"};
        QTest::newRow("CT") << "CT" << "cgth.fr3" << QStringList{"yf=捌元整", "sf=零元整", "ckName=主仓库"}
                            << QStringList{"螺丝"};
        // Valued at the goods' preset sale price (a nut at 3), not at cost.
        QTest::newRow("DB") << "DB" << "kcdbd.fr3" << QStringList{"yf=玖元整", "ckOut=主仓库", "ckIn=配料仓库"}
                            << QStringList{"螺母"};
        QTest::newRow("BS") << "BS" << "bsby.fr3" << QStringList{"title=商品报损单", "dNote=按cJ盘点"} << QStringList{"螺母"};
        QTest::newRow("BY") << "BY" << "bsby.fr3" << QStringList{"title=商品报溢单"} << QStringList{"垫片"};
        // The slip prints the settled amount in capitals and in its cells.
        QTest::newRow("GF") << "GF" << "ghsfukuan.fr3"
                            << QStringList{"bTitle=泽沃付款单", "sf=伍拾元整", "shi=5", "yuan=0", "bai=￥", "ghsName=华东五金"}
                            << QStringList{};
        QTest::newRow("KF") << "KF" << "khsk.fr3" << QStringList{"bTitle=泽沃收款单", "sf=壹拾元整", "khName=华南商贸"}
                            << QStringList{};
        // The total is the cost times the quantity as it is: 4 × 2.5.
        QTest::newRow("CF") << "CF" << "cfd.fr3" << QStringList{"gName=螺母", "cfSl=2.5", "cfCbj=4", "cfZje=10"}
                            << QStringList{"垫片"};
        QTest::newRow("KB") << "KB" << "kbd.fr3" << QStringList{"gName=扳手", "cfSl=1"} << QStringList{"螺丝", "螺母"};
        QTest::newRow("JG") << "JG" << "cpjgd.fr3" << QStringList{"deName=生产部", "zsl=2"} << QStringList{"扳手", "螺丝"};
        QTest::newRow("WF") << "WF" << "wfjgd.fr3" << QStringList{"g_name=扳手", "ghsName=华东五金", "wf_sl=1"}
                            << QStringList{"原始配料", "螺母"};
        QTest::newRow("SC") << "SC" << "scrkd.fr3" << QStringList{"deName=生产部", "jhDate=2024-03-10"} << QStringList{"扳手"};
        QTest::newRow("ST") << "ST" << "sctkd.fr3" << QStringList{"deName=生产部"} << QStringList{"扳手"};
        QTest::newRow("LY") << "LY" << "bmlyd.fr3" << QStringList{"deName=生产部", "uName=张三"} << QStringList{"螺丝"};
        QTest::newRow("LT") << "LT" << "bmthd.fr3" << QStringList{"deName=生产部"} << QStringList{"螺丝"};
    }
    void reprintEveryKind()
    {
        QFETCH(QString, key);
        QFETCH(QString, file);
        QFETCH(QStringList, vars);
        QFETCH(QStringList, printed);
        TestDatabase db;
        const DocumentBook b;
        ExecSql("update kzm_goods set g_sj=3 where g_sn=?", {kNut});
        CompanyName = "泽沃机械";
        CompanyShortName = "泽沃";
        TF_Djcx* w = Open();
        Reprints shown;
        Pick(w, b.no[key]);
        w->btnChakan2->click();
        QCOMPARE(shown.shown.size(), 1);
        const Reprints::Shown& s = shown.shown.last();
        QCOMPARE(s.file, file);
        QCOMPARE(s.var("comName"), QString("泽沃机械"));
        for (const QString& v : vars) QCOMPARE(key + ": " + v.section('=', 0, 0) + "=" + s.var(qPrintable(v.section('=', 0, 0))), key + ": " + v);
        for (const QString& p : printed) QVERIFY2(s.text.contains(p), qPrintable(p + " not in " + s.text));
        QCOMPARE(s.unsupplied, QStringList());
    }

    // The double-click previews as the button does; a missing template gives
    // a blank preview without a message; a number of no printed kind and an
    // empty list preview nothing.
    void reprintEdges()
    {
        TestDatabase db;
        const DocumentBook b;
        ExecSql("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, gl_djh, kf_je, u_sn, a_name, kh_sn) "
                "values ('QC240301010001', '2024-03-01', '现金', 1, '', '', 1, ?, 'admin', ?)",
                {kZhang, kSouth});
        TF_Djcx* w = Open();
        Reprints shown;
        Pick(w, b.no["XT"]);
        emit w->cxGrid1View->rowDoubleClicked(w->cxGrid1View->currentRow());
        QCOMPARE(shown.shown.size(), 1);
        QCOMPARE(shown.shown.last().var("yf"), QString("伍元整"));

        QVERIFY(QFile::remove(Report::templatePath("spxs.fr3")));
        Pick(w, b.no["XS"]);
        w->btnChakan2->click();
        QCOMPARE(shown.shown.size(), 2);
        QCOMPARE(shown.shown.last().text.trimmed(), QString());

        Pick(w, "QC240301010001");
        w->btnChakan2->click();
        QCOMPARE(shown.shown.size(), 2);

        w->tname->setText("无此单据");
        w->btnSearch3Click();
        w->btnChakan2->click();
        QCOMPARE(shown.shown.size(), 2);
    }
};

KZM_TEST(TestDocumentQueryWindow)

} // namespace test_document_query_window

#include "test_document_query_window.moc"
