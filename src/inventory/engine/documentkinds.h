#pragma once
// The kinds of the stock documents: where their numbers and lines are kept.
#include "core/document.h"

#include "inventory/engine/namespace.h"

namespace inventory {

enum class LossKind;
enum class CfkbKind;

const DocumentKind& TransferKind();         // "DB": kzm_kcdbd, lines kzm_dbsp
const DocumentKind& LossDocumentKind();     // "BS": kzm_bsd, lines kzm_bssp
const DocumentKind& OverflowDocumentKind(); // "BY": kzm_byd, lines kzm_bysp
const DocumentKind& SplitDocumentKind();    // "CF": kzm_cfd, lines kzm_cfsp
const DocumentKind& BundleDocumentKind();   // "KB": kzm_kbd, lines kzm_kbsp
const DocumentKind& DocumentKindOf(LossKind kind);
const DocumentKind& DocumentKindOf(CfkbKind kind);
// Registers the kinds above (at start-up, before abandoned numbers are given up).
void RegisterDocumentKinds();

} // namespace inventory
