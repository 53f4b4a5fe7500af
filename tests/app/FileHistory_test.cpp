// The file history list and the captions of its menu entries.
#include "app/FileHistory.h"
#include <gtest/gtest.h>

using namespace corvix;

TEST(FileHistory, MostRecentFirstFourAtMost) {
    QStringList h;
    for (const char* f : {"/d/a.vtm", "/d/b.vtm", "/d/c.vtm", "/d/d.vtm"})
        SetFileHistoryStrings(h, QString::fromLatin1(f));
    EXPECT_EQ(h, (QStringList{"/d/d.vtm", "/d/c.vtm", "/d/b.vtm", "/d/a.vtm"}));
    SetFileHistoryStrings(h, "/d/e.vtm"); // a fifth pushes the oldest out
    EXPECT_EQ(h, (QStringList{"/d/e.vtm", "/d/d.vtm", "/d/c.vtm", "/d/b.vtm"}));
    SetFileHistoryStrings(h, "/d/d.vtm"); // reopening moves it up, no duplicate
    EXPECT_EQ(h, (QStringList{"/d/d.vtm", "/d/e.vtm", "/d/c.vtm", "/d/b.vtm"}));
    SetFileHistoryStrings(h, "/d/D.vtm"); // letter case counts
    EXPECT_EQ(h, (QStringList{"/d/D.vtm", "/d/d.vtm", "/d/e.vtm", "/d/c.vtm"}));
    SetFileHistoryStrings(h, QString()); // merging into an untitled document
    EXPECT_EQ(h.first(), QString());
    EXPECT_EQ(h.size(), 4);
}

TEST(FileHistory, ShortCaptions) {
    struct Case {
        QString path, caption;
    };
    const QString forty = QStringLiteral("/home/user/documents/plots/2026/aaaa.vtm");
    ASSERT_EQ(forty.size(), 40);
    // 60 characters, file name of 10: the first 37 − 11 = 26 characters, "...", "/" and name.
    const QString sixty =
        QStringLiteral("/home/user/documents/measurements/2026/december/a123456.vtm");
    const QString sixtyFull = sixty + QStringLiteral("x");
    const QString longName = QStringLiteral("/home/user/") + QString(33, QLatin1Char('n'));
    const Case cases[] = {
        {forty, forty},
        {QStringLiteral("C:\\Data\\Plots\\Measurements\\December 2026\\run17.vtm"),
         QStringLiteral("C:\\Data\\Plots\\Measurements\\...\\run17.vtm")},
        {longName, QStringLiteral("/ho.../") + QString(33, QLatin1Char('n'))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortFileHistoryString(c.path), c.caption) << c.path.toStdString();
    ASSERT_EQ(sixtyFull.size(), 60);
    const QString name = QStringLiteral("/a123456.vtmx");
    ASSERT_EQ(name.size(), 13);
    EXPECT_EQ(ShortFileHistoryString(sixtyFull), sixtyFull.left(37 - 13) + "..." + name);
}
