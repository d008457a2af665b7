#pragma once
// The header of a production or department document being entered (production
// in and return, requisition and department return): the warehouse, the date
// (a date of another day renumbers the document), the department and the
// handler with their action items, the note, and the total "总金额：" that
// follows the lines and can be overtyped.
#include "production/engine/costedlines.h"

#include <QHash>
#include <QString>

#include "production/engine/namespace.h"

class CurrencyEdit;
class DocEntry;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace production {

// The code of a combo's chosen item; its action item ("新增经办人.....",
// "添加新部门...", or an "all" item) counts as none.
QString ChosenItemCode(const QComboBox* combo);

struct CostedHeader {
    CostedHeader(QWidget* tab, DocEntry& doc);

    QComboBox* comCk;
    QDateEdit* dateCg;
    QComboBox* comDept;
    QComboBox* comUser;
    QLineEdit* tnote;
    CurrencyEdit* tsfje;

    // The fields in their rows under the window's captions.
    QGridLayout* fields(const QString& warehouseCaption, const QString& deptCaption, const QString& noteCaption) const;
    // Today, no note, no total, the lists filled again with the default warehouse chosen.
    void prepare();
    // The total the lines sum to ("" when there are none).
    void showTotal(const QString& sum);
    // The codes chosen; an action item counts as none.
    QString handlerCode() const;
    QString deptCode() const;
    // The printed form's variables of the document on screen: ckName, uName,
    // jhDate, deName, Note.
    QHash<QString, QString> formVariables() const;

    template <class Kind>
    CostedSave<Kind> values(Kind kind, const QString& docNo) const
    {
        CostedSave<Kind> d;
        d.kind = kind;
        d.docNo = docNo;
        fill(d.warehouseCode, d.handlerCode, d.deptCode, d.date, d.note, d.total);
        return d;
    }

private:
    void fill(QString& warehouse, QString& handler, QString& dept, QString& date, QString& note,
              std::optional<Money>& total) const;
};

} // namespace production
