/*
 * Edits goods items in three windows built on GoodsEditor: one adds item after item, one modifies
 * a stored item, one adds a single item and returns its code. The base builds the fields and the
 * class panel and reads the input; the derived windows load their data in FormActivate and decide
 * in btnSaveClick what follows a save. run() stores its argument in a member, then runModal()
 * shows the window and collects the outcome from savedCode_ and classesChanged. The opening stock
 * and warehouse widgets exist only in windows that add, so shared methods test them for null.
 */
#include "masterdata/spxxgl_edit.h"

#include "core/codes.h"
#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "platform/toast.h"
#include "masterdata/dwgl.h"
#include "masterdata/goodsclass.h"
#include "masterdata/spxxgl_price.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// One pointer for each window, null while that window does not exist. QPointer clears itself when
// the window is destroyed.
QPointer<TF_Spxxgl_Add> F_Spxxgl_Add;
QPointer<TF_Spxxgl_Modi> F_Spxxgl_Modi;
QPointer<TF_Cgjh_Goods_Add> F_Cgjh_Goods_Add;

namespace {

// Captions of the entries that open a dictionary from a drop-down. Such an entry is recognised by
// its code kActionCode and not by this text, so the wording can change freely.
const QString kUnitAction = QStringLiteral("增加新单位...");
const QString kColourAction = QStringLiteral("增加新颜色...");
const QString kSpecAction = QStringLiteral("增加新规格型号...");
const QString kClassSql = QStringLiteral("select * from kzm_goodsclass order by id");
// The parameter is the key held by one opening of TF_Spxxgl_Add, so the list shows the items saved
// in that opening, newest first.
const QString kGoodsTmpSql = QStringLiteral("select * from kzm_goodstmp where yl_djh=? order by id desc");

// Each constant fixes how one window differs from the others: its instance name, its caption and
// the flags. adding decides on the opening stock widgets, formulaTypes on the goods types offered,
// and colourAction on the entry for new colours.
const GoodsEditorKind kSpxxglAdd{"F_Spxxgl_Add", "增加商品", true, false, true};
const GoodsEditorKind kSpxxglModi{"F_Spxxgl_Modi", "修改商品", false, false, true};
const GoodsEditorKind kCgjhGoodsAdd{"F_Cgjh_Goods_Add", "增加商品", true, false, false};

// The text of a dictionary list; the action item counts as nothing chosen.
QString ChosenText(const QComboBox* list)
{
    // In an editable list the current index need not match the typed text, so the text itself is
    // looked up. Text not in the list gives i = -1 and is returned as typed, which lets a new
    // specification be entered by hand. Only text that belongs to the action entry becomes empty.
    if (list->isEditable()) {
        const QString t = list->currentText().trimmed();
        const int i = list->findText(t);
        return i >= 0 && ComboItemCode(list, i) == kActionCode ? QString() : t;
    }
    if (list->currentIndex() < 0 || CurrentComboCode(list) == kActionCode) return {};
    return list->currentText().trimmed();
}

} // namespace

