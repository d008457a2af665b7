#pragma once
// Units, colours and specifications: one list window and one add dialog per
// dictionary, alike but for their texts. "确定" gives the focused entry to
// the goods editor that opened the list, which refills its drop-down and
// selects it.
#include "masterdata/mdlistform.h"
#include "platform/forms.h"

#include "masterdata/engine/namespace.h"

class DataGrid;
class Query;
class QPushButton;

namespace masterdata {

struct Dictionary;

// What tells the three families apart.
struct DictionaryWindowTexts {
    const Dictionary& (*dictionary)();
    const char* queryName;     // Q_Dw
    const char* listInstance;  // F_Dwgl
    const char* listCaption;   // "单位管理"
    const char* nameCaption;   // "单位名称"
    const char* addInstance;   // F_Dwgl_Add
    const char* addCaption;    // "增加单位"
    const char* nameLabel;     // "单位名称："
    bool refusePunctuation;
    const char* deleteQuestion;
};

class TF_DictionaryAdd : public NameFieldForm {
    Q_OBJECT
public:
    TF_DictionaryAdd(const DictionaryWindowTexts& texts, QWidget* parent);
    void btnSaveClick() override;

protected:
    void FormActivate() override;

private:
    const DictionaryWindowTexts& texts_;
};

class TF_DictionaryList : public TForm {
    Q_OBJECT
public:
    TF_DictionaryList(const DictionaryWindowTexts& texts, QWidget* parent);
    DataGrid* cxGrid;
    QPushButton* btnAdd;
    QPushButton* btnDele;
    QPushButton* btnOK;
    QPushButton* btnExit;
    Query* query() const;
    void btnAddClick();
    void btnDeleClick();
    void btnOKClick();
    // Chooses the focused entry (given to the opener when the list closes).
    void setComValue();

    std::optional<PickerChoice> choice;

protected:
    void FormActivate() override;
    void FormClose() override;
    // The add dialog of the family (created on first use and kept).
    virtual TF_DictionaryAdd* addDialog() = 0;

private:
    const DictionaryWindowTexts& texts_;
};

class TF_Dwgl_Add : public TF_DictionaryAdd {
    Q_OBJECT
public:
    explicit TF_Dwgl_Add(QWidget* parent = nullptr);
};
class TF_Color_Add : public TF_DictionaryAdd {
    Q_OBJECT
public:
    explicit TF_Color_Add(QWidget* parent = nullptr);
};
class TF_Ggxh_Add : public TF_DictionaryAdd {
    Q_OBJECT
public:
    explicit TF_Ggxh_Add(QWidget* parent = nullptr);
};

class TF_Dwgl : public TF_DictionaryList {
    Q_OBJECT
public:
    explicit TF_Dwgl(QWidget* parent = nullptr);

protected:
    TF_DictionaryAdd* addDialog() override;
};
class TF_Color : public TF_DictionaryList {
    Q_OBJECT
public:
    explicit TF_Color(QWidget* parent = nullptr);

protected:
    TF_DictionaryAdd* addDialog() override;
};
class TF_Ggxh : public TF_DictionaryList {
    Q_OBJECT
public:
    explicit TF_Ggxh(QWidget* parent = nullptr);

protected:
    TF_DictionaryAdd* addDialog() override;
};

extern QPointer<TF_Dwgl> F_Dwgl;
extern QPointer<TF_Color> F_Color;
extern QPointer<TF_Ggxh> F_Ggxh;
extern QPointer<TF_Dwgl_Add> F_Dwgl_Add;
extern QPointer<TF_Color_Add> F_Color_Add;
extern QPointer<TF_Ggxh_Add> F_Ggxh_Add;

enum class GoodsDictionary { Unit, Colour, Spec };
// What an editor does on picking a list's action item: the list window shown
// modally; the entry chosen (also the one focused after a delete), nothing
// when none was.
std::optional<PickerChoice> PickFromDictionaryList(GoodsDictionary which, QWidget* parent);
// The statement of a dictionary's list (newest first).
QString DictionaryListSql(GoodsDictionary which);

} // namespace masterdata
