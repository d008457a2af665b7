#pragma once
// What the query pages of the partner accounts windows share, for customers
// and suppliers alike: the partner picker panel the pages show over their
// grids (`AccountsPicker`), the page base with its period pair and date menu,
// partner box, picker button and "查询(F2)" (`PartnerAccountsPage`, over the
// page interface of its window), the grids' menus and list prints, and the
// goods keyword dialog of the advanced queries (`TGoodsKeywordDialog`); and
// the first tab of both windows, every posted document with a partner of a
// period (`PartnerDocumentsTab`).
//
//     class SupplyPage : public PartnerAccountsPage<TAccountsPage, AccountsPageHooks> { … };
//     auto* bar = periodBar({"tdate11", "tdate12", "btnMenu1", "tghsname1", "btnGhs1", "btnSearch11"});
#include "core/dcomm.h"
#include "masterdata/engine/partner_rules.h"
#include "platform/datepopup.h"
#include "platform/forms.h"

#include <QDate>
#include <QFrame>
#include <QList>
#include <QPair>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class DataGrid;
class Query;
class QCheckBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

#include "masterdata/engine/namespace.h"

namespace masterdata {

class AccountsPageParts;

// The partners not forbidden with "确定(F5)", "修改(F9)" and "退出(Esc)"
// (customers: `RzPanelKh` with `cxGridKh1View`; suppliers: `RzPanel_Ghs1`
// with `cxGrid2Ghs`). One panel serves every page of a window: it shows over
// the page whose partner box asked for it.
class AccountsPicker : public QFrame {
public:
    AccountsPicker(PartnerSide side, QWidget* parent);
    // Shows the panel over `page` below `box`, its grid filtered to the
    // partners whose name or short code contains `filter`.
    void showFor(AccountsPageParts* page, QLineEdit* box, const QString& filter);
    bool shownOn(const QWidget* page) const;
    // "确定(F5)": the chosen partner goes to the page (partnerChosen).
    void confirm();
    // "修改(F9)": the partner editor on the chosen partner, then the list again.
    void modify();
    DataGrid* grid() const { return grid_; }
    PartnerSide side() const { return side_; }

private:
    PartnerSide side_;
    DataGrid* grid_;
    Query* partners_;
    AccountsPageParts* page_ = nullptr;
    QPointer<QWidget> pageWidget_;
    QPointer<QLineEdit> box_;
};

// The names of a page's condition bar.
struct AccountsBarNames {
    QString from, to;   // the period pair
    QString menu;       // the date menu's button
    QString box;        // the partner box (empty: the bar has none)
    QString picker;     // the picker button beside it
    QString search;     // "查询(F2)"
    QString periodCaption = QStringLiteral("查询日期：");
};

// The part of a page that does not depend on its window's page interface.
class AccountsPageParts {
public:
    virtual ~AccountsPageParts() = default;
    // The picker's choice: by default the name into the box, then the search.
    virtual void partnerChosen(const QString& code, const QString& name);
    virtual void runSearch() = 0;
    QWidget* pageWidget() const { return self_; }

protected:
    AccountsPageParts(QWidget* self, AccountsPicker* picker);

    // The condition bar: the period with its menu and, when names.box is
    // given, the partner box (hint "回车键开始查询", typing opens the picker)
    // with its picker button; then "查询(F2)".
    QHBoxLayout* periodBar(const AccountsBarNames& names, PeriodMenuItems items = PeriodMenuItems::Standard);
    QPushButton* toolButton(const QString& name, const QString& caption, std::function<void()> action);
    // A page of one grid: `tools` above `bar` above the grid over `rows`.
    DataGrid* oneGridBody(const QString& gridName, Query* rows, QHBoxLayout* tools, QHBoxLayout* bar);
    // The tool bar of such a page: "打印", "导出" (the grid's rows), the
    // page's own buttons, "退出"; named prefix + "Prin" / "Export" / "Exit" + n.
    void fillGridTools(QHBoxLayout* tools, DataGrid* grid, const QString& prefix, const QString& n,
                       std::function<void()> print, const QList<QWidget*>& extra);
    // A grid's right-click menu of these items.
    QMenu* gridMenu(DataGrid* grid, const QList<QPair<QString, std::function<void()>>>& items);
    void resetPeriodToThisMonth();
    void setPeriodDates(const QDate& from, const QDate& to);
    void setBoxText(const QString& text);
    // The trimmed text of the partner box.
    QString boxText() const;
    // F5/F9/Esc of the picker while it is shown over this page.
    bool pickerKey(int key);
    void hidePicker();
    void closeWindow();
    // Opens the query on the statement, every in-memory filter gone.
    static void Open(Query* q, const SqlText& s);

