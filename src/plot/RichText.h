#pragma once
// The small markup of text boxes, titles and labels, parsed apart from any drawing so that
// it can be tested and fuzzed without a GUI application:
//   "<u>"  superscript (half the current height, raised)
//   "<d>"  subscript (half the current height, lowered)
//   "<s>"  the Symbol font at the current height
//   "<>"   back to the font the text started with
// Any other character after "<" is swallowed with the "<"; a lone "<" at the end is dropped.
// After u, d and s the next character (meant to be the closing ">") is skipped whatever it
// is, as stored documents expect. A character outside the basic plane (a surrogate pair) is
// swallowed or skipped whole, never split.
#include <QString>
#include <QStringList>
#include <vector>

namespace corvix {

struct RichTextOp {
    enum Kind { Text, Up, Down, Symbol, Back };
    Kind kind = Text;
    QString text; // Text only: never empty, never holds "<"
    int from = 0; // first source character this operation stands for
    int to = 0;   // one past its last source character
};

// Operations in source order. Adjacent Text operations stay apart where an unknown escape
// separated them, because the drawing writes each piece at its own position.
std::vector<RichTextOp> parseRichText(const QString& text);

// The lines of a text: the pieces between carriage returns, each without the line feed that
// followed its carriage return. An empty text is one empty line.
QStringList splitLines(const QString& text);
int LineCount(const QString& text);

} // namespace corvix