// Builds the common form for the three kinds of window. Data is left to FormActivate of the
// derived windows, and sideLayout_ is left for them to fill.
GoodsEditor::GoodsEditor(const GoodsEditorKind& kind, QWidget* parent)
    : TForm(QString::fromLatin1(kind.instance), QString::fromUtf8(kind.caption), parent), kind_(kind)
{
    // The editor has its own class query, so opening and closing it does not disturb the one the
    // goods list window works on.
    classQuery_ = F_DataModule->ownQuery(this, QStringLiteral("Q_GoodsClass"), kClassSql);
    // Goods fields.
    groupGoods = new QGroupBox(QStringLiteral("商品信息"), this);
    groupGoods->setObjectName(QStringLiteral("groupGoods"));
    gc_name = MakeEdit(groupGoods, QStringLiteral("gc_name"));
    gc_name->setReadOnly(true);
    gc_name->setToolTip(QStringLiteral("请点击红色按钮,选择商品分类!"));
    // The name field is read-only, so a class can only come from the panel. The filter lets a
    // click into the field open that panel, just like the button.
    gc_name->installEventFilter(this);
    btnClass = PickerButton(groupGoods, QStringLiteral("btnClass"), [this] { showClassPanel(); }, QStringLiteral("选择商品分类"));
    SetRole(btnClass, QStringLiteral("marked"));
    g_sn = MakeEdit(groupGoods, QStringLiteral("g_sn"), kGoodsCodeLength);
    g_name = MakeEdit(groupGoods, QStringLiteral("g_name"), kGoodsNameLength);
    RefusePunctuation(g_name);
    comLx = MakeCombo(groupGoods, QStringLiteral("comLx"));
    comGgxh = MakeCombo(groupGoods, QStringLiteral("comGgxh"), true);
    RefusePunctuation(comGgxh->lineEdit());
    comGgxh->lineEdit()->setMaxLength(32);
    ComDw = MakeCombo(groupGoods, QStringLiteral("ComDw"));
    comColor = MakeCombo(groupGoods, QStringLiteral("comColor"));
    g_jj = new CurrencyEdit(groupGoods, QStringLiteral("g_jj"));
    g_sj = new CurrencyEdit(groupGoods, QStringLiteral("g_sj"));
    for (CurrencyEdit* e : {g_jj, g_sj}) {
        e->setAmount(true);
    }
    btnSpsj = PickerButton(groupGoods, QStringLiteral("btnSpsj"), [this] { btnSpsjClick(); }, QStringLiteral("商品售价列表"));
    g_zdkc = MakeEdit(groupGoods, QStringLiteral("g_zdkc"), 6);
    // Six characters and an upper limit of 999999 go together. The validator still allows the
    // field to be left empty, which readInput turns into 0.
    g_zdkc->setValidator(new QIntValidator(0, 999999, g_zdkc));
    g_zdkc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g_sccs = MakeEdit(groupGoods, QStringLiteral("g_sccs"), kGoodsTextLength);
    RefusePunctuation(g_sccs);
    g_bz = MakeEdit(groupGoods, QStringLiteral("g_bz"), kGoodsTextLength);
    RefusePunctuation(g_bz);
    g_sptm = MakeEdit(groupGoods, QStringLiteral("g_sptm"), kGoodsBarcodeLength);
    // These stay null in the window that modifies an item. eventFilter, clearFields,
    // applyDecimals, readInput and fillWarehouses rely on null here to skip what does not exist.
    g_kc = nullptr;
    RzPanel_Ck = nullptr;
    comCk = nullptr;
    btnCkClose = nullptr;

    auto* grid = new QGridLayout(groupGoods);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    AddField(grid, 0, 0, QStringLiteral("所属类别："), FieldWithButton(gc_name, btnClass), 2);
    AddField(grid, 1, 0, QStringLiteral("商品编号："), g_sn);
    AddField(grid, 1, 1, QStringLiteral("商品名称："), g_name);
    AddField(grid, 2, 0, QStringLiteral("商品类型："), comLx);
    AddField(grid, 2, 1, QStringLiteral("规格型号："), comGgxh);
    AddField(grid, 3, 0, QStringLiteral("单        位："), ComDw);
    AddField(grid, 3, 1, QStringLiteral("颜        色："), comColor);
    AddField(grid, 4, 0, QStringLiteral("预设进价："), g_jj);
    AddField(grid, 4, 1, QStringLiteral("预设售价："), FieldWithButton(g_sj, btnSpsj));
    AddField(grid, 5, 0, QStringLiteral("库存下限："), g_zdkc);
    // Counts the rows from here on, because the warehouse panel takes one only when adding. When
    // adding, the panel is in row 6, the last three fields in 7, 8 and 9, and the stretch in row
    // 10; when modifying, the fields are in 6, 7 and 8 and the stretch in row 9.
    int row = 6;
    if (kind.adding) {
        g_kc = new CurrencyEdit(groupGoods, QStringLiteral("g_kc"));
        g_kc->setDisplayFormat(QStringLiteral("0.000;0.000"));
        g_kc->setDecimalPlaces(3);
        g_kc->setTypedLength(7);
        g_kc->installEventFilter(this);
        AddField(grid, 5, 1, QStringLiteral("期初库存："), g_kc);
        RzPanel_Ck = new QFrame(groupGoods);
        RzPanel_Ck->setObjectName(QStringLiteral("RzPanel_Ck"));
        RzPanel_Ck->setFrameShape(QFrame::StyledPanel);
        comCk = MakeCombo(RzPanel_Ck, QStringLiteral("comCk"));
        btnCkClose = CloseButton(RzPanel_Ck, QStringLiteral("btnCkClose"), [this] { RzPanel_Ck->hide(); });
        auto* h = new QHBoxLayout(RzPanel_Ck);
        h->setContentsMargins(6, 4, 6, 4);
        h->addWidget(MakeLabel(RzPanel_Ck, QStringLiteral("期初仓库：")));
        h->addWidget(comCk, 1);
        h->addWidget(btnCkClose);
        // Columns 2 and 3 put the panel right under the opening stock field it belongs to. It
        // stays hidden until that field gets the focus.
        grid->addWidget(RzPanel_Ck, row++, 2, 1, 2);
        RzPanel_Ck->hide();
    }
    AddField(grid, row++, 0, QStringLiteral("生产厂商："), g_sccs, 2);
    AddField(grid, row++, 0, QStringLiteral("备        注："), g_bz, 2);
    AddField(grid, row++, 0, QStringLiteral("商品条码："), g_sptm, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{g_sn, g_name, comLx, comGgxh, ComDw, comColor, g_jj, g_sj})
        w->setMinimumWidth(150);

    // The class-choice panel, hidden until asked for.
    RzPanel_Class = new QFrame(this);
    RzPanel_Class->setObjectName(QStringLiteral("RzPanel_Class"));
    RzPanel_Class->setFrameShape(QFrame::StyledPanel);
    classPane = new GoodsClassPane(classQuery(), QStringLiteral("分类列表"), QStringLiteral("选择历史"), RzPanel_Class);
    // btnOperate is read through this when the button is clicked, not when the lambda is made, so
    // it is already assigned. The menu opens at the button's lower left corner.
    btnOperate = MakeButton(RzPanel_Class, QStringLiteral("btnOperate"), QStringLiteral("操作"), [this] {
        classPane->tree->popupMenu(btnOperate->mapToGlobal(QPoint(0, btnOperate->height())));
    });
    btnOK = MakeButton(RzPanel_Class, QStringLiteral("btnOK"), QStringLiteral("确认"), [this] { setGoodsSN(); });
    // Leaves the class as it was; only setGoodsSN takes over a choice. adjustSize gives back the
    // width the panel had taken.
    btnQuit = MakeButton(RzPanel_Class, QStringLiteral("btnQuit"), QStringLiteral("退出"), [this] {
        RzPanel_Class->hide();
        adjustSize();
    });
    auto* classLayout = new QVBoxLayout(RzPanel_Class);
    classLayout->addWidget(classPane, 1);
    auto* classBar = new QHBoxLayout;
    classBar->addWidget(btnOperate);
    classBar->addStretch(1);
    classBar->addWidget(btnOK);
    classBar->addWidget(btnQuit);
    classLayout->addLayout(classBar);
    RzPanel_Class->setMinimumSize(220, 300);
    RzPanel_Class->hide();
    connect(classPane->tree, &GoodsClassTree::classDoubleClicked, this, [this] { Guarded([this] { setGoodsSN(); }); });
    // Only notes the change. runModal hands the flag to the caller, which reloads its own class
    // tree once the editor has closed.
    connect(classPane->tree, &GoodsClassTree::classesChanged, this, [this] { classesChanged = true; });
    connect(classPane->classList, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { setGoodsSN(); }); });

    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* top = new QHBoxLayout;
    top->addWidget(groupGoods, 1);
    top->addWidget(RzPanel_Class);
    // Empty here; TF_Spxxgl_Add puts its list of saved goods into it.
    sideLayout_ = new QVBoxLayout;
    top->addLayout(sideLayout_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(ButtonBar({btnSave, btnExit}));


    // The dictionaries give their choice back to the drop-downs.
    ConnectPickerCombo(ComDw, [this] { fillUnits(); },
                       [](QWidget* parent) { return PickFromDictionaryList(GoodsDictionary::Unit, parent); });
    // After a colour is picked from the dictionary the drop-down has to be filled again, since the
    // dictionary may hold entries it does not know yet.
    ConnectPickerCombo(comColor, [this] { fillColours(); },
                       [](QWidget* parent) { return PickFromDictionaryList(GoodsDictionary::Colour, parent); });
    ConnectPickerCombo(comGgxh, [this] { fillSpecs(); },
                       [](QWidget* parent) { return PickFromDictionaryList(GoodsDictionary::Spec, parent); });
}

