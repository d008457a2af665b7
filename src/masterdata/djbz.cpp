/*
 * Offers remarks for a document's note on two tabs: the stored frequent remarks, which can be
 * added, changed and deleted, and notes read from kzm_jhd, which are only shown. PickRemark shows
 * the kept window, FormActivate opens both queries, and btnOKClick puts the chosen text in choice
 * for the opener. The add and modify dialog works on the same Q_Djbz query as the list, so that
 * query must be open while the dialog runs.
 */
#include "masterdata/djbz.h"

#include "core/codes.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "core/textutil.h"
#include "platform/msgbox.h"

#include "platform/grid.h"

#include <QHBoxLayout>
#include <utility>
#include <QTabWidget>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

QPointer<TF_Djbz> F_Djbz;
QPointer<TF_Djbz_Add> F_Djbz_Add;

namespace {

const QString kRemarksSql = QStringLiteral("select * from kzm_djbz order by id");
// Takes the ten lowest ids, so later notes do not show once ten exist. The condition also drops
// rows whose note is null, since a comparison with null is not true.
const QString kHistorySql = QStringLiteral("select j_note from kzm_jhd where j_note<>'' order by id limit 10");

Query* Remarks()
{
    return F_DataModule->Q_Djbz;
}

Query* History()
{
    return F_DataModule->Q_DjbzLs;
}

} // namespace

Outcome<QString> CheckDocumentRemark(const QString& typed, const QString& exceptSn)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return Outcome<QString>::Refused(QStringLiteral("备注信息必须填写！"));
    // The text is compared in the same normalised form in which it is stored; comparing the raw
    // typing could miss a duplicate.
    const QString n = SanitizeText(t);
    // When a remark is modified its own row is left out, so saving it unchanged is not refused as
    // a duplicate. The coalesce keeps rows without a code in the check: null<>'05' is null and
    // would drop such a row, while ''<>'05' is true.
    const bool taken =
        exceptSn.isEmpty()
            ? RowExists(QStringLiteral("select id from kzm_djbz where dj_name=? limit 1"), {n})
            : RowExists(QStringLiteral("select id from kzm_djbz where dj_name=? and coalesce(dj_sn,'')<>? limit 1"),
                        {n, exceptSn});
    if (taken) return Outcome<QString>::Refused(QStringLiteral("备注信息不能重复！"));
    return n;
}

TF_Djbz::TF_Djbz(QWidget* parent) : TForm(QStringLiteral("F_Djbz"), QStringLiteral("单据备注信息设置"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->setTabPosition(QTabWidget::South);
    // Built without a parent: addTab below hands the page to the tab widget, which then owns it.
    cxTab1 = new QWidget;
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    cxGridView = new DataGrid(cxTab1, QStringLiteral("cxGridView"));
    cxGridView->addColumn(QStringLiteral("dj_sn"), QStringLiteral("编号"), 70);
    cxGridView->addColumn(QStringLiteral("dj_name"), QStringLiteral("内容"), 280);
    cxGridView->setRowNumbers(false);
    cxGridView->setQuery(Remarks());
    (new QVBoxLayout(cxTab1))->addWidget(cxGridView);
    cxTab2 = new QWidget;
    cxTab2->setObjectName(QStringLiteral("cxTab2"));
    cxGrid1View = new DataGrid(cxTab2, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("j_note"), QStringLiteral("内容"), 330);
    cxGrid1View->setQuery(History());
    (new QVBoxLayout(cxTab2))->addWidget(cxGrid1View);
    cxPage->addTab(cxTab1, QStringLiteral("单据常用备注信息"));
    cxPage->addTab(cxTab2, QStringLiteral("单据备注录入历史"));

    // A double click on a frequent remark does the same as "确定".
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOKClick(); }); });

    btnAdd = MakeButton(this, QStringLiteral("btnAdd"), QStringLiteral("新增"), [this] { btnAddClick(); });
    btnModi = MakeButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDele = MakeButton(this, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), [this] { btnOKClick(); });
    btnCancel = MakeButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), [this] { close(); });
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnModi, btnDele}) bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    layout->addLayout(bar);
    resize(420, 340);
    bindKey(Qt::Key_Escape, [this] { close(); });
}

