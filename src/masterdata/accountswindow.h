#pragma once
// The frame of a partner accounts window (customers "往来账务(客户)",
// suppliers "往来账务(供货商)"): the tabs `cxPage` over the whole window, the
// first tab of the partner's posted documents (`PartnerDocumentsTab`) with
// its tool buttons, and the window's pages after it; F2 searches the tab
// shown, a page takes the keys of its picker first, and a page's jump to
// the documents shows the first tab over its period, text and kind.
//
// What sets the two sides' windows apart, names, captions and settings, is
// one table (`AccountsSideOf`), the two sides side by side.
//
//     class TF_WlzwKh : public PartnerAccountsWindow<TAccountsPage> { … };
//     TF_WlzwKh::TF_WlzwKh(QWidget* parent) : PartnerAccountsWindow(PartnerSide::Customer, parent)
//     {
//         buildDocumentsTab(chosen, tookAll);
//         addPages(MakeWlzwKhPages);
//     }
#include "masterdata/accountspage.h"
#include "platform/forms.h"

#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QList>
#include <QString>
#include <QTabWidget>
#include <functional>
#include <vector>

class DataGrid;
class Query;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

#include "masterdata/engine/namespace.h"

namespace masterdata {

class TDeletionReasonDialog;

// What sets one side's window apart.
struct AccountsWindowSettings {
    QString documentsCaption;    // the first tab: "客户所有单据"
    QString payCaption;          // the settlement button (its key F6 follows): "收款"
    QString outKind, backKind;   // the kinds of the pages' jumps: "XS" / "XT"
    bool returnBeforePrint;      // "整单退货" stands before "打印" among the tools
    bool pagesFollowPeriod;      // showing the window gives the pages the first tab's period
    bool searchOnReturn;         // coming back to the first tab searches this month again
};

// The in-memory views of the first tab's documents: all, the side's own kind
// (sales, receipts), its returns, the owed and the discounted ones.
enum class AccountsDocumentsView { All, OwnKind, Returns, Owed, Discounted };

// One side's window: its kept instance and caption, its settings, the names
// of the first tab and the side's texts of its filter menus and grids.
struct AccountsSide {
    QString instanceName, caption;
    AccountsWindowSettings settings;
    PartnerDocumentsNames names;
    QString ownKindFilter;     // the filter of the side's own documents: "销售单(&V)"
    bool hiddenReceiptsFilter; // a hidden "收款单(&X)" ends the filter menus (the list holds no receipts)
    // The documents: the grid and its query, the partner's and the type's
    // columns, the documents' own amounts in their order.
    QString documentsGrid, documentsQuery;
    QString partnerField, partnerCaption, typeCaption;
    int typeWidth;
    bool countDates; // the date column counts the documents too
    QList<QPair<QString, QString>> amounts;
    QString partnerCodeField;    // the partner's code in the documents: "kh_sn"
    QString gridMenu, payAction; // the list's menu and its settlement: "我方收款(&V)"
    QString captionLabel;        // the focused document's number, partner and warehouse
    // The focused document's lines: the tabs, the grid and its query (its
    // own page when `linesPage` is named, else the grid is the page), the
    // goods' spec caption and the last column; `receiptsPage` adds a hidden
    // page "单据的收款信息".
    QString linesTabs, linesGrid, linesQuery, linesPage;
    bool countGoodsNames, receiptsPage;
    QString specCaption, lastField, lastCaption;
    int lastWidth;
    // "删除原因" (TDeletionReasonDialog): its name, the partner's and the
    // amounts' captions, and for a document of the side's own kind and for a
    // return the title and what the deletion does to the stock.
    struct Deletion {
        QString formName, partnerCaption, dueCaption, paidCaption;
        QString ownTitle, ownNote, returnTitle, returnNote;
    } deletion;
};
// The customers' side or the suppliers'.
const AccountsSide& AccountsSideOf(PartnerSide side);

// The part that does not depend on the window's page type.
class PartnerAccountsFrame : public TForm {
public:
    QTabWidget* cxPage;
    QWidget* cxTab1 = nullptr;
    QPushButton* btn_FuKuan = nullptr;
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Zdth = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_GuoLv = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Exit = nullptr;
    QMenu* PopupMenu_Filter = nullptr;