Query* GoodsEditor::classQuery() const
{
    return classQuery_;
}

// Returning false lets the click go on to the field, which still gets the focus. Entering the
// opening stock field brings up the choice of warehouse, because a stock needs a place. Other
// events go to TForm.
bool GoodsEditor::eventFilter(QObject* o, QEvent* e)
{
    if (o == gc_name && e->type() == QEvent::MouseButtonPress) {
        Guarded([this] { showClassPanel(); });
        return false;
    }
    if (o == g_kc && e->type() == QEvent::FocusIn && RzPanel_Ck) RzPanel_Ck->show();
    return TForm::eventFilter(o, e);
}

// An empty class list would leave nothing to confirm, so the user is told to add a class instead.
// adjustSize makes room for the panel beside the fields.
void GoodsEditor::showClassPanel()
{
    if (!classQuery()->active() || classQuery()->isEmpty()) {
        ShowInfo(QStringLiteral("请添加商品类别！"));
        return;
    }
    RzPanel_Class->show();
    adjustSize();
    classPane->tree->setFocus();
}

// Takes the class from whichever list is in front. With the root or no row selected it returns
// early: the panel stays open and the class chosen before is kept. Code, key and name are set
// together, because readInput sends code and key while the user sees only the name.
void GoodsEditor::setGoodsSN()
{
    QString code, name;
    qint64 key = 0;
    if (classPane->treeShown()) {
        GoodsClassTree* tree = classPane->tree;
        if (!tree->hasCurrent() || tree->currentIsRoot()) return;
        code = tree->currentCode();
        key = tree->currentKey();
        name = tree->currentName();
    } else {
        key = classPane->listKey();
        if (key == 0) return;
        code = classPane->listCode();
        name = classPane->listName();
    }
    gc_name->setText(name);
    classCode = code;
    classKey = key;
    // Only a new item gets a code proposed, and it replaces whatever was typed. When an item is
    // modified its code must survive a change of class.
    if (kind_.adding && FlagOn(AutoGoodsCode)) g_sn->setText(NextGoodsCode(key));
    RzPanel_Class->hide();
    adjustSize();
}

