#pragma once
// The till's member data (TF_Posxs_Hyzl, "会员资料"), for the administrator:
// members, member classes and the member figures of the goods, each page a
// grid edited in place and saved as a whole ("保存(F5)").
#include "platform/forms.h"

#include <QHash>
#include <QSet>

#include "pos/engine/namespace.h"

class QTabWidget;
class QTableWidget;

namespace pos {

class TF_Posxs_Hyzl : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Hyzl(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    QTableWidget* gridHy;    // members
    QTableWidget* gridHl;    // member classes
    QLineEdit* tkey;         // goods keyword
    QPushButton* btnSearch;
    QTableWidget* gridGoods; // the goods' member figures
    QTableWidget* gridDxdz;  // the focused goods' class rates
    QPushButton *btnAdd, *btnDel, *btnSave, *btnExit;

    void btnAddClick();
    void btnDelClick();
    // Saves the current page; false when refused (the message shown).
    bool btnSaveClick();
    void loadGoods();
    bool hasChanges() const;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void loadMembers();
    void loadClasses();
    void showClassRates();
    void keepClassRates();
    void addMemberRow(const QStringList& cells, const QString& classCode, bool active);
    bool saveMembers();
    bool saveClasses();
    bool saveGoods();

    bool loading_ = false;
    QSet<int> changedMembers_, changedClasses_;
    QStringList deletedMembers_, deletedClasses_;
    QSet<QString> changedGoods_;
    QString ratesGoods_; // the goods gridDxdz shows
    // Class rates edited per goods: class code → rate text (empty: none).
    QHash<QString, QList<QPair<QString, QString>>> classRates_;
    QList<QPair<QString, QString>> classes_; // code, name
};

extern QPointer<TF_Posxs_Hyzl> F_Posxs_Hyzl;

// Opens the member data for the administrator; others are told
// "只有系统管理员才能使用此功能！".
void OpenMemberData();

} // namespace pos
