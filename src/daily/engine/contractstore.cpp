#include "daily/engine/contractstore.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/search.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "masterdata/engine/partner_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace daily {

namespace {

const QString kCopyFailed = QStringLiteral("合同文件复制失败，不能保存！");

struct ContractTable {
    QString table, partnerColumn, folder;
    const PartnerTable* partners;
};

const ContractTable& TableOf(ContractSide side)
{
    static const ContractTable supplier{QStringLiteral("kzm_htgl"), QStringLiteral("ghs_sn"), QStringLiteral("ghsht"),
                                        &SupplierTable()};
    static const ContractTable customer{QStringLiteral("kzm_khhtgl"), QStringLiteral("kh_sn"), QStringLiteral("khht"),
                                        &CustomerTable()};
    return side == ContractSide::Supplier ? supplier : customer;
}

QString ContractSelect(const ContractTable& t, const QString& where)
{
    return QStringLiteral("select c.ht_sn, c.ht_rq, c.ht_name, c.ht_path, c.u_sn, u.u_name, c.%1 as partner "
                          "from %2 c inner join kzm_user u on u.u_sn=c.u_sn where %3 order by c.id")
        .arg(t.partnerColumn, t.table, where);
}

QList<ContractRow> ReadContracts(const QString& sql, const SqlParams& params)
{
    Query q(QStringLiteral("ContractRows"));
    q.setSql(sql, params);
    q.open();
    QList<ContractRow> rows;
    for (q.first(); !q.eof(); q.next())
        rows << ContractRow{q.str(QStringLiteral("ht_sn")),  q.str(QStringLiteral("ht_rq")),
                            q.str(QStringLiteral("ht_name")), q.str(QStringLiteral("ht_path")),
                            q.str(QStringLiteral("u_sn")),   q.str(QStringLiteral("u_name")),
                            q.str(QStringLiteral("partner"))};
    return rows;
}

// The path as stored in the books: relative to the program folder, with "/".
QString RelativeToProgram(const QString& full)
{
    return QDir(ProgramDir()).relativeFilePath(full);
}

// The copy's file name: the contract's code, "_", the chosen file's name;
// the name's stem is shortened (its suffix kept) so that the stored path
// fits its column.
QString CopyName(const ContractTable& t, const QString& partner, const QString& code, const QString& sourceName)
{
    const int fixed = int(t.folder.size() + 1 + partner.size() + 1 + code.size() + 1);
    QString name = sourceName;
    const int room = kContractPathMax - fixed;
    if (name.size() > room) {
        const QString suffix = QFileInfo(name).suffix();
        const QString tail = suffix.isEmpty() || suffix.size() + 2 > room ? QString() : QLatin1Char('.') + suffix;
        name = name.left(room - int(tail.size())) + tail;
    }
    return code + QLatin1Char('_') + name;
}

// A copy placed in the store by a save; taken back when the save does not
// commit, the file it replaced (the contract's own copy of that name) put back.
class PlacedCopy {
public:
    ~PlacedCopy()
    {
        if (!committed_) takeBack();
    }
    // Copies source to dest; false when it could not.
    bool place(const QString& source, const QString& dest)
    {
        QFileInfo src(source);
        if (!src.isFile() || !src.isReadable()) return false;
        if (!QDir().mkpath(QFileInfo(dest).absolutePath())) return false;
        if (QFile::exists(dest)) {
            const QString aside = dest + QStringLiteral(".old");
            QFile::remove(aside);
            if (!QFile::rename(dest, aside)) return false;
            aside_ = aside;
        }
        dest_ = dest;
        return QFile::copy(source, dest);
    }
    void commit()
    {
        committed_ = true;
        if (!aside_.isEmpty()) QFile::remove(aside_);
    }

private:
    void takeBack()
    {
        if (dest_.isEmpty()) return;
        QFile::remove(dest_);
        if (!aside_.isEmpty()) QFile::rename(aside_, dest_);
    }
    QString dest_, aside_;
    bool committed_ = false;
};

struct CheckedInput {
    QString name, shortCode, source;
};

Outcome<CheckedInput> CheckInput(const ContractInput& in)
{
    const QString name = in.name.trimmed();
    if (name.isEmpty()) return Outcome<CheckedInput>::Refused(QStringLiteral("合同名称必须填写！"));
    const QString source = in.sourcePath.trimmed();
    if (source.isEmpty()) return Outcome<CheckedInput>::Refused(QStringLiteral("合同位置不能为空！"));
    if (in.handlerCode.trimmed().isEmpty() ||
        !RowExists(QStringLiteral("select 1 from kzm_user where u_sn=?"), {in.handlerCode.trimmed()}))
        return Outcome<CheckedInput>::Refused(QStringLiteral("请选择经办人！"));
    return CheckedInput{SanitizeName(name.left(30)), PinyinInitials(name).left(32), source};
}

bool SameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace

QString ContractKind(ContractSide side)
{
    return side == ContractSide::Supplier ? QStringLiteral("gs") : QStringLiteral("kh");
}

QString ContractStoreDir(ContractSide side)
{
    return QDir(ProgramDir()).filePath(TableOf(side).folder);
}

bool IsPlainPartnerCode(const QString& code)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z]{1,8}$"));
    return plain.match(code).hasMatch();
}

