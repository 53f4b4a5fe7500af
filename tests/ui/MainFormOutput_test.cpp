// The main window's output commands through their real dialogs: the clipboard copies and
// their area, the export of pages, all with the virtual printer.
#include "ports/VirtualPrinter.h"
#include "ui/MainFormFixture.h"
#include "ui/WhenModal.h"
#include "ui/dialogs/TExportForm.h"
#include "ui/dialogs/TPageCopyExtentsForm.h"
#include "ui/main/TMainForm.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

using corvix::testing::whenModal;

struct OutputFixture : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        form = corvix::testing::shownMainForm();
        // A fatal assertion in SetUp skips the test body, so no test goes on with a null form.
        ASSERT_TRUE(form);
        // Page 0 gets a text box and a default plot box, so every copy and export below has
        // content to draw.
        form->session().edit(ChangeContent, [](Document& d) {
            TTextBox t(QStringLiteral("Pressure over time"));
            t.XOrig = 30;
            t.YOrig = 40;
            d.pages()[0].Texts.append(t);
            d.pages()[0].Plots.append(TPlotBox());
        });
    }
};

} // namespace

TEST_F(OutputFixture, CopyPagePutsEveryPictureFormOnTheClipboard) {
    // Cleared first, so the formats checked below can only come from this copy.
    QApplication::clipboard()->clear();
    form->action(Cmd::CopyPageToClipboard)->trigger();
    const QMimeData* m = QApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->hasFormat("image/x-emf"));
    EXPECT_TRUE(m->hasFormat("image/svg+xml"));
    EXPECT_TRUE(m->hasImage());
    // The upright bitmap is kept so that its size can be compared with the turned copy below.
    const QImage upright = qvariant_cast<QImage>(m->imageData());
    ASSERT_FALSE(upright.isNull());

    // Turned left: width and height exchanged.
    form->session().edit(ChangeContent, [](Document& d) { d.pages()[0].Rotate = true; });
    form->action(Cmd::CopyPageToClipboard)->trigger();
    const QImage turned = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
    // Only the exchange is checked: a 300 × 400 upright bitmap would have to come back 400 × 300.
    EXPECT_EQ(turned.width(), upright.height());
    EXPECT_EQ(turned.height(), upright.width());

    // All pages: a PDF beside the first page's pictures.
    form->action(Cmd::CopyAllPagesToClipboard)->trigger();
    m = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(m->hasFormat("application/pdf"));
    // The bytes stored under the PDF type must begin with the PDF signature, not merely be
    // present.
    EXPECT_TRUE(m->data("application/pdf").startsWith("%PDF"));
    EXPECT_TRUE(m->hasFormat("image/x-emf"));
}

TEST_F(OutputFixture, AnEmptyAreaIsRefusedAndThePropertiesDialogStoresThePage) {
    // Set extents with every edge automatic on an empty page: nothing to copy.
    form->session().edit(ChangeContent, [](Document& d) {
        // Clearing the texts and plots leaves nothing for the automatic edges to enclose, so the
        // area to copy is empty.
        TPlotPage& p = d.pages()[0];
        p.Texts.clear();
        p.Plots.clear();
        p.PageExtents = 0;
        p.L = p.T = p.R = p.B = true;
    });
    // A marker text that is read back after the refusal, to show that the clipboard was left
    // alone.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QString shown;
    // The handler is armed before the trigger because the command shows the box modally; the text
    // is kept for the check after the trigger returns.
    whenModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    form->action(Cmd::CopyPageToClipboard)->trigger();
    EXPECT_EQ(shown, "No area to copy.");
    EXPECT_EQ(QApplication::clipboard()->text(), "kept") << "nothing copied";

    // The dialog switches the page to its whole printable area.
    whenModal<TPageCopyExtentsForm>([](TPageCopyExtentsForm* dlg) {
        // The dialog opens on the page's stored choice, which is the set-extents option with the
        // left edge automatic, as written above.
        EXPECT_TRUE(dlg->SetRadioButton->isChecked());
        EXPECT_TRUE(dlg->LCheckBox->isChecked());
        // Choosing the whole page and pressing OK stores extents mode 1, and that mode gives the
        // next copy an area.
        dlg->PageRadioButton->click();
        dlg->OKButton->click();
    });
    form->action(Cmd::ClipboardPageProperties)->trigger();
    EXPECT_EQ(form->session().page().PageExtents, 1);
    form->action(Cmd::CopyPageToClipboard)->trigger();
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("image/x-emf"));
}

