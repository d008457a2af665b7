/*
 * Posts money received from or paid to a partner against its documents, and takes such postings
 * back. A SettlementSide supplies the tables, columns and texts, so one set of functions serves
 * both sides. PostSettlement checks what is owed, books the cash, credits one document or spreads
 * the amount over the open ones, and ends with the partner's ledger. Each credit or write-off
 * leaves an allocation row in kzm_fkmx, and TakeBackSettlements later reads these rows to know
 * what to undo. A document's amounts, its allocations, the settlement rows and the ledger
 * therefore have to change together.
 */
#include "core/settlement.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/query.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

const QString kNoSettlementHandler = QStringLiteral("请选择经办人！");
const QString kNothingToWriteOff = QStringLiteral("没有可以核销的欠款，不能核销差额！");
constexpr int kNoteLength = 200;
// The method of a draw a posting of the side's own makes on the prepayment.
const QString kPrepaymentDraw = QStringLiteral("预存款支付");

// A column of the receipt or payment rows: "kf_" + name.
QString RowColumn(const SettlementSide& s, const char* name)
{
    return s.rowPrefix + QLatin1Char('_') + QLatin1String(name);
}

// A document's note with the settlement's line, while it fits the column.
QString NoteWithLine(const QString& note, const QString& line)
{
    // A line that would take the note beyond 200 characters is left out whole, not cut, and the
    // settlement goes on without it.
    const QString longer = note + line;
    return longer.size() <= kNoteLength ? longer : note;
}

// One document as a settlement sees it. The date and warehouse are filled when a single document
// is read and stay empty in the list of open ones. The outstanding amount is negative when more
// was paid than is due.
struct OpenDocument {
    QString no, note, date, warehouse;
    Money due, paid;
    Money outstanding() const { return due - paid; }
};

// Table and column names below come from the program (the sides' tables).
std::optional<OpenDocument> ReadSettledDocument(const SettlementSide& s, const QString& docNo, const QString& partner)
{
    // (A side's table names its columns.)
    const std::shared_ptr<KeptSql> sql = KeptFor(QStringLiteral("settled document ") + s.docTable, [&] {
        // The partner is part of the condition, so a number that belongs to another partner is not
        // found. Null amounts count as 0.
        return QStringLiteral("select %1, coalesce(%2, 0), coalesce(%3, 0), coalesce(%4, ''), %5, ck_sn from %6 "
                              "where %1=? and %7=? order by id limit 1")
            .arg(s.docNo, s.docDue, s.docPaid, s.docNote, s.docDate, s.docTable, s.partners->codeColumn);
    });
    Statement q(*sql);
    q.values(docNo, partner);
    if (!q.next()) return std::nullopt;
    return OpenDocument{q.textAt(0), q.textAt(3), q.textAt(4), q.textAt(5), q.moneyAt(1), q.moneyAt(2)};
}

// The partner's documents with something outstanding, by number.
QList<OpenDocument> ReadOpenDocuments(const SettlementSide& s, const QString& partner)
{
    // The order by number decides which document the money reaches first. Documents that are
    // settled or overpaid drop out, the difference being rounded to 4 decimals before it is
    // compared.
    const std::shared_ptr<KeptSql> sql = KeptFor(QStringLiteral("open documents ") + s.docTable, [&] {
        return QStringLiteral("select %1, coalesce(%2, 0), coalesce(%3, 0), coalesce(%4, '') from %5 "
                              "where %6=? and round(coalesce(%2, 0)-coalesce(%3, 0), 4)>0 order by %1")
            .arg(s.docNo, s.docDue, s.docPaid, s.docNote, s.docTable, s.partners->codeColumn);
    });
    Statement q(*sql);
    q.bind(partner);
    QList<OpenDocument> out;
    while (q.next()) out.append({q.textAt(0), q.textAt(3), {}, {}, q.moneyAt(1), q.moneyAt(2)});
    return out;
}

