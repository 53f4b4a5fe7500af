// The output commands over fake ports and the virtual printer: the metafile export and the
// export of pages, the clipboard copies, the clipboard page properties, printing and the
// printer setup, each with its cancelled dialogs and its errors.
#include "app/FakePorts.h"
#include "app/OutputCommands.h"
#include "app/Texts.h"
#include "ports/VirtualPrinter.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

using corvix::testing::FakeFiles;
using corvix::testing::FakePrompter;

// setPictures forwards to setPicture, so pictures counts both kinds of copy. pdf is written only
// by setPictures and keeps the last all-pages copy.
struct FakeClipboard : ClipboardPort {
    QByteArray pdf, emf, svg, png;
    int pictures = 0;
    QString text() const override { return {}; }
    bool hasText() const override { return false; }
    void setText(const QString&) override {}
    void clear() override {}
    void setPicture(const QByteArray& e, const QByteArray& s, const QByteArray& p) override {
        ++pictures;
        emf = e;
        svg = s;
        png = p;
    }
    void setPictures(const QByteArray& d, const QByteArray& e, const QByteArray& s,
                     const QByteArray& p) override {
        setPicture(e, s, p);
        pdf = d;
    }
};

// Answers the dialogs as told and keeps what the job was asked to print.
struct FakePrint : PrintPort {
    std::optional<PrintRequest> request;
    std::optional<Orientation> setUpAnswer;
    std::optional<Error> failure;
    Orientation shown = Orientation::Portrait;
    QString pdfFile;
    std::optional<QList<int>> printed;
    // The print dialog fake records the orientation and the suggested PDF file it was opened with.
    // Its request, nullopt meaning Cancel, decides the rest.
    std::optional<PrintRequest> choosePages(int, Orientation o, const QString& file) override {
        shown = o;
        pdfFile = file;
        return request;
    }
    // print records the page indices of the one job and returns the scripted failure.
    std::optional<Error> print(const Document&, const QList<int>& pages) override {
        printed = pages;
        return failure;
    }
    std::optional<Orientation> setUp(Orientation o) override {
        shown = o;
        return setUpAnswer;
    }
};

struct OutputCommandsFixture : ::testing::Test {
    VirtualPrinter printer{150};
    Session session{printer};
    FakePrompter prompter;
    FakeFiles files;
    FakeClipboard clipboard;
    int busyRuns = 0;
    // The busy runner runs the work at once and counts it. busyRuns therefore tells which commands
    // ran under the busy sign.
    OutputPorts ports{session, prompter, files, clipboard,
                      [this](const std::function<void()>& work) {
                          ++busyRuns;
                          work();
                      }};
    QTemporaryDir dir;

    // A text on page 1 and a second, landscape page with a plot.
    void SetUp() override {
        session.edit(ChangeContent | ChangePages, [](Document& d) {
            TTextBox t(QStringLiteral("Pressure over time"));
            t.XOrig = 30;
            t.YOrig = 40;
            d.pages()[0].Texts.append(t);
            TPlotPage second(QStringLiteral("Page 2"));
            // Orientation 1 is landscape, as PrinterSetupTurnsTheCurrentPage confirms.
            second.Orientation = 1;
            second.Plots.append(TPlotBox());
            d.pages().append(second);
        });
    }
    // Automatic edges on an empty page: no area to copy or export.
    void emptyTheFirstPage() {
        session.edit(ChangeContent, [](Document& d) {
            TPlotPage& p = d.pages()[0];
            p.Texts.clear();
            p.PageExtents = 0;
            p.L = p.T = p.R = p.B = true;
        });
    }
    // Only the first 8 bytes are read, enough to compare a format's start. A missing file gives an
    // empty array.
    QByteArray fileStart(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(8) : QByteArray();
    }
};

} // namespace

