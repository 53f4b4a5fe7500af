/*
 * Checks parseStartArgs row by row: words other than MARRICK_DATA join with single spaces into the
 * path, any is true for any nonempty list, and handOver marks that exact word.
 */
#include "app/CommandLine.h"
#include <gtest/gtest.h>

using namespace corvix;

TEST(CommandLine, JoinsPathWordsAndFindsTheHandOverWord) {
    struct Row {
        QStringList words;
        bool any;
        QString path;
        bool handOver;
    };
    // The hand-over word is taken out wherever it stands; on its own it still sets any, with an
    // empty path.
    const Row rows[] = {
        {{}, false, "", false},
        {{"doc.vtm"}, true, "doc.vtm", false},
        {{"MARRICK_DATA", "/tmp/my", "doc.vtm"}, true, "/tmp/my doc.vtm", true},
        {{"/tmp/my", "doc.vtm", "MARRICK_DATA"}, true, "/tmp/my doc.vtm", true},
        {{"MARRICK_DATA"}, true, "", true},
        {{"marrick_data"}, true, "marrick_data", false}, // the word is case-sensitive
        {{"a", "b", "c"}, true, "a b c", false},
    };
    for (const Row& r : rows) {
        const StartArgs a = parseStartArgs(r.words);
        EXPECT_EQ(a.any, r.any) << r.words.join('|').toStdString();
        EXPECT_EQ(a.documentPath, r.path) << r.words.join('|').toStdString();
        EXPECT_EQ(a.handOver, r.handOver) << r.words.join('|').toStdString();
    }
}
