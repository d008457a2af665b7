/*
 * Lets an administrator edit members, member classes and the member prices of goods in one tabbed
 * form. The load methods fill the grids from queries, edits only leave marks in the changed and
 * deleted sets, and the save methods turn marked rows into records, hand them to the posting
 * functions and load the grids again. The class rates of a goods are shown below the goods grid
 * for the focused row only; classRates_ holds the rates of goods shown before, by goods code.
 * Classes have to be loaded before members and goods, since both look up class names in classes_.
 */
#include "pos/posxs_hyzl.h"

#include "core/query.h"
#include "core/rights.h"
#include "core/textutil.h"
#include "platform/msgbox.h"
#include "platform/numfmt.h"
#include "pos/engine/hyzl_rules.h"
#include "pos/poslinepanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Hyzl> F_Posxs_Hyzl;

namespace {

// Member grid columns.
enum { HyCard, HyName, HyClass, HyActive, HyPoints, HyBalance, HyPassword };
// Goods grid columns.
enum { GdCode, GdName, GdPrice, GdMemberPrice, GdOwnRate, GdSpecial, GdSpecialPrice, GdLimited, GdStart, GdEnd, GdGift,
       GdPoints };

// The number of columns follows from the captions. All edit triggers are on, so a single click
// opens an editor; a column is kept read-only by the flags of its cells, not by the table.
QTableWidget* MemberDataTable(QWidget* parent, const QString& name, const QStringList& captions)
{
    auto* t = new QTableWidget(0, int(captions.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(captions);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::AllEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// A cell that is not editable loses only its edit flag: it can still be selected and become the
// current cell.
QTableWidgetItem* TextCell(const QString& text, bool editable = true)
{
    auto* i = new QTableWidgetItem(text);
    if (!editable) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

// The edit flag is removed so that no text editor opens over the check box. Ticking the box still
// emits itemChanged, so flags are tracked like typed text.
QTableWidgetItem* FlagCell(bool on)
{
    auto* i = new QTableWidgetItem;
    i->setFlags((i->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    i->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return i;
}

// A cell without an item counts as off.
bool FlagOf(const QTableWidget* t, int row, int col)
{
    return t->item(row, col) && t->item(row, col)->checkState() == Qt::Checked;
}

// Surrounding blanks are dropped, so a cell holding only spaces reads as empty, and so does a cell
// without an item.
QString CellText(const QTableWidget* t, int row, int col)
{
    return t->item(row, col) ? t->item(row, col)->text().trimmed() : QString();
}

QVariant FieldValue(const Query& q, int row, const char* field)
{
    return q.value(row, q.fieldIndex(QString::fromLatin1(field)));
}

QString FieldText(const Query& q, int row, const char* field)
{
    return q.text(row, q.fieldIndex(QString::fromLatin1(field)));
}

void OpenMemberDataQuery(Query& q, const SqlText& s)
{
    q.setSql(s.sql, s.params);
    q.open();
}

// A stored flag column: off when null, empty, "0" or "false".
bool StoredFlag(const Query& q, int row, const char* field)
{
    // Any other text counts as on, so "1" and "True" are both on, while "FALSE" and a single blank
    // are off.
    const QString t = FieldText(q, row, field).trimmed();
    return !(t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

// A null stays an empty cell instead of becoming a zero. When the row is saved, FigureOf decides
// what that empty cell stands for.
QString NumberText(const Query& q, int row, const char* field)
{
    const QVariant v = FieldValue(q, row, field);
    return v.isNull() ? QString() : Money::fromVariant(v).toString();
}

// A stored discount rate as it was entered (0.85, 0.90); empty when none is.
QString RateText(const Query& q, int row, const char* field)
{
    const QVariant v = FieldValue(q, row, field);
    return v.isNull() ? QString() : FormatRate(Money::fromVariant(v));
}

// A figure typed into a cell: empty gives `empty`; text that is no number
// is refused, naming the column.
struct TypedFigure {
    // No value has two meanings: with a refusal the text was no number, without one the cell was
    // empty and the caller asked for nothing in that case. Look at the refusal first.
    std::optional<Money> value;
    QString refusal;
};
// With the default, an empty cell gives Money(), so a caller may use the value as soon as the
// refusal is empty. Passing std::nullopt keeps "not entered" apart from zero. For example, "abc"
// under 会员积分 gives no value and the refusal "会员积分必须是数字！".
TypedFigure FigureOf(const QString& text, const QString& caption, std::optional<Money> empty = Money())
{
    if (text.isEmpty()) return {empty, {}};
    const std::optional<Money> m = Money::parse(text);
    if (!m) return {std::nullopt, caption + QStringLiteral("必须是数字！")};
    return {m, {}};
}

} // namespace

TF_Posxs_Hyzl::TF_Posxs_Hyzl(QWidget* parent) : TForm(QStringLiteral("F_Posxs_Hyzl"), QStringLiteral("会员资料"), parent)
{
    // The captions follow the order of the Hy constants, because the code addresses the columns by
    // these numbers.
    gridHy = MemberDataTable(this, QStringLiteral("gridHy"),
                             {QStringLiteral("会员编号"), QStringLiteral("会员姓名"), QStringLiteral("会员级别"),
                              QStringLiteral("有效"), QStringLiteral("会员积分"), QStringLiteral("卡内金额"),
                              QStringLiteral("新密码")});
    gridHl = MemberDataTable(this, QStringLiteral("gridHl"),
                             {QStringLiteral("级别编号"), QStringLiteral("级别名称"), QStringLiteral("折扣率")});
    // The captions have to stay in the order of the Gd constants, and so do the widths below: the
    // sixth width, 45, belongs to GdSpecial, a column with only a check box.
    gridGoods = MemberDataTable(this, QStringLiteral("gridGoods"),
                                {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("零售价"),
                                 QStringLiteral("会员价"), QStringLiteral("商品折扣率"), QStringLiteral("特价"),
                                 QStringLiteral("特价价格"), QStringLiteral("限期"), QStringLiteral("开始日期"),
                                 QStringLiteral("结束日期"), QStringLiteral("赠品"), QStringLiteral("兑换积分")});
    {
        const int widths[] = {90, 150, 70, 70, 80, 45, 70, 45, 95, 95, 45, 70};
        for (int c = 0; c < int(std::size(widths)); ++c) gridGoods->setColumnWidth(c, widths[c]);
    }
    gridDxdz = MemberDataTable(this, QStringLiteral("gridDxdz"), {QStringLiteral("会员级别"), QStringLiteral("级别折扣率")});
    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    btnSearch = MakeButton(this, QStringLiteral("btnSearch"), QStringLiteral("查询"), [this] { Guarded([this] { loadGoods(); }); });
    connect(tkey, &QLineEdit::returnPressed, btnSearch, &QPushButton::click);

    auto* goodsPage = new QWidget(this);
    auto* gv = new QVBoxLayout(goodsPage);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("商品编号、名称或条码："), goodsPage));
    search->addWidget(tkey, 1);
    search->addWidget(btnSearch);
    gv->addLayout(search);
    auto* note = new QLabel(QStringLiteral("各会员级别的折扣率（为空则按会员级别折扣）："), goodsPage);
    SetRole(note, QStringLiteral("strong"));
    gv->addWidget(PosListOverDetail(goodsPage, gridGoods, note, gridDxdz), 1);

    btnAdd = KeyButton(this, QStringLiteral("btnAdd"), QStringLiteral("新增"), Qt::Key_F2, [this] { btnAddClick(); });
    btnDel = KeyButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"), Qt::Key_F3, [this] { btnDelClick(); });
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* v = new QVBoxLayout(this);
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->addTab(gridHy, QStringLiteral("会员"));
    cxPage->addTab(gridHl, QStringLiteral("会员级别"));
    cxPage->addTab(goodsPage, QStringLiteral("商品会员价"));
    v->addWidget(cxPage, 1);
    v->addLayout(ButtonBar({btnAdd, btnDel, btnSave, btnExit}));
    // Goods can be neither added nor deleted here, so both buttons work on the first two tabs
    // only.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        btnAdd->setEnabled(page < 2);
        btnDel->setEnabled(page < 2);
    });

    // Filling the grid from code emits itemChanged too; without loading_ every loaded member would
    // count as changed. Members and classes are marked by row number, which is why deleting a row
    // has to shift the marks.
    connect(gridHy, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!loading_) changedMembers_.insert(i->row());
    });
    connect(gridHl, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!loading_) changedClasses_.insert(i->row());
    });
    // Goods are marked by code and not by row, because a search replaces the list and the same row
    // may then hold another goods.
    connect(gridGoods, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!loading_) changedGoods_.insert(CellText(gridGoods, i->row(), GdCode));
    });
    // A class rate is saved as part of its goods, so an edit here marks the goods whose rates are
    // on show.
    connect(gridDxdz, &QTableWidget::itemChanged, this, [this] {
        if (!loading_ && !ratesGoods_.isEmpty()) changedGoods_.insert(ratesGoods_);
    });
    // This also fires when the focus moves to another column of the same row; the rates are then
    // stored and shown again for the same goods.
    connect(gridGoods, &QTableWidget::currentCellChanged, this, [this] { Guarded([this] { showClassRates(); }); });
    resize(1040, 600);
}

