/*
 * Runs the entry windows for production receipts and production returns. TProductionEntry holds
 * the shared work: adding, changing and deleting lines act on those stored under the current
 * document number and then refresh the grid, while saving checks the document, asks how to save,
 * writes it and prepares the next one. The two windows differ in their kind, their pages and their
 * answer to askSaveMode. Only the receipt window has a second tab, for documents awaiting
 * approval.
 */
#include "production/scrk.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/dept.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/pendingtab.h"
#include "platform/report.h"
#include "platform/toast.h"
#include "production/costedheader.h"
#include "production/engine/documentkinds.h"
#include "production/engine/scrk_rules.h"
#include "production/scrk_add.h"
#include "production/scrk_pending.h"
#include "production/scrk_sele.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

// Filled through Kept by the two open functions at the end; a QPointer becomes null by itself when
// its window is destroyed.
QPointer<TF_Scrk> F_Scrk;
QPointer<TF_Sctk> F_Sctk;

namespace {

// A free function because its result goes to the base class constructor, before any member of the
// window exists. Whatever is not a return counts as a receipt.
const DocumentKind& EntryKind(ProductionKind kind)
{
    return kind == ProductionKind::Return ? ProductionReturnKind() : ProductionInKind();
}

} // namespace

// The base class is constructed first, so lines_ can already be used to set Q_Scrksp.
TProductionEntry::TProductionEntry(const QString& instanceName, const QString& caption, ProductionKind kind, QWidget* parent)
    : TCostedEntry(instanceName, caption, EntryKind(kind), QStringLiteral("Q_Scrksp"), parent), Q_Scrksp(lines_), kind_(kind)
{
}

QWidget* TProductionEntry::buildEntryPage(const QString& title, const QString& warehouseCaption)
{
    // The qualified name reaches the base's builder, which this method of the same name hides. The
    // print lambda captures nothing and receives the document number when called, so it keeps
    // working after prepare has moved on to another number.
    return TCostedEntry::buildEntryPage(
        {title, warehouseCaption, QStringLiteral("生产部门："), QStringLiteral("备       注："), QStringLiteral("产品添加"),
         [](const QString& no) { return ProductionPrintSql(ProductionTarget::Entry, no); },
         QStringLiteral("select sum(sc_zje) from kzm_scrksp where gl_djh=?"), [](DataGrid* g) {
             g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180).count(QStringLiteral("记录数："));
             g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
             g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
             g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
             g->addColumn(QStringLiteral("sc_dj"), QStringLiteral("单价"), 90).money();
             g->addColumn(QStringLiteral("sc_sl"), QStringLiteral("数量"), 80).quantity().sum();
             g->addColumn(QStringLiteral("sc_zje"), QStringLiteral("总成本"), 100).money().sum();
         }});
}

ProductionDocument TProductionEntry::documentValues() const
{
    return header_->values(kind_, docNo());
}

void TProductionEntry::FormActivate()
{
    prepare();
}

void TProductionEntry::openLines()
{
    doc_->refresh();
}

void TProductionEntry::btnAddOldClick()
{
    // The picker works on the stored lines of this document, so the grid has to be refreshed to
    // show what it added.
    PickProductionGoods({kind_, ProductionTarget::Entry, docNo(), docNo()}, this);
    doc_->refresh();
}

void TProductionEntry::btnModiClick()
{
    // The id is taken before the dialog opens, as the later refresh reloads the lines; locate then
    // uses it to return to the same line.
    const auto id = doc_->currentLineId();
    if (!id) return;
    const ProductionLineRequest r{kind_, Q_Scrksp->str(QStringLiteral("g_sn")), Q_Scrksp->money(QStringLiteral("sc_dj")),
                                  Q_Scrksp->money(QStringLiteral("sc_sl"))};
    // A cancelled dialog gives no line, and nothing is written or refreshed. After a refusal the
    // refresh still runs, so the grid shows the line as stored.
    if (const auto line = EditProductionLine(r, this)) {
        if (const auto ok = ChangeProductionLine(ProductionTarget::Entry, docNo(), *id, line->cost, line->qty); !ok)
            ShowInfo(ok.refusal());
        doc_->refresh();
        Q_Scrksp->locate(QStringLiteral("id"), *id);
    }
}

void TProductionEntry::btnDelClick()
{
    const auto id = doc_->currentLineId();
    // Without a current line there is nothing to confirm or delete.
    if (!id) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的产品吗？"))) return;
    if (const auto ok = DeleteProductionLine(ProductionTarget::Entry, docNo(), *id); !ok) ShowInfo(ok.refusal());
    doc_->refresh();
}

