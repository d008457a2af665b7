#pragma once
// The goods lines a picker stages under its window's key (kzm_tempspxf)
// before they are copied onto a document.
#include <QString>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// Deletes one of the lines staged under the key.
void DeleteStagedLine(const QString& key, qint64 id);

} // namespace masterdata