// The form itself does not check the right, so it has to be opened through this function.
void OpenMemberData()
{
    if (!IsAdministrator()) {
        ShowInfo(QStringLiteral("只有系统管理员才能使用此功能！"));
        return;
    }
    Kept(F_Posxs_Hyzl)->exec();
}

void TF_Posxs_Hyzl::FormActivate()
{
    tkey->clear();
    // Comes first: addMemberRow fills its class boxes from classes_, and showClassRates, called by
    // loadGoods, takes the class names from there.
    loadClasses();
    loadMembers();
    loadGoods();
    // The tab may still be the one left open last time, in which case no currentChanged arrives to
    // set the buttons.
    btnAdd->setEnabled(cxPage->currentIndex() < 2);
    btnDel->setEnabled(cxPage->currentIndex() < 2);
}

// Deletions are asked for separately, because deleting a row also removes its change mark. A row
// that was added and deleted again before saving leaves neither, so it does not count as a change.
bool TF_Posxs_Hyzl::hasChanges() const
{
    return !changedMembers_.isEmpty() || !deletedMembers_.isEmpty() || !changedClasses_.isEmpty() ||
           !deletedClasses_.isEmpty() || !changedGoods_.isEmpty();
}

// True lets the form close. Any answer other than yes or no keeps it open.
bool TF_Posxs_Hyzl::FormCloseQuery()
{
    if (!hasChanges()) return true;
    switch (AskYesNoCancel(QStringLiteral("会员资料已修改，是否保存？"))) {
    case MsgAnswer::Yes: {
        // Starts as true because a part without changes is not a failure. Once one save is
        // refused, the && keeps the later ones from being tried.
        bool saved = true;
        Guarded([&] {
            if (!changedClasses_.isEmpty() || !deletedClasses_.isEmpty()) saved = saved && saveClasses();
            if (!changedMembers_.isEmpty() || !deletedMembers_.isEmpty()) saved = saved && saveMembers();
            if (!changedGoods_.isEmpty()) saved = saved && saveGoods();
        });
        // The marks are checked as well: a save that ended early without giving a result would
        // leave saved true but its marks in place, and the form has to stay open then.
        return saved && !hasChanges();
    }
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

void TF_Posxs_Hyzl::loadClasses()
{
    Query q(QStringLiteral("PosMemberClasses"));
    OpenMemberDataQuery(q, MemberClassesSql());
    loading_ = true;
    // classes_ mirrors the stored classes only. A class added in the grid can be chosen for a
    // member after it has been saved and loaded again.
    classes_.clear();
    gridHl->setRowCount(0);
    for (int r = 0; r < q.recordCount(); ++r) {
        classes_.append({FieldText(q, r, "hl_sn"), FieldText(q, r, "hl_name")});
        gridHl->insertRow(r);
        // The class code is the key saveClasses passes on, so it cannot be edited; in a new row it
        // is empty.
        gridHl->setItem(r, 0, TextCell(FieldText(q, r, "hl_sn"), false));
        gridHl->setItem(r, 1, TextCell(FieldText(q, r, "hl_name")));
        gridHl->setItem(r, 2, TextCell(RateText(q, r, "hl_zk")));
    }
    loading_ = false;
    // The marks are row numbers of the grid just replaced and would point at the wrong classes if
    // they were kept.
    changedClasses_.clear();
    deletedClasses_.clear();
}

// The cells are expected in the order card number, hy_sn, name, points, balance. Class and
// password are widgets laid over their columns, so saveMembers reads those two from the widgets
// and not from the items.
void TF_Posxs_Hyzl::addMemberRow(const QStringList& cells, const QString& classCode, bool active)
{
    const int r = gridHy->rowCount();
    gridHy->insertRow(r);
    gridHy->setItem(r, HyCard, TextCell(cells.value(0)));
    // The member's key is kept out of sight, because the card number shown in this cell can be
    // edited. An empty key marks a member that is not stored yet.
    gridHy->item(r, HyCard)->setData(Qt::UserRole, cells.value(1)); // hy_sn
    gridHy->setItem(r, HyName, TextCell(cells.value(2)));
    gridHy->setItem(r, HyClass, TextCell(QString(), false));
    gridHy->setItem(r, HyActive, FlagCell(active));
    gridHy->setItem(r, HyPoints, TextCell(cells.value(3)));
    gridHy->setItem(r, HyBalance, TextCell(cells.value(4)));
    auto* combo = new QComboBox(gridHy);
    combo->setObjectName(QStringLiteral("comHl"));
    for (const auto& [code, name] : classes_) combo->addItem(name, code);
    // A class code that is not in classes_ gives index -1: the box shows nothing and an empty
    // class code is saved. The signal is connected only afterwards, so this choice does not mark
    // the row as changed.
    combo->setCurrentIndex(combo->findData(classCode));
    // A widget in a cell does not emit the grid's itemChanged, so the row is marked here. It is
    // searched for by the widget, since a row number captured now would be wrong once a row above
    // is deleted.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
        for (int i = 0; i < gridHy->rowCount(); ++i)
            if (gridHy->cellWidget(i, HyClass) == combo) changedMembers_.insert(i);
    });
    gridHy->setCellWidget(r, HyClass, combo);
    auto* pwd = new QLineEdit(gridHy);
    pwd->setObjectName(QStringLiteral("tpwd"));
    pwd->setEchoMode(QLineEdit::Password);
    pwd->setMaxLength(32);
    // textEdited reports only what the user types, so no loading_ check is needed.
    connect(pwd, &QLineEdit::textEdited, this, [this, pwd] {
        for (int i = 0; i < gridHy->rowCount(); ++i)
            if (gridHy->cellWidget(i, HyPassword) == pwd) changedMembers_.insert(i);
    });
    gridHy->setCellWidget(r, HyPassword, pwd);
}