    // A page of one list: the query `queryName` of its own (listRows_) in
    // the grid `gridName` (listGrid_), the tool buttons (listTools_) above
    // `bar` (listBar_) above the grid.
    void listPage(const QString& gridName, const QString& queryName, QHBoxLayout* bar);
    // The list's tool bar (fillGridTools), "打印" running printList.
    void addListTools(const QString& prefix, const QString& n, const QList<QWidget*>& extra);
    virtual void printList() {}
    // A box `name` before "查询(F2)" of the list's bar that keeps the loaded
    // rows still owed on (qkje above zero); applyOwingOnly follows it.
    QCheckBox* owingOnlyBox(const QString& name, const QString& caption);
    void applyOwingOnly();
    // Another page's jump here: this period and partner text, then page
    // `index` shown through `show`; shown without being entered (the frame
    // did not switch), the page searches at once.
    void takeJump(const QDate& from, const QDate& to, const QString& text, const std::function<void(int)>& show,
                  int index);
    // On entering: whether a jump set the period and text; cleared.
    bool jumpTaken();

    QWidget* self_;
    AccountsPicker* picker_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLineEdit* partnerBox_ = nullptr;
    Query* listRows_ = nullptr;
    DataGrid* listGrid_ = nullptr;
    QHBoxLayout* listBar_ = nullptr;
    QHBoxLayout* listTools_ = nullptr;
    QCheckBox* owingOnly_ = nullptr;

private:
    bool jumped_ = false;
};

// Columns of amounts in yuan, summed in the footer, under one band.
void AddAmountBand(DataGrid* grid, const QString& band, const QList<QPair<QString, QString>>& columns);

// What an accounts window does for its pages.
struct AccountsPageHooks {
    // "…明细": the first tab with this period and partner text, filtered to
    // the documents of one kind ("XS", "CJ") or to the returns ("XT", "CT").
    std::function<void(const QDate& from, const QDate& to, const QString& partnerText, const QString& kindPrefix)>
        showDocuments;
    // Switches the window to page `index` of its pages.
    std::function<void(int index)> showPage;
};

// One page of an accounts window after its documents tab (cxTab2 …).
class TAccountsPage : public QWidget {
public:
    using QWidget::QWidget;
    virtual QString caption() const = 0; // the tab's caption, e.g. "客户消费情况表"
    virtual void enter() = 0;            // tab change: the page's preparation, then its query
    virtual void search() = 0;           // "查询(F2)"
    virtual void setPartnerText(const QString& text) = 0;
    virtual void setPeriod(const QDate& from, const QDate& to) = 0;
    virtual bool handleKey(int key) = 0; // F5/F9/Esc of the picker panel while shown; true when used
};

// A page over its window's page interface (caption, enter, search,
// setPartnerText, setPeriod, handleKey) and the hooks its window gives the
// pages (their `showDocuments` and `showPage`).
template <class Interface, class Hooks>
class PartnerAccountsPage : public Interface, public AccountsPageParts {
public:
    PartnerAccountsPage(const Hooks& hooks, AccountsPicker* picker, const QString& caption, QWidget* parent)
        : Interface(parent), AccountsPageParts(this, picker), hooks_(hooks), caption_(caption)
    {
    }
    QString caption() const override { return caption_; }
    void setPartnerText(const QString& text) override { setBoxText(text); }
    void setPeriod(const QDate& from, const QDate& to) override { setPeriodDates(from, to); }
    bool handleKey(int key) override { return pickerKey(key); }
    void runSearch() override { this->search(); }

    // Hands the page of what was received from or paid to the partner a
    // period and text and shows it (MakeAccountsPages gives every page that
    // page's own).
    std::function<void(const QDate&, const QDate&, const QString&)> presetPayments;

protected:
    // "…明细": the first tab over this page's period and partner text, its
    // documents of kind `prefix`.
    void showDocuments(const QString& prefix)
    {
        if (hooks_.showDocuments) hooks_.showDocuments(from_->date(), to_->date(), boxText(), prefix);
    }
    // "回款明细" / "付款明细": the payments page over this page's period and text.
    void showPayments()
    {
        if (presetPayments) presetPayments(from_->date(), to_->date(), boxText());
    }

