#pragma once
// Operator passwords: how a typed password is normalised, stored (a salted
// Argon2id hash) and verified against kzm_admin. Used by the login, the lock
// screen, the password change, the operator list and the POS supervisor login.
// Nothing here logs or shows a password.
#include <QString>
#include <optional>

// Removes every leading and trailing character up to and including the blank
// (blanks and control characters); nothing else changes.
QString NormalisePassword(const QString& typed);

// The stored form of a normalised password: "$argon2id$…" with its own random
// salt, at most 127 characters. Throws std::runtime_error when the hash cannot
// be computed (out of memory).
QString HashPassword(const QString& normalised);

// A short stored form of a secret that is recorded but never read back (the
// password of an account-set row): "$a2$" + salt + Argon2id digest, both
// base64, 49 characters, so it fits a column of 64.
QString CompactSecretHash(const QString& secret);

// True when a stored a_pwd text is in the hashed form (else it is in clear).
bool IsHashedPassword(const QString& stored);

enum class PasswordMatch {
    Refused,
    Accepted,        // the stored form is current
    AcceptedRestore, // accepted, and the stored text must be replaced by a fresh hash
};
// Checks a typed password against one stored a_pwd text. A text in clear (also
// the empty text) accepts the normalised password or its SanitizeName form,
// and asks to be replaced by the hash.
PasswordMatch MatchStoredPassword(const QString& stored, const QString& typed);

struct OperatorRow {
    qint64 id = 0;
    QString name; // a_name
    QString role; // r_sn
};
// The first operator row (in id order) named `name` whose password accepts
// `typed`; a password found in clear (or hashed with older costs) is replaced
// at once by the hash of the normalised typed password.
std::optional<OperatorRow> VerifyOperatorPassword(const QString& name, const QString& typed);

// Stores the hash of the normalised typed password for the operator row.
void SetOperatorPassword(qint64 id, const QString& typed);

// Test hook: new hashes (and the costs below which a stored one is renewed)
// use the least costs the library allows instead of the interactive ones.
// The test programs hash on nearly every login and member they make, where
// the interactive costs are meant for one clerk logging in now and then.
void UseLeastPasswordCosts();
