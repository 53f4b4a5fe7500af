#include "app/CommandLine.h"
#include "app/Commands.h"
#include <QSet>
#include <gtest/gtest.h>

using namespace corvix;

TEST(CommandLine, JoinsPathWordsAndFindsTheHandOverWord) {
    struct Row {
        QStringList words;
        bool any;
        QString path;
        bool handOver;
    };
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

TEST(Commands, TableIsComplete) {
    QSet<int> seen;
    for (const CommandInfo& c : Commands::all()) {
        EXPECT_FALSE(seen.contains(static_cast<int>(c.id)));
        seen.insert(static_cast<int>(c.id));
        EXPECT_FALSE(c.menu.isEmpty());
        EXPECT_FALSE(c.caption.isEmpty());
        EXPECT_EQ(&Commands::info(c.id), &c);
    }
    EXPECT_EQ(seen.size(), static_cast<int>(Cmd::Count)) << "every command has a menu entry";

    EXPECT_EQ(Commands::info(Cmd::Open).shortcut, QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Commands::info(Cmd::Delete).shortcut, QKeySequence(Qt::Key_Delete));
    EXPECT_TRUE(Commands::info(Cmd::CreateFilesFromBatch).hidden);
    EXPECT_TRUE(Commands::info(Cmd::PageGrid).checked);
    EXPECT_TRUE(Commands::info(Cmd::PlotDataOnTop).checked);
    EXPECT_EQ(Commands::info(Cmd::ZoomExtents).submenu, "&Zoom");

    QStringList hints;
    for (Cmd c : Commands::toolBar())
        hints << (c == Commands::ToolSeparator ? QStringLiteral("|") : Commands::info(c).toolHint);
    EXPECT_EQ(hints.join(','),
              "New,Open,Save,Print,|,Undo,Copy,Paste,Delete,Snap Setup,|,Zoom Window,"
              "Zoom Whole Page,Zoom Page Width,Zoom Extents,|,Insert Plot,Insert Plot Data,"
              "Insert Text,Insert Shape,Insert Image,Insert Page,|,Help Contents");
}