TEST_F(OutputCommandsFixture, SaveMetafileWritesTheCurrentPageOrSaysWhyNot) {
    files.answer = std::nullopt;
    // A cancelled save dialog writes nothing and gives an empty status.
    EXPECT_EQ(SaveMetafile1Click(ports), QString()) << "cancelled";

    // A name without an extension gets ".emf".
    files.answer = dir.filePath(QStringLiteral("page"));
    const QString path = dir.filePath(QStringLiteral("page.emf"));
    EXPECT_EQ(SaveMetafile1Click(ports), "Written " + QDir::toNativeSeparators(path));
    EXPECT_TRUE(fileStart(path).startsWith(QByteArray("\x01\x00\x00\x00", 4)));
    EXPECT_TRUE(files.filters.first().contains(QStringLiteral("*.emf")));

    // Once the first page has no area, the command shows the error instead of writing, returns an
    // empty status and creates no file.
    emptyTheFirstPage();
    files.answer = dir.filePath(QStringLiteral("empty.emf"));
    EXPECT_EQ(SaveMetafile1Click(ports), QString());
    EXPECT_EQ(prompter.errors, QStringList{texts::noAreaToExport()});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.emf"))));
}

// "page" without an extension gets the chosen format's extension, while "page.svg" and "page.emf"
// are kept as given.
TEST_F(OutputCommandsFixture, ExportPagesWritesTheChosenFormatAndPages) {
    const struct {
        ExportChoice choice;
        const char* name;
        const char* written;
        const char* magic;
    } cases[] = {
        {{ExportChoice::Pdf, true, 150}, "both", "both.pdf", "%PDF"},
        {{ExportChoice::Png, false, 72}, "page", "page.png", "\x89PNG"},
        {{ExportChoice::Svg, false, 150}, "page.svg", "page.svg", "<?xml"},
        {{ExportChoice::Emf, false, 150}, "page.emf", "page.emf", "\x01"},
    };
    for (const auto& c : cases) {
        files.answer = dir.filePath(QString::fromLatin1(c.name));
        int pageCount = 0;
        const QString status = ExportPages1Click(ports, [&](int count) {
            pageCount = count;
            return std::optional<ExportChoice>(c.choice);
        });
        const QString path = dir.filePath(QString::fromLatin1(c.written));
        // The chooser is told the document's page count, two here.
        EXPECT_EQ(pageCount, 2);
        EXPECT_EQ(status, "Written " + QDir::toNativeSeparators(path)) << c.name;
        EXPECT_TRUE(fileStart(path).startsWith(QByteArray(c.magic))) << c.name;
        // Each file dialog opens with the filter of the chosen format.
        EXPECT_EQ(files.filters.last(), c.choice.filter());
    }
    EXPECT_EQ(busyRuns, 4) << "every export under the busy sign";
    EXPECT_TRUE(prompter.errors.isEmpty());

    // Cancelled at the dialog or at the file name: nothing asked further, nothing written.
    const qsizetype asked = files.filters.size();
    EXPECT_EQ(ExportPages1Click(ports, [](int) { return std::optional<ExportChoice>(); }),
              QString());
    // A cancelled chooser opens no file dialog.
    EXPECT_EQ(files.filters.size(), asked);
    files.answer = std::nullopt;
    // A chosen format with a cancelled file dialog writes nothing and does not run under the busy
    // sign.
    EXPECT_EQ(ExportPages1Click(ports, [](int) { return std::optional<ExportChoice>({}); }),
              QString());
    EXPECT_EQ(busyRuns, 4);

    // An error is shown, not reported as written.
    files.answer = dir.filePath(QStringLiteral("bad.png"));
    EXPECT_EQ(
        ExportPages1Click(ports,
                          [](int) {
                              return std::optional<ExportChoice>({ExportChoice::Png, false, 5});
                          }),
        QString());
    // 5 dpi is refused with its own message and nothing is reported as written.
    EXPECT_EQ(prompter.errors, QStringList{texts::badExportDpi(5)});
}