// Gives true only when the document was written; a failed check, a cancelled question and a
// refused save all give false and leave the entry as it stands, since prepare is not reached.
bool TProductionEntry::btnOKClick()
{
    // Read once, so that the values checked are the very ones saved after the question.
    const ProductionDocument d = documentValues();
    // Every check before anything is asked or written.
    if (const auto ok = CheckProductionSave(d); !ok) {
        ShowInfo(WithHandlerHint(ok.refusal(), StaffScope::Purchase));
        return false;
    }
    // No value means the user backed out.
    const std::optional<SaveMode> mode = askSaveMode();
    if (!mode) return false;
    // Pending puts the document aside through SavePendingProductionIn, any other mode posts it.
    // The return window's askSaveMode never gives Pending, so its documents are always posted.
    const Outcome<int> saved =
        *mode == SaveMode::Pending ? SavePendingProductionIn(PostingContext::Current(), d) : PostProductionDocument(PostingContext::Current(), d);
    if (!saved) {
        ShowInfo(saved.refusal());
        return false;
    }
    ShowToast(QStringLiteral("信息已成功保存！"));
    // Starts the next document, and must follow the save because it replaces the entry just
    // written.
    prepare();
    return true;
}

// Fills the report in three steps: the template for the kind, the header's variables, then the
// lines of the current number. The lines go through the shared Q_GoodsPrin, which is left open
// because the report still has to read it.
void TProductionEntry::loadDocumentReport(Report& r) const
{
    const QString file = kind_ == ProductionKind::Return ? QStringLiteral("sctkd.fr3") : QStringLiteral("scrkd.fr3");
    r.loadFromFileOrEmpty(Report::templatePath(file));
    const QHash<QString, QString> vars = header_->formVariables();
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    const SqlText s = ProductionPrintSql(ProductionTarget::Entry, docNo());
    OpenQuery(F_DataModule->Q_GoodsPrin, s.sql, s.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

// --- production in ------------------------------------------------------------

TF_Scrk::TF_Scrk(QWidget* parent)
    : TProductionEntry(QStringLiteral("F_Scrk"), QStringLiteral("生产入库"), ProductionKind::In, parent)
{
    // Both queries taken here are closed again in FormClose.
    Q_Scrkdwsh = F_DataModule->ownQuery(this, QStringLiteral("Q_Scrkdwsh"));
    Q_Scrkspwsh = F_DataModule->ownQuery(this, QStringLiteral("Q_Scrkspwsh"));
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->addTab(buildEntryPage(QStringLiteral("生产入库单"), QStringLiteral("收货仓库：")), QStringLiteral("生产入库单"));
    cxPage->addTab(buildPendingTab(), QStringLiteral("待审核入库单"));
    // Index 1 is the pending tab by the order of the addTab calls; a tab put in front of it would
    // change this test and the one in entryShown. Each switch to it clears the search key and
    // searches anew, so the list is not left over from an earlier visit.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Guarded([this] {
                pendingTab->tchkKey->clear();
                pendingTab->search();
            });
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(cxPage);
    resize(1000, 620);
}

bool TF_Scrk::entryShown() const
{
    return cxPage->currentIndex() == 0;
}

void TF_Scrk::FormActivate()
{
    {
        // The window opens on the entry page whichever tab was left showing. The blocker keeps
        // currentChanged from firing and ends with the braces, before the base prepares the
        // document.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    TProductionEntry::FormActivate();
}

void TF_Scrk::FormClose()
{
    // The base closes its part first, then the queries only this window has go.
    TProductionEntry::FormClose();
    Q_Scrkdwsh->close();
    Q_Scrkspwsh->close();
}

std::optional<SaveMode> TF_Scrk::askSaveMode()
{
    return AskProductionSaveMode(this);
}

// --- production return ----------------------------------------------------------

TF_Sctk::TF_Sctk(QWidget* parent)
    : TProductionEntry(QStringLiteral("F_Sctk"), QStringLiteral("生产退库"), ProductionKind::Return, parent)
{
    // There is no tab widget here: the entry page is the whole window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(buildEntryPage(QStringLiteral("生产退库"), QStringLiteral("退货仓库：")));
    resize(1000, 600);
}

// Yes means posting at once; no gives an empty value, which btnOKClick treats as backing out.
std::optional<SaveMode> TF_Sctk::askSaveMode()
{
    if (!AskYesNo(QStringLiteral("单据保存后不能再修改，是否确认保存？"))) return std::nullopt;
    return SaveMode::Post;
}

void OpenProductionIn(QWidget*)
{
    Kept(F_Scrk)->exec();
}

void OpenProductionReturn(QWidget*)
{
    Kept(F_Sctk)->exec();
}

} // namespace production
