#pragma once
// The outsourcing query "外发加工查询": the outsourced processing orders with
// the materials they sent, the outsourcing receipts, the material
// adjustments, and the statistics per sending department and per processor,
// over a period and one processor picked (none: every processor), on five
// tabs. From it single documents are previewed, lists printed and exported,
// and orders nothing has been received of deleted.
#include "platform/docquerytab.h"
#include "platform/forms.h"
#include "production/engine/wfcx_query.h"

#include <QPointer>

#include "production/engine/namespace.h"

class QTabWidget;
class Report;
namespace masterdata { class PartnerPanel; }

namespace production {

class TF_Wfcx : public TForm {
    Q_OBJECT
public:
    explicit TF_Wfcx(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    // 外发加工情况, 外发收货情况, 材料调整情况, 部门加工统计, 外发厂商统计.
    DocQueryTab *cxTab1, *cxTab2, *cxTab3, *cxTab4, *cxTab5;
    QLineEdit *tghs1, *tghs2, *tghs3, *tghs4, *tghs5; // the processor picked, shown only
    QLineEdit *tName1, *tname2, *tname3;
    QPushButton* btn_Dele;
    masterdata::PartnerPanel* RzPanelGhs;

    // The processor every search keeps to (ghs_sn); empty: every processor.
    const QString& processor() const { return processor_; }
    // Sets the processor as the picker does: its name into the box of the
    // tab shown, that tab searched.
    void chooseProcessor(const QString& code, const QString& name);
    // "删除单据" of tab 1: the focused order of the document view.
    void btn_DeleClick();
    // Previews a posted order ("WF"), receipt ("WS") or adjustment ("WT").
    // An order previewed from the list of material lines shows its own lines only.
    void previewDocument(const QString& docNo, bool ownLinesOnly = false);
    // "打印" of a tab: its view's list print.
    void printTab(DocQueryTab* tab);
    OutsourcingQuery queryOf(const DocQueryTab* tab) const;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // Tab n with its period, keyword box (when asked for), processor box
    // with the picker button, previews and prints.
    DocQueryTab* makeTab(int n, const DocQueryTab::Spec& spec, const QString& processorCaption,
                         QLineEdit*& processorBox, QLineEdit** keyBox);
    void buildTab1();
    void buildTab2();
    void buildTab3();
    DocQueryTab* buildStatsTab(int n, OutsourcingGroup by, QLineEdit*& processorBox);
    void pageChanged(int index);
    // Empties the processor filter and the tab's processor and keyword boxes.
    void clearFilter(DocQueryTab* tab);
    DocQueryTab* shownTab() const;
    QString processor_;
    bool preparing_ = false;
};

extern QPointer<TF_Wfcx> F_Wfcx;

// The preview of a saved receipt: its form "wfshd.fr3" over its order's
// material lines.
void LoadOutsourcingReceiptReport(Report& r, const QString& receiptNo);

} // namespace production
