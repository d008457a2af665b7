#pragma once
// What the tests of the two partner accounts windows (suppliers, customers)
// share: the document numbers a list holds or shows, standing on a document
// of the first tab, a request's window driven while it is up, and the pages
// after the first tab built over a tab widget that records their jumps.
//
//     struct PagesFixture : AccountsPagesFixture<TAccountsPage> {
//         PagesFixture() { SeedMarch(); build(MakeWlzwKhPages); }
//     };
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "masterdata/accountswindow.h"
#include "platform/grid.h"
#include "platform/openers.h"

#include <QApplication>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <type_traits>
#include <vector>

// The numbers (djh) of the loaded rows, in the query's order.
inline QStringList DocumentNumbers(Query* q)
{
    QStringList nos;
    for (int r = 0; r < q->recordCount(); ++r) nos << q->text(r, q->fieldIndex("djh"));
    return nos;
}

// The numbers in the order the grid shows them.
inline QStringList ShownNumbers(DataGrid* g)
{
    QStringList nos;
    Query* q = g->query();
    for (int r = 0; r < g->rowCount(); ++r) nos << q->text(g->queryRow(r), q->fieldIndex("djh"));
    return nos;
}

// The texts of a grid's column, top to bottom.
inline QStringList ColumnTexts(DataGrid* g, int column)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << g->cellText(r, column);
    return out;
}

// The first tab standing on document `no`, its lines shown; false when the
// list does not hold it.
template <class Window>
bool StandOn(Window* w, const QString& no)
{
    if (!w->documents()->locate("djh", no)) return false;
    w->setDjDetailList();
    return true;
}

// Runs `inside` once the modal window `kept` the request opens is up, then
// closes it.
template <class Request, class Window>
void WhileShown(QPointer<Window>& kept, const Request& r, std::type_identity_t<std::function<void(Window*)>> inside)
{
    QTimer::singleShot(0, [&kept, inside] {
        inside(kept);
        if (kept && kept->isVisible()) kept->close();
    });
    QVERIFY(OpenWindowFor<Request>(nullptr, r));
}

// Every command of the first tab's tools over the list shown (the hidden
// settlement start aside).
inline void RunListCommands(masterdata::PartnerAccountsFrame* w)
{
    w->btn_ChaKanClick();
    w->btn_DeleClick();
    w->btn_ZdthClick();
    w->btn_PrinClick();
    w->btn_ExportClick();
}

// A key pressed wherever the focus is (on `w` when nothing has it).
inline void PressAtFocus(QWidget* w, Qt::Key k)
{
    QWidget* at = QApplication::focusWidget();
    QTest::keyClick(at ? at : w, k);
}

// A fresh database with the messages recorded; at the end the accounts
// window, its deletion dialog and the return window are gone, the opener of
// `Request` and the dialog answers left dropped.
template <class Request, auto& window, auto& deletion, auto& returns>
struct AccountsWindowFixture {
    TestDatabase db;
    MessageRecorder messages;
    ~AccountsWindowFixture()
    {
        RegisterOpener<Request>({});
        DropDialogAnswers();
        if (window) window->close();
        delete window.data();
        delete deletion.data();
        if (returns) returns->closeWithoutAsking();
        delete returns.data();
    }
};

// A jump of a page to the first tab, as the window frame would take it.
struct DocumentsJump {
    QDate from, to;
    QString text, prefix;
};

// A fresh database and the pages of an accounts window in a tab widget,
// built once the books are seeded: a jump to the documents is recorded; a
// page shown is recorded and entered, as the frame does.
template <class Page>
struct AccountsPagesFixture {
    TestDatabase db;
    MessageRecorder messages;
    QTabWidget window;
    std::vector<Page*> pages;
    QList<DocumentsJump> documents;
    QList<int> shownPages;

    template <class Hooks>
    void build(std::vector<Page*> (*make)(const Hooks&, QWidget*))
    {
        Hooks hooks;
        hooks.showDocuments = [this](const QDate& a, const QDate& b, const QString& t, const QString& p) {
            documents << DocumentsJump{a, b, t, p};
        };
        hooks.showPage = [this](int index) {
            shownPages << index;
            window.setCurrentIndex(index);
            page(index)->enter();
        };
        pages = make(hooks, &window);
        for (Page* p : pages) window.addTab(p, p->caption());
        window.resize(1366, 700);
    }
    Page* page(int i) const { return pages[size_t(i)]; }
    template <class T>
    T* find(int i, const QString& name) const
    {
        T* w = page(i)->template findChild<T*>(name);
        if (!w) qFatal("no %s", qPrintable(name));
        return w;
    }
    DataGrid* grid(int i, const QString& name) const { return find<DataGrid>(i, name); }
};