TEST_F(OutputCommandsFixture, ClipboardCopiesTakeTheCurrentPageOrAllPages) {
    // Copying the current page fills the metafile, SVG and PNG forms in one call, without the busy
    // sign.
    CopytoClipboard1Click(ports);
    EXPECT_EQ(clipboard.pictures, 1);
    EXPECT_FALSE(clipboard.emf.isEmpty());
    EXPECT_FALSE(clipboard.svg.isEmpty());
    EXPECT_TRUE(clipboard.png.startsWith("\x89PNG"));
    const QByteArray firstPage = clipboard.emf;

    // All pages: a PDF of both beside the first page's pictures, whatever page is shown.
    session.changePage(1);
    CopyAllPagestoClipboardClick(ports);
    EXPECT_EQ(clipboard.pictures, 2);
    EXPECT_TRUE(clipboard.pdf.startsWith("%PDF"));
    // The PDF has one MediaBox per page, two here.
    EXPECT_EQ(clipboard.pdf.count("/MediaBox"), 2);
    // The pictures beside the PDF are the first page's, even with page 2 shown.
    EXPECT_EQ(clipboard.emf, firstPage);
    // Only the all-pages copy ran under the busy sign.
    EXPECT_EQ(busyRuns, 1);

    // Nothing to copy: the error shown, the clipboard untouched.
    session.changePage(0);
    emptyTheFirstPage();
    CopytoClipboard1Click(ports);
    EXPECT_EQ(prompter.errors, QStringList{texts::noAreaToCopy()});
    EXPECT_EQ(clipboard.pictures, 2);
    // All pages still copy the PDF, without a first-page picture.
    CopyAllPagestoClipboardClick(ports);
    EXPECT_EQ(clipboard.pictures, 3);
    EXPECT_TRUE(clipboard.pdf.startsWith("%PDF"));
    // With no area on page 1, the PDF is still set but the picture forms are empty.
    EXPECT_TRUE(clipboard.emf.isEmpty());
}

TEST_F(OutputCommandsFixture, PagePropertiesShowThePaperAndStoreOnlyAChange) {
    const PageCopyExtents before = PageCopyExtents::of(session.page());
    const int depth = session.undoDepth();
    PageCopyPicture seen;
    // answer(v) builds a dialog stub that stores the picture it was shown in seen and returns v,
    // where nullopt means Cancel.
    const auto answer = [&](std::optional<PageCopyExtents> v) {
        return [&seen, v](const PageCopyExtents&, const PageCopyPicture& picture) {
            seen = picture;
            return v;
        };
    };
    // Cancel, and OK on the same values: the document as it was.
    PageCopyExtents1Click(ports, answer(std::nullopt));
    PageCopyExtents1Click(ports, answer(before));
    // Neither Cancel nor OK on unchanged values adds an undo step.
    EXPECT_EQ(session.undoDepth(), depth);
    EXPECT_EQ(PageCopyExtents::of(session.page()), before);

    // A4 at 150 dpi, margins of 25 dots; the text's extents inside the paper.
    EXPECT_NEAR(seen.paper.width(), 210, 0.2);
    EXPECT_NEAR(seen.paper.height(), 297, 0.2);
    // 25 dots at 150 dpi is 25 × 25.4 / 150 ≈ 4.23 mm.
    EXPECT_NEAR(seen.printable.left(), 25 * 25.4 / 150, 0.01);
    EXPECT_FALSE(seen.objects.isEmpty());
    EXPECT_TRUE(QRectF(QPointF(0, 0), seen.paper).contains(seen.objects));

    PageCopyExtents changed = before;
    changed.PageExtents = !before.PageExtents;
    changed.Rotate = true;
    PageCopyExtents1Click(ports, answer(changed));
    EXPECT_EQ(PageCopyExtents::of(session.page()), changed);
    // A real change is stored as one undoable step.
    EXPECT_EQ(session.undoDepth(), depth + 1) << "an undoable change";

    // The landscape page's paper lies across.
    session.changePage(1);
    PageCopyExtents1Click(ports, answer(std::nullopt));
    EXPECT_NEAR(seen.paper.width(), 297, 0.2);
}

