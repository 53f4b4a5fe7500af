// The settings kept between runs and the default series template they name.
#include "data/SeriesTemplate.h"
#include "data/Texts.h"
#include "io/DefaultTemplate.h"
#include "platform/QSettingsStore.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Records errors and warnings so that tests can compare them word for word; information is
// dropped, and confirm always answers Cancel.
struct FakePrompter : Prompter {
    QStringList errors;
    QStringList warnings;
    void error(const QString& text, int) override { errors << text; }
    void warning(const QString& text, int) override { warnings << text; }
    void information(const QString&, int) override {}
    Button confirm(const QString&, Buttons, int) override { return Button::Cancel; }
};

// Keeps the history and the template name in memory only, so that loadDefaultTemplate can be
// tested without the platform's store.
struct MemorySettings : SettingsStore {
    QStringList history;
    QString templateFile;
    QStringList fileHistory() const override { return history; }
    void setFileHistory(const QStringList& files) override { history = files; }
    QString defaultSeriesTemplateFile() const override { return templateFile; }
    void setDefaultSeriesTemplateFile(const QString& path) override { templateFile = path; }
};

// The platform's store, emptied before and after each test.
struct PlatformStoreFixture : ::testing::Test {
    // Each temporary store opens the same settings. Clearing them before and after each test keeps
    // one test's values from reaching another.
    void SetUp() override { QSettingsStore().settings().clear(); }
    void TearDown() override { QSettingsStore().settings().clear(); }
};

} // namespace

// The folder comes from XDG_CONFIG_HOME, which the test main points at a temporary home.
TEST_F(PlatformStoreFixture, LivesUnderMarrickCorvixInTheTestHome) {
    QSettingsStore store;
    EXPECT_EQ(store.settings().organizationName(), "Marrick");
    EXPECT_EQ(store.settings().applicationName(), "CORVIX");
    // The tests have a settings folder of their own (main.cpp): the user's are never touched.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.isEmpty());
    EXPECT_TRUE(store.settings().fileName().startsWith(config))
        << store.settings().fileName().toStdString();
}

// The first scope ends, destroying its store, before the next store opens. This stands in for a
// restart between runs.
TEST_F(PlatformStoreFixture, HistoryAndTemplateNameSurviveARestart) {
    {
        QSettingsStore store;
        EXPECT_TRUE(store.fileHistory().isEmpty());
        EXPECT_TRUE(store.defaultSeriesTemplateFile().isEmpty());
        store.setFileHistory({"/d/a.vtm", "/d/b.vtm", "/d/c.vtm", "/d/d.vtm"});
        store.setDefaultSeriesTemplateFile(QStringLiteral("/t/default.stm"));
    }
    {
        QSettingsStore store;
        EXPECT_EQ(store.fileHistory(),
                  (QStringList{"/d/a.vtm", "/d/b.vtm", "/d/c.vtm", "/d/d.vtm"}));
        EXPECT_EQ(store.defaultSeriesTemplateFile(), "/t/default.stm");
        // The history is kept under keys File1, File2 and so on, and the template name under
        // DefaultSeriesTemplateFile.
        EXPECT_EQ(store.settings().value("File1").toString(), "/d/a.vtm");
        EXPECT_EQ(store.settings().value("DefaultSeriesTemplateFile").toString(), "/t/default.stm");
        // A shorter history writes only its own values.
        store.setFileHistory({"/d/x.vtm", "/d/a.vtm"});
    }
    QSettingsStore store;
    EXPECT_EQ(store.fileHistory(), (QStringList{"/d/x.vtm", "/d/a.vtm"}));
    EXPECT_FALSE(store.settings().contains("File3"));
    EXPECT_FALSE(store.settings().contains("File4"));
}

// Only File1 to File4 are read, and an empty value is skipped, so the empty File1 and the extra
// File5 both drop out. Writing five files keeps the first four.
TEST_F(PlatformStoreFixture, EmptyAndExtraValuesAreSkipped) {
    QSettingsStore store;
    store.settings().setValue("File1", "");
    store.settings().setValue("File2", "/d/b.vtm");
    store.settings().setValue("File5", "/d/never.vtm");
    EXPECT_EQ(store.fileHistory(), QStringList{"/d/b.vtm"});
    // More than four entries: only four are kept.
    store.setFileHistory({"1", "2", "3", "4", "5"});
    EXPECT_EQ(QSettingsStore().fileHistory(), (QStringList{"1", "2", "3", "4"}));
}

namespace {

// A temporary folder for template files, the in-memory settings, a recording prompter, and the
// list that loadDefaultTemplate fills.
struct DefaultTemplateFixture : ::testing::Test {
    QTemporaryDir dir;
    MemorySettings settings;
    FakePrompter prompter;
    SeriesTemplateList templates;

