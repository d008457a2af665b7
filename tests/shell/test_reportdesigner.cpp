// The report design window: each button opens its template in the designer,
// which saves back to the same file; a missing template opens empty.
#include "shell/bbsj.h"
#include "core/datamodule.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/reportdesigner.h"
#include "testmain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "sales/engine/namespace.h"

namespace test_reportdesigner {

using namespace sales;

namespace {

// Clicks a button of the window; `inDesigner` runs while the modal designer is open.
void ClickWithDesigner(TF_Bbsj& w, const char* button, const std::function<void(TReportDesigner*)>& inDesigner)
{
    // Shows that the designer was opened at all. Without it, a button that does nothing would
    // pass, since the checks inside the callback would simply not run.
    bool ran = false;
    AnswerNextDialog<TReportDesigner>([&](TReportDesigner* d) {
        inDesigner(d);
        ran = true;
        // Closes without the question about unsaved changes, so a callback that has edited the
        // template does not leave the click waiting.
        d->closeWithoutAsking();
    });
    QPushButton* b = w.findChild<QPushButton*>(button);
    QVERIFY(b);
    b->click();
    QVERIFY(ran);
}

// A file that cannot be opened gives the same empty text as an empty file, so compare with a known
// content where the difference matters.
QString ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// The tests work on the template files themselves: what one designer saves is read back by the
// next one, or straight from the disk.
class TestReportDesigner : public QObject {
    Q_OBJECT
private slots:
    void everyButtonOpensItsTemplate()
    {
        TestDatabase db;
        TF_Bbsj w;
        QCOMPARE(w.windowTitle(), QStringLiteral("报表设计"));
        QCOMPARE(w.frxDBDataset1, db.dataModule()->Q_GoodsPrin);
        // The loop runs over the window's own table of buttons and files, so a new entry is tested
        // without a change here.
        for (const TF_Bbsj::Entry& e : TF_Bbsj::Entries()) {
            ClickWithDesigner(w, e.button, [&](TReportDesigner* d) {
                QVERIFY(d->path().endsWith(QStringLiteral("report/") + QString::fromUtf8(e.file)));
                QVERIFY(!d->memSource->toPlainText().isEmpty());
                QVERIFY2(Role(d->lblStatus).isEmpty(), qPrintable(d->lblStatus->text())); // no fault
                QVERIFY(d->lstVariables->count() > 0);
            });
            // The path stays in the window after the designer has closed, which is why it can be
            // checked here.
            QCOMPARE(w.ReportDesignFile, Report::templatePath(QString::fromUtf8(e.file)));
        }
    }

    // An edit saved through the button btnBsd must appear when btnByd is clicked, which can happen
    // only if both open the same file.
    void lossAndOverflowShareOneTemplate()
    {
        TestDatabase db;
        MessageRecorder rec;
        TF_Bbsj w;
        ClickWithDesigner(w, "btnBsd", [](TReportDesigner* d) {
            QVERIFY(d->memSource->toPlainText().contains(QStringLiteral("{{title}}")));
            d->memSource->appendPlainText(QStringLiteral("<p>仓库主管签字：</p>"));
            // Appending marks the text as modified and saving clears the mark;
            // closingWithChangesAsks shows the question that a modified text brings up.
            QVERIFY(d->isModified());
            QVERIFY(d->save());
            QVERIFY(!d->isModified());
        });
        ClickWithDesigner(w, "btnByd", [](TReportDesigner* d) {
            QVERIFY(d->memSource->toPlainText().contains(QStringLiteral("仓库主管签字")));
        });
        QVERIFY(rec.messages().isEmpty());
    }

    void missingTemplateOpensEmptyAndSaveCreatesIt()
    {
        TestDatabase db;
        MessageRecorder rec;
        const QString path = Report::templatePath("posxp.fr3");
        // The removal must succeed, otherwise the test would open an existing template and prove
        // nothing.
        QVERIFY(QFile::remove(path));
        TF_Bbsj w;
        ClickWithDesigner(w, "btnPosxp", [&](TReportDesigner* d) {
            QVERIFY(d->memSource->toPlainText().isEmpty());
            QVERIFY(d->lblStatus->text().contains(QStringLiteral("不存在")));
            // Double-clicking a variable inserts its tag.
            QListWidgetItem* item = d->lstVariables->item(0);
            // The signal is emitted directly in place of a real double click, so no mouse position
            // is needed.
            emit d->lstVariables->itemDoubleClicked(item);
            QCOMPARE(d->memSource->toPlainText(), QStringLiteral("{{%1}}").arg(item->text()));
            QVERIFY(d->save());
        });
        // The first variable is "bt1", so the inserted tag and the whole of the new file are
        // "{{bt1}}".
        QCOMPARE(ReadFile(path), QStringLiteral("{{bt1}}"));
    }

    void closingWithChangesAsks()
    {
        TestDatabase db;
        MessageRecorder rec;
        const QString path = Report::templatePath("cgjh.fr3");
        const QString before = ReadFile(path);
        TReportDesigner d(path, nullptr);
        d.show();
        d.memSource->appendPlainText(QStringLiteral("{{#rows}}")); // unfinished: a fault in the status line
        // QTRY_VERIFY keeps the event loop running until the text appears, so the status line need
        // not change at once.
        QTRY_VERIFY(d.lblStatus->text().contains(QStringLiteral("没有结束")));
        // The answer has to be set before close(), which asks the question. Cancel keeps the
        // designer open, while No closes it and leaves the file as it was.
        rec.answer(MsgAnswer::Cancel);
        d.close();
        QVERIFY(d.isVisible());
        rec.answer(MsgAnswer::No);
        d.close();
        QVERIFY(!d.isVisible());
        QCOMPARE(ReadFile(path), before);
        QCOMPARE(rec.messages().size(), 2);
        QCOMPARE(rec.messages().at(0).text, QStringLiteral("报表模板已修改，是否保存？"));
    }
};

KZM_TEST(TestReportDesigner)

} // namespace test_reportdesigner

#include "test_reportdesigner.moc"
