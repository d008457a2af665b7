/*
 * Runs the unit, colour and specification lists with one pair of classes, a list window and an add
 * dialog, driven by a table of texts for each dictionary. The derived classes choose a table and,
 * for the lists, supply their add dialog. List and dialog reach the same query by its name from
 * that table, so an entry saved in the dialog shows in the list. PickFromDictionaryList shows the
 * kept list of a dictionary and returns what was chosen there.
 */
#include "masterdata/dwgl.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "masterdata/mdlistform.h"
#include "masterdata/engine/spxxgl_rules.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

QPointer<TF_Dwgl> F_Dwgl;
QPointer<TF_Color> F_Color;
QPointer<TF_Ggxh> F_Ggxh;
QPointer<TF_Dwgl_Add> F_Dwgl_Add;
QPointer<TF_Color_Add> F_Color_Add;
QPointer<TF_Ggxh_Add> F_Ggxh_Add;

namespace {

// The values are matched to the fields by position, so their order must follow
// DictionaryWindowTexts. The dictionary is given as a function and called only at use, so building
// this table does not depend on other static data being ready.
const DictionaryWindowTexts kUnits{&UnitDictionary, "Q_Dw", "F_Dwgl", "单位管理", "单位名称",
                                   "F_Dwgl_Add", "增加单位", "单位名称：", false, "您确定要删除该单位信息吗？"};
const DictionaryWindowTexts kColours{&ColourDictionary, "Q_Color", "F_Color", "颜色管理", "颜色名称",
                                     "F_Color_Add", "颜色", "颜色名称：", false, "您确定要删除该颜色信息吗？"};
const DictionaryWindowTexts kSpecs{&SpecDictionary, "Q_Ggxh", "F_Ggxh", "规格型号", "规格型号",
                                   "F_Ggxh_Add", "增加规格型号", "规格型号名称：", true, "您确定要删除该规格型号吗？"};

const DictionaryWindowTexts& TextsOf(GoodsDictionary which)
{
    switch (which) {
    case GoodsDictionary::Unit: return kUnits;
    case GoodsDictionary::Colour: return kColours;
    // Spec leaves the switch for the return below it, which also gives the function a result on
    // every path.
    case GoodsDictionary::Spec: break;
    }
    return kSpecs;
}

// The tables hold plain char literals, and the Chinese captions among them have to be decoded as
// UTF-8.
QString Utf8(const char* s)
{
    return QString::fromUtf8(s);
}

QString ListSql(const Dictionary& d)
{
    // A table name cannot be a bound parameter, so it is put into the text. The highest id comes
    // first: ids 1, 2 and 3 are listed as 3, 2, 1.
    return QStringLiteral("select * from %1 order by id desc").arg(d.table);
}

} // namespace

QString DictionaryListSql(GoodsDictionary which)
{
    return ListSql(TextsOf(which).dictionary());
}

// ---- Add dialog -------------------------------------------------------------

TF_DictionaryAdd::TF_DictionaryAdd(const DictionaryWindowTexts& texts, QWidget* parent)
    : NameFieldForm(Utf8(texts.addInstance), Utf8(texts.addCaption), Utf8(texts.nameLabel),
                    texts.dictionary().nameLength, parent, texts.refusePunctuation),
      texts_(texts)
{
}

void TF_DictionaryAdd::FormActivate()
{
    tname->clear();
    tname->setFocus();
}

void TF_DictionaryAdd::btnSaveClick()
{
    const auto r = AddDictionaryEntry(texts_.dictionary(), tname->text());
    if (!r) {
        ShowInfo(r.refusal());
        tname->setFocus();
        return;
    }
    // The new entry becomes the first and current row of the list.
    OpenQuery(F_DataModule->query(Utf8(texts_.queryName)), ListSql(texts_.dictionary()));
    closeWithoutAsking();
}

TF_Dwgl_Add::TF_Dwgl_Add(QWidget* parent) : TF_DictionaryAdd(kUnits, parent) {}
TF_Color_Add::TF_Color_Add(QWidget* parent) : TF_DictionaryAdd(kColours, parent) {}
TF_Ggxh_Add::TF_Ggxh_Add(QWidget* parent) : TF_DictionaryAdd(kSpecs, parent) {}

