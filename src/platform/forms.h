#pragma once
// The shape every function window and dialog follows: a QDialog that prepares
// itself in FormActivate each time it is shown, sees its keys before its
// controls (FormKeyDown), and asks FormCloseQuery before it closes by any
// route (button, Esc, close box). Small builders keep window code short.
#include "core/money.h"

#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <functional>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(const QString& instanceName, const QString& caption, QWidget* parent = nullptr);

    // Binds a key (Qt::Key_F5, Qt::Key_Escape, …, with modifiers) to an action;
    // the action runs guarded: a failure ends it with the error box.
    void bindKey(int key, std::function<void()> action, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Called for every key pressed while the window is active, before the
    // focused control sees it. True when handled (the control then never sees it).
    virtual bool FormKeyDown(QKeyEvent* e);
    // Closes the window without asking FormCloseQuery (after a save, say).
    void closeWithoutAsking(int result = QDialog::Accepted);
    // Runs FormActivate again (after a non-modal window of the program closed).
    void reactivate();

protected:
    virtual void FormActivate() {}
    // False keeps the window open.
    virtual bool FormCloseQuery() { return true; }
    // Runs after the window closed.
    virtual void FormClose() {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void done(int r) override;

private:
    QHash<int, std::function<void()>> keys_;
    bool closing_ = false;
};

// Window instances are created by their first opener and kept.
template <class T>
T* Ensure(T*& instance, QWidget* parent = nullptr)
{
    if (!instance) instance = new T(parent);
    return instance;
}

// The parent of kept windows: the main window, once the shell has set it
// (none in tests, where kept windows stand alone).
void SetKeptWindowParent(QWidget* parent);
QWidget* KeptWindowParent();

// A kept window (declared `QPointer<TF_X> F_X;`): created by its first opener
// under the kept-window parent and kept; the pointer empties itself when the
// window goes (with the main window, or deleted by a test).
template <class T>
T* Kept(QPointer<T>& instance)
{
    if (!instance) instance = new T(KeptWindowParent());
    return instance;
}

// Builders.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        std::function<void()> onClick = {});
QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& name = QString());
QLineEdit* MakeEdit(QWidget* parent, const QString& name, int maxLength = 0);
QComboBox* MakeCombo(QWidget* parent, const QString& name, bool editable = false);
// A row of "caption widget" pairs in a grid: AddField(grid, row, col, "名称：", edit)
// puts the caption at column 2*col and the widget at 2*col+1.
void AddField(QGridLayout* grid, int row, int col, const QString& caption, QWidget* w, int span = 1);
// A horizontal bar of buttons aligned right.
QHBoxLayout* ButtonBar(std::initializer_list<QPushButton*> buttons);

// Name, keyword and note fields refuse, as typed, the characters with codes
// 33 to 47 except "*", and also "?" and "@".
void RefusePunctuation(QLineEdit* edit);
bool IsRefusedPunctuation(QChar c);

// An edit for amounts and quantities: holds a Money, shows it with a display
// format when it has no focus, accepts digits, one point and a sign.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr, const QString& name = QString());
    Money value() const;
    void setValue(Money v);
    bool isValid() const; // the text reads as a number (empty reads as 0)
    int decimalPlaces() const { return decimals_; }
    void setDecimalPlaces(int n);
    QString displayFormat() const { return format_; }
    void setDisplayFormat(const QString& f);

signals:
    void valueChanged(Money v);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showFormatted();
    Money value_;
    int decimals_ = 2;
    QString format_;
    bool editing_ = false;
};
