#pragma once
// The line dialog every document's "商品信息" window builds on: the goods of
// the line (code, name, specification, unit, colour, maker, note) read from
// the books, the stock the opener's rule gives, the line's quantity and, where
// the window has them, its price, discount rate and amount; "确定" (F5, Enter)
// runs the window's own checks before the line is taken, "退出" (Esc) leaves.
//
// A dialog derives from TLineDialog, places the goods it shows, adds its
// fields and lists, and fills in the hooks:
//
//     class TF_X_Sele : public TLineDialog {
//     public:
//         XLineRequest request;               // set by the opener
//         std::optional<XLineResult> result;  // what "确定" took
//     protected:
//         Outcome<> checkLine() override;     // the window's rules: a refusal is shown, the dialog stays
//         Outcome<> takeLine() override;      // keeps the result (or writes the line)
//     };
//
//     std::optional<XLineResult> EditXLine(const XLineRequest& r) { return ExecLineDialog(Kept(F_X_Sele), r); }
#include "core/money.h"
#include "core/outcome.h"
#include "platform/forms.h"

#include <QList>
#include <optional>
#include <utility>

class QGridLayout;
class QLayout;
class QVBoxLayout;
class Query;

// The goods facts a line dialog can show.
enum class GoodsInfo { Code, Name, Spec, Unit, Colour, Maker, Note, Stock };

// Where a goods fact goes in the dialog's grid (AddField's row and column);
// an empty caption or name takes the fact's usual one ("商品编号：", "gsn" …).
struct GoodsInfoPlace {
    GoodsInfo info;
    int row = 0;
    int col = 0;
    int span = 1;
    QString caption = {};
    QString name = {};
};

// The usual top of the goods box: 编号 名称 / 规格 单位 / 颜色 厂商 in rows 0 to 2,
// then `after` (the stock and the note, where the dialog puts them).
QList<GoodsInfoPlace> GoodsInPairs(const QList<GoodsInfoPlace>& after = {{GoodsInfo::Stock, 3, 0},
                                                                         {GoodsInfo::Note, 3, 1}});

class TLineDialog : public TForm {
    Q_OBJECT
public:
    TLineDialog(const QString& instanceName, const QString& caption, QWidget* parent = nullptr);

    // The goods labels the dialog placed (null for those it does not show).
    QLabel* gsn = nullptr;       // code
    QLabel* gname = nullptr;     // name
    QLabel* ggname = nullptr;    // specification
    QLabel* dwname = nullptr;    // unit
    QLabel* colorname = nullptr; // colour
    QLabel* gsccs = nullptr;     // maker
    QLabel* gbz = nullptr;       // note
    QLabel* gkc = nullptr;       // stock
    CurrencyEdit* tsl = nullptr; // the quantity (makeQuantity)
    QPushButton* btnOK = nullptr;     // "确定" (F5, Enter)
    QPushButton* btnCancel = nullptr; // "退出" (Esc)

    // The line's price, discount rate (1 without a rate field) and quantity.
    Money linePrice() const;
    Money lineRate() const;
    Money lineQuantity() const;
    // The discounted price (price × rate) and the amount (price × rate ×
    // quantity), each the exact product rounded once to four places.
    Money discountedPrice() const;
    Money lineAmount() const;

    // "确定": the checks, then the questions, then the line is taken and the
    // dialog closes; a refusal is shown and the dialog stays.
    void btnOKClick();

protected:
    // The window's own checks of the line as entered.
    virtual Outcome<> checkLine();
    // Questions asked once the checks passed (selling below cost, say); false
    // keeps the dialog open without a word.
    virtual bool confirmLine();
    // Takes the line: keeps the dialog's result or writes the line.
    virtual Outcome<> takeLine() = 0;

    // Places the goods labels in a grid of the dialog.
    void placeGoods(QGridLayout* grid, const QList<GoodsInfoPlace>& places);
    // The quantity field (named "tsl"); a clerk types at most typedLength characters (0: any quantity).
    CurrencyEdit* makeQuantity(QWidget* parent, int typedLength = 9);
    // The fields the amount reads (after makeQuantity); with labels given, the discounted price and
    // the amount are shown there as the figures change.
    void setAmountFields(CurrencyEdit* price, CurrencyEdit* rate = nullptr, QLabel* discounted = nullptr,
                         QLabel* amount = nullptr);
    // Shows the amount labels again (after the figures were set).
    void showAmount();
    // Reads the goods from the books and shows its facts, the stock apart.
    void showGoods(const QString& goodsCode);
    // Whether showGoods found the goods, and a money column of it (0 when
    // there is none).
    bool goodsFound() const;
    Money goodsMoney(const QString& column) const;
    // Where the focus goes after a refusal (none: where it was).
    void setRefusalFocus(QWidget* w) { refusalFocus_ = w; }

    // Lays the dialog out top to bottom: the parts added (the goods box, the
    // lists …), then the 确定 and cancel buttons, made here.
    void addPart(QWidget* w, int stretch = 0);
    void addPart(QLayout* l);
    void finishLayout(const QString& cancelCaption = QStringLiteral("退出"));

private:
    QLabel*& label(GoodsInfo info);
    Query* goods_;
    CurrencyEdit* price_ = nullptr;
    CurrencyEdit* rate_ = nullptr;
    QLabel* discounted_ = nullptr;
    QLabel* amount_ = nullptr;
    QWidget* refusalFocus_ = nullptr;
    QVBoxLayout* layout_;
};

// Shows a line dialog for the request modally: the result its "确定" took,
// nothing when it was left. The dialog has `request` and `std::optional<…> result`.
template <class Dialog, class Request>
auto ExecLineDialog(Dialog* d, const Request& r)
{
    d->request = r;
    d->result.reset();
    d->exec();
    return std::exchange(d->result, std::nullopt);
}
