#include "daily/engine/contractstore.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/search.h"
#include "core/programfolder.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "masterdata/engine/partner_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <functional>

namespace daily {

namespace {

const QString kCopyFailed = QStringLiteral("合同文件复制失败，不能保存！");
const QString kWriteFailed = QStringLiteral("合同文件没有存好（磁盘已满或数据文件夹不能写入），不能保存！");
QString TooLarge()
{
    return QStringLiteral("合同文件超过%1MB，不能保存！").arg(kContractFileMaxBytes >> 20);
}
QString Unreadable(const QString& source)
{
    return QStringLiteral("合同文件“%1”无法读取，不能保存！").arg(source);
}
// The pieces a file is read, and kept in the books, in.
constexpr qint64 kPieceBytes = qint64(1) << 20;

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
    return QStringLiteral("select c.ht_sn, c.ht_rq, c.ht_name, c.ht_path, c.ht_file, c.u_sn, u.u_name, c.%1 as partner "
                          "from %2 c inner join kzm_user u on u.u_sn=c.u_sn where %3 order by c.id")
        .arg(t.partnerColumn, t.table, where);
}

QList<ContractRow> ReadContracts(const QString& sql, const SqlParams& params)
{
    Query q(QStringLiteral("ContractRows"));
    q.setSql(sql, params);
    q.open();
    QList<ContractRow> rows;
    for (q.first(); !q.eof(); q.next()) {
        const QString path = q.str(QStringLiteral("ht_path"));
        QString file = q.str(QStringLiteral("ht_file"));
        // Rows saved before the chosen file's name was kept show their copy's.
        if (file.isEmpty()) file = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        rows << ContractRow{q.str(QStringLiteral("ht_sn")),  q.str(QStringLiteral("ht_rq")),
                            q.str(QStringLiteral("ht_name")), path,
                            q.str(QStringLiteral("u_sn")),   q.str(QStringLiteral("u_name")),
                            q.str(QStringLiteral("partner")), file};
    }
    return rows;
}

// The path as stored in the books: relative to the program folder, with "/".
QString RelativeToProgram(const QString& full)
{
    return QDir(ProgramDir()).relativeFilePath(full);
}

// The copy's file name, made by the program: the contract's code, "_", the
// first counter whose name is not `taken` yet, and the chosen file's
// extension when it is a plain one (letters and digits). Nothing else of the
// chosen name reaches the path, so no name can lead to another contract's
// copy.
QString CopyName(const QString& code, const QString& sourceName, const std::function<bool(const QString&)>& taken)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z]{1,10}$"));
    const int dot = int(sourceName.lastIndexOf(QLatin1Char('.')));
    const QString suffix = dot > 0 ? sourceName.mid(dot + 1) : QString();
    const QString ext = plain.match(suffix).hasMatch() ? QLatin1Char('.') + suffix : QString();
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1_%2%3").arg(code).arg(n).arg(ext);
        if (!taken(name)) return name;
    }
}

// The path of a new copy in a partner's folder of the store: a name no file there has yet.
QString FolderCopyPath(const QString& folder, const QString& code, const QString& source)
{
    return QDir(folder).filePath(CopyName(code, QFileInfo(source).fileName(), [&](const QString& name) {
        return QFileInfo::exists(QDir(folder).filePath(name));
    }));
}

// The name of the chosen file as the clerk knows it (the list shows it).
QString ChosenName(const QString& source)
{
    return QFileInfo(source).fileName().left(kContractPathMax);
}

// The refusal for a chosen file that is missing, no file or larger than a
// contract takes.
Outcome<> CheckSource(const QString& source)
{
    const QFileInfo src(source);
    if (!src.exists()) return Outcome<>::Refused(QStringLiteral("找不到合同文件“%1”，不能保存！").arg(source));
    if (!src.isFile()) return Outcome<>::Refused(QStringLiteral("“%1”不是文件，不能保存！").arg(source));
    if (src.size() > kContractFileMaxBytes) return Outcome<>::Refused(TooLarge());
    QFile probe(source);
    if (!probe.open(QIODevice::ReadOnly)) return Outcome<>::Refused(Unreadable(source));
    return Outcome<>::Ok();
}

// Reads the chosen file in pieces of kPieceBytes, handing each to `write`
// (false: it could not be kept); the refusal when the file cannot be read,
// grows beyond what a contract takes while it is read, or a piece could not
// be kept.
Outcome<> ReadSource(const QString& source, const std::function<bool(const QByteArray&)>& write)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return Outcome<>::Refused(Unreadable(source));
    QByteArray chunk;
    qint64 total = 0;
    while (!(chunk = in.read(kPieceBytes)).isEmpty()) {
        total += chunk.size();
        if (total > kContractFileMaxBytes) return Outcome<>::Refused(TooLarge());
        if (!write(chunk)) return Outcome<>::Refused(kWriteFailed);
    }
    if (in.error() != QFileDevice::NoError) return Outcome<>::Refused(Unreadable(source));
    return Outcome<>::Ok();
}

