#pragma once
// The partner list behind the "…" button of the document searches ("查找客户",
// "查找供货商"): the partners not forbidden under a keyword, "确定(F5)" takes
// the focused one's name, "修改(F9)" opens its card and lists them again. It
// opens without a frame below the search's partner field.
//
//     class TF_Xsth_Search_KhSele : public TPartnerSearchList { … };
//     if (const auto name = Kept(F_Xsth_Search_KhSele)->pick(at)) tkh->setText(*name);
#include "masterdata/partnerpanel.h"
#include "platform/forms.h"

#include <functional>
#include <optional>

#include "masterdata/engine/namespace.h"

class DataGrid;

namespace masterdata {

class TPartnerSearchList : public TForm {
    Q_OBJECT
public:
    struct Spec {
        QString instanceName;
        QString caption; // "查找客户"
        PartnerSide side = PartnerSide::Customer;
        QString grid;    // the list's name ("cxGridKh")
        std::function<void(DataGrid*)> columns;
    };
    TPartnerSearchList(const Spec& spec, QWidget* parent);

    QLineEdit* tkey;
    DataGrid* list;
    QPushButton* btnOK;
    QPushButton* btnModi;
    QPushButton* btnExit;

    void btnOKClick();
    void btnModiClick();
    // Shows the list modally at `at` (global): the name chosen, nothing when
    // the list was left.
    std::optional<QString> pick(const QPoint& at);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void openList();
    Spec spec_;
    std::optional<QString> chosen_;
};

} // namespace masterdata