    Hooks hooks_;

private:
    QString caption_;
};

// The pages of a partner accounts window in tab order, made by `makers` over
// one picker of `side` (parented to the first page); every page's
// `presetPayments` is that of the payments page `paymentsIndex`.
template <class Page, class Hooks>
std::vector<Page*> MakeAccountsPages(PartnerSide side, const Hooks& hooks, QWidget* parent,
                                     std::initializer_list<Page* (*)(const Hooks&, AccountsPicker*, QWidget*)> makers,
                                     size_t paymentsIndex)
{
    auto* picker = new AccountsPicker(side, parent);
    std::vector<Page*> pages;
    for (auto make : makers) pages.push_back(make(hooks, picker, parent));
    picker->setParent(pages.front());
    picker->hide();
    const auto to = pages[paymentsIndex]->presetPayments;
    for (Page* p : pages) p->presetPayments = to;
    return pages;
}

// The list report of a grid: its columns, the title, the period as date1 and
// date2, and further variables; previewed over the rows the grid shows.
void PreviewGridList(DataGrid* grid, const QString& title, const QDate& from, const QDate& to,
                     const QList<QPair<QString, QString>>& variables, QWidget* parent);

// The advanced query's goods key: the period and partner shown, a goods key
// typed ("客户消费情况高级查询" `F_WlzwKh_Cx` / "供货商供货情况高级查询"
// `F_WlzwGhs_GhsGh`).
class TGoodsKeywordDialog : public TForm {
public:
    TGoodsKeywordDialog(PartnerSide side, QWidget* parent);
    // The key typed (trimmed), or nothing when cancelled.
    std::optional<QString> ask(const QDate& from, const QDate& to, const QString& partner);

protected:
    void FormActivate() override;

private:
    QLabel* LCxsj;
    QLabel* LGhsName;
    QLineEdit* tkey;
    bool confirmed_ = false;
};
// One side's dialog, a type of its own for the side's kept instance.
template <PartnerSide Side>
class PartnerGoodsKeywordDialog : public TGoodsKeywordDialog {
public:
    explicit PartnerGoodsKeywordDialog(QWidget* parent = nullptr) : TGoodsKeywordDialog(Side, parent) {}
};

class PartnerPanel;

// The first tab of a partner accounts window: the partner box with its picker
// panel (and the two "all partners" boxes on it), the period with its menu,
// "查询(F2)"; the list of documents over the focused document's lines; the
// sort choice and the tool buttons below.
struct PartnerDocumentsNames {
    PartnerSide side = PartnerSide::Customer;
    QString box, from, to, menu, picker, search;
    QString boxCaption;                                   // "客户名称："
    QString periodCaption = QStringLiteral("查询日期：");
    QString panel, panelOk, panelModi, panelExit;
    QString panelGrid;                                    // empty: the panel's own name
    QString allBox, allCaption, allText;                  // "查询全部客户" puts allText in the box
    QString currentBox, currentCaption, currentText;
    QString sortType, sortDate;
    QString typeField;                                    // the column "按类型排序" sorts on
};

struct PartnerDocumentsTab {
    QWidget* tab = nullptr;
    QLineEdit* box = nullptr;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    QPushButton* menu = nullptr;
    QPushButton* picker = nullptr;
    QPushButton* search = nullptr;
    PartnerPanel* panel = nullptr;
    QCheckBox* all = nullptr;
    QCheckBox* current = nullptr;
    QHBoxLayout* bar = nullptr;

    // The tab's condition bar and picker. `search` runs the query (the
    // button, Enter in the box, the date menu); `chosen` takes the picked
    // partner's code after its name went into the box; `tookAll` follows
    // one of the "all partners" boxes after its text went into the box.
    static PartnerDocumentsTab Build(TForm* form, const PartnerDocumentsNames& names, std::function<void()> search,
                                     std::function<void(const QString& code)> chosen,
                                     std::function<void()> tookAll);
    // The sort choice over `grid` (by date, descending, to begin with).
    QPair<QRadioButton*, QRadioButton*> sortChoice(const PartnerDocumentsNames& names, DataGrid* grid) const;
    // Lays the tab out: the bar, the panel over the list and the lower part
    // (caption above the lines), the sort choice and `buttons` in "RzPanel1_Btns".
    void layOut(DataGrid* documents, QLabel* caption, QWidget* lines, QPair<QRadioButton*, QRadioButton*> sort,
                const QList<QWidget*>& buttons) const;
    // The period as "yyyy-MM-dd" texts.
    QString fromText() const;
    QString toText() const;
    // The first of this month to today.
    void thisMonth() const;
};

// The tabs of a partner accounts window (`cxPage`) over the whole window.
QTabWidget* AccountsWindowTabs(TForm* form);
void AddAccountsTab(QTabWidget* tabs, QWidget* page, const QString& caption);
int AccountsTabIndex(const QTabWidget* tabs);
void FollowAccountsTabs(QTabWidget* tabs, TForm* form, std::function<void(int)> changed);
// The pages after the first tab, named cxTab2, cxTab3, … under their
// captions; then `changed` follows a change of tab.
template <class Page>
void AddAccountsPages(QTabWidget* tabs, const std::vector<Page*>& pages, TForm* form, std::function<void(int)> changed)
{
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i]->setObjectName(QStringLiteral("cxTab%1").arg(i + 2));
        AddAccountsTab(tabs, pages[i], pages[i]->caption());
    }
    FollowAccountsTabs(tabs, form, std::move(changed));
}
// The page shown, or none on the first tab.
template <class Page>
Page* ShownAccountsPage(const QTabWidget* tabs, const std::vector<Page*>& pages)
{
    const int i = AccountsTabIndex(tabs);
    return i >= 1 && size_t(i) <= pages.size() ? pages[size_t(i - 1)] : nullptr;
}

// The in-memory filters of the documents list: by the number's kind
// ("XS", "CJ", …), owed, discounted, or none.
enum class PartnerDocumentsFilter { All, Kind, Owed, Discounted };
void FilterPartnerDocuments(Query* documents, PartnerDocumentsFilter filter, const QString& kind = {});

} // namespace masterdata
