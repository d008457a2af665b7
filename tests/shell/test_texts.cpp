// The texts of the windows spelled as meant: none of the misspellings clerks
// met (a character written twice, a wrong character) stands in the goods
// import guide or in the hints of the goods pickers.
#include "fixture.h"
#include "masterdata/mdimport.h"
#include "production/scrk_add.h"
#include "purchasing/cgjh_add.h"
#include "purchasing/cgth_add.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>
#include <functional>
#include <memory>

namespace test_texts {

namespace {

// Every text the window shows or hints at.
QStringList TextsOf(QWidget* window)
{
    QStringList out{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) out << g->title();
        out << w->toolTip();
    }
    return out;
}

struct Window {
    const char* name;
    std::function<QWidget*()> make;
};

const QList<Window>& Windows()
{
    static const QList<Window> windows{
        {"商品信息导入", [] { return Kept(masterdata::F_Spxxgl_Import); }},
        {"增加商品(采购进货)", [] { return Kept(purchasing::F_Cgjh_Add); }},
        {"增加商品(采购退货)", [] { return Kept(purchasing::F_Cgth_Add); }},
        {"增加商品(生产入库)", [] { return Kept(production::F_Scrk_Add); }},
    };
    return windows;
}

} // namespace

class TestTexts : public QObject {
    Q_OBJECT
private slots:
    void noMisspelling_data()
    {
        QTest::addColumn<int>("window");
        for (int i = 0; i < Windows().size(); ++i) QTest::newRow(Windows()[i].name) << i;
    }
    void noMisspelling()
    {
        QFETCH(int, window);
        TestDatabase db;
        std::unique_ptr<QWidget> w(Windows()[window].make());
        const QStringList misspelt{"使用或明", "第三部", "编号被名称", "的的", "该该", "已解决手工"};
        QStringList found;
        for (const QString& text : TextsOf(w.get()))
            for (const QString& m : misspelt)
                if (text.contains(m)) found << text;
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    }
};

KZM_TEST(TestTexts)

} // namespace test_texts

#include "test_texts.moc"