void TF_Posxs_Hyzl::loadMembers()
{
    Query q(QStringLiteral("PosMembers"));
    OpenMemberDataQuery(q, MembersSql());
    loading_ = true;
    gridHy->setRowCount(0);
    for (int r = 0; r < q.recordCount(); ++r)
        addMemberRow({FieldText(q, r, "hy_bh"), FieldText(q, r, "hy_sn"),
                      FieldText(q, r, "hy_name"), NumberText(q, r, "hy_jf"),
                      NumberText(q, r, "hy_zhje")},
                     FieldText(q, r, "hl_sn"), StoredFlag(q, r, "hy_status"));
    loading_ = false;
    // The old row numbers mean nothing in the new list, and the reload also brings deleted but
    // unsaved members back into view.
    changedMembers_.clear();
    deletedMembers_.clear();
}

void TF_Posxs_Hyzl::loadGoods()
{
    Query q(QStringLiteral("PosGoodsMemberPricing"));
    OpenMemberDataQuery(q, GoodsMemberPricingSql(SanitizeText(tkey->text().trimmed())));
    loading_ = true;
    ratesGoods_.clear();
    gridGoods->setRowCount(0);
    gridGoods->setRowCount(q.recordCount());
    for (int r = 0; r < q.recordCount(); ++r) {
        auto text = [&](const char* f) { return FieldText(q, r, f); };
        auto number = [&](const char* f) { return NumberText(q, r, f); };
        auto flag = [&](const char* f) { return StoredFlag(q, r, f); };
        gridGoods->setItem(r, GdCode, TextCell(text("g_sn"), false));
        gridGoods->setItem(r, GdName, TextCell(text("g_name"), false));
        // The retail price is shown for comparison only; saveGoods does not read this column.
        gridGoods->setItem(r, GdPrice, TextCell(number("g_sj"), false));
        gridGoods->setItem(r, GdMemberPrice, TextCell(number("g_hyj")));
        gridGoods->setItem(r, GdOwnRate, TextCell(RateText(q, r, "g_dzll")));
        gridGoods->setItem(r, GdSpecial, FlagCell(flag("g_tjsp")));
        gridGoods->setItem(r, GdSpecialPrice, TextCell(number("g_tj")));
        gridGoods->setItem(r, GdLimited, FlagCell(flag("g_tjqx")));
        // Only the day is kept: a value written as yyyy-MM-dd HH:mm:ss is cut after its first ten
        // characters.
        gridGoods->setItem(r, GdStart, TextCell(text("g_ks").left(10)));
        gridGoods->setItem(r, GdEnd, TextCell(text("g_js").left(10)));
        gridGoods->setItem(r, GdGift, FlagCell(flag("g_iszp")));
        gridGoods->setItem(r, GdPoints, TextCell(number("g_zpjf")));
    }
    loading_ = false;
    // Edits of goods the new list does not show are kept until saved.
    showClassRates();
}

