// The ledger windows and the cash and bank window as a clerk drives them:
// the rows the two ledger views show for a small ledger (opening line first,
// the whole end day in, a picked partner and the partner box emptied again);
// the cash and bank window after a dialog keeps its period, handler and
// account; the movement dialogs' refusals reach the clerk and write nothing;
// the voucher gets every value its template prints.
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "finance/voucher.h"
#include "finance/xjyh.h"
#include "finance/yskgl.h"
#include "fixture.h"
#include "masterdata/partnerpanel.h"
#include "messages.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/report.h"
#include "testmain.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "finance/engine/namespace.h"

namespace test_ledger_cash_windows {

using namespace finance;

namespace {

// The rows a grid's query shows, its money fields in their shortest text.
QStringList Shown(const DataGrid* g, const QStringList& fields)
{
    Query* q = g->query();
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        const int row = g->queryRow(r);
        QStringList cells;
        for (const QString& f : fields) {
            const int col = q->fieldIndex(f);
            const QVariant v = q->value(row, col);
            const bool money = f.endsWith(QLatin1String("je"));
            cells << (money ? Money::fromVariant(v).toString() : q->text(row, col));
        }
        out << cells.join('|');
    }
    return out;
}

void AddLedgerRow(const QString& kind, const QString& partner, const QString& date, const QString& no, int due,
                  int paid, int balance, const QString& text)
{
    ExecSql("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, k_type, "
            "k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) values (?, 'admin', '100001', '', ?, 0, 0, ?, ?, ?, 'XS', "
            "?, '', 1, ?, ?)",
            {partner, paid, balance, due, kind, text, date, no});
}

// March 2026 of two customers and a supplier: 华北 with a balance of 500
// from February, a sale of 200 and a receipt of 300 late on the period's last
// day, and a sale in April; 华东 with February only; 西南 with March only.
void SeedLedger()
{
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) values "
            "('200001', '华北客户', 'HBKH', 0, 0, 0, 0), ('200002', '华东客户', 'HDKH', 0, 0, 0, 0), "
            "('200003', '西南客户', 'XNKH', 0, 0, 0, 0)");
    AddLedgerRow("kh", "200001", "2026-02-10", "XS1", 500, 0, 500, "商品销售单");
    AddLedgerRow("kh", "200001", "2026-03-05", "XS2", 200, 0, 700, "商品销售单");
    AddLedgerRow("kh", "200001", "2026-03-31 18:30:00", "SK1", 0, 300, 400, "收款");
    AddLedgerRow("kh", "200001", "2026-04-01", "XS3", 50, 0, 450, "商品销售单");
    AddLedgerRow("kh", "200002", "2026-02-20", "XS4", 80, 0, 80, "商品销售单");
    AddLedgerRow("kh", "200003", "2026-03-15", "XS5", 60, 0, 60, "商品销售单");
    AddLedgerRow("ghs", "100001", "2026-02-01", "CJ1", 900, 0, 900, "采购进货单");
    AddLedgerRow("ghs", "100001", "2026-03-31", "FK1", 0, 100, 800, "付款");
}

void SetMarch(TLedgerWindow* w)
{
    w->tdate11->setDate(QDate(2026, 3, 1));
    w->tdate12->setDate(QDate(2026, 3, 31));
    w->btnSearch1->click();
}

const QStringList kDetail{"k_ghskh", "partner_name", "gl_djh", "k_rq", "k_djtxt", "k_qcje", "k_yfje", "k_sfje", "k_ljje"};
const QStringList kSummary{"k_ghskh", "partner_name", "yfje", "sfje", "wfje"};

// Staff 张三 (100001) and 李四 (100002); 现金 holds 1000, 工行帐号 500.
void SeedCash()
{
    ExecSql("update kzm_user set u_name='张三' where u_sn='100001'");
    ExecSql("insert into kzm_user (u_sn, u_name, u_tc, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
            "values ('100002', '李四', 0, 0, 0, 1, 1, 1)");
    ExecSql("update kzm_yhzh set yh_zje=1000 where yh_sn='100001'");
    ExecSql("update kzm_yhzh set yh_zje=500 where yh_sn='100002'");
    BooksPlanted(); // the accounts' openings
}