TEST_F(OutputFixture, ExportPagesWritesTheChosenFormat) {
    QTemporaryDir dir;
    form->session().edit(ChangeContent, [](Document& d) {
        TPlotPage second(QStringLiteral("Page 2"));
        second.Orientation = 1;
        d.pages().append(second);
    });
    // Each case gives the index to pick in the format box, whether to export all pages, the file
    // name to type, and the bytes the written file must start with.
    const struct {
        int format;
        bool all;
        const char* name;
        const char* magic;
    } cases[] = {{ExportChoice::Pdf, true, "both", "%PDF"},
                 {ExportChoice::Png, false, "page.png", "\x89PNG"},
                 {ExportChoice::Svg, false, "page.svg", "<?xml"},
                 {ExportChoice::Emf, false, "page.emf", "\x01\x00\x00\x00"}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        whenModal<TExportForm>([&](TExportForm* dlg) {
            dlg->FormatComboBox->setCurrentIndex(c.format);
            if (c.all)
                dlg->AllPagesRadioButton->click();
            dlg->OKButton->click();
            // This handler is armed inside the export dialog's handler, so it waits for the file
            // dialog that follows the export dialog's OK.
            whenModal<QFileDialog>([&](QFileDialog* files) {
                // fileNameEdit is the line edit of Qt's own file dialog: typing the full path
                // there and accepting picks that file without browsing.
                files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
                static_cast<QDialog*>(files)->accept();
            });
        });
        form->action(Cmd::ExportPages)->trigger();
        // A name without an extension gets the format's.
        const QString written =
            QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".pdf") : path;
        QFile f(written);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << written.toStdString();
        // Eight bytes are enough to hold every expected prefix in the table.
        EXPECT_TRUE(f.read(8).startsWith(QByteArray(c.magic))) << c.name;
    }
}

// The page tabs change the page shown: each page keeps its own view and orientation, so that
// printer setup and printing act on the page the user sees.
TEST_F(OutputFixture, PageTabsShowEachPageWithItsOwnView) {
    // The page is added with ChangePages as well, and the tab bar must list it straight away.
    form->session().edit(ChangeContent | ChangePages, [](Document& d) {
        TPlotPage second(QStringLiteral("Landscape"));
        second.Orientation = 1;
        d.pages().append(second);
    });
    ASSERT_EQ(form->TabControl()->count(), 2);
    // The first page is zoomed to 200 % and its view is kept, to check that this view comes back
    // when its tab is chosen again.
    form->session().SetZoomPercent(200);
    const ViewWindow zoomed = form->session().view();
    // Choosing tab 1 makes page 1 current, and its Orientation of 1 gives paper that is wider than
    // it is tall.
    form->TabControl()->setCurrentIndex(1);
    EXPECT_EQ(form->session().currentPage(), 1);
    EXPECT_GT(form->session().pageGeometry().paper.width(),
              form->session().pageGeometry().paper.height())
        << "the landscape page's paper";
    EXPECT_EQ(form->session().view().Right, form->session().pageGeometry().paper.width())
        << "a page without a kept view shows the whole page";
    form->TabControl()->setCurrentIndex(0);
    EXPECT_EQ(form->session().currentPage(), 0);
    EXPECT_EQ(form->session().view(), zoomed) << "the page's own view comes back";
}

// Without a system printer the print and setup dialogs work on a PDF job laid out like the
// virtual printer, opened on the page shown; the setup's orientation becomes the page's.
TEST_F(OutputFixture, PrintAndSetupDialogsOpenOnThePageShown) {
    // Page 0 is made landscape, so both dialogs can be shown to open on the page shown rather than
    // on a default layout.
    form->session().edit(ChangeContent, [](Document& d) { d.pages()[0].Orientation = 1; });
    QString outputFile;
    bool landscape = false;
    // The handler only reads the printer's output file and orientation, then rejects, so nothing
    // is printed.
    whenModal<QPrintDialog>([&](QPrintDialog* dlg) {
        outputFile = dlg->printer()->outputFileName();
        landscape = dlg->printer()->pageLayout().orientation() == QPageLayout::Landscape;
        dlg->reject();
    });
    form->action(Cmd::Print)->trigger();
    EXPECT_EQ(outputFile, namePrintFile(form->session().doc()));
    EXPECT_TRUE(landscape);

    whenModal<QPageSetupDialog>([&](QPageSetupDialog* dlg) {
        landscape = dlg->printer()->pageLayout().orientation() == QPageLayout::Landscape;
        auto* portrait = dlg->findChild<QRadioButton*>(QStringLiteral("portrait"));
        // If the portrait button is missing, a failure is recorded and the dialog is rejected, so
        // the test does not stay blocked on an open modal dialog.
        if (!portrait) {
            ADD_FAILURE() << "no portrait button";
            dlg->reject();
            return;
        }
        portrait->click();
        dlg->accept();
    });
    // Accepting portrait writes orientation 0 back to the page and shows the whole page, now
    // taller than wide, again.
    form->action(Cmd::PrinterSetup)->trigger();
    EXPECT_TRUE(landscape) << "opened on the page shown";
    EXPECT_EQ(form->session().page().Orientation, 0) << "the orientation chosen";
    EXPECT_EQ(form->session().view().Right, form->session().pageGeometry().paper.width())
        << "the whole page shown again";
}