// The price list is looked up by goods code, so a new item needs one first. If no price is picked,
// the sale price keeps its value.
void GoodsEditor::btnSpsjClick()
{
    const QString code = g_sn->text().trimmed();
    if (kind_.adding && code.isEmpty()) {
        ShowInfo(QStringLiteral("商品编号必须填写！"));
        g_sn->setFocus();
        return;
    }
    if (auto price = PickGoodsPrice(code, this)) g_sj->setValue(*price);
}

// Returns false after a message when there is no class at all; the adding windows then stop their
// setup, while the modifying window goes on. The tree is reloaded after the query has been opened,
// because it shows that query's classes.
bool GoodsEditor::openClasses()
{
    OpenQuery(classQuery(), kClassSql);
    classPane->tree->reload();
    if (classQuery()->isEmpty()) {
        ShowInfo(QStringLiteral("请添加商品类别！"));
        return false;
    }
    Query* list = F_DataModule->ADOQueryGoodsClass2;
    // Remembers whether this window opened the shared list. Under the goods list window it is open
    // already, the flag stays false, and FormClose leaves it alone.
    if (!list->active()) {
        list->open();
        openedClassList_ = true;
    }
    classPane->showTree();
    classPane->tree->selectInitial();
    RzPanel_Class->hide();
    return true;
}

void GoodsEditor::fillUnits()
{
    FillCodeCombo(ComDw, QStringLiteral("kzm_dw"), QStringLiteral("dw_name"), QStringLiteral("dw_sn"),
                  QStringLiteral("id desc"), kUnitAction);
}

// An empty action text is passed when the kind offers no entry for new colours.
void GoodsEditor::fillColours()
{
    FillCodeCombo(comColor, QStringLiteral("kzm_color"), QStringLiteral("color_name"), QStringLiteral("color_sn"),
                  QStringLiteral("id desc"), kind_.colourAction ? kColourAction : QString());
}

void GoodsEditor::fillSpecs()
{
    FillCodeCombo(comGgxh, QStringLiteral("kzm_ggxh"), QStringLiteral("gg_name"), QStringLiteral("gg_sn"),
                  QStringLiteral("id desc"), kSpecAction);
}

