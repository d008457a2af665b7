#pragma once
// Contracts with suppliers (kzm_htgl) and customers (kzm_khhtgl), each with one
// attached file kept in a store beside the program: "ghsht/<supplier code>/"
// or "khht/<customer code>/" under the program folder. A stored path is
// relative to the program folder; a path that does not lie inside the store is
// neither opened nor deleted.
#include "core/outcome.h"
#include "core/posting.h"

#include <QList>
#include <QString>
#include <optional>

#include "daily/engine/namespace.h"

namespace daily {

enum class ContractSide { Supplier, Customer }; // "gs", "kh"

struct ContractRow {
    QString code;        // ht_sn
    QString date;        // ht_rq, "yyyy-MM-dd"
    QString name;        // ht_name
    QString path;        // ht_path as stored
    QString handlerCode; // u_sn
    QString handlerName; // u_name
    QString partnerCode; // ghs_sn / kh_sn
};

// One partner's contracts ordered by id (contracts whose handler is gone are not listed).
QList<ContractRow> PartnerContracts(ContractSide side, const QString& partnerCode);
// One contract by its code; nullopt for none.
std::optional<ContractRow> ReadContract(ContractSide side, const QString& code);

// What the contract dialogs save.
struct ContractInput {
    QString name;        // as typed; trimmed and sanitized on saving
    QString handlerCode; // u_sn
    QString date;        // "yyyy-MM-dd"
    QString sourcePath;  // the file chosen to attach (or the stored copy's full path on modify)
};

// Copies the file into the store and saves the contract; the new contract's code.
Outcome<QString> AddContract(const PostingContext& ctx, ContractSide side, const QString& partnerCode,
                             const ContractInput& in);
// Saves a changed contract, copying its file into the store when another one was chosen.
Outcome<> ModifyContract(const PostingContext& ctx, ContractSide side, const QString& code, const ContractInput& in);
// Deletes the contract and its copy in the store.
Outcome<> DeleteContract(const PostingContext& ctx, ContractSide side, const QString& code);
// The full path of the contract's stored copy, empty when there is none or it lies outside the store.
QString ContractFile(ContractSide side, const QString& code);

} // namespace daily
