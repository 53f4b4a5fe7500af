#pragma once
// Every QFont of the program comes from here: pixel sizes only, no hinting, no kerning,
// the Liberation metric twin of the document's face with DejaVu Sans behind it for signs
// the twin lacks. Text metrics for every canvas and the measurer come from textExtent().
#include "plot/Canvas.h"
#include <QFont>
#include <QSize>
#include <QStringList>

namespace corvix {

class FontFactory {
  public:
    static QFont font(const CanvasFont& f);
    // The families tried for a document face, most wanted first.
    static QStringList families(const QString& face);
    static int textWidth(const CanvasFont& f, const QString& text);
    static int textHeight(const CanvasFont& f, const QString& text);
};

// Maps a character written in the Symbol font to the Unicode character it shows.
QChar symbolToUnicode(QChar c);
QString symbolToUnicode(const QString& s);

} // namespace corvix
