#pragma once
// The shape every function window and dialog follows: a QDialog that prepares
// itself in FormActivate each time it is shown, sees its keys before its
// controls (FormKeyDown), and asks FormCloseQuery before it closes by any
// route (button, Esc, close box). Small builders keep window code short.
#include "core/money.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <utility>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QUrl;
class QWidget;

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(const QString& instanceName, const QString& caption, QWidget* parent = nullptr);

    // Binds a key (Qt::Key_F5, Qt::Key_Escape, …, with modifiers) to an action;
    // the action runs guarded: a failure ends it with the error box.
    void bindKey(int key, std::function<void()> action, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Binds a key to an action that applies only while `when` holds (its
    // panel shown, its tab current). Such bindings are tried in the order they
    // were made, before the key's plain binding.
    void bindKeyWhen(int key, std::function<bool()> when, std::function<void()> action);
    // Called for every key pressed while the window is active, before the
    // focused control sees it. True when handled (the control then never sees it).
    // F1, unless the window binds it, opens the help page (OpenHelpPage).
    virtual bool FormKeyDown(QKeyEvent* e);
    // Closes the window without asking FormCloseQuery (after a save, say).
    void closeWithoutAsking(int result = QDialog::Accepted);
    // Runs FormActivate again (after a non-modal window of the program closed).
    void reactivate();
    // A window that could not read its data because the server could not be
    // reached says so across its top and reads it (FormActivate again) on
    // the clerk's next click or key in it, once the server is back. True
    // while it waits for that.
    bool waitingForServer() const { return outage_ && !outage_->isHidden(); }
    // The next use of such a window: FormActivate again; true when it ran.
    bool retryActivation();
    // Showing the window first fits it into the working area of its screen.
    void setVisible(bool visible) override;

protected:
    virtual void FormActivate() {}
    // False keeps the window open.
    virtual bool FormCloseQuery() { return true; }
    // Runs after the window closed.
    virtual void FormClose() {}

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void done(int r) override;

    // Keeps the window on its screen: no larger than the working area and,
    // once placed, wholly inside it (a window widened after it was shown).
    void fitToScreen();

private:
    // FormActivate, its failure ended with the error box; a failure because
    // the server is out of reach shown by the notice `outage_`.
    void activate(bool quiet);
    QLabel* outage_ = nullptr;
    QHash<int, std::function<void()>> keys_;
    struct KeyWhen {
        int key;
        std::function<bool()> when;
        std::function<void()> action;
    };
    QList<KeyWhen> keysWhen_;
    bool closing_ = false;
};

// F1 of every window: the help page beside the program ("readme.htm") in the
// browser the desktop opens files with (`open`; by default
// QDesktopServices::openUrl). Without one the clerk is told where the page
// is, to open it by hand.
void OpenHelpPage(const std::function<bool(const QUrl&)>& open = {});
// F1 in a window that is not one of ours (a message box, the print
// preview): the same help page.
void BindHelpKey(QWidget* window);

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
// A date box showing "yyyy-MM-dd" with its calendar popup.
QDateEdit* MakeDateEdit(QWidget* parent, const QString& name);
// A row of "caption widget" pairs in a grid: AddField(grid, row, col, "名称：", edit)
// puts the caption at column 2*col and the widget at 2*col+1.
void AddField(QGridLayout* grid, int row, int col, const QString& caption, QWidget* w, int span = 1);
// An information pair: the caption and a label showing a value, placed like
// AddField; returns the value label (named `name`).
QLabel* AddInfo(QGridLayout* grid, int row, int col, const QString& caption, const QString& name, int span = 1);
// The pages of a window with tabs ("cxPage"), filling the window within its
// margins: cxPage = MakePages(this, {{buildTab1(), "采购退货"}, {buildTab2(), "退货查询"}}).
QTabWidget* MakePages(QWidget* window, std::initializer_list<std::pair<QWidget*, QString>> pages);
// A horizontal bar of buttons (push buttons, menu buttons) aligned right, with
// an optional widget at its left end (a scanner panel, a hint).
QHBoxLayout* ButtonBar(std::initializer_list<QWidget*> buttons, QWidget* left = nullptr);
// A panel named `objectName` with a row of widgets from its left, the rest of
// the row empty (the tool and condition bars of the list windows); its row
// is the panel's layout, for more widgets.
QWidget* LeftBar(QWidget* parent, const QString& objectName, std::initializer_list<QWidget*> widgets = {});

// A button carrying its key: KeyButton(this, "btnOK", "保存", Qt::Key_F5, save)
// is captioned "保存(F5)", and F5 pressed in the window presses the button
// while it is shown (a greyed one does nothing, as a click would not) and runs
// the same action while it is not. Besides, a key that the caption of one
// shown button of the window names ("查询(F2)", "退出(Esc)") presses that
// button whatever the key is bound to, unless a binding with `when` holds
// (a panel in front has its keys first; TForm::FormKeyDown).
QPushButton* KeyButton(TForm* form, const QString& name, const QString& caption, int key,
                       std::function<void()> action);
// A button whose key applies only while `when` holds, so that buttons of
// several panels of one window can carry the same key ("确定(F5)" of a panel
// while it is shown, "保存(F5)" of the window otherwise).
QPushButton* KeyButton(TForm* form, const QString& name, const QString& caption, int key,
                       std::function<bool()> when, std::function<void()> action);
// A line dialog's confirming button also takes Enter (main or keypad) pressed
// anywhere in the dialog, while it is shown and enabled.
void ConfirmOnEnter(TForm* form, QAbstractButton* ok);
// Gives a button made otherwise (a split button, a button a base window made)
// its key the same way: "(F8)" is added to its caption and the key pressed in
// the window runs the action (only while `when` holds, when given).
void SetButtonKey(TForm* form, QAbstractButton* button, int key, std::function<void()> action,
                  std::function<bool()> when = {});
// A framed button opening a menu ("打印" with 打印单据/预览单据), drawn like the
// buttons beside it.
QPushButton* MenuButton(QWidget* parent, const QString& name, const QString& caption, QMenu* menu);
// A split button: a click runs the action, its arrow opens the menu.
QToolButton* SplitButton(QWidget* parent, const QString& name, const QString& caption, QMenu* menu,
                         std::function<void()> action);
// The "…" button that opens a picker beside a field.
QPushButton* PickerButton(QWidget* parent, const QString& name, std::function<void()> onClick = {},
                          const QString& tip = QString());
// The small "X" button that closes a panel beside a field; drawn like the
// picker buttons, so that every skin shows its cross whole.
QPushButton* CloseButton(QWidget* parent, const QString& name, std::function<void()> onClick);
// A field with its picker button at the right, as one widget for AddField.
QWidget* FieldWithButton(QWidget* field, QWidget* button);

// Style roles: a widget's role property, which the skins style
// (`[role="docno"]`), so that every skin keeps the text readable.
//   caption  the document's title above its fields
//   docno    the document number
//   money    an amount to notice (what is payable)
//   alert    a warning figure or text (what is unpaid, low stock, a fault)
//   hint     an explanatory note
//   info     a remark to act on (a tip beside a field)
//   strong   a group's heading
//   picker   the small square buttons beside fields: the "…" pickers and the
//            "X" that closes a panel (set by PickerButton and CloseButton)
//   marked   a button to press first (the goods class button)
void SetRole(QWidget* w, const QString& role);
QString Role(const QWidget* w);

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
    // An amount: shown in the one written form of amounts (FormatAmount,
    // "12,800.00") unless given a display format of its own, and edited with
    // all its decimal places ("12800.00", not "12800").
    void setAmount(bool on);
    bool isAmount() const { return amount_; }
    // Focused: the edit form shows ("12800.00"), else the shown form.
    bool isEditing() const { return editing_; }
    // What a clerk may type: any amount the books' columns hold
    // (BookDigits before the point), and with a typed length set at most
    // that many characters (a quantity's "at most 9"). A value the program
    // puts in (a preset, the shown form, the edit form on focus) is never
    // cut: Qt's own maximum length, which cuts setText, is not used.
    static constexpr int BookDigits = 14;
    void setTypedLength(int n); // 0: no limit but the books'
    int typedLength() const { return typedLength_; }
    void setNegativeAllowed(bool on); // off: the minus key does nothing
    bool negativeAllowed() const { return negative_; }
    void setMaxLength(int) = delete;

signals:
    void valueChanged(Money v);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showFormatted();
    QString editText() const;
    void putEditText();
    Money value_;
    bool amount_ = false;
    int decimals_ = 2;
    QString format_;
    bool editing_ = false;
    int typedLength_ = 0;
    bool negative_ = true;
    int shownLength_ = 0; // the text's length before the edit under way
    friend class CurrencyValidator;
};