QString ResolveStoredPath(ContractSide side, const QString& stored)
{
    QString p = stored.trimmed();
    if (p.isEmpty()) return {};
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString full = QDir::cleanPath(QDir::isAbsolutePath(p) ? p : QDir(ProgramDir()).filePath(p));
    QString root = QDir::cleanPath(ContractStoreDir(side));
    const QFileInfo fi(full), ri(root);
    // Links are followed before deciding, so none leads out of the store.
    if (fi.exists() && ri.exists()) {
        full = fi.canonicalFilePath();
        root = ri.canonicalFilePath();
    }
    if (!full.startsWith(root + QLatin1Char('/'))) return {};
    return full;
}

QList<ContractRow> PartnerContracts(ContractSide side, const QString& partnerCode)
{
    const ContractTable& t = TableOf(side);
    return ReadContracts(ContractSelect(t, QStringLiteral("c.%1=?").arg(t.partnerColumn)), {partnerCode});
}

std::optional<ContractRow> ReadContract(ContractSide side, const QString& code)
{
    const ContractTable& t = TableOf(side);
    const auto rows = ReadContracts(ContractSelect(t, QStringLiteral("c.ht_sn=?")), {code});
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

Outcome<QString> AddContract(const PostingContext&, ContractSide side, const QString& partnerCode,
                             const ContractInput& in)
{
    const ContractTable& t = TableOf(side);
    const auto checked = CheckInput(in);
    if (!checked) return Outcome<QString>::Refused(checked.refusal());
    if (!IsPlainPartnerCode(partnerCode) ||
        !RowExists(QStringLiteral("select 1 from %1 where %2=?").arg(t.partners->table, t.partners->codeColumn),
                   {partnerCode}))
        return Outcome<QString>::Refused(t.partners->missing);
    PlacedCopy copy;
    auto saved = RunInTransaction([&]() -> Outcome<QString> {
        const QString code = NextMasterCode(t.table, QStringLiteral("ht_sn"));
        const QString dest = QDir(ContractStoreDir(side))
                                 .filePath(partnerCode + QLatin1Char('/') +
                                           CopyName(t, partnerCode, code, QFileInfo(checked->source).fileName()));
        if (!copy.place(checked->source, dest)) return Outcome<QString>::Refused(kCopyFailed);
        ExecSql(QStringLiteral("insert into %1 (ht_sn, ht_rq, ht_name, ht_path, u_sn, ht_jm, %2) "
                               "values (?, ?, ?, ?, ?, ?, ?)")
                    .arg(t.table, t.partnerColumn),
                {code, in.date, checked->name, RelativeToProgram(dest), in.handlerCode.trimmed(), checked->shortCode,
                 partnerCode});
        return code;
    });
    if (saved) copy.commit();
    return saved;
}

Outcome<> ModifyContract(const PostingContext&, ContractSide side, const QString& code, const ContractInput& in)
{
    const ContractTable& t = TableOf(side);
    const auto checked = CheckInput(in);
    if (!checked) return Outcome<>::Refused(checked.refusal());
    PlacedCopy copy;
    auto saved = RunInTransaction([&]() -> Outcome<> {
        Query q(QStringLiteral("ContractModified"));
        q.setSql(QStringLiteral("select ht_path, %1 as partner from %2 where ht_sn=?").arg(t.partnerColumn, t.table),
                 {code});
        q.open();
        if (q.isEmpty()) return Outcome<>::Refused(QStringLiteral("该合同已不存在！"));
        const QString partner = q.str(QStringLiteral("partner"));
        QString stored = q.str(QStringLiteral("ht_path"));
        // The stored copy itself chosen again: nothing to copy.
        if (!SameFile(ResolveStoredPath(side, stored), checked->source)) {
            if (!IsPlainPartnerCode(partner)) return Outcome<>::Refused(kCopyFailed);
            const QString dest = QDir(ContractStoreDir(side))
                                     .filePath(partner + QLatin1Char('/') +
                                               CopyName(t, partner, code, QFileInfo(checked->source).fileName()));
            if (!copy.place(checked->source, dest)) return Outcome<>::Refused(kCopyFailed);
            stored = RelativeToProgram(dest);
        }
        ExecSql(QStringLiteral("update %1 set ht_rq=?, ht_name=?, ht_path=?, u_sn=?, ht_jm=? where ht_sn=?").arg(t.table),
                {in.date, checked->name, stored, in.handlerCode.trimmed(), checked->shortCode, code});
        return Outcome<>::Ok();
    });
    if (saved) copy.commit();
    return saved;
}

Outcome<> DeleteContract(const PostingContext&, ContractSide side, const QString& code)
{
    const ContractTable& t = TableOf(side);
    const QString stored = RunInTransaction([&] {
        const QString path = QueryScalar(QStringLiteral("select ht_path from %1 where ht_sn=?").arg(t.table), {code});
        ExecSql(QStringLiteral("delete from %1 where ht_sn=?").arg(t.table), {code});
        return path;
    });
    // The file goes once the row is gone for good, and only when it is the
    // store's and no other contract names it.
    const QString file = ResolveStoredPath(side, stored);
    if (!file.isEmpty() && !RowExists(QStringLiteral("select 1 from %1 where ht_path=?").arg(t.table), {stored}))
        QFile::remove(file);
    return Outcome<>::Ok();
}

QString ContractFile(ContractSide side, const QString& code)
{
    const auto row = ReadContract(side, code);
    if (!row) return {};
    const QString file = ResolveStoredPath(side, row->path);
    return QFileInfo(file).isFile() ? file : QString();
}

QList<PartnerContractCount> PartnersWithContractCounts(ContractSide side)
{
    const ContractTable& t = TableOf(side);
    const PartnerTable& p = *t.partners;
    Query q(QStringLiteral("ContractPartners"));
    q.setSql(QStringLiteral("select p.%1 as code, p.%2 as name, coalesce(n.cnt, 0) as cnt from %3 p left join "
                            "(select %4, count(*) as cnt from %5 group by %4) n on n.%4=p.%1 order by p.id")
                 .arg(p.codeColumn, p.nameColumn, p.table, t.partnerColumn, t.table));
    q.open();
    QList<PartnerContractCount> rows;
    for (q.first(); !q.eof(); q.next())
        rows << PartnerContractCount{q.str(QStringLiteral("code")), q.str(QStringLiteral("name")),
                                     q.integer(QStringLiteral("cnt"))};
    return rows;
}

int CountPartners(ContractSide side)
{
    return int(QueryInt(QStringLiteral("select count(*) from %1").arg(TableOf(side).partners->table)));
}

QList<ContractRow> SearchContracts(ContractSide side, const QString& keyword)
{
    const ContractTable& t = TableOf(side);
    const SqlText key = KeywordCondition({QStringLiteral("c.ht_name"), QStringLiteral("c.ht_jm")}, keyword);
    return ReadContracts(ContractSelect(t, key.sql), key.params);
}

Outcome<> CheckContractPartnerDelete(ContractSide side, const QString& partnerCode)
{
    const ContractTable& t = TableOf(side);
    const PartnerSide ps = side == ContractSide::Supplier ? PartnerSide::Supplier : PartnerSide::Customer;
    const PartnerTexts& texts = PartnerOf(ps);
    if (partnerCode == QLatin1String("100001")) return Outcome<>::Refused(texts.builtIn);
    if (side == ContractSide::Customer &&
        RowExists(QStringLiteral("select 1 from kzm_lsxsd where kh_sn=?"), {partnerCode}))
        return Outcome<>::Refused(texts.hasBusiness);
    if (RowExists(QStringLiteral("select 1 from %1 where %2=?").arg(t.table, t.partnerColumn), {partnerCode}))
        return Outcome<>::Refused(side == ContractSide::Supplier ? QStringLiteral("该供货商已存在合同，不能删除！")
                                                                 : QStringLiteral("该客户已存在合同，不能删除！"));
    return CheckPartnerDelete(ps, partnerCode);
}

Outcome<> DeletePartnerWithContracts(ContractSide side, const QString& partnerCode)
{
    if (const auto check = CheckContractPartnerDelete(side, partnerCode); !check) return check;
    return DeletePartner(side == ContractSide::Supplier ? PartnerSide::Supplier : PartnerSide::Customer, partnerCode);
}

} // namespace daily
