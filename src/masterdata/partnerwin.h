#pragma once
// The windows the customer and supplier registers share, each built for one
// side: the list, the record dialog (add or modify), the four-field search,
// the copy from the other register, and the dictionaries of types, regions
// and settlement methods. khgl.h and ghsgl.h give them their names
// (TF_Khgl, TF_Khgl_Add … TF_Ghsgl_Jsfs); the region dictionary TF_Zone,
// shared by both, lives here.
//
// Dictionaries give the chosen row back to the partner dialog that opened
// them: the dictionary's "退出" chooses the row under its cursor, and the
// dialog refills the combo beside the dictionary's button and selects it.
#include "masterdata/mdlistform.h"
#include "masterdata/engine/partner_rules.h"

#include "masterdata/engine/namespace.h"

class CurrencyEdit;
class DataGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class Query;

namespace masterdata {

// Names of the dictionaries.
inline constexpr const char* kCustomerTypeDict = "TF_Khgl_Type";
inline constexpr const char* kSupplierTypeDict = "TF_Ghsgl_Type";
inline constexpr const char* kZoneDict = "TF_Zone";
inline constexpr const char* kSettlementDict = "TF_Ghsgl_Jsfs";

// The shared list of the side: Q_Khxx or Q_Ghsxx of the data module.
Query* PartnerQuery(PartnerSide side);

// ---- record dialog -------------------------------------------------------------

class PartnerDialog : public TForm {
    Q_OBJECT
public:
    QLineEdit* tname;     // kh_name / ghs_name
    QComboBox* comType;
    QComboBox* comZone;
    QComboBox* comJsfs = nullptr; // suppliers only
    QPushButton* btnType;
    QPushButton* btnZone;
    QPushButton* btnJsfs = nullptr;
    QLineEdit* tlxr;      // kh_lxr / ghs_lxr
    QLineEdit* ttele;     // kh_tele / ghs_tele
    CurrencyEdit* tlwje;  // kh_lwje / ghs_lwje: always disabled
    QCheckBox* chkDefault;
    QCheckBox* chkForbid;
    QLineEdit* taddress;  // kh_address / ghs_address
    QPlainTextEdit* tnote; // kh_note / ghs_note
    QPushButton* btnOK;
    QPushButton* btnCancel;

    PartnerSide side() const { return side_; }
    bool isModify() const { return modify_; }
    void btnOKClick();
    // Shows the dialog modally. Modify: the partner edited; left empty, the
    // dialog takes the partner under the cursor of the shared list (Q_Khxx /
    // Q_Ghsxx). Add: the code of the partner saved, nothing when the dialog
    // was left without saving (the shared list of the side is refreshed and
    // stands on it).
    std::optional<QString> ask(const QString& partnerCode = QString());

protected:
    PartnerDialog(PartnerSide side, bool modify, const QString& instanceName, const QString& caption, QWidget* parent);
    void FormActivate() override;
    void FormClose() override;

private:
    PartnerInput input() const;
    void fillCombos();
    void openDict(const char* dict);

    PartnerSide side_;
    bool modify_;
    QString requested_; // modify: the partner the opener asked for
    QString editing_;   // the code the modify dialog saves
    QString savedCode_; // add: the code of the partner saved, empty when none was
};

// ---- list window -----------------------------------------------------------------

class PartnerListForm : public MasterListForm {
    Q_OBJECT
public:
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnExit;
    QPushButton* btnPrint;
    QPushButton* btnImport;
    QPushButton* btnSearch;
    QPushButton* btnCopy;
    QPushButton* btnExport;
    QAction* N1; // 增加(&T)
    QAction* N2; // 修改(&U)
    QAction* N3; // 删除(&V)
    QAction* N4; // 禁用(&W), checkable
    QAction* N5; // 查找(&X)
    QAction* N6; // 全部(&Y)
    QAction* N7; // 打印(&Z)

    // The search dialog's four texts (name, contact, phone, address).
    QString strname, strlxr, strtele, straddress;

    PartnerSide side() const { return side_; }
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPrintClick();
    void btnImportClick();
    void btnSearchClick();
    void btnCopyClick();
    void btnExportClick();
    void btnQueryClick(); // the keyword search
    void N4Click();       // forbid / allow
    // The search dialog's filter (all four empty: the keyword search on an empty keyword).
    void runSearchFilter();
    QString currentCode() const;

protected:
    PartnerListForm(PartnerSide side, const QString& instanceName, QWidget* parent);
    void FormActivate() override;
    void FormClose() override;
    virtual PartnerDialog* addDialog() = 0;
    virtual PartnerDialog* modifyDialog() = 0;
    virtual FourFieldSearchForm* searchDialog() = 0;
    virtual TForm* copyWindow() = 0;

private:
    PartnerSide side_;
};

// ---- search dialog -----------------------------------------------------------------

class PartnerSearchForm : public FourFieldSearchForm {
    Q_OBJECT
public:
protected:
    PartnerSearchForm(PartnerSide side, const QString& instanceName, const QString& caption, QWidget* parent);
};

// ---- copy from the other register -----------------------------------------------------

class PartnerCopyForm : public TForm {
    Q_OBJECT
public:
    DataGrid* cxGrid;
    QLineEdit* tkey;
    QPushButton* btnOK;
    QPushButton* btnExit;
    PartnerSide target() const { return target_; }
    void btnOKClick();
    // Shows the window modally: the code of the partner made, nothing when
    // none was.
    std::optional<QString> ask();

protected:
    PartnerCopyForm(PartnerSide target, const QString& instanceName, const QString& caption, QWidget* parent);
    void FormActivate() override;
    void FormClose() override;

private:
    void copyCurrent();
    PartnerSide target_;
    Query* source_;
    QString savedCode_; // the code of the partner made by the last copy, empty when none
};

// ---- dictionaries -------------------------------------------------------------------------

class PartnerDictForm : public TForm {
    Q_OBJECT
public:
    DataGrid* cxGrid;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnExit;
    QFrame* RzPanel1; // the edit panel
    QLineEdit* tname;
    QCheckBox* chkDefault = nullptr; // not on settlement methods
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QString mode; // "Add" or "Modi" while the panel is open

    PartnerDict dict() const { return dict_; }
    Query* query() const { return query_; }
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    void btnCancelClick();
    // Chooses the row under the cursor (for the opener) and closes.
    void btnExitClick();

    std::optional<PickerChoice> choice;

protected:
    PartnerDictForm(PartnerDict dict, const char* pickerName, const QString& instanceName, const QString& queryName,
                    QWidget* parent);
    void FormActivate() override;
    void FormClose() override;

private:
    void showPanel(bool on);
    PartnerDict dict_;
    Query* query_;
};

class TF_Zone : public PartnerDictForm {
    Q_OBJECT
public:
    explicit TF_Zone(QWidget* parent = nullptr);
};
extern QPointer<TF_Zone> F_Zone;

// Fills a dictionary combo of a partner dialog: a blank item, then every name
// of the dictionary in id order.
void FillDictCombo(QComboBox* combo, PartnerDict dict);
// Selects the item with the name; a name no longer in the dictionary is
// added as an item of its own, so that saving the dialog keeps it.
void SelectDictName(QComboBox* combo, const QString& name);

} // namespace masterdata