// A copy placed in the store by a save: written under a temporary name and
// renamed into place once whole, readable and writable by its owner only (and
// by the group of a shared data folder); removed again when the save does
// not commit.
class PlacedCopy {
public:
    ~PlacedCopy()
    {
        if (!committed_ && !dest_.isEmpty()) QFile::remove(dest_);
    }
    // Copies source to dest (a name no file has yet); the refusal when it could not.
    Outcome<> place(const QString& source, const QString& dest)
    {
        if (const auto checked = CheckSource(source); !checked) return checked;
        if (!MakePrivateFolder(QFileInfo(dest).absolutePath())) return Outcome<>::Refused(kWriteFailed);
        QSaveFile out(dest);
        if (!out.open(QIODevice::WriteOnly)) return Outcome<>::Refused(kWriteFailed);
        out.setPermissions(FilePermissionsIn(QFileInfo(dest).absolutePath()));
        const auto read = ReadSource(source, [&](const QByteArray& chunk) { return out.write(chunk) == chunk.size(); });
        if (!read) {
            out.cancelWriting();
            return read;
        }
        if (!out.commit()) return Outcome<>::Refused(kWriteFailed);
        dest_ = dest;
        return Outcome<>::Ok();
    }
    void commit() { committed_ = true; }

private:
    // The folder and the ones above it up to the data folder, each its
    // owner's alone (or a shared data folder's group's).
    static bool MakePrivateFolder(const QString& folder)
    {
        if (!QDir().mkpath(folder)) return false;
        const QString data = QDir::cleanPath(DataDir());
        QStringList below;
        for (QString d = QDir::cleanPath(folder); d.startsWith(data + QLatin1Char('/')); d = QFileInfo(d).path())
            below.prepend(d);
        for (const QString& d : std::as_const(below)) SetFolderPermissions(d);
        return true;
    }
    QString dest_;
    bool committed_ = false;
};

// With the books on a server a contract's file is kept in the books
// (kzm_htwj, in pieces), so that every workstation opens it and the server's
// backups hold it; its ht_path is "db:" and the folder, partner and name it
// would have in the store ("db:ghsht/100001/100003_1.doc").
const QString kInBooks = QStringLiteral("db:");

bool HeldInBooks(const QString& stored)
{
    return stored.startsWith(kInBooks);
}

// The stored path of a new copy in the books: a name in the partner's folder
// that neither a kept file nor a contract of the kind names yet.
QString BooksCopyPath(const ContractTable& t, const QString& partner, const QString& code, const QString& source)
{
    const QString folder = kInBooks + t.folder + QLatin1Char('/') + partner + QLatin1Char('/');
    return folder + CopyName(code, QFileInfo(source).fileName(), [&](const QString& name) {
               return RowExists(QStringLiteral("select 1 from kzm_htwj where ht_path=?"), {folder + name}) ||
                      RowExists(QStringLiteral("select 1 from %1 where ht_path=?").arg(t.table), {folder + name});
           });
}

// Keeps the chosen file in the books under `path`, inside the caller's transaction.
Outcome<> KeepInBooks(const QString& source, const QString& path)
{
    if (const auto checked = CheckSource(source); !checked) return checked;
    int part = 0;
    return ReadSource(source, [&](const QByteArray& chunk) {
        ExecSql(QStringLiteral("insert into kzm_htwj (ht_path, hw_part, hw_data) values (?, ?, ?)"),
                {path, part++, SqlValue(QVariant(chunk))});
        return true;
    });
}

// Removes a file kept in the books that no contract of the kind names any more.
void DropFromBooks(const ContractTable& t, const QString& stored)
{
    if (!HeldInBooks(stored) || RowExists(QStringLiteral("select 1 from %1 where ht_path=?").arg(t.table), {stored}))
        return;
    ExecSql(QStringLiteral("delete from kzm_htwj where ht_path=?"), {stored});
}

// The private folder the files kept in the books are written to for opening:
// readable by this user alone, removed when the program ends.
const QTemporaryDir& OpenedCopies()
{
    static const QTemporaryDir dir(QDir(QDir::tempPath()).filePath(QStringLiteral("kzm-contracts-XXXXXX")));
    return dir;
}

