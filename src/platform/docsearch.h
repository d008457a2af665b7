#pragma once
// The advanced search "查找" of the document queries: a partner text with the
// partner list behind its button, a period, a warehouse and an operator. The
// window names its partner field and captions it, and gives the partner list;
// "查询(F5)" hands the search back, "退出" leaves it.
//
//     class TF_Xsth_Search : public TDocSearchDialog { … };
//     TF_Xsth_Search::TF_Xsth_Search(QWidget* p)
//         : TDocSearchDialog({.instanceName = "F_Xsth_Search", .partnerCaption = "客户名称：", …}, p) {}
#include "platform/forms.h"

#include <QDate>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;

// What the search gives back; empty codes and names stand for all.
struct DocSearch {
    QDate dateFrom, dateTo;
    QString partnerText;
    QString warehouseCode;
    QString operatorName;
};

struct DocSearchSpec {
    QString instanceName;
    QString partnerCaption; // "客户名称："
    QString partnerField;   // the partner text's name ("tkh")
    // Opens the partner list at `at` (global); the name chosen, or nothing.
    std::function<std::optional<QString>(const QPoint& at)> pickPartner;
};

class TDocSearchDialog : public TForm {
    Q_OBJECT
public:
    TDocSearchDialog(const DocSearchSpec& spec, QWidget* parent);

    QLineEdit* partner;
    QPushButton* btnGhs;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QComboBox* comCk;
    QComboBox* comAdmin;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
    // Opens the partner list below the dialog's top left corner.
    void btnGhsClick();

    // Shows the dialog modally: the search confirmed, nothing when it was left.
    std::optional<DocSearch> ask();

protected:
    void FormActivate() override;

private:
    DocSearchSpec spec_;
    std::optional<DocSearch> result_;
};
