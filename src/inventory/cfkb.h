#pragma once
// The split and bundle window "商品拆分捆绑": a split ("商品拆分", numbers
// "CF") takes a quantity of one goods item out of a warehouse and brings
// other goods into warehouses of their own; a bundle ("商品捆绑", numbers
// "KB") takes several goods out and brings one goods item into a warehouse.
// Each entry tab is a short wizard: head and lines, "下一步(&N)" shows every
// stock change, "确定(F5)" posts and starts a fresh document. The third tab
// lists the posted documents.
//
// Opened by the main window (a plain split) and, with a SplitBundleRequest
// (inventory/kccx_openers.h), by the stock query and the sales picker:
//
//     OpenWindowFor(this, SplitBundleRequest{SplitBundleRequest::Mode::Bundle, goods, warehouseName});
#include "inventory/engine/cfkb_rules.h"
#include "inventory/kccx_openers.h"
#include "platform/docentry.h"
#include "platform/forms.h"

#include <QStringList>
#include <memory>
#include <optional>

#include "inventory/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QStackedWidget;
class QTabWidget;

namespace inventory {

// The documents posted while the window was shown, in the order posted.
struct PostedSplitBundles {
    QStringList numbers;
};

// Shows the window modally, on the request's tab with its goods and
// warehouse, or (no request) on a plain split; what was posted, or nothing.
std::optional<PostedSplitBundles> OpenSplitBundle(QWidget* parent,
                                                  const std::optional<SplitBundleRequest>& request = std::nullopt);
// Lets the stock query and the sales picker open the window (start-up).
void RegisterSplitBundleOpener();

class TF_Cfkb : public TForm {
    Q_OBJECT
public:
    explicit TF_Cfkb(QWidget* parent = nullptr);

    // The controls of one entry tab; the split's names, the bundle's in brackets
    // of the comments where they differ.
    struct Entry {
        CfkbKind kind = CfkbKind::Split;
        QWidget* page = nullptr;
        QStackedWidget* panels = nullptr; // entry, preview
        QLabel* gldjh = nullptr;          // (gldjhkb)
        QDateEdit* date = nullptr;        // dateCf (dateKb)
        QComboBox* comCk = nullptr;       // comCkCf (comCkKb)
        QLineEdit* tsp = nullptr;         // tspcf (tspkb)
        QPushButton* btnGoods = nullptr;  // btnGoodsSele (btnSpeedKb1)
        CurrencyEdit* tsl = nullptr;      // tslcf (tslkb)
        QLabel *g_name = nullptr, *gg_name = nullptr, *dw_name = nullptr, *color_name = nullptr, *kc_sl = nullptr,
               *kc_cbj = nullptr, *zje = nullptr;
        DataGrid* lines = nullptr;
        QPushButton *btnAdd = nullptr, *btnModi = nullptr, *btnDele = nullptr, *btnPrin = nullptr;
        QComboBox* comUser = nullptr;
        QLineEdit* tnote = nullptr;
        QPushButton *btnNext = nullptr, *btnExit2 = nullptr;
        DataGrid* preview = nullptr;
        QPushButton *btnPrev = nullptr, *btnOk = nullptr, *btnExit3 = nullptr;
        // The document entered on the tab: its number, date and lines.
        std::unique_ptr<DocEntry> doc;
        Money stock, cost; // of the head goods in the warehouse, as shown
        QString docNo() const { return doc->no(); }
    };

    QTabWidget* cxPage;
    Entry cf, kb;
    // Goods list panel over the entry tabs.
    QFrame* RzPanel_Goods;
    QLineEdit* tGoods;
    DataGrid* goodsGrid;
    QPushButton *btnOk, *btnExit;

    // Query tab.
    QLabel* labelType;
    QDateEdit *tdate11, *tdate12;
    QPushButton* btnMenu1;
    QComboBox* comType;
    QLineEdit* tGoodsName;
    QPushButton *btnSearch1, *btn_ChaKan, *btn_Dele, *btn_Exit;
    QStackedWidget* listPanels; // RzPanel_Cfb, RzPanel_Kbb
    DataGrid *cxGridCfd, *cxGridKbd;       // headers
    DataGrid *cxGridCfsp1, *cxGridKbsp1;   // lines of the current header
    QLabel *cfdjbh, *kbdjbh;
    QString filterWarehouse, filterHandler; // set by "高级查询"

    void btnSearch1Click();
    void showListLines();                   // lines of the current header
    void btn_DeleClick();                   // "高级查询"
    void showPostedDocument(bool preview = true); // "查看单据"

    // The goods chosen as the split's source or the bundle's goods.
    QString chosenGoods() const { return chosenGoods_; }
    Entry& current();
    bool goodsPanelShown() const;

    void openGoodsList(Entry& e);  // the goods button
    void takeGoodsRow();           // btnOk, double click
    void btnAddClick(Entry& e);
    void btnModiClick(Entry& e);
    void btnDeleClick(Entry& e);
    void nextClick(Entry& e);      // "下一步(&N)"
    void prevClick(Entry& e);      // "上一步(&P)"
    bool okClick(Entry& e);        // "确定(F5)": posts; true when posted
    void printDocument(Entry& e, bool preview);
    void reloadLines(Entry& e);

    // Shows the window modally (see OpenSplitBundle).
    std::optional<PostedSplitBundles> run(const std::optional<SplitBundleRequest>& request = std::nullopt);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    Entry& buildEntry(Entry& e, CfkbKind kind);
    void initEntry(Entry& e);
    QWidget* buildQueryTab();
    void initQueryTab();
    CfkbKind listKind() const;
    void tabChanged(int index);
    void warehouseChanged(Entry& e);
    void quantityChanged(Entry& e);
    void linesChanged(Entry& e); // the buttons shown with lines
    void goodsTyped(Entry& e);
    void loadGoodsList(Entry& e);
    void showHead(Entry& e, const QString& goods, const QString& name, const QString& unit, const QString& spec,
                  const QString& colour, std::optional<Money> stock, std::optional<Money> cost);
    void clearHead(Entry& e);
    void setLocked(Entry& e, bool locked);
    bool selectRequested(Entry& e, const SplitBundleRequest& r);
    bool initialising_ = false;
    QString chosenGoods_;
    std::optional<SplitBundleRequest> request_; // while run shows the window
    QStringList posted_;
};

extern QPointer<TF_Cfkb> F_Cfkb;

} // namespace inventory