TEST_F(OutputCommandsFixture, PrintSendsTheChosenPagesAsOneJob) {
    FakePrint print;
    session.changePage(1);
    Print1Click(ports, print);
    EXPECT_EQ(print.shown, Orientation::Landscape) << "the dialog opens on the page shown";
    // An untitled document's PDF goes to the home directory.
    EXPECT_EQ(print.pdfFile, QDir::home().filePath(QStringLiteral("Corvix.pdf")));
    EXPECT_FALSE(print.printed) << "cancelled";

    print.request = PrintRequest{PrintChoice::Selection, 0, 0};
    Print1Click(ports, print);
    // Selection prints only the page shown, index 1.
    EXPECT_EQ(print.printed, QList<int>{1});
    print.request = PrintRequest{PrintChoice::All, 0, 0};
    Print1Click(ports, print);
    EXPECT_EQ(print.printed, (QList<int>{0, 1}));
    // The cancelled dialog started no job, so only the two printed jobs ran under the busy sign.
    EXPECT_EQ(busyRuns, 2);
    EXPECT_TRUE(prompter.errors.isEmpty());

    print.failure = makeError(QStringLiteral("The print job could not start."));
    Print1Click(ports, print);
    EXPECT_EQ(prompter.errors, QStringList{"The print job could not start."});

    // A named document's job without a printer goes beside it.
    session.setFileState(dir.filePath(QStringLiteral("report.vtm")), false);
    Print1Click(ports, print);
    // Once the document has a name, the PDF takes that name with ".pdf" in the same directory.
    EXPECT_EQ(print.pdfFile, dir.filePath(QStringLiteral("report.pdf")));
}

TEST_F(OutputCommandsFixture, PrinterSetupTurnsTheCurrentPage) {
    FakePrint print;
    const int depth = session.undoDepth();
    // Cancel leaves the page portrait. The dialog was opened on the current page's orientation.
    EXPECT_FALSE(PrinterSetup1Click(ports, print)) << "cancelled";
    EXPECT_EQ(print.shown, Orientation::Portrait);
    EXPECT_EQ(session.page().Orientation, 0);

    print.setUpAnswer = Orientation::Landscape;
    EXPECT_TRUE(PrinterSetup1Click(ports, print));
    EXPECT_EQ(session.page().Orientation, 1);
    EXPECT_EQ(session.doc().pages().at(1).Orientation, 1) << "only the current page";
    EXPECT_EQ(session.pageGeometry(), printer.geometry(Orientation::Landscape));
    // The orientation change is not undoable, yet it marks the document modified and takes the
    // printer's landscape geometry.
    EXPECT_EQ(session.undoDepth(), depth) << "not an undoable change";
    EXPECT_TRUE(session.doc().Modified);
}

TEST(OutputCommands, PagesAPrintChoiceStandsFor) {
    struct Case {
        PrintRequest request;
        int current, count;
        QList<int> pages;
    };
    // Range bounds are 1-based and inclusive, so 2..3 gives indices 1 and 2. A too-high end is cut
    // to the count, 0..0 means all pages, and a reversed range or an empty document gives no
    // pages. Selection and CurrentPage give the current page.
    const Case cases[] = {
        {{PrintChoice::All, 0, 0}, 1, 3, {0, 1, 2}},   {{PrintChoice::Selection, 0, 0}, 1, 3, {1}},
        {{PrintChoice::CurrentPage, 0, 0}, 2, 3, {2}}, {{PrintChoice::Range, 2, 3}, 0, 3, {1, 2}},
        {{PrintChoice::Range, 2, 9}, 0, 3, {1, 2}}, // cut to the document
        {{PrintChoice::Range, 0, 0}, 0, 2, {0, 1}}, // no range given
        {{PrintChoice::Range, 3, 2}, 0, 3, {}},        {{PrintChoice::All, 0, 0}, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listPagesToPrint(c.request, c.current, c.count), c.pages)
            << int(c.request.choice) << " " << c.request.from << ".." << c.request.to;
}
