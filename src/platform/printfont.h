#pragma once
// The font printed forms and lists are set in.
//
// A PDF keeps, for each glyph it embeds, the character the glyph stands for
// (its ToUnicode map); Qt's PDF writer takes the lowest code point that the
// font's character map gives that glyph. The CJK fonts draw a Kangxi radical
// (U+2F00 …), a CJK radical supplement or a stroke with the very glyph of the
// ideograph it looks like, so 金 would come back from a saved PDF as ⾦ and a
// search for 金额 would find nothing. The print font is the system's CJK
// serif with a character map that leaves out every such look-alike below the
// ideographs: each glyph then stands for its ideograph, and the look-alikes
// themselves are drawn from the fallback fonts.
#include <QFont>

// The print font at the given size: the derived family when it could be made
// (once per program run), else the system's CJK serif as it is.
QFont PrintFont(qreal pointSize = 10);
// The family PrintFont uses.
QString PrintFontFamily();
