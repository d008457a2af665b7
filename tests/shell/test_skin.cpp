// Skins: the files, applying one, the stored skin at start, the skin window.
#include "core/dcomm.h"
#include "shell/mainform.h"
#include "core/settings.h"
#include "shell/skin.h"
#include "admin/engine/skin_rules.h"
#include "fixture.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_skin {

using namespace sales;

namespace {
QStringList g_warnings;
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << text;
}
} // namespace

class TestSkin : public QObject {
    Q_OBJECT
private slots:
    // Every skin is a style sheet Qt reads without complaint, with a palette
    // of its own; the dark ones are dark.
    void everySkinFile()
    {
        TestProgramFolder folder;
        QCOMPARE(SkinNames().size(), 29);
        QWidget probe;
        auto* edit = new QLineEdit(&probe);
        auto* button = new QPushButton("确定", &probe);
        auto* check = new QCheckBox(&probe);
        check->resize(check->sizeHint());
        const QStringList darkNames = {"Black", "DarkRoom", "DarkSide", "Office2007Black", "Office2010Black"};
        QSet<QRgb> windows;
        for (const QString& name : SkinNames()) {
            g_warnings.clear();
            const QtMessageHandler old = qInstallMessageHandler(CollectWarnings);
            const bool applied = ChangeSkin(name);
            probe.ensurePolished();
            edit->ensurePolished();
            button->ensurePolished();
            qInstallMessageHandler(old);
            QVERIFY2(applied, qPrintable(name));
            QVERIFY2(g_warnings.isEmpty(), qPrintable(name + ": " + g_warnings.join("; ")));
            QCOMPARE(CurrentSkinName(), name);
            QVERIFY(qApp->styleSheet().contains("Skin " + name + ":"));
            const QColor window = QApplication::palette().color(QPalette::Window);
            const QColor text = QApplication::palette().color(QPalette::WindowText);
            windows << window.rgb();
            if (darkNames.contains(name)) QVERIFY2(window.lightness() < 100, qPrintable(name));
            // The box of an unticked check box is drawn.
            const QImage box = check->grab().toImage();
            QSet<QRgb> colours;
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x) colours << box.pixel(x, y);
            QVERIFY2(colours.size() > 1, qPrintable(name));
            // Text stands out from its background.
            QVERIFY2(qAbs(window.lightness() - text.lightness()) > 120, qPrintable(name));
        }
        QCOMPARE(windows.size(), 29); // a look of its own each
    }

    // Every skin styles the windows' style roles, and the images it names
    // (drop-down arrows) are in the skin folder once applied.
    void everySkinStylesTheRoles()
    {
        TestProgramFolder folder;
        const QRegularExpression url(QStringLiteral("url\\(\"([^\"]+)\"\\)"));
        for (const QString& name : SkinNames()) {
            QVERIFY(ChangeSkin(name));
            const QString sheet = qApp->styleSheet();
            for (const char* role : {"caption", "docno", "money", "alert", "hint", "info", "strong", "picker", "marked",
                                     "split", "menu", "footer"})
                QVERIFY2(sheet.contains(QStringLiteral("[role=\"%1\"]").arg(QLatin1String(role))), qPrintable(name + " " + role));
            QVERIFY2(sheet.contains("qproperty-alertColor"), qPrintable(name));
            int images = 0;
            for (auto it = url.globalMatch(sheet); it.hasNext(); ++images) {
                const QString file = it.next().captured(1);
                QVERIFY2(QFileInfo(file).isAbsolute() && QFile::exists(file), qPrintable(name + ": " + file));
            }
            QVERIFY2(images >= 4, qPrintable(name));
        }
    }

    // A name that is no skin, a missing or an empty file: the look stays.
    void lookStays()
    {
        TestProgramFolder folder;
        QVERIFY(ChangeSkin("Seven"));
        const QString sheet = qApp->styleSheet();
        QFile::remove(QDir(folder.path()).filePath("skinfiles/Blue.skinres"));
        QFile empty(QDir(folder.path()).filePath("skinfiles/Pumpkin.skinres"));
        QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
        empty.close();
        for (const char* name : {"Blue", "Pumpkin", "NoSuchSkin", "", "../data/kzm", "seven"}) {
            QVERIFY2(!ChangeSkin(name), name);
            QCOMPARE(qApp->styleSheet(), sheet);
            QCOMPARE(CurrentSkinName(), QString("Seven"));
        }
        QVERIFY(SkinFilePath("../skinfiles/Seven").isEmpty());
    }

    // The stored skin is applied when the main window is first shown.
    void storedSkinAtStart()
    {
        TestDatabase db;
        QCOMPARE(admin::StoredSkinName(), QString("iMaginary"));
        ExecSql("update kzm_skin set skin_name='DarkSide'");
        TF_MainForm main;
        main.show();
        QCOMPARE(CurrentSkinName(), QString("DarkSide"));
        QVERIFY(qApp->styleSheet().contains("Skin DarkSide:"));
    }

    void skinWindow()
    {
        TestDatabase db;
        ChangeSkin("iMaginary");
        TF_Skin w;
        QCOMPARE(w.windowTitle(), QString("更换皮肤"));
        w.show();
        QCOMPARE(w.comSkin->count(), 29);
        QCOMPARE(w.comSkin->currentText(), QString("iMaginary"));
        QCOMPARE(CurrentSkinName(), QString("iMaginary")); // opening is no change
        // Choosing previews at once; closing keeps the look, not the name.
        w.comSkin->setCurrentIndex(w.comSkin->findText("Coffee"));
        QCOMPARE(CurrentSkinName(), QString("Coffee"));
        w.comSkin->setCurrentIndex(w.comSkin->findText("Lilian"));
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(CurrentSkinName(), QString("Lilian"));
        QCOMPARE(admin::StoredSkinName(), QString("iMaginary"));
        // "确定更换" keeps the choice.
        w.show();
        QCOMPARE(w.comSkin->currentText(), QString("iMaginary"));
        w.comSkin->setCurrentIndex(w.comSkin->findText("Summer2008"));
        w.btnOK->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(admin::StoredSkinName(), QString("Summer2008"));
        QCOMPARE(QueryScalar("select count(*) from kzm_skin"), QString("1"));
        // A stored name not in the list leaves no selection.
        ExecSql("update kzm_skin set skin_name='Classic'");
        w.show();
        QCOMPARE(w.comSkin->currentIndex(), -1);
        QCOMPARE(CurrentSkinName(), QString("Summer2008"));
    }
};

KZM_TEST(TestSkin)

} // namespace test_skin

#include "test_skin.moc"