// The class rates of the goods that were shown go back to their store; the
// focused goods' rates are shown (as edited when they were).
void TF_Posxs_Hyzl::keepClassRates()
{
    // An empty ratesGoods_ means that no goods' rates are on show, so there is nothing to store.
    if (ratesGoods_.isEmpty()) return;
    QList<QPair<QString, QString>> rates;
    // The rates are stored as typed text with the class code from the hidden data. They are parsed
    // in saveGoods, so text that is no number survives a change of row and is refused there.
    for (int r = 0; r < gridDxdz->rowCount(); ++r)
        rates.append({gridDxdz->item(r, 0)->data(Qt::UserRole).toString(), CellText(gridDxdz, r, 1)});
    classRates_.insert(ratesGoods_, rates);
}

void TF_Posxs_Hyzl::showClassRates()
{
    // Has to run before ratesGoods_ changes, or the rates still in the grid would be stored under
    // the newly focused goods.
    keepClassRates();
    const int row = gridGoods->currentRow();
    ratesGoods_ = row >= 0 ? CellText(gridGoods, row, GdCode) : QString();
    loading_ = true;
    gridDxdz->setRowCount(0);
    if (!ratesGoods_.isEmpty()) {
        QList<QPair<QString, QString>> rates = classRates_.value(ratesGoods_);
        // An empty list means that nothing is stored for these goods yet, so the rates come from
        // the database; otherwise the stored text wins and earlier edits show up again.
        if (rates.isEmpty()) {
            Query q(QStringLiteral("PosGoodsClassRates"));
            OpenMemberDataQuery(q, GoodsClassRatesSql(ratesGoods_));
            for (int r = 0; r < q.recordCount(); ++r)
                rates.append({FieldText(q, r, "hl_sn"), RateText(q, r, "hl_dxzk")});
        }
        for (const auto& [code, rate] : rates) {
            const int r = gridDxdz->rowCount();
            gridDxdz->insertRow(r);
            // The code stands in for the name when the class is not in classes_.
            QString name = code;
            for (const auto& c : classes_)
                if (c.first == code) name = c.second;
            gridDxdz->setItem(r, 0, TextCell(name, false));
            // The cell shows the class name, so keepClassRates needs the code from here to file
            // the rate.
            gridDxdz->item(r, 0)->setData(Qt::UserRole, code);
            gridDxdz->setItem(r, 1, TextCell(rate));
        }
    }
    loading_ = false;
}

