#pragma once
// The document being entered in a document window (a receipt, a sale, a
// return, a transfer …): the parts every such window has, built once here and
// composed by the window, which keeps its own fields, names and rules.
//
// DocEntry holds the document's number (reserved for this copy of the
// program under the window's kind of document), its date (a date of another
// day renumbers the document; a failure is shown and the number kept), its
// lines (a query over the lines under the number, shown in the grid
// "cxGridView" with its footer totals), the buttons shown only while there
// are lines, the barcode entry, the close question and printing.
//
// A new document window uses it like this:
//
//     doc_.reset(new DocEntry(this, SaleKind()));   // std::unique_ptr<DocEntry> doc_
//     // header: the title row with the number, the date, the due and paid fields
//     // (MakeDueField, MakePaidEdit, MakePartnerEdit; PickedPartner for the partner)
//     auto [tab, layout] = doc_->makeEntryTab(QStringLiteral("商品销售"), QStringLiteral("gldjh"));
//     dateCg = doc_->makeDate(tab, QStringLiteral("dateCg"));
//     // lines: the grid over the window's lines query; the window adds columns
//     cxGridView = doc_->makeGrid(tab, Q_Lsxssp, [this] { btnModiClick(); });
//     doc_->setLinesSql("select l.*, g.g_name … from kzm_lsxssp l … where l.gl_djh=? order by l.id");
//     doc_->onLinesChanged = [this] { updateBottomJe(); };
//     // footer: the buttons
//     std::tie(btnModi, btnDel, btnPrin) = doc_->makeLineButtons(tab, modify, remove, print, preview);
//     doc_->setLinesMenu([=, this](QMenu* m) { FillDocLinesMenu(m, doc_->linesMenu('V', add, modify, …)); });
//
// and in FormActivate `doc_->startNew()` (inside `DocEntry::Preparing`),
// after a change of lines `doc_->refresh()`, for the current line
// `doc_->currentLineId()`, in FormCloseQuery `doc_->askOnClose(save,
// discard)`, in FormClose `doc_->giveUp()`, for the form
// `doc_->print(load, copies)` and after a save `DocEntry::AutoPrint(print)`.
// The receipt (purchasing/cgjh.cpp) and the sale (sales/spxs.cpp) are the
// pattern; the stock transfer shows the number among its fields (makeNumber).
#include "core/document.h"
#include "core/money.h"
#include "platform/docpanels.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <tuple>

class BarcodePanel;
class CurrencyEdit;
class DataGrid;
class QDate;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWidget;
class Query;
class Report;
class TForm;

// The due amount as a document header shows it: the amount and its unit
// "元" after it, both styled as money; the unit hides while the document has
// no goods.
struct DueField {
    QLabel* flag;
    QLabel* value;
    QWidget* widget; // both, for AddField
};
DueField MakeDueField(QWidget* parent, const QString& valueName);
// The edit of the amount paid or received (yuan, 10 characters at most).
CurrencyEdit* MakePaidEdit(QWidget* parent, const QString& name);
// The partner field of a document header: typing in it searches the partner
// list ("输入编号,名称,拼音简码,联系电话,联系地址进行查询").
QLineEdit* MakePartnerEdit(QWidget* parent, const QString& name);

// The partner of the document: the one last picked from the list, which the
// header's field shows by name.
struct PickedPartner {
    QString code;
    QString name;
    // The field still shows the partner picked (nothing typed over it).
    bool shownIn(const QLineEdit* edit) const;
};

class DocEntry {
public:
    DocEntry(TForm* window, const DocumentKind& kind);

    const DocumentKind& kind() const { return *kind_; }
    // For a window entering documents of several kinds (losses and
    // overflows): the kind of the next number startNew reserves.
    void setKind(const DocumentKind& kind) { kind_ = &kind; }

    // --- header
    // The title row: the caption at the left, "单号" and the number at the
    // right. The label names are the window's (empty: unnamed).
    QHBoxLayout* makeTitle(QWidget* parent, const QString& caption, const QString& numberName,
                           const QString& captionName = QString(), const QString& noCaptionName = QString());
    // The entry tab "cxTab1": a column whose first row is the title row; the
    // window adds its header, lines and footer under it.
    struct EntryTab {
        QWidget* tab;
        QVBoxLayout* layout;
    };
    EntryTab makeEntryTab(const QString& caption, const QString& numberName, const QString& captionName = QString(),
                          const QString& noCaptionName = QString());
    // The number alone, for a window that shows it among its fields.
    QLabel* makeNumber(QWidget* parent, const QString& name);
    // The document date; a change renumbers the document (see renumber).
    QDateEdit* makeDate(QWidget* parent, const QString& name);
    QLabel* numberLabel() const { return number_; }
    QDateEdit* dateEdit() const { return date_; }

