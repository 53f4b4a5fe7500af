// Feeds arbitrary bytes to the rich-text parser, read both as UTF-8 and as Latin-1, and
// checks what the drawing relies on: every source character is either written or part of
// an escape, texts never hold an unconsumed "<", and the operations re-written in canonical
// markup parse back to the same operations.
#include "plot/RichText.h"
#include <cstdint>
#include <cstdlib>

using corvix::RichTextOp;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

QString canonical(const std::vector<RichTextOp>& ops) {
    QString s;
    for (const RichTextOp& op : ops) {
        switch (op.kind) {
        case RichTextOp::Text:
            s += op.text;
            break;
        case RichTextOp::Up:
            s += QStringLiteral("<u>");
            break;
        case RichTextOp::Down:
            s += QStringLiteral("<d>");
            break;
        case RichTextOp::Symbol:
            s += QStringLiteral("<s>");
            break;
        case RichTextOp::Back:
            s += QStringLiteral("<>");
            break;
        }
    }
    return s;
}

// Between two operations only unknown escapes may lie: "<" and one character that is not a
// known code, or a lone "<" at the very end.
void checkGap(const QString& src, int from, int to) {
    while (from < to) {
        check(src[from] == QLatin1Char('<'));
        if (from + 1 == static_cast<int>(src.size())) {
            ++from;
            break;
        }
        const QChar code = src[from + 1];
        check(code != QLatin1Char('u') && code != QLatin1Char('d') && code != QLatin1Char('s') &&
              code != QLatin1Char('>'));
        from += 2;
        if (code.isHighSurrogate() && from < to && src[from].isLowSurrogate())
            ++from; // a character outside the basic plane is swallowed whole
    }
    check(from == to);
}

void checkOne(const QString& src) {
    const std::vector<RichTextOp> ops = corvix::parseRichText(src);
    const int n = static_cast<int>(src.size());
    int pos = 0;
    std::vector<RichTextOp> merged; // adjacent texts joined, for the round trip
    for (const RichTextOp& op : ops) {
        check(op.from >= pos && op.from < op.to && op.to <= n);
        checkGap(src, pos, op.from);
        pos = op.to;
        switch (op.kind) {
        case RichTextOp::Text:
            check(!op.text.isEmpty());
            check(!op.text.contains(QLatin1Char('<')));
            check(op.text == src.mid(op.from, op.to - op.from));
            if (!merged.empty() && merged.back().kind == RichTextOp::Text)
                merged.back().text += op.text;
            else
                merged.push_back(op);
            break;
        case RichTextOp::Up:
        case RichTextOp::Down:
        case RichTextOp::Symbol: {
            check(op.text.isEmpty());
            check(src[op.from] == QLatin1Char('<'));
            const char code = op.kind == RichTextOp::Up     ? 'u'
                              : op.kind == RichTextOp::Down ? 'd'
                                                            : 's';
            check(src[op.from + 1] == QLatin1Char(code));
            // "<" + code + the skipped closing character, unless the text ended first.
            const int len = op.to - op.from;
            if (len == 4)
                check(src[op.from + 2].isHighSurrogate() && src[op.from + 3].isLowSurrogate());
            else
                check(len == 3 || (op.to == n && len == 2));
            merged.push_back(op);
            break;
        }
        case RichTextOp::Back:
            check(op.text.isEmpty());
            check(op.to - op.from == 2);
            check(src[op.from] == QLatin1Char('<') && src[op.from + 1] == QLatin1Char('>'));
            merged.push_back(op);
            break;
        default:
            check(false);
        }
    }
    checkGap(src, pos, n);

    // Canonical markup parses back to the same operations.
    const std::vector<RichTextOp> again = corvix::parseRichText(canonical(ops));
    check(again.size() == merged.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        check(again[i].kind == merged[i].kind);
        check(again[i].text == merged[i].text);
    }

    const QStringList lines = corvix::splitLines(src);
    check(lines.size() == corvix::LineCount(src));
    for (const QString& line : lines)
        check(!line.contains(QLatin1Char('\r')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto len = static_cast<qsizetype>(size);
    checkOne(QString::fromUtf8(bytes, len));
    checkOne(QString::fromLatin1(bytes, len));
    return 0;
}