void TF_Posxs_Hyzl::btnAddClick()
{
    if (cxPage->currentIndex() == 0) {
        // The second entry, the key, is left empty, which makes this a new member. It starts
        // active, with zero points and balance, in the first class if there is one.
        addMemberRow({QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("0")},
                     classes_.isEmpty() ? QString() : classes_.first().first, true);
        changedMembers_.insert(gridHy->rowCount() - 1);
        gridHy->setCurrentCell(gridHy->rowCount() - 1, HyCard);
    } else if (cxPage->currentIndex() == 1) {
        const int r = gridHl->rowCount();
        // The cells are filled without leaving marks; the row is then marked once below, so it
        // gets saved even if nothing is typed into it.
        loading_ = true;
        gridHl->insertRow(r);
        gridHl->setItem(r, 0, TextCell(QString(), false));
        gridHl->setItem(r, 1, TextCell(QString()));
        gridHl->setItem(r, 2, TextCell(QStringLiteral("1")));
        loading_ = false;
        changedClasses_.insert(r);
        // The focus goes to the name, since the code in the first column cannot be edited.
        gridHl->setCurrentCell(r, 1);
    }
}

// Rows after a removed one move up: their change marks follow them.
static QSet<int> WithoutRow(const QSet<int>& rows, int removed)
{
    // With rows 1, 3 and 4 marked and row 3 removed, the result is 1 and 3: the mark of row 3 goes
    // and the one of row 4 moves up.
    QSet<int> out;
    for (int r : rows)
        if (r != removed) out.insert(r > removed ? r - 1 : r);
    return out;
}