void Select(QComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
}

} // namespace

class TestLedgerCashWindows : public QObject {
    Q_OBJECT
private slots:
    void ledgerDetailAndSummary()
    {
        TestDatabase db;
        SeedLedger();
        TF_Yskgl* w = Kept(F_Yskgl);
        w->show();
        QVERIFY(w->rMxb->isChecked());
        QVERIFY(w->RzPanel_Mx->isVisible());
        SetMarch(w);
        // Opening lines dated the start, before each partner's rows; the row
        // late on the 31st is in, April's is not; 华东 shows its opening only.
        QCOMPARE(Shown(w->cxGrid1, kDetail),
                 QStringList({"200001|华北客户||2026-03-01|期初应收|500|0|0|500",
                              "200001|华北客户|XS2|2026-03-05|商品销售单|0|200|0|700",
                              "200001|华北客户|SK1|2026-03-31 18:30:00|收款|0|0|300|400",
                              "200002|华东客户||2026-03-01|期初应收|80|0|0|80",
                              "200003|西南客户|XS5|2026-03-15|商品销售单|0|60|0|60"}));
        QCOMPARE(w->cxGrid1->footerValue("k_qcje"), Money(580));
        QCOMPARE(w->cxGrid1->footerValue("k_yfje"), Money(260));

        // The summary: the period's sums, not balances.
        w->rHzb->click();
        QVERIFY(w->RzPanel_Hz->isVisible());
        QVERIFY(!w->RzPanel_Mx->isVisible());
        QCOMPARE(Shown(w->cxGrid2, kSummary),
                 QStringList({"200001|华北客户|200|300|-100", "200003|西南客户|60|0|60"}));

        // A partner picked from the list restricts both views.
        w->partnerBox->setText("华北");
        emit w->partnerBox->textEdited("华北");
        QVERIFY(w->picker->isVisible());
        QCOMPARE(w->picker->gridAll->rowCount(), 1);
        QTest::keyClick(w, Qt::Key_F5);
        QVERIFY(!w->picker->isVisible());
        QCOMPARE(w->partnerBox->text(), QString("华北客户"));
        QCOMPARE(Shown(w->cxGrid2, kSummary), QStringList({"200001|华北客户|200|300|-100"}));
        w->rMxb->click();
        QCOMPARE(w->cxGrid1->rowCount(), 3);

        // The box emptied: every partner again, though one was picked.
        w->partnerBox->clear();
        w->btnSearch1->click();
        QCOMPARE(w->cxGrid1->rowCount(), 5);

        // Showing the window again starts over: this month, no partner, detail.
        w->close();
        w->show();
        QCOMPARE(w->tdate11->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
        QVERIFY(w->selectedPartner().isEmpty());
        QVERIFY(w->partnerBox->text().isEmpty());
        delete F_Yskgl;
    }

    // The payable ledger over the suppliers' rows, with its own texts; a
    // period without rows shows the opening lines only and an empty summary.
    void payableLedger()
    {
        TestDatabase db;
        SeedLedger();
        TF_Yfkgl* w = Kept(F_Yfkgl);
        w->show();
        QCOMPARE(w->windowTitle(), QString("应付款管理"));
        QVERIFY(w->findChild<QLineEdit*>("tkey") == w->partnerBox);
        SetMarch(w);
        const QString name = QueryScalar("select ghs_name from kzm_ghsxx where ghs_sn='100001'");
        QCOMPARE(Shown(w->cxGrid1, kDetail), QStringList({"100001|" + name + "||2026-03-01|期初应付|900|0|0|900",
                                                          "100001|" + name + "|FK1|2026-03-31|付款|0|0|100|800"}));
        w->tdate11->setDate(QDate(2026, 5, 1));
        w->tdate12->setDate(QDate(2026, 5, 31));
        w->btnSearch1->click();
        QCOMPARE(w->cxGrid1->rowCount(), 1);
        w->rHzb->click();
        QCOMPARE(w->cxGrid2->rowCount(), 0);
        const ListReport lr = w->listReport();
        QCOMPARE(lr.title, QString("应付款汇总表"));
        Report r;
        lr.load(r, w->cxGrid2->query());
        QCOMPARE(r.unsuppliedNames(), QStringList());
        w->rMxb->click();
        Report detail;
        w->listReport().load(detail, w->cxGrid1->query());
        QCOMPARE(detail.unsuppliedNames(), QStringList());
        QVERIFY(detail.renderText().contains("本期已付合计："));
        delete F_Yfkgl;
    }

    // After each dialog the window stands where it stood: period, handler
    // and account kept, the account's new balance and journal row shown.
    // A dialog left without posting leaves the window alone.
    void cashWindowRefreshesInPlace()
    {
        TestDatabase db;
        SeedCash();
        MessageRecorder messages;
        TF_Xjyh* w = Kept(F_Xjyh);
        w->show();
        QCOMPARE(w->comUser->currentText(), QString("所有员工"));
        QCOMPARE(w->currentAccount(), QString("100001"));
        QCOMPARE(w->fymx->text(), QString("[现金]明细"));

        const QDate from(2020, 1, 1), to = QDate::currentDate();
        w->tdate11->setDate(from);
        w->tdate12->setDate(to);
        Select(w->comUser, "张三");
        w->cxGrid1->setCurrentRow(1);
        w->btnSearch1->click();
        QCOMPARE(w->fymx->text(), QString("[工行帐号]明细"));

        AnswerNextDialog<TF_Xjyh_Jk>([](TF_Xjyh_Jk* d) {
            QCOMPARE(d->comYhzh->currentText(), QString("现金")); // the first account
            Select(d->comYhzh, "工行帐号");
            Select(d->comUser, "张三");
            d->tfyje->setValue(Money(12));
            d->btnOK->click();
        });
        w->btn_Rukuan->click();
        AnswerNextDialog<TF_Xjyh_Zz>([](TF_Xjyh_Zz* d) {
            Select(d->comYhzh, "现金");
            Select(d->comYhzh1, "工行帐号");
            Select(d->comUser, "李四");
            d->tfyje->setValue(Money(100));
            d->btnOK->click();
        });
        w->btn_Yhzz->click();
        AnswerNextDialog<TF_Xjyh_Ck>([](TF_Xjyh_Ck* d) { d->btnExit->click(); });
        w->btn_Chuk->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(messages.messages().isEmpty());

        QCOMPARE(w->tdate11->date(), from);
        QCOMPARE(w->tdate12->date(), to);
        QCOMPARE(w->comUser->currentText(), QString("张三"));
        QCOMPARE(w->currentAccount(), QString("100002"));
        QCOMPARE(w->fymx->text(), QString("[工行帐号]明细"));
        // 张三's deposit shows; 李四's transfer is filtered out by the handler.
        QCOMPARE(Shown(w->cxGrid2, {"xj_dlx", "xj_je", "u_name"}), QStringList({"现金银行收款|12|张三"}));
        QCOMPARE(Shown(w->cxGrid1, {"yh_name", "yh_zje"}),
                 QStringList({"现金|900", "工行帐号|612", "建行帐号|0"}));
        QCOMPARE(w->cxGrid1->footerValue("yh_zje"), Money(1512));
        // The prints get every name their templates read.
        for (const ListReport& lr : {w->accountReport(), w->journalReport()}) {
            Report r;
            lr.load(r, lr.title == "现金及银行存款" ? w->cxGrid1->query() : w->cxGrid2->query());
            QCOMPARE(r.unsuppliedNames(), QStringList());
        }
        QVERIFY(w->journalReport().templateSource().contains("经办人"));
        delete F_Xjyh;
        delete F_Xjyh_Jk;
        delete F_Xjyh_Zz;
        delete F_Xjyh_Ck;
    }

    void dialogRefusals_data()
    {
        QTest::addColumn<QString>("dialog"); // zz transfer, ck withdrawal, jk deposit
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("transfer within one account") << "zz" << "现金" << "现金" << "张三" << "10"
                                                     << "出款、入款不能为同一个账户！";
        QTest::newRow("transfer of 0") << "zz" << "现金" << "工行帐号" << "张三" << "0" << "金额必须大于0！";
        QTest::newRow("negative transfer") << "zz" << "现金" << "工行帐号" << "张三" << "-5" << "金额必须大于0！";
        QTest::newRow("transfer above the balance") << "zz" << "工行帐号" << "现金" << "张三" << "500.01"
                                                    << "转出的金额不能大于出款账户中的金额！";
        QTest::newRow("transfer without a handler") << "zz" << "现金" << "工行帐号" << "" << "10" << "请选择经办人！";
        QTest::newRow("withdrawal of 0") << "ck" << "现金" << "" << "张三" << "0" << "金额必须填写！";
        QTest::newRow("deposit without a handler") << "jk" << "现金" << "" << "" << "10" << "请选择经办人！";
    }

    // A refusal is shown, the dialog stays open with its inputs and nothing
    // is written.
    void dialogRefusals()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, handler);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        TestDatabase db;
        SeedCash();
        MessageRecorder messages;
        const auto before = FullDump();
        TForm* d = nullptr;
        QComboBox *account = nullptr, *user = nullptr;
        CurrencyEdit* edit = nullptr;
        QPushButton* ok = nullptr;
        if (dialog == "zz") {
            TF_Xjyh_Zz* z = Kept(F_Xjyh_Zz);
            z->show();
            Select(z->comYhzh1, to);
            d = z, account = z->comYhzh, user = z->comUser, edit = z->tfyje, ok = z->btnOK;
        } else {
            TCashMovementDialog* m = dialog == "ck" ? static_cast<TCashMovementDialog*>(Kept(F_Xjyh_Ck))
                                                    : static_cast<TCashMovementDialog*>(Kept(F_Xjyh_Jk));
            m->show();
            d = m, account = m->comYhzh, user = m->comUser, edit = m->tfyje, ok = m->btnOK;
        }
        Select(account, from);
        if (handler.isEmpty()) user->setCurrentIndex(-1);
        else Select(user, handler);
        edit->setValue(Money::fromString(amount));
        ok->click();
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.messages().last().title, QString("系统提示"));
        QVERIFY(d->isVisible());
        QCOMPARE(edit->value(), Money::fromString(amount));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
        delete F_Xjyh_Zz;
        delete F_Xjyh_Ck;
        delete F_Xjyh_Jk;
    }

    // The voucher of what the withdrawal dialog holds, unsaved: every name
    // its template prints is given, the digits in their cells.
    void voucher()
    {
        TestDatabase db;
        SeedCash();
        TF_Xjyh_Ck* d = Kept(F_Xjyh_Ck);
        d->show();
        Select(d->comYhzh, "工行帐号");
        d->tfyje->setValue(Money::fromString("1234.56"));
        d->tnote->setText("  借款 ");
        Report r;
        LoadCashVoucher(r, d->voucher());
        QCOMPARE(r.unsuppliedNames(), QStringList());
        QCOMPARE(r.variable("fymc"), QString("工行帐号(出款)"));
        QCOMPARE(r.variable("fkfs"), QString("工行帐号"));
        QCOMPARE(r.variable("uname"), QString("张三"));
        QCOMPARE(r.variable("pnote"), QString("借款"));
        QVERIFY(r.variable("bTitle").endsWith("付款单"));
        const QString text = r.renderText();
        QVERIFY2(text.contains(QString("壹仟贰佰叁拾肆元伍角陆分")), qPrintable(text));
        QStringList cells;
        for (const char* c : {"wan", "qian", "bai", "shi", "yuan", "jiao", "fen"}) cells << r.variable(c);
        QCOMPARE(cells.join(' '), QString("￥ 1 2 3 4 5 6"));
        QCOMPARE(QueryScalar("select count(*) from kzm_xjyh"), QString("0"));
        delete F_Xjyh_Ck;
    }
};

KZM_TEST(TestLedgerCashWindows)

} // namespace test_ledger_cash_windows

#include "test_ledger_cash_windows.moc"
