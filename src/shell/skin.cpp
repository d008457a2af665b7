/*
 * Finds, loads and applies named skins, and offers a dialog to choose one. A skin file gives both
 * the application's style sheet and, through a marked line in it, the palette. The dialog applies
 * a skin as soon as it is selected, but stores the name only when the button is pressed. The name
 * applied last is kept in a file-level variable that is written only after a skin has loaded.
 */
#include "shell/skin.h"

#include "admin/engine/skin_rules.h"
#include "core/dcomm.h"
#include "core/settings.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

using namespace sales;

QPointer<TF_Skin> F_Skin;

namespace {
QString g_current;

// The palette line of a skin file ("kzm-palette: window=#…; text=#…; …"), so
// that what the platform style draws itself (check marks, arrows, links)
// follows the skin too.
QPalette PaletteOf(const QString& sheet, const QPalette& base)
{
    QPalette pal = base;
    const int at = sheet.indexOf(QLatin1String("kzm-palette:"));
    // A sheet without the marker gets the base palette back untouched, without the disabled
    // colours set below.
    if (at < 0) return pal;
    const int end = sheet.indexOf(QLatin1Char('\n'), at);
    // 12 is the length of the marker itself. With the marker at 3 and the line end at 40, mid(15,
    // 25) takes just the entries; -1 takes the rest when no line end follows.
    const QString line = sheet.mid(at + 12, end < 0 ? -1 : end - at - 12);
    static const struct { const char* key; QPalette::ColorRole role; } roles[] = {
        {"window", QPalette::Window},           {"windowText", QPalette::WindowText},
        {"base", QPalette::Base},               {"alternateBase", QPalette::AlternateBase},
        {"text", QPalette::Text},               {"button", QPalette::Button},
        {"buttonText", QPalette::ButtonText},   {"highlight", QPalette::Highlight},
        {"highlightedText", QPalette::HighlightedText}, {"link", QPalette::Link},
        {"mid", QPalette::Mid},                 {"dark", QPalette::Dark},
        {"light", QPalette::Light},             {"toolTipBase", QPalette::ToolTipBase},
        {"toolTipText", QPalette::ToolTipText}, {"placeholderText", QPalette::PlaceholderText},
    };
    for (const QString& part : line.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        // An entry such as " text=#112233" yields the key "text" and that colour. One without "="
        // or with an invalid colour is skipped, so the role keeps its base colour.
        if (eq < 0) continue;
        const QString key = part.left(eq).trimmed();
        const QColor colour(part.mid(eq + 1).trimmed());
        if (!colour.isValid()) continue;
        for (const auto& r : roles)
            if (key == QLatin1String(r.key)) {
                pal.setColor(QPalette::All, r.role, colour);
                // There is no key for visited links, so they take the link colour rather than keep
                // one that may not suit the skin.
                if (r.role == QPalette::Link) pal.setColor(QPalette::All, QPalette::LinkVisited, colour);
            }
    }
    // This has to follow the loop: QPalette::All also writes the disabled group, so setting these
    // earlier would let the skin's normal text colours overwrite them.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, pal.color(QPalette::PlaceholderText));
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::PlaceholderText));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, pal.color(QPalette::PlaceholderText));
    return pal;
}
} // namespace

const QStringList& SkinNames()
{
    // Each entry is both the text shown in the combo box and the base name of a file, and the
    // lookup is case-sensitive: "Blue" leads to skinfiles/Blue.skinres, while "blue" is refused.
    static const QStringList names = {
        QStringLiteral("Black"), QStringLiteral("Blue"), QStringLiteral("Caramel"), QStringLiteral("Coffee"),
        QStringLiteral("DarkRoom"), QStringLiteral("DarkSide"), QStringLiteral("Foggy"),
        QStringLiteral("GlassOceans"), QStringLiteral("iMaginary"), QStringLiteral("Lilian"),
        QStringLiteral("LiquidSky"), QStringLiteral("LondonLiquidSky"), QStringLiteral("McSkin"),
        QStringLiteral("MoneyTwins"), QStringLiteral("Office2007Black"), QStringLiteral("Office2007Blue"),
        QStringLiteral("Office2007Green"), QStringLiteral("Office2007Pink"), QStringLiteral("Office2007Silver"),
        QStringLiteral("Office2010Black"), QStringLiteral("Office2010Blue"), QStringLiteral("Office2010Silver"),
        QStringLiteral("Pumpkin"), QStringLiteral("Seven"), QStringLiteral("Sharp"), QStringLiteral("Silver"),
        QStringLiteral("SpringTime"), QStringLiteral("Stardust"), QStringLiteral("Summer2008"),
    };
    return names;
}

