#pragma once
// The contract register "合同管理": the two partner kinds, the suppliers or
// customers with their numbers of contracts, one partner's contracts, and a
// search over the contracts of one kind; partners added, changed and deleted
// through the master data's dialogs and rule, contracts through the contract
// dialogs and the store.
#include "platform/forms.h"

#include "daily/engine/contractstore.h"
#include "daily/engine/namespace.h"

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace daily {

class TF_Htgl : public TForm {
    Q_OBJECT
public:
    explicit TF_Htgl(QWidget* parent = nullptr);

    QWidget* RzPanel_Btns;
    QPushButton* btn_Add;
    QPushButton* btn_Modi;
    QPushButton* btn_Dele;
    QPushButton* btn_Exit;
    QPushButton* btn_Search;
    QPushButton* btn_Back;
    QWidget* RzPanel_Left;
    QLineEdit* tKey;
    QComboBox* comFw;
    QPushButton* btnSearch;
    QPushButton* btnCloseLeft;
    QLabel* sNum;
    QLabel* title;
    QLabel* title2;
    QLabel* htsm;
    QLabel* jbr;
    QTreeWidget* listView_Ht;
    QMenu* barPopupMenu;

    // "0" root, "gs"/"kh" partner list, kind + partner code, "gsall"/"khall" search result.
    QString level() const { return level_; }

    void setStep0ListView();
    void setStep1ListView();
    void setStep2ListView();
    void listView_HtClick();
    void listView_HtDblClick();
    void btn_BackClick();
    void btnSearchClick();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();

protected:
    void FormActivate() override;

private:
    enum class Level { Root, Partners, Contracts, Search };
    Level levelKind() const;
    ContractSide side() const;
    void setColumns(const QStringList& captions, const QList<int>& widths);
    // The labels beside the list: of the item kept current (by the code in
    // `keyColumn`), else of the partner whose contracts are listed.
    void showDetails(int keyColumn);
    QString rootRefusal(const QString& operation) const;
    QString level_ = QStringLiteral("0");
    QString shownLevel_; // the level the list shows
    QString keep_;       // the code of the item to keep current when the list is built again
};

extern QPointer<TF_Htgl> F_Htgl;

} // namespace daily
