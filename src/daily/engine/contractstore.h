#pragma once
// Contracts with suppliers (kzm_htgl) and customers (kzm_khhtgl), each with one
// attached file. With the books in SQLite the file is copied into a store
// under the data folder: "data/ghsht/<supplier code>/" or "data/khht/<customer
// code>/" (older copies of the program kept them in "ghsht/" and "khht/"
// beside the program; those rows stay readable). Such a stored path is
// relative to the program folder; a path that does not lie inside a store is
// neither opened nor deleted. With the books on a server the file is kept in
// the books themselves (kzm_htwj), so that every workstation opens it and the
// server's backups hold it; its stored path is "db:" and the folder, partner
// and name it would have in the store ("db:ghsht/100001/100003_1.doc"). Files
// attached before stay where they are and are opened from there. The program
// names each copy: the contract's code, a counter and the chosen file's
// extension ("100003_1.doc"), so no chosen name can lead to another
// contract's copy; ht_file keeps the chosen file's name for the lists. A copy
// in the store is written under a temporary name and renamed once whole,
// readable by its owner only (the folders likewise), as the books are.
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
    QString fileName;    // the chosen file's name (ht_file; older rows: their copy's)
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
// Deletes the contract and its file (in the store or in the books).
Outcome<> DeleteContract(const PostingContext& ctx, ContractSide side, const QString& code);
// The full path of a file to open the contract's stored copy with: the copy in
// the store, or, for a file kept in the books, the file written to a private
// temporary folder of this user (removed when the program ends). Empty when
// there is none or it lies outside the store.
QString ContractFile(ContractSide side, const QString& code);
// The path the modify dialog offers for a stored path: a copy in the store as
// its full path, anything else (a file kept in the books) as stored. Saved
// unchanged, it keeps the contract's file.
QString ContractPathShown(ContractSide side, const QString& stored);

// The kind's letters as the register and the dialogs' hand-over write them: "gs" or "kh".
QString ContractKind(ContractSide side);
// The store of one kind: the data folder's "ghsht" or "khht".
QString ContractStoreDir(ContractSide side);
// The full path a stored ht_path names (relative to the program folder; a
// full path of older rows as it is), empty when it does not lie inside one of
// the kind's stores.
QString ResolveStoredPath(ContractSide side, const QString& stored);
// Whether a partner code may name a folder of the store: letters and digits only.
bool IsPlainPartnerCode(const QString& code);
// The register's lists.
struct PartnerContractCount {
    QString code, name;
    int contracts = 0;
};
// Every supplier (or customer), forbidden ones included, with its number of contracts.
QList<PartnerContractCount> PartnersWithContractCounts(ContractSide side);
// The number of suppliers (or customers).
int CountPartners(ContractSide side);
// Contracts of the kind whose name or short code contains the keyword
// (trimmed and sanitized; empty: every contract of the kind), ordered by id.
QList<ContractRow> SearchContracts(ContractSide side, const QString& keyword);
// Deletes a partner from the register: the built-in partner never, one with
// contracts "该供货商已存在合同，不能删除！" / "该客户已存在合同，不能删除！"
// (a customer's sales are told first), everything else as the master data's
// DeletePartner decides.
Outcome<> DeletePartnerWithContracts(ContractSide side, const QString& partnerCode);
// The refusal DeletePartnerWithContracts would give, deleting nothing.
Outcome<> CheckContractPartnerDelete(ContractSide side, const QString& partnerCode);

// Most characters of a stored path (the column's width).
inline constexpr int kContractPathMax = 128;
// The largest file a contract takes.
inline constexpr qint64 kContractFileMaxBytes = qint64(50) << 20;

} // namespace daily
