#pragma once
// The goods list "商品信息管理": the class tree on the left filters the goods
// list on the right; from here goods are added, modified, forbidden, deleted,
// printed, exported and imported, and a short code is set by hand
// (TF_Spxxgl_JmModi). Opened from the main window's settings group
// (function "商品管理").
#include "platform/forms.h"

#include <functional>
#include <optional>

#include "masterdata/engine/namespace.h"

class DataGrid;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class Query;
class Report;

namespace masterdata {

class GoodsClassPane;
struct GoodsEditResult;

class TF_Spxxgl : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl(QWidget* parent = nullptr);

    // Class pane (group "商品类别").
    QLineEdit* tname;
    QPushButton* btnSearch;
    GoodsClassPane* classPane;
    // Goods pane (group "商品列表").
    QPushButton* btnAdd2;
    QPushButton* btnModi2;
    QPushButton* btnDele2;
    QPushButton* btnExport2;
    QPushButton* btnImport2;
    QPushButton* btnExit2;
    QLineEdit* tkey;
    QPushButton* btnSearch2;
    QCheckBox* chkDisp;
    DataGrid* cxGrid;
    QMenu* barPopupMenu2;
    QAction* mnuAdd;
    QAction* mnuModi;
    QAction* mnuDele;
    QAction* mnuForbid;
    QAction* mnuJm;
    QAction* mnuPrint;

    // Reloads the list in its current form (with or without forbidden goods),
    // keeping the current goods item and the filter.
    void reloadGoods();
    // The keyword search of tkey over code, name, short code and specification.
    void search();
    // Finds a class by the text typed (short code or name prefix).
    void findClass(const QString& text, bool selectRootWhenNone);
    // A click on a class: the goods of the class and every class beneath it.
    void filterByClass(const QString& classCode);

    void btnAdd2Click();
    void btnModi2Click();
    void btnDele2Click();
    void mnuForbidClick();
    void mnuJmClick();
    void mnuPrintClick();
    void btnExport2Click();
    void btnImport2Click();
    void chkDispClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // After an editor: the list and the class tree show what it changed.
    void showEdited(const GoodsEditResult& r);
    // The class tree and the flat class list read the classes again, keeping
    // the current class.
    void reloadClasses();
    void popupGoodsMenu(const QPoint& globalPos);
    bool hasRows() const;
    qint64 currentId() const;
};

// The goods item whose short code is set by hand.
struct ShortCodeRequest {
    qint64 goodsId = 0;
    QString goodsName;
    QString shortCode; // as stored
};

// The short code of the goods list's current item, set by hand.
class TF_Spxxgl_JmModi : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_JmModi(QWidget* parent = nullptr);
    QLabel* lName;
    QLineEdit* tjm;
    QPushButton* btnSave;
    QPushButton* btnExit;
    void btnSaveClick();

    // Shows the window modally: the short code saved, none when it was left
    // without a save.
    std::optional<QString> run(const ShortCodeRequest& request);

protected:
    void FormActivate() override;

private:
    ShortCodeRequest request_;
    std::optional<QString> saved_;
};

extern QPointer<TF_Spxxgl> F_Spxxgl;
extern QPointer<TF_Spxxgl_JmModi> F_Spxxgl_JmModi;

// The data-module query of the goods list.
Query* GoodsListQuery();
// Shows the short-code window modally: the short code saved, nothing when the
// window was left without a save.
std::optional<QString> EditGoodsShortCode(const ShortCodeRequest& request, QWidget* parent = nullptr);
// The report held in the goods list window: "商品基本信息" over the goods
// list's rows as the grid shows them (class or search filter), headed by the
// class name.
QString GoodsListReportTemplate();
void PrepareGoodsListReport(Report& report, Query* goods, const QString& className);

} // namespace masterdata