QString SkinFilePath(const QString& name)
{
    // Only the names of the list become file names: a stored name never
    // reaches outside the skin folder.
    if (!SkinNames().contains(name)) return QString();
    return QDir(ProgramDir()).filePath(QStringLiteral("skinfiles/") + name + QStringLiteral(".skinres"));
}

bool ChangeSkin(const QString& name)
{
    const QString path = SkinFilePath(name);
    if (path.isEmpty()) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QString sheet = QString::fromUtf8(f.readAll());
    // All checks on the file come before the first change to the application, so a failed load
    // leaves the style, palette, sheet and current name alone.
    if (f.error() != QFileDevice::NoError || sheet.trimmed().isEmpty()) return false;
    // Images of the skin ("skin:arrows/down-….png") lie in the skin folder.
    sheet.replace(QLatin1String("url(\"skin:"), QLatin1String("url(\"") + QFileInfo(path).absolutePath() + QLatin1Char('/'));
    // The style, palette and sheet below belong to the application object, so nothing can be
    // applied before it exists.
    if (!qApp) return false;
    // Skins draw on the same neutral platform style everywhere.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Starts from the style's standard palette, not the one in use, so a role the new skin does
    // not name cannot keep a colour of the previous skin. The style must be set before this, as it
    // supplies that palette.
    QApplication::setPalette(PaletteOf(sheet, QApplication::style()->standardPalette()));
    qApp->setStyleSheet(sheet);
    g_current = name;
    return true;
}

QString CurrentSkinName()
{
    return g_current;
}

TF_Skin::TF_Skin(QWidget* parent) : TForm(QStringLiteral("F_Skin"), QStringLiteral("更换皮肤"), parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 16, 18, 14);
    v->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(this, QStringLiteral("请选择皮肤：")));
    comSkin = MakeCombo(this, QStringLiteral("comSkin"));
    comSkin->addItems(SkinNames());
    comSkin->setMaxVisibleItems(15);
    comSkin->setMinimumWidth(200);
    row->addWidget(comSkin, 1);
    v->addLayout(row);
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("确定更换"), [this] { btnOKClick(); });
    v->addLayout(ButtonBar({btnOK}));
    // filling_ tells a choice by the user from the selection made by FormActivate, which must not
    // apply a skin.
    connect(comSkin, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) Guarded([this] { comSkinChange(); });
    });
    bindKey(Qt::Key_Escape, [this] { close(); });
    // Comes last because the size hint depends on the finished layout. A hint of 300 by 110
    // becomes 340 by 110.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

void TF_Skin::FormActivate()
{
    filling_ = true;
    // The guard clears the flag on every way out, even by an exception; otherwise later choices
    // would be ignored.
    auto done = qScopeGuard([this] { filling_ = false; });
    // findText gives -1 for a stored name that is not in the list. The combo box then has no
    // selection, and both handlers below ignore that state.
    comSkin->setCurrentIndex(comSkin->findText(admin::StoredSkinName()));
}

void TF_Skin::comSkinChange()
{
    if (comSkin->currentIndex() >= 0) ::ChangeSkin(comSkin->currentText());
}

void TF_Skin::btnOKClick()
{
    if (comSkin->currentIndex() < 0) return;
    admin::StoreSkinName(comSkin->currentText());
    closeWithoutAsking();
}