// Takes the row out of the grid and notes its key; the stored record is left alone until the next
// save.
void TF_Posxs_Hyzl::btnDelClick()
{
    QTableWidget* t = cxPage->currentIndex() == 0 ? gridHy : cxPage->currentIndex() == 1 ? gridHl : nullptr;
    if (!t || t->currentRow() < 0) return;
    const int r = t->currentRow();
    if (t == gridHy) {
        if (!AskYesNo(QStringLiteral("您确定要删除会员“") + CellText(t, r, HyName) + QStringLiteral("”吗？"))) return;
        const QString code = t->item(r, HyCard)->data(Qt::UserRole).toString();
        // A row without a key was never stored, so there is nothing to delete on saving. The same
        // holds for classes below.
        if (!code.isEmpty()) deletedMembers_.append(code);
        changedMembers_ = WithoutRow(changedMembers_, r);
    } else {
        if (!AskYesNo(QStringLiteral("您确定要删除会员级别“") + CellText(t, r, 1) + QStringLiteral("”吗？"))) return;
        const QString code = CellText(t, r, 0);
        if (!code.isEmpty()) deletedClasses_.append(code);
        changedClasses_ = WithoutRow(changedClasses_, r);
    }
    t->removeRow(r);
}

// Saves the tab in front. saved starts as false, so the success message appears only after a save
// method has returned true.
bool TF_Posxs_Hyzl::btnSaveClick()
{
    bool saved = false;
    Guarded([&] {
        switch (cxPage->currentIndex()) {
        case 0: saved = saveMembers(); break;
        case 1: saved = saveClasses(); break;
        default: saved = saveGoods(); break;
        }
    });
    if (saved) ShowInfo(QStringLiteral("保存成功！"));
    return saved;
}

// All marked rows are read and checked before anything is posted, so one bad figure means that no
// member is written and no deletion is carried out. After a refusal the grid is not reloaded and
// the edits stay.
bool TF_Posxs_Hyzl::saveMembers()
{
    QList<MemberRecord> rows;
    for (int r : changedMembers_) {
        if (r >= gridHy->rowCount()) continue;
        MemberRecord m;
        m.code = gridHy->item(r, HyCard)->data(Qt::UserRole).toString();
        m.card = CellText(gridHy, r, HyCard);
        m.name = SanitizeName(CellText(gridHy, r, HyName));
        m.classCode = qobject_cast<QComboBox*>(gridHy->cellWidget(r, HyClass))->currentData().toString();
        m.active = FlagOf(gridHy, r, HyActive);
        const TypedFigure points = FigureOf(CellText(gridHy, r, HyPoints), QStringLiteral("会员积分"));
        const TypedFigure balance = FigureOf(CellText(gridHy, r, HyBalance), QStringLiteral("卡内金额"));
        for (const TypedFigure& f : {points, balance})
            if (!f.refusal.isEmpty()) {
                ShowInfo(f.refusal);
                return false;
            }
        // Both values are present here: with the default for empty cells, FigureOf leaves the
        // value out only together with a refusal.
        m.points = *points.value;
        m.balance = *balance.value;
        const QString pwd = qobject_cast<QLineEdit*>(gridHy->cellWidget(r, HyPassword))->text();
        // An empty box means that no new password was entered, so the record's password is left
        // unset. The text is taken as typed, blanks included, unlike the trimmed cells.
        if (!pwd.isEmpty()) m.password = pwd;
        rows.append(m);
    }
    const Outcome<> r = SaveMembers(PostingContext::Current(), rows, deletedMembers_);
    if (!r) {
        ShowInfo(r.refusal());
        return false;
    }
    // Loading again gives new members their stored keys; otherwise a second save would treat them
    // as new. It also empties the password boxes.
    loadMembers();
    return true;
}