// What the partner owes now, as its ledger says (0 for an unknown partner).
Money PartnerOwes(const SettlementSide& s, const QString& partner)
{
    // This is the ledger's figure, which can differ from the sum of the open documents;
    // SettlementWriteOff allows for that.
    const std::optional<PartnerBalance> b = PartnerBalanceOf(s.ledgerKind, partner);
    return b ? b->unpaid : Money();
}

// Credits `amount` to the document (and, written off, `writtenOff` more): the
// amount received rises; a write-off lowers the due by what it writes off
// and adds that to the discount.
void CreditDocument(const SettlementSide& s, const OpenDocument& d, Money amount, std::optional<Money> writtenOff,
                    const QString& line)
{
    // With a due of 100, 90 received and 10 written off, paid rises by 90, the due falls to 90 and
    // the discount rises by 10, so nothing stays outstanding. The note gets its line only when
    // money came in; a pure write-off puts the old note back unchanged.
    SettledDocumentChange c{.paid = amount, .note = amount > Money() ? NoteWithLine(d.note, line) : d.note};
    if (writtenOff) {
        c.due = -*writtenOff;
        c.discount = *writtenOff;
    }
    s.changeDocument(d.no, c);
}

} // namespace

void UpdateSettledDocument(const SettledColumns& columns, const SettledDocumentChange& c, const QString& docNo)
{
    // The statement's text depends on which optional columns change, so the key carries them as
    // bits: due and note without discount give 1 + 4 = 5. Without the bits, a kept statement could
    // be used with the wrong number of parameters.
    const int which = (c.due ? 1 : 0) | (c.discount ? 2 : 0) | (c.note ? 4 : 0);
    const std::shared_ptr<KeptSql> sql =
        KeptFor(QStringLiteral("settled document update %1 %2").arg(QLatin1String(columns.table)).arg(which), [&] {
            // Amounts are added to what is stored, null counting as 0, so a negative change takes
            // an earlier one back. The note is replaced, not added to.
            QString text = QStringLiteral("update %1 set %2=round(coalesce(%2, 0)+?, 4)")
                               .arg(QLatin1String(columns.table), QLatin1String(columns.paid));
            const auto add = [&](const char* column) {
                text += QStringLiteral(", %1=round(coalesce(%1, 0)+?, 4)").arg(QLatin1String(column));
            };
            if (c.due) add(columns.due);
            if (c.discount) add(columns.discount);
            if (c.note) text += QStringLiteral(", %1=?").arg(QLatin1String(columns.note));
            return text + QStringLiteral(" where %1=?").arg(QLatin1String(columns.no));
        });
    Statement update(*sql);
    // The values are bound in the order in which the text names them: paid, due, discount, note,
    // then the document number. A column added to the text needs its value at the same place here.
    update.bind(c.paid);
    if (c.due) update.bind(*c.due);
    if (c.discount) update.bind(*c.discount);
    if (c.note) update.bind(*c.note);
    update.bind(docNo).exec();
}