// Units, colours and specifications are read again at each opening to pick up new entries. The
// types are fixed texts and are added only while the list is empty, otherwise they would pile up
// in a window that is shown again. The order matters: presetType takes the first one.
void GoodsEditor::fillDictionaries()
{
    fillSpecs();
    fillColours();
    fillUnits();
    comGgxh->setEditText(QString());
    if (comLx->count() == 0) {
        if (!kind_.formulaTypes) comLx->addItem(QStringLiteral("原材料"));
        comLx->addItems({QStringLiteral("半成品"), QStringLiteral("成品")});
    }
}

// Without the warehouse list, as in the modifying window, there is nothing to fill and the answer
// is true. False means that no warehouse exists and the user has been told. Index 0 is the default
// warehouse because of the sort order.
bool GoodsEditor::fillWarehouses()
{
    if (!comCk) return true;
    // The default warehouse first (a set flag sorts before a cleared one).
    FillCodeComboVcl(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                     QStringLiteral("ck_default desc, id desc"));
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return false;
    }
    comCk->setCurrentIndex(0);
    return true;
}

void GoodsEditor::presetType()
{
    comLx->setCurrentIndex(comLx->count() > 0 ? 0 : -1);
}

// With all set to false, class, manufacturer and note stay for the next item. Unit, colour and
// warehouse are not touched in either case; only the warehouse panel is hidden.
void GoodsEditor::clearFields(bool all)
{
    if (all) {
        gc_name->clear();
        classCode.clear();
        classKey = 0;
        g_sccs->clear();
        g_bz->clear();
    }
    g_sn->clear();
    g_name->clear();
    g_sptm->clear();
    comGgxh->setCurrentIndex(-1);
    comGgxh->setEditText(QString());
    presetType();
    g_jj->setValue(Money());
    g_sj->setValue(Money());
    g_zdkc->setText(QStringLiteral("0"));
    if (g_kc) g_kc->setValue(Money());
    if (RzPanel_Ck) RzPanel_Ck->hide();
}

void GoodsEditor::applyDecimals()
{
    ApplyAmountDecimals(g_jj);
    ApplyAmountDecimals(g_sj);
    if (g_kc) ApplyQtyDecimals(g_kc);
}

// Checks the number fields first and stops at the first bad one with the focus on it; the caller's
// structure is then still unchanged. The entry for g_kc is null in the modifying window and is
// passed over. Business rules are not tested here but by CheckNewGoods and ModifyGoods.
bool GoodsEditor::readInput(GoodsInput& in)
{
    struct Number {
        CurrencyEdit* edit;
        const char* message;
    };
    for (const Number& n : {Number{g_jj, "预设进价必须是数字！"}, Number{g_sj, "预设售价必须是数字！"},
                            Number{g_kc, "期初库存必须是数字！"}}) {
        if (n.edit && !n.edit->isValid()) {
            ShowInfo(QString::fromUtf8(n.message));
            n.edit->setFocus();
            return false;
        }
    }
    in = GoodsInput();
    in.classCode = classCode;
    in.classKey = classKey;
    in.code = g_sn->text().trimmed();
    in.name = g_name->text().trimmed();
    in.type = comLx->currentText();
    in.spec = ChosenText(comGgxh);
    in.unit = ChosenText(ComDw);
    in.colour = ChosenText(comColor);
    in.maker = g_sccs->text().trimmed();
    in.note = g_bz->text().trimmed();
    in.barcode = g_sptm->text().trimmed();
    in.purchasePrice = g_jj->value();
    in.salePrice = g_sj->value();
    // toInt gives 0 for text that is not a number, so an empty field means a lower limit of 0, and
    // "25" gives 25.
    in.minStock = g_zdkc->text().trimmed().toInt();
    if (g_kc) in.openingQty = g_kc->value();
    if (comCk) in.warehouse = CurrentComboCode(comCk);
    return true;
}

