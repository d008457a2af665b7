#pragma once
// The preview of a posted document from a statistics list: the printed form
// chosen by the number's prefix ("CJ" purchase receipt, "CT" purchase
// return, "XS" sale, counter sales included, "XT" customer return) over the
// document's own header, partner and lines. A number of another prefix, or
// of no document, shows nothing; false then.
#include <QString>

#include "statistics/engine/namespace.h"

class QWidget;

namespace statistics {

bool PreviewPostedDocument(const QString& docNo, QWidget* parent);

} // namespace statistics