namespace {

// (The settlement's number is the same on every row: converted once.)
void AddAllocation(const RepeatedText& settlementNo, const QString& docNo, Money amount, bool credited)
{
    // fk_lx is 1 for money credited and 0 for an amount written off. TakeBackSettlements relies on
    // this to tell which of the document's amounts to reverse.
    static const KeptSql insert(u"insert into kzm_fkmx (fk_sn, gl_djh, fk_je, fk_lx) values (?, ?, ?, ?)");
    Statement(insert).values(settlementNo, docNo, amount, credited ? 1 : 0).exec();
}

// What differs between the rows of one settlement. A positive `prepayment` is money left with the
// partner's account, a negative one a draw on it; `documentNo` stays empty for a settlement spread
// over several documents.
struct SettlementRow {
    QString no;
    Money prepayment; // kf_fkje
    QString note;
    Money amount;     // kf_je
    QString documentNo;
};

void AddSettlementRow(const PostingContext& ctx, const SettlementSide& s, const Settlement& in, const SettlementRow& r)
{
    // The date, method, handler and partner come from the settlement, the rest from the row. The
    // values follow the order of the columns, with gl_djh, u_sn and a_name standing fixed among
    // the side's own names.
    ExecSql(QStringLiteral("insert into %1 (%2, %3, %4, %5, %6, gl_djh, %7, u_sn, a_name, %8) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(s.rowTable, RowColumn(s, "sn"), RowColumn(s, "fkrq"), RowColumn(s, "fkfs"), RowColumn(s, "fkje"),
                     RowColumn(s, "note"), RowColumn(s, "je"), s.partners->codeColumn),
            {r.no, in.date, in.method, r.prepayment, r.note, r.documentNo, r.amount, in.handlerCode, ctx.operatorName,
             in.partnerCode});
}

DayFigures PurchaseAmountFigures(Money amount)
{
    DayFigures f;
    f.purchaseAmount = amount;
    return f;
}

DayFigures SaleProfitFigures(Money amount)
{
    DayFigures f;
    f.saleProfit = amount;
    return f;
}

// A write-off of a purchase moves the month's stock value and purchase amount.
MonthFigures PurchaseValueFigures(Money amount)
{
    MonthFigures f;
    f.stockValue = amount;
    f.purchaseAmount = amount;
    return f;
}

QString Yuan(Money m)
{
    return m.toString() + QStringLiteral("元");
}

// The single-document settlement, a write-off writing off `writeOff`; fills
// `posted`.
Outcome<> SettleOneDocument(const PostingContext& ctx, const SettlementSide& s, const DocumentKind& kind,
                            const Settlement& in, const OpenDocument& d, Money writeOff, SettlementPosted& posted)
{
    // r is the money, o what the document still has owed. `posted.docNo` must be filled before the
    // call, since the notes, allocations and rows are all written under it.
    const Money r = in.amount;
    const Money o = d.outstanding();
    const QString& no = posted.docNo;
    const RepeatedText allocationNo(no);
    // The choice counts only when the money falls short; with enough money it is ignored.
    const Shortfall choice = r < o ? in.choice : Shortfall::None;
    const QString line = in.date + QLatin1Char(':') + no + s.verb;
    const QString rowNote = QStringLiteral("为") + s.docWord + d.no + s.verb;
    if (choice == Shortfall::WriteOff) {
        const Money rest = writeOff;
        CreditDocument(s, d, r, rest, line + Yuan(r));
        AddAllocation(allocationNo, d.no, r, true);
        AddAllocation(allocationNo, d.no, rest, false);
        // The purchase figures go down on the document's own date and warehouse, not on the
        // settlement's date. TakeBackSettlements adds them again at the same place, so the two
        // must stay alike.
        if (s.writeOffMovesPurchases) {
            AddDayFigures(ctx, d.date.left(10), PurchaseAmountFigures(-rest));
            AddMonthFigures(d.date.left(7), d.warehouse, PurchaseValueFigures(-rest));
        }
        AddSettlementRow(ctx, s, in, {no, Money(), rowNote + Yuan(r), r, d.no});
    } else {
        // Credited: what is owed at most; a prepayment draw makes up the rest.
        const Money credited = choice == Shortfall::Prepayment || r > o ? o : r;
        // With 100 owed, 120 received credits 100, and 70 with a prepayment draw also credits 100.
        CreditDocument(s, d, credited, std::nullopt, line + Yuan(credited));
        AddAllocation(allocationNo, d.no, credited, true);
        // Of 120 received for 100 owed, the row records 120 with 20 as prepayment. With 70
        // received and a draw, it records the full 100, and the second row below carries the draw
        // of -30.
        AddSettlementRow(ctx, s, in, {no, r > o ? r - o : Money(), rowNote + Yuan(credited),
                                      choice == Shortfall::Prepayment ? o : r, d.no});
        if (choice == Shortfall::Prepayment) {
            // The draw gets a number of its own but names the same document, so
            // TakeBackSettlements finds and deletes both rows. It has no allocation of its own,
            // the whole credit standing under the first number.
            posted.secondNo = NextDocNo(kind, in.date);
            AddSettlementRow(ctx, s, in,
                             {posted.secondNo, r - o, d.no + QStringLiteral("从预付款中支付") + Yuan(o - r), Money(), d.no});
        }
    }
    posted.credited << d.no;
    return Outcome<>::Ok();
}

// The automatic spread over the open documents, a write-off writing off
// `writeOff` over them; fills `posted`.
void SpreadOverDocuments(const PostingContext& ctx, const SettlementSide& s, const Settlement& in, Money outstanding,
                         Shortfall choice, Money writeOff, SettlementPosted& posted)
{
    // `rest` is the money not yet given to a document; what remains of it at the end becomes a
    // prepayment.
    const Money r = in.amount;
    const QString& no = posted.docNo;
    const RepeatedText allocationNo(no);
    const QString line = in.date + QLatin1Char(':') + no + s.verb;
    Money rest = r;
    bool anyDocument = false;
    if (outstanding > Money()) {
        const QList<OpenDocument> docs = ReadOpenDocuments(s, in.partnerCode);
        anyDocument = !docs.isEmpty();
        if (choice == Shortfall::WriteOff) {
            // The profit falls once, by the whole write-off and on the settlement's date, not
            // document by document.
            if (s.writeOffMovesProfit) AddDayFigures(ctx, in.date, SaleProfitFigures(-writeOff));
            // The open documents in order: paid as far as the money goes, the
            // rest written off as far as the write-off goes.
            Money toWriteOff = writeOff;
            // With 50, 40 and 30 open, 70 received and 50 to write off: the first is paid 50, the
            // second paid 20 and written off 20, the third written off 30. Each document takes
            // money before write-off, so at most one gets both.
            for (const OpenDocument& d : docs) {
                const Money q = rest < d.outstanding() ? rest : d.outstanding();
                const Money w = std::min(d.outstanding() - q, toWriteOff);
                // Once money and write-off are both used up, the remaining documents are left
                // untouched.
                if (q.isZero() && w.isZero()) continue;
                toWriteOff -= w;
                CreditDocument(s, d, q, w, line + Yuan(q));
                // Zero parts get no allocation row, and a document that was only written off is
                // not listed as credited.
                if (q > Money()) AddAllocation(allocationNo, d.no, q, true);
                if (w > Money()) AddAllocation(allocationNo, d.no, w, false);
                if (q > Money()) posted.credited << d.no;
                rest -= q;
            }
        } else {
            for (const OpenDocument& d : docs) {
                // Stops when the money is spent, so later documents get neither a zero allocation
                // nor a rewritten note.
                if (rest <= Money()) break;
                const Money q = rest < d.outstanding() ? rest : d.outstanding();
                CreditDocument(s, d, q, std::nullopt, line + Yuan(q));
                AddAllocation(allocationNo, d.no, q, true);
                posted.credited << d.no;
                rest -= q;
            }
        }
    }
    // The row names no document, and that is how TakeBackSettlements recognises it later when it
    // turns a credit back into prepayment. With 100 received and 80 credited, 20 is the
    // prepayment.
    SettlementRow row{no, rest > Money() ? rest : Money(), s.docWord + QStringLiteral("合计") + s.verb + Yuan(r), r, {}};
    // Nothing to spread over: the whole amount is a prepayment.
    if (outstanding < Money() || (outstanding > Money() && !anyDocument) ||
        (outstanding.isZero() && s.ledgerKind == QLatin1String("kh"))) {
        // No document was credited in these cases, so `rest` is still the whole amount. What
        // changes is the note, which would otherwise speak of a settlement of documents.
        row.prepayment = r;
        row.note.clear();
    }
    AddSettlementRow(ctx, s, in, row);
}

} // namespace