// Finds the field to correct from the first words of the message. The link is the wording alone:
// if a rule's message is rephrased so that it starts differently, it is still shown but the focus
// stays where it is. g_kc may be null here, which the last test covers.
void GoodsEditor::refuse(const QString& message)
{
    ShowInfo(message);
    QWidget* target = nullptr;
    if (message.startsWith(QStringLiteral("类别"))) target = btnClass;
    else if (message.startsWith(QStringLiteral("商品编号"))) target = g_sn;
    else if (message.startsWith(QStringLiteral("商品名称"))) target = g_name;
    else if (message.startsWith(QStringLiteral("商品单位"))) target = ComDw;
    else if (message.startsWith(QStringLiteral("预设进价"))) target = g_jj;
    else if (message.startsWith(QStringLiteral("预设售价"))) target = g_sj;
    else if (message.startsWith(QStringLiteral("库存下限"))) target = g_zdkc;
    else if (message.startsWith(QStringLiteral("期初库存"))) target = g_kc;
    else if (message.startsWith(QStringLiteral("生产厂商"))) target = g_sccs;
    else if (message.startsWith(QStringLiteral("备注"))) target = g_bz;
    else if (message.startsWith(QStringLiteral("商品条码"))) target = g_sptm;
    if (target) target->setFocus();
}

// Runs the steps from input to database: read, check, ask, write. Nothing is written before
// AddGoods, so a refusal or a "no" leaves the form ready to be corrected. On true the caller finds
// the saved values in the structure, among them the code it reports.
bool GoodsEditor::saveNewGoods(GoodsInput& in)
{
    if (!readInput(in)) return false;
    const auto r = CheckNewGoods(in);
    if (!r) {
        refuse(r.refusal());
        return false;
    }
    // Asked after the rules have passed, so the user does not confirm an input that would be
    // refused anyway. "No" leads back to the purchase price.
    if (NeedsZeroPriceQuestion(in) &&
        !AskYesNo(QStringLiteral("建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？\r\n\r\n"
                                 "点击“是”保存数据，点击“否”修改预设进价。"))) {
        g_jj->setFocus();
        return false;
    }
    // AddGoods can still refuse after CheckNewGoods has agreed, so its result needs its own
    // handling.
    if (const auto added = AddGoods(in); !added) {
        refuse(added.refusal());
        return false;
    }
    return true;
}

// Shows a stored value even if the dictionary no longer has it; otherwise the next save would lose
// it. The missing text is added at the end: with five entries it becomes the sixth and gets index
// 5. A match with the action entry does not count, because ChosenText reads that entry as nothing
// chosen.
void GoodsEditor::selectStoredText(QComboBox* list, const QString& text)
{
    if (text.isEmpty()) {
        list->setCurrentIndex(-1);
        if (list->isEditable()) list->setEditText(QString());
        return;
    }
    int i = list->findText(text);
    if (i < 0 || ComboItemCode(list, i) == kActionCode) {
        list->addItem(text);
        i = list->count() - 1;
    }
    list->setCurrentIndex(i);
}

void GoodsEditor::FormClose()
{
    // The editor's own query is closed in any case.
    classQuery()->close();
    // The flat class list stays open for the window that had it open.
    if (std::exchange(openedClassList_, false)) F_DataModule->ADOQueryGoodsClass2->close();
}

// ---- TF_Spxxgl_Add ----------------------------------------------------------

TF_Spxxgl_Add::TF_Spxxgl_Add(QWidget* parent) : GoodsEditor(kSpxxglAdd, parent)
{
    auto* box = new QGroupBox(QStringLiteral("已存商品"), this);
    box->setObjectName(QStringLiteral("groupSaved"));
    cxGridTmp = new DataGrid(box, QStringLiteral("cxGridTmp"));
    cxGridTmp->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGridTmp->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130);
    cxGridTmp->setRowNumbers(false);
    cxGridTmp->setFooterVisible(false);
    // Only bound here; FormActivate opens the query with the key of the current opening.
    cxGridTmp->setQuery(F_DataModule->query(QStringLiteral("Q_GoodsTmp")));
    auto* note = MakeLabel(box, QStringLiteral("此列表显示的是已经保存过的商品，\n如果要退出请直接点“退出”按钮"));
    SetRole(note, QStringLiteral("info"));
    auto* l = new QVBoxLayout(box);
    l->addWidget(cxGridTmp, 1);
    l->addWidget(note);
    box->setMinimumWidth(250);
    sideLayout_->addWidget(box);
}