bool TF_Posxs_Hyzl::saveClasses()
{
    QList<MemberClassRecord> rows;
    for (int r : changedClasses_) {
        if (r >= gridHl->rowCount()) continue;
        // An empty rate is taken as Money(1), not as zero.
        const TypedFigure rate = FigureOf(CellText(gridHl, r, 2), QStringLiteral("折扣率"), Money(1));
        if (!rate.refusal.isEmpty()) {
            ShowInfo(rate.refusal);
            return false;
        }
        rows.append({CellText(gridHl, r, 0), SanitizeName(CellText(gridHl, r, 1)), *rate.value});
    }
    const Outcome<> r = SaveMemberClasses(PostingContext::Current(), rows, deletedClasses_);
    if (!r) {
        ShowInfo(r.refusal());
        return false;
    }
    loadClasses();
    // The class boxes in the member rows were filled from the old classes_, so they have to be
    // built again with the new names.
    loadMembers();
    classRates_.clear();
    // Without this, showClassRates would first put the rates from the old grid back into the store
    // just emptied.
    ratesGoods_.clear();
    showClassRates();
    return true;
}

bool TF_Posxs_Hyzl::saveGoods()
{
    // The rates on show reach the store only when the focus changes, so the last edits have to be
    // fetched here.
    keepClassRates();
    QList<GoodsMemberPricing> rows;
    QString refusal;
    auto figure = [&](const QString& text, const QString& caption, std::optional<Money> empty = Money()) {
        const TypedFigure f = FigureOf(text, caption, empty);
        // Only the first refusal is kept: with bad text in both 会员价 and 特价价格 the message names
        // 会员价. The rest of the row is still read, but the loop then ends and nothing is posted.
        if (refusal.isEmpty()) refusal = f.refusal;
        return f.value;
    };
    for (int r = 0; r < gridGoods->rowCount() && refusal.isEmpty(); ++r) {
        const QString code = CellText(gridGoods, r, GdCode);
        if (!changedGoods_.contains(code)) continue;
        GoodsMemberPricing g;
        g.goodsCode = code;
        // The fallback is used only when the text was refused, and such a record is never posted.
        g.memberPrice = figure(CellText(gridGoods, r, GdMemberPrice), QStringLiteral("会员价")).value_or(Money());
        // An empty rate stays unset, so that "no own rate" differs from a rate of zero.
        g.ownRate = figure(CellText(gridGoods, r, GdOwnRate), QStringLiteral("商品折扣率"), std::nullopt);
        g.special = FlagOf(gridGoods, r, GdSpecial);
        g.specialPrice = figure(CellText(gridGoods, r, GdSpecialPrice), QStringLiteral("特价价格")).value_or(Money());
        g.limited = FlagOf(gridGoods, r, GdLimited);
        g.start = CellText(gridGoods, r, GdStart);
        g.end = CellText(gridGoods, r, GdEnd);
        g.gift = FlagOf(gridGoods, r, GdGift);
        g.giftPoints = figure(CellText(gridGoods, r, GdPoints), QStringLiteral("兑换积分")).value_or(Money());
        // Goods whose rates were shown use the stored text. Classes with an empty rate are left
        // out, in line with the note above the grid that the class's own discount then applies.
        if (classRates_.contains(code)) {
            for (const auto& [cls, rate] : classRates_.value(code))
                if (const std::optional<Money> m = figure(rate, QStringLiteral("级别折扣率"), std::nullopt))
                    g.classRates.append({cls, *m});
        } else {
            // The rates of these goods were never on show, so the saved ones are read and passed
            // along. The record thus carries its class rates even when only a price was changed;
            // null rates are left out as above.
            Query q(QStringLiteral("PosGoodsClassRatesKept"));
            OpenMemberDataQuery(q, GoodsClassRatesSql(code));
            for (int i = 0; i < q.recordCount(); ++i)
                if (!FieldValue(q, i, "hl_dxzk").isNull())
                    g.classRates.append({FieldText(q, i, "hl_sn"), Money::fromVariant(FieldValue(q, i, "hl_dxzk"))});
        }
        rows.append(g);
    }
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    const Outcome<> r = SaveGoodsMemberPricing(PostingContext::Current(), rows);
    if (!r) {
        ShowInfo(r.refusal());
        return false;
    }
    changedGoods_.clear();
    classRates_.clear();
    // Cleared before loading, so that the rates still in the grid are not stored again as if they
    // belonged to the new list.
    ratesGoods_.clear();
    loadGoods();
    return true;
}

} // namespace pos