Money SettlementOutstanding(const SettlementSide& s, const QString& partnerCode, const QString& documentNo)
{
    // Without a document number the ledger answers for the whole partner. A document that is not
    // found counts as owing nothing.
    if (documentNo.isEmpty()) return PartnerOwes(s, partnerCode);
    const std::optional<OpenDocument> d = ReadSettledDocument(s, documentNo, partnerCode);
    return d ? d->outstanding() : Money();
}

Money SettlementWriteOff(const SettlementSide& s, const QString& partnerCode, const QString& documentNo, Money amount)
{
    // Two limits apply: what the ledger and what the documents still have owed after the money.
    // With a ledger of 100, open documents of 130 and 80 paid, they are 20 and 50, and 20 may be
    // written off.
    const Money ledgerRest = PartnerOwes(s, partnerCode) - amount;
    if (ledgerRest <= Money()) return Money();
    Money open;
    if (!documentNo.isEmpty()) {
        if (const std::optional<OpenDocument> d = ReadSettledDocument(s, documentNo, partnerCode)) open = d->outstanding();
    } else {
        for (const OpenDocument& d : ReadOpenDocuments(s, partnerCode)) open += d.outstanding();
    }
    const Money documentsRest = open - amount;
    // Documents that the money covers leave nothing to write off, even when the ledger still shows
    // a debt.
    return documentsRest <= Money() ? Money() : std::min(documentsRest, ledgerRest);
}