// ---- List window ------------------------------------------------------------

TF_DictionaryList::TF_DictionaryList(const DictionaryWindowTexts& texts, QWidget* parent)
    : TForm(Utf8(texts.listInstance), Utf8(texts.listCaption), parent), texts_(texts)
{
    const Dictionary& d = texts.dictionary();
    cxGrid = new DataGrid(this, QStringLiteral("cxGrid"));
    cxGrid->addColumn(d.codeColumn, QStringLiteral("编号"), 80);
    cxGrid->addColumn(d.nameColumn, Utf8(texts.nameCaption), 200);
    cxGrid->setRowNumbers(false);
    cxGrid->setFooterVisible(false);
    // query() reads texts_, which the initialiser list has already set. addDialog() is supplied by
    // the derived class and must not be called from this constructor.
    cxGrid->setQuery(query());
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOKClick(); }); });

    btnAdd = MakeButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { btnAddClick(); });
    btnDele = MakeButton(this, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), [this] { btnOKClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(btnAdd);
    bar->addWidget(btnDele);
    bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid, 1);
    layout->addLayout(bar);
    resize(360, 380);
    bindKey(Qt::Key_Escape, [this] { close(); });
}

Query* TF_DictionaryList::query() const
{
    return F_DataModule->query(Utf8(texts_.queryName));
}

void TF_DictionaryList::FormActivate()
{
    OpenQuery(query(), ListSql(texts_.dictionary()));
    cxGrid->setFocus();
}

void TF_DictionaryList::FormClose()
{
    query()->close();
}

void TF_DictionaryList::btnAddClick()
{
    // The dialog reopens the shared query itself after a save, so nothing is refreshed here.
    addDialog()->exec();
}

void TF_DictionaryList::btnDeleClick()
{
    Query* q = query();
    if (q->isEmpty() || q->recNo() < 0) return;
    if (!AskYesNo(Utf8(texts_.deleteQuestion))) return;
    const Dictionary& d = texts_.dictionary();
    // The code is read from the current row before the query is reopened, since the reopen
    // replaces the rows. The call after it moves the choice to the row that is current then; the
    // window stays open.
    DeleteDictionaryEntry(d, q->str(d.codeColumn));
    OpenQuery(q, ListSql(d));
    setComValue();
}

void TF_DictionaryList::setComValue()
{
    Query* q = query();
    const Dictionary& d = texts_.dictionary();
    // Without an open query and a current row, choice keeps the value it had.
    if (!q->active() || q->recNo() < 0) return;
    choice = PickerChoice{q->str(d.nameColumn), q->str(d.codeColumn)};
}

void TF_DictionaryList::btnOKClick()
{
    setComValue();
    closeWithoutAsking();
}

TF_Dwgl::TF_Dwgl(QWidget* parent) : TF_DictionaryList(kUnits, parent) {}
TF_DictionaryAdd* TF_Dwgl::addDialog() { return Kept(F_Dwgl_Add); }
TF_Color::TF_Color(QWidget* parent) : TF_DictionaryList(kColours, parent) {}
TF_DictionaryAdd* TF_Color::addDialog() { return Kept(F_Color_Add); }
TF_Ggxh::TF_Ggxh(QWidget* parent) : TF_DictionaryList(kSpecs, parent) {}
TF_DictionaryAdd* TF_Ggxh::addDialog() { return Kept(F_Ggxh_Add); }

std::optional<PickerChoice> PickFromDictionaryList(GoodsDictionary which, QWidget*)
{
    switch (which) {
    // The base class is named as the picker type because the three lists share its choice handling
    // and differ here only in the kept instance.
    case GoodsDictionary::Unit: return ExecPicker<TF_DictionaryList>(Kept(F_Dwgl));
    case GoodsDictionary::Colour: return ExecPicker<TF_DictionaryList>(Kept(F_Color));
    case GoodsDictionary::Spec: return ExecPicker<TF_DictionaryList>(Kept(F_Ggxh));
    }
    // Reached only by a value outside the three cases above.
    return std::nullopt;
}

} // namespace masterdata
