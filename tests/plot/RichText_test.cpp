#include "plot/RichText.h"
#include <gtest/gtest.h>

using namespace corvix;

// Readable failures for texts and lists of calls.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// "T:text", "U", "D", "S", "B" joined by spaces.
QString describe(const std::vector<RichTextOp>& ops) {
    QStringList out;
    for (const RichTextOp& op : ops) {
        switch (op.kind) {
        case RichTextOp::Text:
            out << QStringLiteral("T:") + op.text;
            break;
        case RichTextOp::Up:
            out << QStringLiteral("U");
            break;
        case RichTextOp::Down:
            out << QStringLiteral("D");
            break;
        case RichTextOp::Symbol:
            out << QStringLiteral("S");
            break;
        case RichTextOp::Back:
            out << QStringLiteral("B");
            break;
        }
    }
    return out.join(QLatin1Char(' '));
}

struct ParseCase {
    const char* input;
    const char* ops;
};

} // namespace

TEST(RichTextParse, Escapes) {
    const ParseCase cases[] = {
        {"", ""},
        {"plain text", "T:plain text"},
        {"x<u>2<>+1", "T:x U T:2 B T:+1"},
        {"H<d>2<>O", "T:H D T:2 B T:O"},
        {"<s>a<>b", "S T:a B T:b"},
        {"<u><u>x<><d>y", "U U T:x B D T:y"},
        // Unknown codes are swallowed with their "<" and split the text there.
        {"a<xb", "T:a T:b"},
        {"a<x>b", "T:a T:>b"},
        {"<U>", "T:>"},
        {"<<u>", "T:u>"},
        {"a<>>b", "T:a B T:>b"},
        // A lone "<" at the end is dropped; an escape cut short still takes effect.
        {"ab<", "T:ab"},
        {"<", ""},
        {"<u", "U"},
        {"x<d", "T:x D"},
        // The character after u, d and s is skipped whatever it is.
        {"<uX2", "U T:2"},
        {"<s<a", "S T:a"},
        {">>", "T:>>"},
        // A character beyond the basic plane is one character, not two halves.
        {"<\U0001F600x", "T:x"},
        {"a<u\U0001F600b", "T:a U T:b"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(describe(parseRichText(QString::fromUtf8(c.input))), QString::fromUtf8(c.ops))
            << "input: " << c.input;
}

TEST(RichTextParse, SourceRangesCoverEverythingButUnknownEscapes) {
    const QString text = QStringLiteral("ab<u>c<qd<>e<");
    const std::vector<RichTextOp> ops = parseRichText(text);
    ASSERT_EQ(describe(ops), QStringLiteral("T:ab U T:c T:d B T:e"));
    const std::pair<int, int> ranges[] = {{0, 2}, {2, 5}, {5, 6}, {8, 9}, {9, 11}, {11, 12}};
    ASSERT_EQ(ops.size(), std::size(ranges));
    for (std::size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i].from, ranges[i].first) << i;
        EXPECT_EQ(ops[i].to, ranges[i].second) << i;
    }
}

TEST(RichTextLines, SplitAndCount) {
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("one"), {QStringLiteral("one")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\rb\rc"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("\r\n\r\n"), {QString(), QString(), QString()}},
        // Only the line feed right after a carriage return belongs to the line break.
        {QStringLiteral("a\r\n\nb"), {QStringLiteral("a"), QStringLiteral("\nb")}},
        {QStringLiteral("a\nb"), {QStringLiteral("a\nb")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text.toStdString();
        EXPECT_EQ(LineCount(c.text), c.lines.size()) << c.text.toStdString();
    }
}
