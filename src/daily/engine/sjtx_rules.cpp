/*
 * Builds the statements that list due collections, goods reminders and low stock, and writes the
 * goods reminders, a sale's collection date and the start-up switch. A reminder's time is one text
 * whose form depends on its kind: ReminderTimeText writes it, ReminderWeekdays and
 * ReminderDayOfMonth read it back, and GoodsReminderSql matches patterns against it. A change to
 * the text's form therefore has to be made in all four. The list functions return only SQL and
 * parameters; the caller runs them.
 */
#include "daily/engine/sjtx_rules.h"

#include "core/period.h"
#include "sales/engine/documentkinds.h"
#include "core/search.h"
#include "core/textutil.h"
#include "inventory/engine/kcbj_rules.h"

namespace daily {

QString ReminderTimeText(ReminderKind kind, const QDate& date, const QList<int>& weekdays, int dayOfMonth)
{
    switch (kind) {
    case ReminderKind::Once:
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    case ReminderKind::Daily:
        return QStringLiteral("程序启动时");
    case ReminderKind::Weekly: {
        QStringList digits;
        // Walking 1 to 7 instead of the given list sorts the days and drops duplicates and values
        // out of range: {5, 1, 5} becomes "每周1,5".
        for (int d = 1; d <= 7; ++d)
            if (weekdays.contains(d)) digits << QString::number(d);
        return digits.isEmpty() ? QString() : QStringLiteral("每周") + digits.join(QLatin1Char(','));
    }
    case ReminderKind::Monthly:
        // The day is clamped and padded to two digits: 5 gives "每月05日", 40 gives "每月31日".
        // ReminderDayOfMonth and the search in GoodsReminderSql both rely on the fixed width.
        return QStringLiteral("每月%1日").arg(qBound(1, dayOfMonth, 31), 2, 10, QLatin1Char('0'));
    }
    return {};
}

QList<int> ReminderWeekdays(const QString& timeText)
{
    QList<int> days;
    // Digits are looked for anywhere in the text, so it has to be a weekly one: "每周1,3" gives {1,
    // 3}.
    for (int d = 1; d <= 7; ++d)
        if (timeText.contains(QChar(u'0' + d))) days << d;
    return days;
}

int ReminderDayOfMonth(const QString& timeText)
{
    // Skips the two characters "每月" and reads the next two: "每月05日" gives 5. Text that is no
    // number converts to 0 and so falls back to 1.
    const int day = timeText.mid(2, 2).toInt();
    return day >= 1 && day <= 31 ? day : 1;
}

SqlText CollectionReminderSql(const QString& from, const QString& to, const QString& customer)
{
    // With 90 due, a discount of 10 and 40 received, yfje is 100 and wfje 50, since ls_yfje is
    // already net of the discount. Rounding to 4 places keeps tiny arithmetic remainders from
    // counting as outstanding, and a negative difference is listed too. The test for '' keeps
    // undated sales out even if `from` is empty. The inner joins drop a sale whose customer or
    // staff row is gone.
    SqlText s{QStringLiteral(
                  "select l.id, l.gl_djh, l.ls_xsrq, coalesce(l.ls_yfje, 0)+coalesce(l.ls_yhje, 0) as yfje, l.ls_sfje, "
                  "l.ls_yhje, coalesce(l.ls_yfje, 0)-coalesce(l.ls_sfje, 0) as wfje, l.ls_ckrq, l.ls_note, k.kh_name, "
                  "u.u_name from kzm_lsxsd l inner join kzm_khxx k on k.kh_sn=l.kh_sn "
                  "inner join kzm_user u on u.u_sn=l.u_sn "
                  "where l.ls_ckrq>=? and l.ls_ckrq<=? and l.ls_ckrq<>'' "
                  "and round(coalesce(l.ls_yfje, 0)-coalesce(l.ls_sfje, 0), 4)<>0"),
              {from, Period::endOfDay(to)}};
    if (!customer.isEmpty()) {
        s.sql += QStringLiteral(" and l.kh_sn=?");
        s.params << customer;
    }
    // Ordered by an expression of the id, so that no engine reads the whole
    // history in id order to spare itself sorting the few sales due.
    s.sql += QStringLiteral(" order by l.id+0 desc");
    return s;
}

SqlText GoodsReminderSql(const QString& keyword, const QDate& today, const QDate& from, const QDate& to)
{
    // Days between the two dates, not counting both ends: the 1st to the 7th gives 6 and still
    // filters weekly reminders by today's weekday; the 1st to the 8th gives 7 and lists them all.
    const qint64 span = from.daysTo(to);
    const QString weekday = QString::number(today.dayOfWeek());
    const QString day = today.toString(QStringLiteral("dd"));
    SqlText s{QStringLiteral("select t.id, t.tx_sj, t.tx_note, "
                             "case when t.tx_dx='-1' then '全体人员' else a.a_name end as txdx, t.tx_tjsj, "
                             "g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, t.tx_fs, t.tx_dx "
                             "from kzm_tx t inner join kzm_goods g on g.g_sn=t.g_sn "
                             "left join kzm_admin a on a.a_sn=t.tx_dx "
                             "where (t.tx_dx='-1' or a.a_sn is not null) "
                             "and ((t.tx_fs=1 and t.tx_sj>=? and t.tx_sj<=?) or t.tx_fs=2"),
              {from.toString(QStringLiteral("yyyy-MM-dd")),
               Period::endOfDay(to.toString(QStringLiteral("yyyy-MM-dd")))}};
    if (span > 6) {
        s.sql += QStringLiteral(" or t.tx_fs=3");
    } else {
        // Weekdays are single digits, so "%3%" finds "每周1,3" without hitting part of a longer
        // number. The parameter is appended together with its placeholder, because the binding
        // goes by position.
        s.sql += QStringLiteral(" or (t.tx_fs=3 and t.tx_sj like ?)");
        s.params << QLatin1Char('%') + weekday + QLatin1Char('%');
    }
    if (span > 30) {
        s.sql += QStringLiteral(" or t.tx_fs=4)");
    } else {
        // Either branch closes the parenthesis opened before the one-time condition; without it
        // the keyword condition added next would bind to the last "or" alone. The two-digit day
        // matches the padded text, "%05%" finding "每月05日".
        s.sql += QStringLiteral(" or (t.tx_fs=4 and t.tx_sj like ?))");
        s.params << QLatin1Char('%') + day + QLatin1Char('%');
    }
    AddKeywordCondition(s, {QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"),
                            QStringLiteral("coalesce(t.tx_note,'')")},
                        keyword);
    s.sql += QStringLiteral(" order by t.tx_tjsj, t.id");
    return s;
}

SqlText ReminderStockAlarmSql(const QString& warehouse, const QString& keyword)
{
    return StockAlarmSql(warehouse == QLatin1String("-1") ? QString() : warehouse, keyword);
}

namespace {

Outcome<> CheckReminder(const GoodsReminderInput& in)
{
    if (in.goods.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("提醒商品必须填写！"));
    if (in.note.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("提醒内容必须填写！"));
    // A code that is not in kzm_goods gets the same refusal as an empty one.
    if (!RowExists(QStringLiteral("select 1 from kzm_goods where g_sn=?"), {in.goods.trimmed()}))
        return Outcome<>::Refused(QStringLiteral("提醒商品必须填写！"));
    return Outcome<>::Ok();
}

QString ReminderTarget(const GoodsReminderInput& in)
{
    // GoodsReminderSql treats "-1" as all staff and drops a target without an operator row, so an
    // empty target is turned into "-1" before it is stored.
    return in.target.isEmpty() ? QStringLiteral("-1") : in.target;
}

} // namespace

Outcome<qint64> AddGoodsReminder(const PostingContext& ctx, const GoodsReminderInput& in, const QDate& today)
{
    if (const auto c = CheckReminder(in); !c) return Outcome<qint64>::Refused(c.refusal());
    return RunInTransaction([&] {
        // The time is stored as given and must fit the kind: GoodsReminderSql compares it as a
        // date for one-time reminders and searches it for digits in weekly and monthly ones.
        ExecSql(QStringLiteral("insert into kzm_tx (g_sn, tx_dx, tx_fs, a_name, tx_note, tx_lb, tx_tjsj, tx_sj) "
                               "values (?, ?, ?, ?, ?, 0, ?, ?)"),
                {in.goods.trimmed(), ReminderTarget(in), int(in.kind), ctx.operatorName,
                 SanitizeName(in.note.trimmed()), today.toString(QStringLiteral("yyyy-MM-dd")), in.time});
        return LastInsertId();
    });
}

Outcome<> ModifyGoodsReminder(const PostingContext& ctx, qint64 id, const GoodsReminderInput& in)
{
    if (const auto c = CheckReminder(in); !c) return c;
    // a_name is overwritten with the operator making the change, so it names the last editor.
    ExecSql(QStringLiteral("update kzm_tx set g_sn=?, tx_dx=?, tx_fs=?, a_name=?, tx_note=?, tx_sj=? where id=?"),
            {in.goods.trimmed(), ReminderTarget(in), int(in.kind), ctx.operatorName, SanitizeName(in.note.trimmed()),
             in.time, id});
    return Outcome<>::Ok();
}

void DeleteGoodsReminder(qint64 id)
{
    ExecSql(QStringLiteral("delete from kzm_tx where id=?"), {id});
}

Outcome<> MoveCollectionDate(const QString& docNo, const QString& date)
{
    // An empty date skips the format check on purpose: CollectionReminderSql leaves out sales
    // without a date.
    if (!date.isEmpty() && !QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
        return Outcome<>::Refused(QStringLiteral("日期格式错误！"));
    SetSaleDebtDate(docNo, date);
    return Outcome<>::Ok();
}

bool RemindersShownAfterLogin()
{
    // The switch is inverted: "0" means shown. With no row in the table the answer is false.
    return RowExists(QStringLiteral("select 1 from kzm_txdisp where t_sjtx='0'"));
}

void StoreRemindersShownAfterLogin(bool shown)
{
    // Has no condition, so it sets whatever rows the table holds and adds none if it is empty.
    ExecSql(QStringLiteral("update kzm_txdisp set t_sjtx=?"), {shown ? QStringLiteral("0") : QStringLiteral("1")});
}

} // namespace daily
