/*
 * Splits one line of markup into runs of plain text and escape operations, each recording the
 * source span it covers, and splits a text into lines at carriage returns. parseRichText scans for
 * "<", emits the text pending before it, consumes the escape, then restarts the pending text just
 * after it. charLength keeps a surrogate pair together whenever an escape swallows a character.
 * LineCount counts carriage returns, which matches the number of pieces splitLines returns.
 */
#include "plot/RichText.h"

namespace corvix {

namespace {

// Code units of the character at i: a surrogate pair is one character.
int charLength(const QString& text, int i) {
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

std::vector<RichTextOp> parseRichText(const QString& text) {
    std::vector<RichTextOp> ops;
    const int n = static_cast<int>(text.size());
    int segStart = 0;
    // An empty pending span adds nothing, so "<u><d>" yields no empty Text operation.
    auto flush = [&](int end) {
        if (end > segStart)
            ops.push_back(
                RichTextOp{RichTextOp::Text, text.mid(segStart, end - segStart), segStart, end});
    };
    int i = 0;
    while (i < n) {
        if (text[i] != QLatin1Char('<')) {
            ++i;
            continue;
        }
        flush(i);
        const int start = i;
        if (i + 1 >= n) { // a lone "<" at the end
            i = n;
            segStart = n;
            break;
        }
        const char16_t code = text[i + 1].unicode();
        switch (code) {
        case u'u':
        case u'd':
        case u's': {
            // The closing ">" is skipped without looking at it.
            i += 2;
            // With "ab<u" the text ends here: Text (0,2), then Up (2,4).
            if (i < n)
                i += charLength(text, i);
            const RichTextOp::Kind k = code == u'u'   ? RichTextOp::Up
                                       : code == u'd' ? RichTextOp::Down
                                                      : RichTextOp::Symbol;
            ops.push_back(RichTextOp{k, QString(), start, i});
            break;
        }
        case u'>':
            i += 2;
            ops.push_back(RichTextOp{RichTextOp::Back, QString(), start, i});
            break;
        default: // unknown code: consumed without effect
            // Only "<" and the next character are consumed: "a<x>b" gives Text "a" (0,1) and Text
            // ">b" (3,5).
            i += 1 + charLength(text, i + 1);
            break;
        }
        segStart = i;
    }
    flush(n);
    return ops;
}

QStringList splitLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\r'));
    // Starts at 1 because the first piece follows no carriage return; "a\r\nb" becomes "a" and
    // "b".
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].startsWith(QLatin1Char('\n')))
            lines[i].remove(0, 1);
    return lines;
}

int LineCount(const QString& text) {
    return static_cast<int>(text.count(QLatin1Char('\r'))) + 1;
}

} // namespace corvix