// Writes the file kept in the books under `stored` to the private folder
// under its own name; its full path, empty when the books hold none or it
// could not be written.
QString WriteOpenedCopy(const ContractTable& t, const QString& stored)
{
    const QTemporaryDir& dir = OpenedCopies();
    if (!dir.isValid()) return {};
    const QString name = stored.mid(stored.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return {};
    const QString folder = QDir(dir.path()).filePath(t.folder);
    if (!QDir().mkpath(folder)) return {};
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile out(QDir(folder).filePath(name));
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    int parts = 0;
    // One piece at a time, so no more than a piece is held in memory.
    for (;; ++parts) {
        Query q(QStringLiteral("ContractFilePiece"));
        q.setSql(QStringLiteral("select hw_data from kzm_htwj where ht_path=? and hw_part=?"), {stored, parts});
        q.open();
        if (q.isEmpty()) break;
        const QByteArray piece = q.field(QStringLiteral("hw_data")).value().toByteArray();
        if (out.write(piece) != piece.size()) {
            out.cancelWriting();
            return {};
        }
    }
    if (parts == 0) {
        out.cancelWriting();
        return {};
    }
    return out.commit() ? out.fileName() : QString();
}

// Keeps the chosen file for contract `code` of a partner: in the books when
// they are on a server, else as a copy in the partner's folder of the store
// (placed by `copy`, which takes it back unless the save commits). The path
// the contract stores.
Outcome<QString> PlaceFile(const ContractTable& t, ContractSide side, const QString& partner, const QString& code,
                           const QString& source, PlacedCopy& copy)
{
    if (engine::IsServer()) {
        const QString stored = BooksCopyPath(t, partner, code, source);
        if (const auto kept = KeepInBooks(source, stored); !kept) return Outcome<QString>::Refused(kept.refusal());
        return stored;
    }
    const QString dest = FolderCopyPath(QDir(ContractStoreDir(side)).filePath(partner), code, source);
    if (const auto placed = copy.place(source, dest); !placed) return Outcome<QString>::Refused(placed.refusal());
    return RelativeToProgram(dest);
}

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
    return QDir(DataDir()).filePath(TableOf(side).folder);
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
    const QString full = QDir::cleanPath(QDir::isAbsolutePath(p) ? p : QDir(ProgramDir()).filePath(p));
    // The store under the data folder, or the one beside the program that
    // older copies of the program filled.
    for (const QString& store : {ContractStoreDir(side), QDir(ProgramDir()).filePath(TableOf(side).folder)}) {
        QString f = full, root = QDir::cleanPath(store);
        const QFileInfo fi(f), ri(root);
        // Links are followed before deciding, so none leads out of the store.
        if (fi.exists() && ri.exists()) {
            f = fi.canonicalFilePath();
            root = ri.canonicalFilePath();
        }
        if (f.startsWith(root + QLatin1Char('/'))) return f;
    }
    return {};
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
        const auto stored = PlaceFile(t, side, partnerCode, code, checked->source, copy);
        if (!stored) return Outcome<QString>::Refused(stored.refusal());
        ExecSql(QStringLiteral("insert into %1 (ht_sn, ht_rq, ht_name, ht_path, u_sn, ht_jm, %2, ht_file) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(t.table, t.partnerColumn),
                {code, in.date, checked->name, *stored, in.handlerCode.trimmed(), checked->shortCode, partnerCode,
                 ChosenName(checked->source)});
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
        q.setSql(QStringLiteral("select ht_path, ht_file, %1 as partner from %2 where ht_sn=?").arg(t.partnerColumn, t.table),
                 {code});
        q.open();
        if (q.isEmpty()) return Outcome<>::Refused(QStringLiteral("该合同已不存在！"));
        const QString partner = q.str(QStringLiteral("partner"));
        const QString before = q.str(QStringLiteral("ht_path"));
        QString stored = before;
        QString chosen = q.str(QStringLiteral("ht_file"));
        // The stored copy itself chosen again (the file kept in the books
        // offered under its stored path): nothing to copy.
        const bool same = HeldInBooks(stored) ? checked->source == stored
                                              : SameFile(ResolveStoredPath(side, stored), checked->source);
        if (!same) {
            if (!IsPlainPartnerCode(partner)) return Outcome<>::Refused(kCopyFailed);
            const auto placed = PlaceFile(t, side, partner, code, checked->source, copy);
            if (!placed) return Outcome<>::Refused(placed.refusal());
            stored = *placed;
            chosen = ChosenName(checked->source);
        }
        ExecSql(QStringLiteral("update %1 set ht_rq=?, ht_name=?, ht_path=?, u_sn=?, ht_jm=?, ht_file=? where ht_sn=?")
                    .arg(t.table),
                {in.date, checked->name, stored, in.handlerCode.trimmed(), checked->shortCode,
                 chosen.isEmpty() ? SqlValue::null() : SqlValue(chosen), code});
        // A file the books kept for this contract before is named by nothing now.
        if (stored != before) DropFromBooks(t, before);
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
        // A file kept in the books goes with its contract.
        DropFromBooks(t, path);
        return path;
    });
    // A file of the store goes once the row is gone for good, and only when
    // it is the store's and no other contract names it.
    const QString file = ResolveStoredPath(side, stored);
    if (!file.isEmpty() && !RowExists(QStringLiteral("select 1 from %1 where ht_path=?").arg(t.table), {stored}))
        QFile::remove(file);
    return Outcome<>::Ok();
}

QString ContractFile(ContractSide side, const QString& code)
{
    const auto row = ReadContract(side, code);
    if (!row) return {};
    if (HeldInBooks(row->path)) return WriteOpenedCopy(TableOf(side), row->path);
    const QString file = ResolveStoredPath(side, row->path);
    return QFileInfo(file).isFile() ? file : QString();
}

QString ContractPathShown(ContractSide side, const QString& stored)
{
    const QString full = HeldInBooks(stored) ? QString() : ResolveStoredPath(side, stored);
    return full.isEmpty() ? stored : full;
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
