#include "printfonts.h"

// Droid Sans Fallback draws each ideograph with a glyph of its own. The CJK faces of
// Noto share one glyph between an ideograph and its radical (小 and ⼩, 日 and ⽇); a PDF
// file names each glyph by its lowest code point, so its text would read "⼩票" and a
// saved slip could not be searched. Latin letters and digits come from the system's
// sans face, as the face has none.
QFont PrintFont(double pointSize)
{
    QFont font(QStringLiteral("Droid Sans Fallback"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    return font;
}