    // The first tab's documents and the focused document's lines.
    Query* documents() const;
    Query* documentLines() const;
    // The lines of the focused document under the list.
    virtual void setDjDetailList() = 0;
    // The tool buttons' commands.
    virtual void btn_FuKuanClick() = 0;
    virtual void btn_ChaKanClick() = 0;
    // The focused document deleted in the side's "删除原因" dialog, the list searched again after it.
    virtual void btn_DeleClick();
    virtual void btn_PrinClick() = 0;
    virtual void btn_ZdthClick() = 0;
    // The listed rows to a workbook.
    void btn_ExportClick();
    // The loaded documents narrowed to `view` (nothing loaded: nothing), the
    // lines following the first row left.
    void applyFilter(AccountsDocumentsView view);
    // A page's "…明细": the first tab over this period and partner text, its
    // documents of kind `kindPrefix` only (the other kinds: every document).
    void showDocuments(const QDate& from, const QDate& to, const QString& text, const QString& kindPrefix);

protected:
    PartnerAccountsFrame(PartnerSide side, QWidget* parent);
    // "查询(F2)" of the first tab.
    virtual void searchDocuments() = 0;
    // The side's kept "删除原因" dialog.
    virtual TDeletionReasonDialog* deletionDialog() = 0;
    // The first tab cxTab1 (PartnerDocumentsTab::Build with the side's names,
    // "查询(F2)" searching, a picked partner taken as the current one and
    // searched, `tookAll` following an "all partners" box): the documents with
    // their menu over the focused document's caption and lines, the sort
    // choice and the tool buttons.
    void buildDocumentsTab(std::function<void()> tookAll);
    // The focused document of the list, its partner taken as the current one;
    // nothing while the list is empty.
    Query* focusedDocument();
    // The index in `pages` of what was received from or paid to the partner.
    static constexpr int kPaymentsPage = 3;
    // The first of this month to today on the first tab.
    void thisMonth();
    // The first tab and its lines' first page shown, the picker hidden and prepared.
    void showFirstTab();
    void FormClose() override;

    const AccountsSide& side_;
    const AccountsWindowSettings& settings_;
    // The first tab's parts, which each window names as its side does.
    PartnerDocumentsTab frame_;
    DataGrid* documentsGrid_ = nullptr;
    DataGrid* linesGrid_ = nullptr;
    QLabel* captionLabel_ = nullptr;
    QTabWidget* linesTabs_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QAction* payAction_ = nullptr;
    QAction* returnAction_ = nullptr;
    QRadioButton* sortByType_ = nullptr;
    QRadioButton* sortByDate_ = nullptr;
    QString currentPartner_; // the partner of the focused row or picked last
    bool activating_ = false;

private:
    void buildGrids();
    // The filters, with the bar's texts or the list menu's.
    QMenu* filterMenu(QWidget* parent, bool gridTexts);
    // The tool buttons over `tab`, "数据过滤" opening `filterMenu`, in their order.
    QList<QWidget*> makeToolButtons(QWidget* tab, QMenu* filterMenu);
};

template <class Page>
class PartnerAccountsWindow : public PartnerAccountsFrame {
public:
    std::vector<Page*> pages; // cxTab2 …

    // The page of index `index` of `pages`.
    void showPage(int index)
    {
        if (index >= 0 && size_t(index) < pages.size()) cxPage->setCurrentIndex(index + 1);
    }

protected:
    using PartnerAccountsFrame::PartnerAccountsFrame;

    // After the first tab cxTab1: the pages `make` builds, F2, the size.
    template <class Hooks>
    void addPages(std::vector<Page*> (*make)(const Hooks&, QWidget*))
    {
        AddAccountsTab(cxPage, cxTab1, settings_.documentsCaption);
        Hooks hooks;
        hooks.showDocuments = [this](const QDate& from, const QDate& to, const QString& text, const QString& prefix) {
            showDocuments(from, to, text, prefix);
        };
        hooks.showPage = [this](int index) { showPage(index); };
        pages = make(hooks, cxPage);
        AddAccountsPages(cxPage, pages, this, [this](int) { tabChanged(); });
        bindKey(Qt::Key_F2, [this] {
            if (Page* p = currentPage()) p->search();
            else searchDocuments();
        });
        resize(1180, 700);
    }
    // The window shown: this month on the first tab (and the pages, as the
    // settings say), its lines' first page, the picker hidden.
    void openOnFirstTab()
    {
        activating_ = true;
        thisMonth();
        if (settings_.pagesFollowPeriod)
            for (Page* p : pages) p->setPeriod(frame_.from->date(), frame_.to->date());
        showFirstTab();
        activating_ = false;
    }
    // Page `index` shown, searching `text` (given through the page's setter).
    void showPageSearching(int index, void (Page::*setText)(const QString&), const QString& text)
    {
        showPage(index);
        Page* p = pages[size_t(index)];
        (p->*setText)(text);
        p->search();
    }
    Page* currentPage() const { return ShownAccountsPage(cxPage, pages); }
    bool FormKeyDown(QKeyEvent* e) override
    {
        if (Page* p = currentPage(); p && p->handleKey(e->key())) return true;
        return TForm::FormKeyDown(e);
    }

private:
    void tabChanged()
    {
        if (activating_) return;
        if (Page* p = currentPage()) {
            p->enter();
            return;
        }
        if (!settings_.searchOnReturn) return;
        thisMonth();
        searchDocuments();
    }
};

} // namespace masterdata