bool AutomaticWriteOffAllowed(const SettlementSide& s, const QString& partnerCode)
{
    const QString code = s.partners->codeColumn;
    // Money entered in the register is money received or paid as much as a
    // receipt or payment row.
    const QString& registerKind =
        (s.ledgerKind == QLatin1String("kh") ? ReceiptEntryKind() : PaymentEntryKind()).prefix;
    // A single row in the return table, the settlement rows or the register is enough to refuse,
    // whatever its date or amount, so an earlier settlement of this partner rules it out too.
    return !RowExists(QStringLiteral("select 1 from %1 where %2=?").arg(s.returnTable, code), {partnerCode}) &&
           !RowExists(QStringLiteral("select 1 from %1 where %2=?").arg(s.rowTable, code), {partnerCode}) &&
           !RowExists(QStringLiteral("select 1 from kzm_ysyfk where k_type=? and k_ghskh=? and k_djlx=?"),
                      {s.ledgerKind, partnerCode, registerKind});
}

SqlText OpenItemsStatement(const SettlementSide& s, const QString& partnerCode)
{
    // Joins three sources under one set of columns: the side's documents, its returns and its
    // settlement rows. A prepayment of 20 shows as 20 paid and -20 open, a draw of -30 as 30 due
    // and 30 open. Settlement rows without a prepayment part come to 0 and are dropped at the end.
    const QString code = s.partners->codeColumn;
    const QString fkje = RowColumn(s, "fkje");
    // The first arg call fills %1 to %9 and the second %10 to %14, so a new placeholder has to fit
    // that split. The left join keeps items whose partner has no master row.
    const QString sql =
        QStringLiteral(
            "select o.djh, o.%1, o.yfje, o.sfje, o.wfje, o.yhje, p.%2, o.dnote from ("
            "select %3 as djh, %1, coalesce(%4, 0) as yfje, coalesce(%5, 0) as sfje, "
            "round(coalesce(%4, 0)-coalesce(%5, 0), 4) as wfje, coalesce(%6, 0) as yhje, %7 as dnote from %8 where %1=? "
            "union all select gl_djh, %1, coalesce(th_yfje, 0), coalesce(th_sfje, 0), "
            "round(coalesce(th_yfje, 0)-coalesce(th_sfje, 0), 4), 0, th_note from %9 where %1=? "
            "union all select %10, %1, case when %11<0 then -%11 else 0 end, case when %11>0 then %11 else 0 end, "
            "-coalesce(%11, 0), 0, %12 from %13 where %1=?) o "
            "left join %14 p on p.%1=o.%1 where o.wfje<>0 order by o.djh")
            .arg(code, s.partners->nameColumn, s.docNo, s.docDue, s.docPaid, s.docDiscount, s.docNote, s.docTable,
                 s.returnTable)
            .arg(RowColumn(s, "sn"), fkje, RowColumn(s, "note"), s.rowTable, s.partners->table);
    // The partner code is bound once for each of the three parts.
    return {sql, {partnerCode, partnerCode, partnerCode}};
}