// Returns early when there is no class or no warehouse, after a message from the method that found
// out. The fields are cleared before the preset class is applied, since clearFields(true) would
// wipe it out again.
void TF_Spxxgl_Add::FormActivate()
{
    RzPanel_Class->hide();
    if (!openClasses()) return;
    fillDictionaries();
    if (!fillWarehouses()) return;
    // The list starts empty: the goods of an earlier opening went with its key.
    key_.release();
    OpenQuery(cxGridTmp->query(), kGoodsTmpSql, {key_.get()});
    clearFields(true);
    // The class selected in the goods list is the new item's class.
    if (presetClassKey_ != 0 && classPane->tree->selectKey(presetClassKey_) && !classPane->tree->currentIsRoot()) {
        // setGoodsSN reads the tree only while the tree is shown. It also proposes a code for the
        // class, if that is switched on.
        classPane->showTree();
        setGoodsSN();
    }
    applyDecimals();
    adjustSize();
    g_name->setFocus();
}

// The key lives as long as one opening, so it is given up when the window closes.
void TF_Spxxgl_Add::FormClose()
{
    GoodsEditor::FormClose();
    key_.release();
}

// Saves and stays open for the next item. The structure is still needed after the fields are
// cleared, as code and name go into the list of saved goods and the code into savedCode_.
void TF_Spxxgl_Add::btnSaveClick()
{
    GoodsInput in;
    if (!saveNewGoods(in)) return;
    ListAddedGoods(key_.get(), in.code, in.name);
    // Opened again so that the item just listed shows up, on top because of the descending order.
    OpenQuery(cxGridTmp->query(), kGoodsTmpSql, {key_.get()});
    // Class, unit, colour, manufacturer, note and warehouse stay for the next
    // item, which is offered the next code of the class.
    clearFields(false);
    // clearFields(false) has emptied the code but kept classKey. The next code is asked for after
    // the save, so that the item just stored is counted.
    if (classKey != 0 && FlagOn(AutoGoodsCode)) g_sn->setText(NextGoodsCode(classKey));
    // Each save overwrites the last one, so the caller learns the last code only. That is enough
    // for the goods list, which reloads as soon as any code is reported.
    savedCode_ = in.code;
    ShowToast(QStringLiteral("商品信息已成功保存！\r\n\r\n现在可以继续添加新的商品。"));
    g_name->setFocus();
}

// ---- TF_Spxxgl_Modi ---------------------------------------------------------

TF_Spxxgl_Modi::TF_Spxxgl_Modi(QWidget* parent) : GoodsEditor(kSpxxglModi, parent)
{
    g_sn->setToolTip(QStringLiteral("可以输入条形码"));
}

TF_Spxxgl_Modi::TF_Spxxgl_Modi(const GoodsEditorKind& kind, QWidget* parent) : GoodsEditor(kind, parent) {}

// Loads the item named by goodsCode_, which run() sets before the window opens. The drop-downs are
// filled first, because filling them later would undo the selection of the stored values. The
// result of openClasses is not used: without any class the item is still shown.
void TF_Spxxgl_Modi::FormActivate()
{
    RzPanel_Class->hide();
    fillDictionaries();
    openClasses();
    Query g(QStringLiteral("GoodsRow"));
    // The left join keeps an item whose class no longer exists; its class name is then empty.
    // Should a code occur twice, the row with the lowest id is taken.
    g.setSql(QStringLiteral("select kzm_goods.*, kzm_goodsclass.gc_name as class_name from kzm_goods "
                            "left join kzm_goodsclass on kzm_goods.gc_sn=kzm_goodsclass.gc_sn "
                            "where g_sn=? order by kzm_goods.id limit 1"),
             {goodsCode_});
    g.open();
    if (g.isEmpty()) {
        // Id 0 makes btnSaveClick do nothing, so the fields of an item shown earlier cannot be
        // written to any row.
        id_ = 0;
        ShowInfo(QStringLiteral("该商品信息已不存在！"));
        return;
    }
    id_ = g.field(QStringLiteral("id")).asInt64();
    // Key and code of the class are loaded together and go back unchanged unless setGoodsSN
    // replaces them.
    classKey = g.field(QStringLiteral("gc_cid")).asInt64();
    classCode = g.str(QStringLiteral("gc_sn"));
    gc_name->setText(g.str(QStringLiteral("class_name")));
    g_sn->setText(g.str(QStringLiteral("g_sn")));
    g_name->setText(g.str(QStringLiteral("g_name")));
    selectStoredText(comGgxh, g.str(QStringLiteral("gg_name")));
    selectStoredText(comLx, g.str(QStringLiteral("g_lx")));
    selectStoredText(ComDw, g.str(QStringLiteral("dw_name")));
    selectStoredText(comColor, g.str(QStringLiteral("color_name")));
    g_zdkc->setText(QString::number(g.integer(QStringLiteral("g_zdkc"))));
    applyDecimals();
    g_jj->setValue(g.money(QStringLiteral("g_jj")));
    g_sj->setValue(g.money(QStringLiteral("g_sj")));
    g_sccs->setText(g.str(QStringLiteral("g_sccs")));
    g_bz->setText(g.str(QStringLiteral("g_bz")));
    g_sptm->setText(g.str(QStringLiteral("g_sptm")));
    // The code can change only while nothing refers to it.
    g_sn->setEnabled(GoodsInUseTable(g_sn->text()).isEmpty());
    adjustSize();
    g_name->setFocus();
}

