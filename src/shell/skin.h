#pragma once
// Skins: one Qt style sheet per named look in "skinfiles/<name>.skinres"
// beside the program, applied to the whole program.
#include "platform/forms.h"

#include <QStringList>

class QComboBox;
class QPushButton;

// The skin names offered, in order.
const QStringList& SkinNames();
// The file of a skin; empty for a name that is not one of the skins.
QString SkinFilePath(const QString& name);
// Loads the named skin and applies it to the whole program. A name that is not
// a skin, or a missing, empty or unreadable file leaves the look as it was
// (false).
bool ChangeSkin(const QString& name);
// The skin applied last ("" before any).
QString CurrentSkinName();

class TF_Skin : public TForm {
    Q_OBJECT
public:
    explicit TF_Skin(QWidget* parent = nullptr);
    bool ChangeSkin(const QString& name) { return ::ChangeSkin(name); }

    QComboBox* comSkin;
    QPushButton* btnOK;

protected:
    void FormActivate() override;

private:
    void comSkinChange();
    void btnOKClick();
    bool filling_ = false;
};

extern QPointer<TF_Skin> F_Skin;