Outcome<SettlementPosted> PostSettlement(const PostingContext& ctx, const SettlementSide& s, const DocumentKind& kind,
                                         const Settlement& in)
{
    using R = Outcome<SettlementPosted>;
    // Set by `numbered` and used by the posting step below, so RunPosting has to call them in that
    // order.
    QString docNo;
    const bool single = !in.documentNo.isEmpty();
    const auto numbered = [&]() -> Outcome<DocumentToCheck> {
        // The amount and handler are checked before a number is taken, so a refusal here uses none
        // up.
        if (in.amount <= Money()) return Outcome<DocumentToCheck>::Refused(s.notPositive);
        if (in.handlerCode.isEmpty()) return Outcome<DocumentToCheck>::Refused(kNoSettlementHandler);
        // Under the lock: the number the window holds, or the next of the
        // date's numbers as the books stand.
        if (!in.docNo.isEmpty()) ConsumeDocNo(in.docNo);
        docNo = in.docNo.isEmpty() ? NextDocNo(kind, in.date) : in.docNo;
        return DocumentToCheck{.docNo = docNo,
                               .date = in.date,
                               .partner = s.partners,
                               .partnerCode = in.partnerCode,
                               .warehouseCode = in.warehouseCode,
                               .handlerCode = in.handlerCode,
                               .accountCode = in.accountCode,
                               .accountOffer = AccountOffer::WhileCashBankKept,
                               .accountMissing = s.cashSign > 0 ? QStringLiteral("请选择收款账户！")
                                                                : QStringLiteral("请选择付款账户！"),
                               .handlerMissing = kNoSettlementHandler,
                               .warehouseNeeded = false};
    };
    return RunPosting<SettlementPosted>(kind, numbered, [&](const DocumentParties& p) -> R {
        // What is owed, read again under the lock.
        std::optional<OpenDocument> doc;
        Money outstanding;
        // A single document is measured by its own outstanding amount, a spread by the partner's
        // ledger.
        if (single) {
            doc = ReadSettledDocument(s, in.documentNo, in.partnerCode);
            if (!doc) return R::Refused(QStringLiteral("没有找到单据：") + in.documentNo);
            outstanding = doc->outstanding();
        } else {
            outstanding = PartnerOwes(s, in.partnerCode);
        }
        // A choice made while more was owed falls away when the amount now covers it. With 100
        // owed and 100 or more paid, neither a write-off nor a draw takes place.
        const Shortfall choice = in.amount < outstanding ? in.choice : Shortfall::None;
        const QString& shortfall = single ? s.shortfall : s.partnerShortfall;
        // Too little money without a choice is refused. A draw on the prepayment is possible for a
        // single document only, so a spread refuses it with the same text.
        if (in.amount < outstanding && choice == Shortfall::None) return R::Refused(shortfall);
        if (!single && choice == Shortfall::Prepayment) return R::Refused(shortfall);
        if (!single && choice == Shortfall::WriteOff && !AutomaticWriteOffAllowed(s, in.partnerCode))
            return R::Refused(QStringLiteral("有退货或预付款记录，不能核销差额！"));
        // What the ledger still has owed after the money is the most a
        // write-off takes off, so that the documents lose what it loses.
        const Money writtenOff =
            choice == Shortfall::WriteOff ? SettlementWriteOff(s, in.partnerCode, in.documentNo, in.amount) : Money();
        // This happens, for example, when the ledger shows a debt but no document is open: there
        // is nothing to lower, and the ledger alone must not lose the amount.
        if (choice == Shortfall::WriteOff && writtenOff <= Money()) return R::Refused(kNothingToWriteOff);

        SettlementPosted posted;
        posted.docNo = docNo;
        // The entry carries the write-off as a negative due and the money as the amount, matching
        // what CreditDocument does to the documents. Both parts stand under the settlement's
        // number, by which TakeBackSettlements looks for them.
        LedgerEntry le{s.ledgerKind, in.partnerCode, in.handlerCode, p.accountName, -writtenOff, in.amount,
                       Money(), Money(), s.ledgerDocKind, s.ledgerText, in.note, in.date, docNo};
        le.flag = -1;
        le.countPartner = false;
        // A single document gives its own warehouse to the cash entry; a spread has no such
        // document and takes the one chosen for the settlement.
        const QString warehouseName =
            single ? QueryScalar(QStringLiteral("select ck_name from kzm_ckxx where ck_sn=? order by id limit 1"),
                                 {doc->warehouse})
                   : p.warehouseName;
        // The side's sign decides whether the money comes in or goes out. This step can refuse, so
        // it stands before the first change to a document or settlement row.
        const Outcome<> cash = PostCashEntry(ctx, {in.date, docNo, s.cashKind, s.cashSign > 0 ? in.amount : -in.amount,
                                                   p.handlerName, in.partnerCode, p.partnerName, warehouseName,
                                                   p.accountCode, in.note, p.accountName});
        if (!cash) return R::Refused(cash.refusal());
        if (single) {
            // Passes on the choice as settled above, not as it was typed.
            Settlement chosen = in;
            chosen.choice = choice;
            const Outcome<> done = SettleOneDocument(ctx, s, kind, chosen, *doc, writtenOff, posted);
            if (!done) return R::Refused(done.refusal());
        } else {
            SpreadOverDocuments(ctx, s, in, outstanding, choice, writtenOff, posted);
        }
        // `outstanding` and `writtenOff` come from the ledger as it stood before this entry, so it
        // must not be written earlier.
        posted.partnerBalance = PostLedgerEntry(ctx, le);
        LogPosting(ctx, s.logText + docNo + QStringLiteral("，付款金额：") + Yuan(in.amount));
        return posted;
    });
}