// Writes by id, so the code itself may be changed. savedCode_ takes the code as saved, which lets
// the goods list find the row under its new number. On a refusal the window stays open with the
// focus on the field concerned.
void TF_Spxxgl_Modi::btnSaveClick()
{
    if (id_ == 0) return;
    GoodsInput in;
    if (!readInput(in)) return;
    if (const auto r = ModifyGoods(id_, in); !r) return refuse(r.refusal());
    savedCode_ = in.code;
    closeWithoutAsking();
}

// ---- TF_Cgjh_Goods_Add ------------------------------------------------------

TF_Cgjh_Goods_Add::TF_Cgjh_Goods_Add(QWidget* parent) : GoodsEditor(kCgjhGoodsAdd, parent) {}

TF_Cgjh_Goods_Add::TF_Cgjh_Goods_Add(const GoodsEditorKind& kind, QWidget* parent) : GoodsEditor(kind, parent) {}

// The warehouse list is filled before clearFields, which leaves the default warehouse selected and
// hides its panel. No class is preset here, unlike in TF_Spxxgl_Add.
void TF_Cgjh_Goods_Add::FormActivate()
{
    savedCode_.clear();
    fillDictionaries();
    if (!fillWarehouses()) return;
    if (!openClasses()) return;
    clearFields(true);
    applyDecimals();
    adjustSize();
    g_name->setFocus();
}

// Closes after one item, because the caller is waiting for the code of just that one.
void TF_Cgjh_Goods_Add::btnSaveClick()
{
    GoodsInput in;
    if (!saveNewGoods(in)) return;
    savedCode_ = in.code;
    closeWithoutAsking();
}

// Both results are reset before the window is shown, so what is found afterwards belongs to this
// call. The window can be destroyed while exec() runs; self is then null and an unfilled result is
// returned without touching a member. An empty savedCode_ means no save and leaves r.saved unset.
GoodsEditResult GoodsEditor::runModal()
{
    const QPointer<GoodsEditor> self = this;
    savedCode_.clear();
    classesChanged = false;
    exec();
    GoodsEditResult r;
    if (!self) return r;
    r.classesChanged = std::exchange(classesChanged, false);
    if (const QString code = std::exchange(savedCode_, QString()); !code.isEmpty()) r.saved = code;
    return r;
}

// The key must be stored before runModal, since FormActivate reads it while the window opens. 0
// presets nothing.
GoodsEditResult TF_Spxxgl_Add::run(qint64 presetClassKey)
{
    presetClassKey_ = presetClassKey;
    return runModal();
}

// As with the preset class, FormActivate needs the code as soon as the window opens.
GoodsEditResult TF_Spxxgl_Modi::run(const QString& goodsCode)
{
    goodsCode_ = goodsCode;
    return runModal();
}

GoodsEditResult TF_Cgjh_Goods_Add::run()
{
    return runModal();
}

// An empty string tells the caller that the window was left without a save. Whether classes were
// changed is not passed on here.
QString OpenQuickGoodsAdd(QWidget*)
{
    return Kept(F_Cgjh_Goods_Add)->run().saved.value_or(QString());
}

GoodsEditResult AddGoodsItems(QWidget*, qint64 classKey)
{
    return Kept(F_Spxxgl_Add)->run(classKey);
}

GoodsEditResult ModifyGoodsItem(const QString& goodsCode, QWidget*)
{
    return Kept(F_Spxxgl_Modi)->run(goodsCode);
}

} // namespace masterdata