    // A set of three columns in three styles.
    static TPlotData styledSet() {
        TPlotData set;
        for (int i = 0; i < 3; ++i) {
            TDataArray& c = set.addColumn({});
            c.Role = roleSeries;
            c.Symbol = 2 + i;
            c.Size = 1.5 + i;
            c.LinePen.Color = static_cast<TColor>(0x102030 * (i + 1));
        }
        return set;
    }
    // Writes the bytes under the given name in the temporary folder and returns the full path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

} // namespace

// With no name stored, the result is NoName; the list is left as it is and no message is shown.
TEST_F(DefaultTemplateFixture, NoNameLeavesTheStandardStyles) {
    EXPECT_EQ(loadDefaultTemplate(settings, prompter, templates), DefaultTemplateLoad::NoName);
    EXPECT_TRUE(templates.isEmpty());
    EXPECT_TRUE(prompter.warnings.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// Loading gives one entry per saved column. Each entry's role reads back as roleNone although the
// columns were saved as series. The stored name is kept.
TEST_F(DefaultTemplateFixture, LoadsOneEntryPerRecord) {
    const QString path = dir.filePath("default.stm");
    ASSERT_TRUE(SaveTemplate(styledSet(), path).ok());
    settings.templateFile = path;
    EXPECT_EQ(loadDefaultTemplate(settings, prompter, templates), DefaultTemplateLoad::Loaded);
    ASSERT_EQ(templates.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(templates[i].Role, roleNone);
        EXPECT_TRUE(sameStyle(templates[i], styledSet().Columns[i])) << i;
    }
    EXPECT_EQ(settings.templateFile, path);
    EXPECT_TRUE(prompter.warnings.isEmpty());
    // New columns take the entries' styles by position.
    TPlotData fresh;
    fresh.addColumn(templates);
    fresh.addColumn(templates);
    EXPECT_EQ(fresh.Columns[1].Symbol, 3);
}

// A missing file gives a warning, not an error. The stored name is cleared and the list is
// emptied, even though it held an entry beforehand.
TEST_F(DefaultTemplateFixture, MissingFileWarnsAndForgetsTheName) {
    templates.append(TDataArray());
    const QString path = dir.filePath("gone.stm");
    settings.templateFile = path;
    EXPECT_EQ(loadDefaultTemplate(settings, prompter, templates), DefaultTemplateLoad::Missing);
    EXPECT_EQ(prompter.warnings, QStringList{"Default template file: " + path +
                                             " not found. Using standard settings."});
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_TRUE(settings.templateFile.isEmpty());
    EXPECT_TRUE(templates.isEmpty());

    // A folder of that name is no template file either.
    settings.templateFile = dir.path();
    EXPECT_EQ(loadDefaultTemplate(settings, prompter, templates), DefaultTemplateLoad::Missing);
}

// Every broken file gives Unreadable with exactly one error naming the path. The list and the
// stored name are left unchanged.
TEST_F(DefaultTemplateFixture, BadFileIsAnErrorAndChangesNothing) {
    const QByteArray good = templateBytes(styledSet());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut in the middle of a record", good.left(good.size() / 2)},
        {"count that is not a number", "0\r\nthree\r\n"},
        {"more records than the file holds", "0\r\n4\r\n" + good.mid(good.indexOf('\n', 3) + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(QStringLiteral("bad.stm"), c.bytes);
        settings.templateFile = path;
        // The list is reset to the styled columns and the errors are cleared on each pass, because
        // the fixture is shared across the loop.
        templates = styledSet().Columns;
        prompter.errors.clear();
        EXPECT_EQ(loadDefaultTemplate(settings, prompter, templates),
                  DefaultTemplateLoad::Unreadable);
        ASSERT_EQ(prompter.errors.size(), 1);
        EXPECT_TRUE(prompter.errors[0].startsWith("Default template file: " + path))
            << prompter.errors[0].toStdString();
        EXPECT_TRUE(prompter.warnings.isEmpty());
        EXPECT_EQ(templates, styledSet().Columns);
        EXPECT_EQ(settings.templateFile, path);
    }
}

// Through the platform's store, clearing the name is written back, so that a fresh store reads it
// as empty.
TEST_F(PlatformStoreFixture, MissingDefaultTemplateIsForgottenForTheNextRun) {
    QTemporaryDir dir;
    const QString path = dir.filePath("gone.stm");
    QSettingsStore().setDefaultSeriesTemplateFile(path);
    QSettingsStore store;
    FakePrompter prompter;
    SeriesTemplateList templates;
    EXPECT_EQ(loadDefaultTemplate(store, prompter, templates), DefaultTemplateLoad::Missing);
    EXPECT_EQ(prompter.warnings, QStringList{texts::defaultTemplateNotFound(path)});
    EXPECT_TRUE(QSettingsStore().defaultSeriesTemplateFile().isEmpty());
}