void TF_Djbz::FormActivate()
{
    // The window is kept between uses, so it goes back to the first tab whatever was shown last.
    cxPage->setCurrentWidget(cxTab1);
    OpenQuery(Remarks(), kRemarksSql);
    OpenQuery(History(), kHistorySql);
}

void TF_Djbz::FormClose()
{
    Remarks()->close();
    History()->close();
}

void TF_Djbz::btnOKClick()
{
    // The shown tab decides both the query and the column read, and the two must match: the
    // history rows carry only j_note. The code part of the choice stays empty.
    const bool first = cxPage->currentWidget() == cxTab1;
    Query* q = first ? Remarks() : History();
    // An empty list chooses nothing: the opener's note stays as typed.
    if (q->active() && q->recNo() >= 0)
        choice = PickerChoice{q->str(first ? QStringLiteral("dj_name") : QStringLiteral("j_note")), {}};
    closeWithoutAsking();
}

void TF_Djbz::btnAddClick()
{
    Kept(F_Djbz_Add)->run(TF_Djbz_Add::Mode::Add);
}

void TF_Djbz::btnModiClick()
{
    if (Remarks()->isEmpty()) return;
    Kept(F_Djbz_Add)->run(TF_Djbz_Add::Mode::Modify);
}

void TF_Djbz::btnDeleClick()
{
    if (Remarks()->isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前备注信息吗？"))) return;
    Remarks()->deleteRecord();
}

TF_Djbz_Add::TF_Djbz_Add(QWidget* parent)
    : TForm(QStringLiteral("F_Djbz_Add"), QStringLiteral("增加常用备注信息"), parent)
{
    tname = MakeEdit(this, QStringLiteral("tname"), 32);
    RefusePunctuation(tname);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("保存"), Qt::Key_F5, [this] { saveValue(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(this, QStringLiteral("内容：")));
    row->addWidget(tname, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(340, 100);
}

std::optional<QString> TF_Djbz_Add::run(Mode m)
{
    mode_ = m;
    // Cleared first, so that a run left without saving cannot return the text of an earlier one.
    saved_.reset();
    exec();
    return std::exchange(saved_, std::nullopt);
}

void TF_Djbz_Add::FormActivate()
{
    if (mode_ == Mode::Add) {
        setWindowTitle(QStringLiteral("增加常用备注信息"));
        tname->clear();
    } else {
        setWindowTitle(QStringLiteral("修改常用备注信息"));
        tname->setText(Remarks()->str(QStringLiteral("dj_name")));
    }
    tname->setFocus();
}

void TF_Djbz_Add::saveValue()
{
    Query* q = Remarks();
    const bool modify = mode_ == Mode::Modify;
    // When modifying, the current row's code is passed as the exception. The query is not touched
    // until the check has passed, so a refusal leaves no record half edited.
    const auto c = CheckDocumentRemark(tname->text(), modify ? q->str(QStringLiteral("dj_sn")) : QString());
    if (!c) {
        ShowInfo(c.refusal());
        return;
    }
    if (modify) {
        q->edit();
        q->setValue(QStringLiteral("dj_name"), *c);
    } else {
        // The code is fetched before append(), so if that call fails no new row has been started.
        const QString code = NextMasterCode(QStringLiteral("kzm_djbz"), QStringLiteral("dj_sn"));
        q->append();
        q->setValue(QStringLiteral("dj_sn"), code);
        q->setValue(QStringLiteral("dj_name"), *c);
    }
    q->post();
    saved_ = *c;
    closeWithoutAsking();
}

std::optional<PickerChoice> PickRemark(QWidget*)
{
    return ExecPicker(Kept(F_Djbz));
}

QPushButton* RemarkPickerButton(QWidget* parent, QLineEdit* note)
{
    // The click handler holds bare pointers, so parent and note must live as long as the button
    // can be clicked. When the picker gives nothing, the note is left as it was.
    auto* button = PickerButton(parent, QStringLiteral("btnDjbz"), [parent, note] {
        if (auto c = PickRemark(parent)) PutPickerChoice(note, *c);
    });
    button->hide();
    return button;
}

} // namespace masterdata