void TakeBackSettlements(const PostingContext& ctx, const SettlementSide& s, const QString& docNo)
{
    // Needs the document, its settlement rows and its allocations still in place: what to undo is
    // worked out from them. A document that is not found ends the call with nothing changed.
    Query doc(QStringLiteral("SettledDocumentBack"));
    doc.setSql(QStringLiteral("select %1, %2, ck_sn from %3 where %4=? order by id limit 1")
                   .arg(s.partners->codeColumn, s.docDate, s.docTable, s.docNo),
               {docNo});
    doc.open();
    if (doc.isEmpty()) return;
    const QString partner = doc.text(0, 0), date = doc.text(0, 1), warehouse = doc.text(0, 2);

    // Settlements made for this document alone go with it.
    Query own(QStringLiteral("SettlementsOfDocument"));
    // (A transfer sale's own draw on the prepayment goes with its deletion.)
    own.setSql(QStringLiteral("select %1 from %2 where gl_djh=? and coalesce(%3, '')<>? order by id")
                   .arg(RowColumn(s, "sn"), s.rowTable, RowColumn(s, "fkfs")),
               {docNo, kPrepaymentDraw});
    own.open();
    // Numbers of the settlements that name this document. They are removed whole further down,
    // while a settlement spread over several documents stays and is only corrected.
    QSet<QString> single;
    for (int i = 0; i < own.recordCount(); ++i) single.insert(own.text(i, 0));

    Query alloc(QStringLiteral("AllocationsOfDocument"));
    alloc.setSql(QStringLiteral("select fk_sn, fk_je, fk_lx from kzm_fkmx where gl_djh=? order by id"), {docNo});
    alloc.open();
    // Sums over all settlements of the document, kept apart because money lowers `paid` while a
    // write-off has changed both due and discount.
    Money paidBack, writtenBack;
    for (int i = 0; i < alloc.recordCount(); ++i) {
        const QString no = alloc.text(i, 0);
        const Money amount = Money::fromVariant(alloc.value(i, 1));
        alloc.setRecNo(i);
        const bool credited = alloc.field(QStringLiteral("fk_lx")).asBoolean();
        (credited ? paidBack : writtenBack) += amount;
        // The cash, ledger and row of such a settlement go in the loop below, so only the purchase
        // figures need putting back here, on the date and warehouse where SettleOneDocument took
        // them off.
        if (single.contains(no)) {
            if (!credited && s.writeOffMovesPurchases) {
                AddDayFigures(ctx, date.left(10), PurchaseAmountFigures(amount));
                AddMonthFigures(date.left(7), warehouse, PurchaseValueFigures(amount));
            }
            continue;
        }
        // If 100 was spread as 60 and 40 and the document with 60 goes, that settlement's
        // prepayment rises by 60. The empty gl_djh in the condition picks the row of the spread.
        if (credited) {
            // Money received stays the partner's: a prepayment of that settlement.
            ExecSql(QStringLiteral("update %1 set %2=round(coalesce(%2, 0)+?, 4) where %3=? and coalesce(gl_djh, '')=''")
                        .arg(s.rowTable, RowColumn(s, "fkje"), RowColumn(s, "sn")),
                    {amount, no});
        } else {
            // The write-off of this document is no more: the ledger row owes it again.
            const QString ledgerDate = AddToLedgerDue(s.ledgerKind, partner, no, s.ledgerDocKind, amount);
            // An empty date means there is no ledger day to book on. Otherwise the profit returns
            // on the day of the ledger row.
            if (!ledgerDate.isEmpty() && s.writeOffMovesProfit)
                AddDayFigures(ctx, ledgerDate, SaleProfitFigures(amount));
        }
    }
    // Deleted only after the loop has read them, and before the settlements themselves go.
    ExecSql(QStringLiteral("delete from kzm_fkmx where gl_djh=?"), {docNo});
    // The document's amounts as its posting wrote them.
    s.changeDocument(docNo, {.paid = -paidBack, .due = writtenBack, .discount = -writtenBack});

    // The ledger date is read before the rows are taken back. It is empty for a number without a
    // ledger entry, such as the second row of a prepayment draw, and the ledger step is then
    // skipped.
    for (const QString& no : single) {
        const QString ledgerDate = QueryScalar(
            QStringLiteral("select min(k_rq) from kzm_ysyfk where gl_djh=? and k_type=? and k_djlx=?"),
            {no, s.ledgerKind, s.ledgerDocKind});
        TakeBackCashRows(no);
        if (!ledgerDate.isEmpty())
            TakeBackLedgerRows(s.ledgerKind, partner, no, s.ledgerDocKind, ledgerDate, PartnerCount::Kept);
        ExecSql(QStringLiteral("delete from kzm_fkmx where fk_sn=?"), {no});
    }
    // The settlement rows go last, after the cash, ledger and allocation rows that carry the same
    // numbers.
    for (const QString& no : single)
        ExecSql(QStringLiteral("delete from %1 where %2=?").arg(s.rowTable, RowColumn(s, "sn")), {no});
}

