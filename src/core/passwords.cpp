/*
 * Hashes and checks passwords with libsodium's Argon2id and renews what kzm_admin stores.
 * VerifyOperatorPassword reads the rows of a name, MatchStoredPassword judges each, and an
 * AcceptedRestore result makes SetOperatorPassword write a fresh hash. The two cost limits are
 * shared by hashing and by the test for renewal, and libsodium is initialised before its first
 * use.
 */
#include "core/passwords.h"

#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"

#include <sodium.h>

#include <QByteArray>
#include <mutex>
#include <stdexcept>

namespace {
// Interactive costs: about a twentieth of a second per hash, so a login that
// also upgrades a clear password stays well under a third of a second.
unsigned long long g_opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t g_memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// If initialisation throws, the once_flag stays unset and the next call tries again. sodium_init
// gives 1 when it has already run, so only a negative result is a failure.
void EnsureSodium()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("密码模块无法初始化。");
    });
}

// The UTF-8 bytes of a password, wiped when it goes out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString& s) : bytes_(s.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), size_t(bytes_.size())); }
    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }
    // A copy would share the byte array, and data() in the destructor would then detach and wipe a
    // duplicate instead of the original bytes.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

private:
    QByteArray bytes_;
};
} // namespace

// Compares UTF-16 units with 32, so wider blanks such as U+3000 stay. A text of blanks alone
// becomes empty.
QString NormalisePassword(const QString& typed)
{
    qsizetype from = 0;
    qsizetype to = typed.size();
    while (from < to && typed.at(from).unicode() <= 32) ++from;
    while (to > from && typed.at(to - 1).unicode() <= 32) --to;
    return typed.mid(from, to - from);
}

QString HashPassword(const QString& normalised)
{
    EnsureSodium();
    SecretBytes pwd(normalised);
    char out[crypto_pwhash_STRBYTES];
    // The text produced contains the salt and the costs, so checking it later needs nothing else.
    // The caller must have normalised the password, since this function does not.
    if (crypto_pwhash_str(out, pwd.data(), pwd.size(), g_opsLimit, g_memLimit) != 0)
        throw std::runtime_error("密码无法加密保存（内存不足）。");
    return QString::fromLatin1(out);
}

QString CompactSecretHash(const QString& secret)
{
    EnsureSodium();
    SecretBytes pwd(secret);
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    unsigned char digest[16];
    if (crypto_pwhash(digest, sizeof digest, pwd.data(), pwd.size(), salt, g_opsLimit, g_memLimit,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("密码无法加密保存（内存不足）。");
    const auto b64 = [](const unsigned char* p, int n) {
        return QByteArray(reinterpret_cast<const char*>(p), n)
            .toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
    };
    // 16 bytes make 22 base64 characters without padding, so the length is 4 + 22 + 1 + 22 = 49.
    // IsHashedPassword does not recognise this prefix.
    return QStringLiteral("$a2$") + QString::fromLatin1(b64(salt, sizeof salt)) + QLatin1Char('$') +
           QString::fromLatin1(b64(digest, sizeof digest));
}

bool IsHashedPassword(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

PasswordMatch MatchStoredPassword(const QString& stored, const QString& typed)
{
    const QString p = NormalisePassword(typed);
    if (IsHashedPassword(stored)) {
        EnsureSodium();
        const QByteArray hash = stored.toLatin1();
        SecretBytes pwd(p);
        if (crypto_pwhash_str_verify(hash.constData(), pwd.data(), pwd.size()) != 0) return PasswordMatch::Refused;
        // The password is right by now; this only asks whether the hash was made with the present
        // limits. Any difference, higher costs included, asks for a new hash.
        return crypto_pwhash_str_needs_rehash(hash.constData(), g_opsLimit, g_memLimit) == 0
            ? PasswordMatch::Accepted
            : PasswordMatch::AcceptedRestore;
    }
    // In clear: as typed, or as the name normalisation would have stored it.
    if (p == stored || SanitizeName(p) == stored) return PasswordMatch::AcceptedRestore;
    return PasswordMatch::Refused;
}

std::optional<OperatorRow> VerifyOperatorPassword(const QString& name, const QString& typed)
{
    // A query of its own: a caller may be reading one of the shared ones.
    Query own(QStringLiteral("Q_AdminPwd"));
    Query* q = &own;
    OpenQuery(q, QStringLiteral("select id, a_name, r_sn, a_pwd from kzm_admin where a_name=? order by id"), {name});
    struct Row { OperatorRow op; QString stored; };
    QList<Row> rows;
    for (q->first(); !q->eof(); q->next())
        rows << Row{{q->field(QStringLiteral("id")).asInt64(), q->str(QStringLiteral("a_name")),
                     q->str(QStringLiteral("r_sn"))},
                    q->str(QStringLiteral("a_pwd"))};
    // The rows are copied and the query closed before any matching, because hashing is slow and a
    // match may update the same table.
    q->close();
    for (const Row& r : rows) {
        const PasswordMatch m = MatchStoredPassword(r.stored, typed);
        // Several operators may share a name, so a refusal moves on to the next row instead of
        // ending the search.
        if (m == PasswordMatch::Refused) continue;
        if (m == PasswordMatch::AcceptedRestore) SetOperatorPassword(r.op.id, typed);
        return r.op;
    }
    return std::nullopt;
}

void SetOperatorPassword(qint64 id, const QString& typed)
{
    ExecSql(QStringLiteral("update kzm_admin set a_pwd=? where id=?"), {HashPassword(NormalisePassword(typed)), id});
}

void UseLeastPasswordCosts()
{
    g_opsLimit = crypto_pwhash_OPSLIMIT_MIN;
    g_memLimit = crypto_pwhash_MEMLIMIT_MIN;
}