    // --- number
    QString no() const;
    // Gives up the number on screen with its unsaved lines and shows a new
    // reservation of today, or `takeOver` (a number this copy already holds).
    void startNew(const QString& takeOver = QString());
    // Gives up the number on screen with its unsaved lines; nothing shown.
    void giveUp();
    // The document of another day gets that day's number and its lines follow
    // it. A failure is shown and the document keeps its number and lines.
    // True when the number changed. Nothing while preparing or without a number.
    bool renumber(const QDate& date);
    // While one lives, date changes do not renumber (the window setting its
    // fields up).
    class Preparing {
    public:
        explicit Preparing(DocEntry& d) : d_(d), was_(d.preparing_) { d_.preparing_ = true; }
        ~Preparing() { d_.preparing_ = was_; }
        Preparing(const Preparing&) = delete;
        Preparing& operator=(const Preparing&) = delete;

    private:
        DocEntry& d_;
        bool was_;
    };
    bool preparing() const { return preparing_; }
    // Runs after the number changed by a date change (the lines already reopened).
    std::function<void()> onRenumbered;

    // --- lines
    // The grid over the lines query ("cxGridView" unless named); a double
    // click modifies.
    DataGrid* makeGrid(QWidget* parent, Query* lines, std::function<void()> modify,
                       const QString& name = QStringLiteral("cxGridView"));
    // The statement of the lines, with one parameter: the number.
    void setLinesSql(const QString& sql);
    // The statement of the lines as the engine gives it for a number.
    void setLinesSql(std::function<SqlText(const QString& no)> statement) { linesSql_ = std::move(statement); }
    Query* lines() const { return lines_; }
    DataGrid* grid() const { return grid_; }
    void openLines();
    int lineCount() const;
    // The id of the current line; none without lines or a current one.
    std::optional<qint64> currentLineId() const;
    // Reopens the lines and runs onLinesChanged.
    void refresh();
    std::function<void()> onLinesChanged;
    // The widgets shown only while the document has lines.
    void showWithLines(std::initializer_list<QWidget*> widgets);
    void setLinesShown(bool on);
    // The grid's right-button menu, filled by the window when it opens.
    void setLinesMenu(std::function<void(QMenu*)> fill);

    // The usual items of the lines' menu: "增加商品", "修改商品", "删除商品" and
    // the submenu "打印单据" with their accelerators from `first` on (V: &V,
    // &W, &X, &Y), the submenu's "打印单据(&Y)" and "预览单据(&Z)"; the line
    // items enabled while there are lines. The window changes what differs.
    DocLinesMenu linesMenu(QChar first, std::function<void()> add, std::function<void()> modify,
                           std::function<void()> remove, std::function<void()> print,
                           std::function<void()> preview) const;

    // --- buttons
    QPushButton* makeModifyButton(QWidget* parent, std::function<void()> modify);
    QPushButton* makeDeleteButton(QWidget* parent, std::function<void()> remove);
    // "打印" with "打印单据(&W)" and "预览单据(&X)" (menu "PopupMenu_Prin").
    QPushButton* makePrintButton(QWidget* parent, std::function<void()> print, std::function<void()> preview);
    // "修改", "删除" and "打印" (as above), shown only while the document has
    // lines: std::tie(btnModi, btnDel, btnPrin) = doc_->makeLineButtons(…).
    std::tuple<QPushButton*, QPushButton*, QPushButton*> makeLineButtons(QWidget* parent, std::function<void()> modify, std::function<void()> remove,
                                std::function<void()> print, std::function<void()> preview);
    // "保存(F5)" and "退出(Esc)" (the window's close, which asks first).
    QPushButton* makeSaveButton(std::function<void()> save);
    QPushButton* makeCloseButton();

    // --- barcode
    // Enter in the panel's box adds the line `add` gives (its refusal shown),
    // refreshes the lines, makes the new one current, clears the box and
    // opens the line for change when the panel's option says so.
    void connectBarcode(BarcodePanel* panel, std::function<Outcome<qint64>(const QString& barcode)> add,
                        std::function<void()> modify);

    // --- closing
    // The question when the window closes with lines unsaved: "当前单据还未保
    // 存，是否保存？". Yes runs `save` (closing when it gives true), No runs
    // `discard` and closes, Cancel keeps the window open.
    bool askOnClose(const std::function<bool()>& save, const std::function<void()>& discard) const;

    // --- printing
    // Prints or previews the document's form as `load` fills it; nothing
    // without lines.
    void print(const std::function<void(Report&)>& load, int copies) const;
    void preview(const std::function<void(Report&)>& load) const;
    // After a save: prints `copies` of the form when the parameters ask to
    // print every saved document; a failing print is shown and ends there
    // (the document is saved).
    static void AutoPrint(const std::function<void(int copies)>& print);

private:
    TForm* window_;
    const DocumentKind* kind_;
    QLabel* number_ = nullptr;
    QDateEdit* date_ = nullptr;
    Query* lines_ = nullptr;
    DataGrid* grid_ = nullptr;
    std::function<SqlText(const QString&)> linesSql_;
    QList<QPointer<QWidget>> withLines_;
    bool preparing_ = false;
};