void AddPrepaymentDraw(const PostingContext& ctx, const SettlementSide& s, const PrepaymentDraw& d)
{
    Settlement in;
    in.partnerCode = d.partnerCode;
    in.date = d.date;
    in.method = kPrepaymentDraw;
    in.handlerCode = d.handlerCode;
    // A draw is stored as a negative prepayment with an amount of 0: drawing 30 writes -30. The
    // fixed method marks the row, so TakeBackSettlements passes over it and DeletePrepaymentDraws
    // can find it.
    AddSettlementRow(ctx, s, in, {d.no, Money() - d.amount, d.note, Money(), d.docNo});
}

void DeletePrepaymentDraws(const SettlementSide& s, const QString& docNo, const QString& partnerCode)
{
    // Document, partner and method must all match, so other settlement rows of the same document
    // stay.
    ExecSql(QStringLiteral("delete from %1 where gl_djh=? and %2=? and %3=?")
                .arg(s.rowTable, s.partners->codeColumn, RowColumn(s, "fkfs")),
            {docNo, partnerCode, kPrepaymentDraw});
}

void DeleteDatedCustomerReceipts(const DatedRows& rows)
{
    // The condition and its parameters come together from `rows`, applied to the receipt date.
    // Only the rows of kzm_khfk go; their allocations, cash and ledger rows are not touched here.
    const SqlText w = rows.on("kf_fkrq");
    ExecSql(QStringLiteral("delete from kzm_khfk where ") + w.sql, w.params);
}
