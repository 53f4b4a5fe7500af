#include "ports/VirtualPrinter.h"
#include "ui/data/TImportForm.h"
#include "ui/dialogs/TInsertTextForm.h"
#include "ui/dialogs/TPictureForm.h"
#include "ui/dialogs/TShapeForm.h"
#include "ui/main/PageView.h"
#include "ui/main/TMainForm.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

struct MainFormFixture : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        form = std::make_unique<TMainForm>(std::make_unique<VirtualPrinter>());
        form->resize(1000, 760);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
    }
    // Types into the zoom box key by key as a user does: the keys go to the box, which hands
    // them to its line edit.
    void typeZoom(const QString& text) {
        QComboBox* box = form->ZoomComboBox();
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QMenu* submenu(const QString& menu, const QString& sub) {
        for (QAction* a : form->menuBar()->actions())
            if (a->text() == menu)
                for (QAction* b : a->menu()->actions())
                    if (b->menu() && b->text() == sub)
                        return b->menu();
        return nullptr;
    }
    QStringList menuCaptions(const QString& menu) {
        for (QAction* a : form->menuBar()->actions())
            if (a->text() == menu) {
                QStringList out;
                for (QAction* b : a->menu()->actions())
                    if (!b->isSeparator())
                        out << b->text();
                return out;
            }
        return {};
    }
};

} // namespace

TEST_F(MainFormFixture, StartsWithPageOneAtWholePage) {
    EXPECT_EQ(form->windowTitle(), "Corvix");
    ASSERT_EQ(form->TabControl()->count(), 1);
    EXPECT_EQ(form->TabControl()->tabText(0), "Page 1");
    EXPECT_TRUE(form->TabControl()->isVisible());
    EXPECT_GT(form->TabControl()->height(), 10);
    const ViewWindow v = form->session().view();
    EXPECT_EQ(v, (ViewWindow{0, 4961, 0, 7016}));
    EXPECT_TRUE(form->ZoomComboBox()->currentText().endsWith('%'));
    EXPECT_FALSE(form->XScrollBar()->isVisible());
    EXPECT_FALSE(form->YScrollBar()->isVisible());
    EXPECT_TRUE(form->statusText(1).contains("virtual printer"));
}

TEST_F(MainFormFixture, MenusFollowTheCommandTable) {
    QStringList tops;
    for (QAction* a : form->menuBar()->actions())
        tops << a->text();
    EXPECT_EQ(tops,
              (QStringList{"&File", "&Edit", "&View", "&Insert", "&Format", "&Layout", "&Help"}));
    EXPECT_EQ(menuCaptions("&Insert"), (QStringList{"P&lot...", "Plot &Data", "&Text...",
                                                    "&Shape...", "&Image...", "&Page"}));
    EXPECT_EQ(menuCaptions("&Layout"),
              (QStringList{"Move &Up", "Move to &Top", "Move &Down", "Move to &Bottom",
                           "&Expand All", "&Collapse All"}));
    // Commands that later work builds are shown disabled; the view commands work.
    EXPECT_TRUE(form->action(Cmd::Open)->isEnabled());
    EXPECT_TRUE(form->action(Cmd::Print)->isEnabled());
    EXPECT_FALSE(form->action(Cmd::EditPlot)->isEnabled());
    EXPECT_FALSE(form->action(Cmd::Undo)->isEnabled());
    EXPECT_FALSE(form->action(Cmd::Delete)->isEnabled());
    EXPECT_TRUE(form->action(Cmd::Exit)->isEnabled());
    EXPECT_TRUE(form->action(Cmd::ZoomExtents)->isEnabled());
    EXPECT_TRUE(form->action(Cmd::PageGrid)->isChecked());
    EXPECT_FALSE(form->action(Cmd::CreateFilesFromBatch)->isVisible());
    EXPECT_FALSE(form->action(Cmd::History1)->isVisible());
}

TEST_F(MainFormFixture, ZoomBoxItemsEndShowingAPercentage) {
    QComboBox* box = form->ZoomComboBox();
    ASSERT_EQ(box->count(), 9);
    EXPECT_EQ(box->itemText(0), "500%");
    EXPECT_EQ(box->itemText(6), "Whole Page");
    EXPECT_EQ(box->itemText(8), "Extents");

    form->ZoomComboBoxSelect(0); // 500 %
    QTest::qWait(10);
    // The scroll bars that appear take room from the paint box; the zoom stays as chosen.
    EXPECT_EQ(box->currentText(), "500%");
    EXPECT_NEAR(form->session().zoomPercent(), 500, 1e-6);
    EXPECT_TRUE(form->XScrollBar()->isVisible());
    EXPECT_TRUE(form->YScrollBar()->isVisible());

    form->ZoomComboBoxSelect(6); // Whole Page
    QTest::qWait(10);
    EXPECT_TRUE(box->currentText().endsWith('%')) << box->currentText().toStdString();
    EXPECT_NE(box->currentText(), "Whole Page");
    EXPECT_FALSE(form->XScrollBar()->isVisible()) << "the whole page fits";
}

TEST_F(MainFormFixture, TypedZoomIsClampedAndShown) {
    typeZoom("10");
    EXPECT_EQ(form->ZoomComboBox()->currentText(), "20%");
    EXPECT_NEAR(form->session().zoomPercent(), 20, 1e-6);
    typeZoom("1000%");
    EXPECT_EQ(form->ZoomComboBox()->currentText(), "750%");
    EXPECT_NEAR(form->session().zoomPercent(), 750, 1e-6);
    const ViewWindow before = form->session().view();
    typeZoom("abc");
    EXPECT_EQ(form->ZoomComboBox()->currentText(), "750%");
    EXPECT_EQ(form->session().view(), before);
}

TEST_F(MainFormFixture, TypedZoomIsNotCompleted) {
    // "10" is not completed to "100%" on the way: it is 10, clamped to the lowest zoom.
    typeZoom("10");
    EXPECT_EQ(form->ZoomComboBox()->currentText(), "20%");
    typeZoom("50");
    EXPECT_EQ(form->ZoomComboBox()->currentText(), "50%");
    EXPECT_NEAR(form->session().zoomPercent(), 50, 1e-6);
    typeZoom("150%");
    EXPECT_NEAR(form->session().zoomPercent(), 150, 1e-6);
}

// Zoom Extents shows the same view whatever view it is chosen from, also straight after a
// zoom that has not been painted yet.
TEST_F(MainFormFixture, ExtentsRightAfterPageWidth) {
    form->session().edit(ChangeContent, [](Document& d) {
        TGShape shape;
        shape.Type = stRectangle;
        shape.XOrig = 150;
        shape.YOrig = 280;
        shape.Width = 40;
        shape.Height = 20;
        d.pages()[0].Shapes.append(shape);
    });
    form->Extents1Click();
    QCoreApplication::processEvents();
    const ViewWindow settled = form->session().view();
    const double percent = form->session().zoomPercent();
    form->PageWidth1Click();
    form->Extents1Click();
    EXPECT_EQ(form->session().view(), settled);
    EXPECT_NEAR(form->session().zoomPercent(), percent, 1e-9);
    EXPECT_EQ(form->ZoomComboBox()->currentText(), form->session().zoomText());
}

TEST_F(MainFormFixture, PageWidthExtentsAndScrolling) {
    form->PageWidth1Click();
    const ViewWindow v = form->session().view();
    // The page's width fits the paint box that the vertical scroll bar leaves.
    const TDrawProps& m = form->session().scrDrawProps();
    EXPECT_GE(m.X(0), 0);
    EXPECT_LE(m.X(4961), form->PaintBox()->width());
    EXPECT_EQ(v.Left, 0);
    EXPECT_EQ(v.Right, 4961);
    EXPECT_TRUE(form->YScrollBar()->isVisible());
    EXPECT_EQ(form->YScrollBar()->value(), 0);

    // One click on the arrow moves the window and repaints at once.
    const int renders = form->PaintBox()->renderCount();
    form->YScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCoreApplication::processEvents();
    form->PaintBox()->repaint();
    EXPECT_EQ(form->YScrollBar()->value(), 1);
    EXPECT_GT(form->session().view().Top, v.Top);
    EXPECT_EQ(form->PaintBox()->renderCount(), renders + 1);
    // Painting again without a change renders nothing.
    form->PaintBox()->repaint();
    EXPECT_EQ(form->PaintBox()->renderCount(), renders + 1);

    form->Extents1Click();
    EXPECT_EQ(form->session().view(), (ViewWindow{0, 4961, 0, 7016}));
}

TEST_F(MainFormFixture, ViewSwitchesAndTreeToggle) {
    QAction* grid = form->action(Cmd::PageGrid);
    grid->trigger();
    EXPECT_FALSE(grid->isChecked());
    EXPECT_FALSE(form->PaintBox()->switches().pageGrid);
    form->action(Cmd::Ruler)->trigger();
    EXPECT_FALSE(form->PaintBox()->switches().ruler);
    form->action(Cmd::PlotTreeView)->trigger();
    EXPECT_FALSE(form->TreeView()->isVisible());
    form->action(Cmd::PlotTreeView)->trigger();
    EXPECT_TRUE(form->TreeView()->isVisible());
}

TEST_F(MainFormFixture, PaintsThePaperAndClosesCleanly) {
    form->action(Cmd::PageGrid)->trigger(); // no grid dots where the paper is sampled
    const QImage img = form->PaintBox()->snapshot();
    ASSERT_FALSE(img.isNull());
    const TDrawProps& s = form->session().scrDrawProps();
    // Paper white, shadow grey at its lower right, background outside.
    const int cx = (s.X(0) + s.X(4961)) / 2;
    const int cy = (s.Y(0) + s.Y(7016)) / 2;
    EXPECT_EQ(img.pixelColor(cx + 3, cy + 3), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(s.X(4961) + 2, cy), QColor(0x80, 0x80, 0x80));
    // Set CORVIX_SCREENSHOT to a file name to look at the window as a user sees it.
    if (const QString shot = qEnvironmentVariable("CORVIX_SCREENSHOT"); !shot.isEmpty())
        form->grab().save(shot);
    form->action(Cmd::Exit)->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

// As a user would: Insert > Text, type Greek and sub/superscripts, turn, frame and fill the
// box through the dialog (and the colour dialog), OK; the box shows on the page at every zoom.
TEST_F(MainFormFixture, InsertedTextShowsAtEveryZoom) {
    form->action(Cmd::PageGrid)->trigger();
    QTimer::singleShot(0, form.get(), [] {
        auto* dlg = qobject_cast<TInsertTextForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->Memo->setPlainText(QStringLiteral("<s>a<>b<>W<>= 2<u>10<> m<d>0\r\nsecond line"));
        dlg->AngleSpinEdit->setValue(30);
        dlg->BorderCheckBox->setChecked(true);
        dlg->TransparentCheckBox->setChecked(false);
        QTimer::singleShot(0, [] {
            auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(colours, nullptr);
            colours->setCurrentColor(QColor(255, 255, 0));
            colours->accept();
        });
        dlg->ColorButton->click();
        dlg->OKButton->click();
    });
    ASSERT_TRUE(form->action(Cmd::InsertText)->isEnabled());
    form->action(Cmd::InsertText)->trigger();
    ASSERT_EQ(form->session().page().Texts.size(), 1);
    const TTextBox& t = form->session().page().Texts[0];
    EXPECT_EQ(t.Angle, 30);
    EXPECT_TRUE(t.Border);
    EXPECT_FALSE(t.Transparent);
    EXPECT_EQ(t.Colour, TColor(0x0000FFFF));

    const QString dir = qEnvironmentVariable("CORVIX_SCREENSHOT_DIR");
    for (const char* zoom : {"50", "100", "200"}) {
        typeZoom(QString::fromLatin1(zoom));
        const QImage img = form->PaintBox()->snapshot();
        ASSERT_EQ(form->PaintBox()->rendered().texts.size(), 1);
        const QRect r = form->PaintBox()->rendered().texts[0].intersected(img.rect());
        // The box sits at the centre of the view it was inserted in, so every zoom, which keeps
        // that centre, shows it.
        ASSERT_FALSE(r.isEmpty()) << zoom;
        // Yellow fill and dark text inside the drawn rectangle.
        int yellow = 0, dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                yellow += c == QColor(255, 255, 0);
                dark += c.lightness() < 100;
            }
        EXPECT_GT(yellow, 0) << zoom;
        EXPECT_GT(dark, 0) << zoom;
        if (!dir.isEmpty())
            form->grab().save(dir + QStringLiteral("/text_%1.png").arg(QString::fromLatin1(zoom)));
    }
}

// Edit > Undo (and its tool button) is enabled while a snapshot exists and takes the last
// change back.
TEST_F(MainFormFixture, UndoFollowsTheSnapshots) {
    QAction* undo = form->action(Cmd::Undo);
    EXPECT_FALSE(undo->isEnabled());
    form->session().edit(ChangeContent, [](Document& d) {
        d.pages()[0].Texts.append(TTextBox(QStringLiteral("one")));
    });
    form->session().edit(ChangePages, [](Document& d) { d.pages().append(TPlotPage("Two")); });
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(form->TabControl()->count(), 2);
    undo->trigger();
    EXPECT_EQ(form->TabControl()->count(), 1);
    EXPECT_EQ(form->session().page().Texts.size(), 1);
    undo->trigger();
    EXPECT_TRUE(form->session().page().Texts.isEmpty());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(form->session().doc().Modified);
}

// The menus follow the rules of the command table after every change: Undo (menu item and
// tool button) after a paste answered Cancel, which took its undo step; check marks from the
// document and the view; a submenu is disabled while none of its commands is enabled.
TEST_F(MainFormFixture, MenuStateFollowsTheRules) {
    QAction* undo = form->action(Cmd::Undo);
    QToolBar* bar = form->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    ASSERT_NE(bar, nullptr);
    QWidget* undoButton = bar->widgetForAction(undo);
    ASSERT_NE(undoButton, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(undoButton->isEnabled());

    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t4\n"));
    QString asked;
    std::function<void()> cancel = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(20, cancel);
            return;
        }
        asked = box->text();
        box->button(QMessageBox::Cancel)->click();
    };
    QTimer::singleShot(20, cancel);
    form->action(Cmd::Paste)->trigger();
    EXPECT_TRUE(asked.contains("paste as data")) << asked.toStdString();
    EXPECT_TRUE(form->session().doc().plotDatas().isEmpty());
    EXPECT_TRUE(undo->isEnabled()) << "the paste took an undo step";
    EXPECT_TRUE(undoButton->isEnabled());
    undo->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(undoButton->isEnabled());
    QGuiApplication::clipboard()->clear();

    // Check marks: the document's switch, a hidden plot that is selected, and a view switch
    // that stays off through later refreshes.
    QAction* onTop = form->action(Cmd::PlotDataOnTop);
    EXPECT_TRUE(onTop->isChecked());
    form->session().edit(ChangeSettings, [](Document& d) { d.settings.PlotDataOnTop = false; });
    EXPECT_FALSE(onTop->isChecked());
    form->action(Cmd::PageGrid)->trigger();
    form->session().edit(ChangeContent, [](Document& d) {
        TPlotBox p;
        p.Visible = false;
        d.pages()[0].Plots.append(p);
    });
    EXPECT_FALSE(form->action(Cmd::PageGrid)->isChecked());
    EXPECT_FALSE(form->PaintBox()->switches().pageGrid);
    QAction* hide = form->action(Cmd::HidePlot);
    EXPECT_FALSE(hide->isChecked());
    Selection sel;
    sel.SelPlot = 0;
    form->session().setSelection(sel);
    EXPECT_TRUE(hide->isChecked());
    form->session().setSelection(Selection{});
    EXPECT_FALSE(hide->isChecked());

    // Submenus: the zoom commands and the line types work; the plot and data-set submenus
    // have no command that can run yet.
    for (const auto& [menu, sub, enabled] :
         {std::tuple{"&View", "&Zoom", true}, std::tuple{"&Format", "&Plot", false},
          std::tuple{"&Format", "&Plot Data", false}, std::tuple{"&Format", "Line &Type", true}}) {
        QMenu* m = submenu(QString::fromLatin1(menu), QString::fromLatin1(sub));
        ASSERT_NE(m, nullptr) << sub;
        EXPECT_EQ(m->isEnabled(), enabled) << sub;
        EXPECT_EQ(m->menuAction()->isEnabled(), enabled) << sub;
    }
    // A command without a handler stays disabled whatever its rule says.
    EXPECT_FALSE(form->action(Cmd::EditPlot)->isEnabled());
}

// Ctrl+F6 starts the run mode: "Run Mode" on the page, and within a second the handed-over
// numbers are in the data set a plot shows, whose ranges follow them. Nothing is asked, and
// the clipboard is emptied. Ctrl+F6 again stops it.
TEST_F(MainFormFixture, RunModeTakesHandedOverDataEverySecond) {
    form->session().edit(ChangeContent | ChangeData, [](Document& d) {
        d.pages()[0].Plots.append(TPlotBox());
        TPlotData set;
        set.Name = "Results";
        TDataArray x, y;
        x.setCells({"t", "0", "1"});
        y.Role = roleSeries;
        y.setCells({"v", "0", "1"});
        y.Plots = {TPlotRef(0, 0)};
        set.Columns = {x, y};
        set.XColumn = 0;
        d.plotDatas().append(set);
    });
    EXPECT_LT(form->session().page().Plots[0].XMax, 100);

    QAction* run = form->action(Cmd::RunMode);
    ASSERT_TRUE(run->isEnabled());
    EXPECT_EQ(run->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F6));
    EXPECT_EQ(form->action(Cmd::GetHandedOverData)->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_F5));
    run->trigger();
    EXPECT_TRUE(form->session().runMode());
    EXPECT_TRUE(form->runTimerActive());
    EXPECT_TRUE(run->isChecked());

    QGuiApplication::clipboard()->setText(
        QStringLiteral("MARRICK_DATA\n1\n2\n4\nRun 7\nt\tv\n0\t10\n250\t20\n500\t-40\n"));
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().isEmpty(), 3000);
    const TPlotData& set = form->session().doc().plotDatas().at(0);
    EXPECT_EQ(set.Name, "Run 7");
    EXPECT_EQ(set.Columns.at(1).cell(3), "-40");
    EXPECT_EQ(set.Columns.at(1).Plots, (QList<TPlotRef>{TPlotRef(0, 0)})) << "style kept";
    const TPlotBox& p = form->session().page().Plots[0];
    EXPECT_GE(p.XMax, 500.0);
    EXPECT_LE(p.YMin, -40.0);
    EXPECT_TRUE(form->statusText(1).contains("taken from the hand-over"))
        << form->statusText(1).toStdString();

    run->trigger();
    EXPECT_FALSE(form->session().runMode());
    EXPECT_FALSE(form->runTimerActive());
}

// Insert > Shape through the dialog: a solid-filled 30 × 20 mm rectangle lands on the page,
// selected and drawn; Undo takes it back.
TEST_F(MainFormFixture, InsertShapeThroughTheDialogAndUndo) {
    QTimer::singleShot(0, form.get(), [] {
        auto* dlg = qobject_cast<TShapeForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->TypeComboBox->setCurrentIndex(2);
        dlg->StyleComboBox->setCurrentIndex(0);
        dlg->WidthEdit->setText("30");
        dlg->HeightEdit->setText("20");
        dlg->OKButton->click();
    });
    form->action(Cmd::InsertShape)->trigger();
    ASSERT_EQ(form->session().page().Shapes.size(), 1);
    const TGShape& s = form->session().page().Shapes[0];
    EXPECT_EQ(s.Type, stRectangle);
    EXPECT_EQ(s.Width, 30);
    EXPECT_EQ(form->session().selection().SelShape, 0);
    form->PaintBox()->snapshot();
    ASSERT_EQ(form->PaintBox()->rendered().shapes.size(), 1);
    EXPECT_FALSE(form->PaintBox()->rendered().shapes[0].isNull());
    form->action(Cmd::Undo)->trigger();
    EXPECT_TRUE(form->session().page().Shapes.isEmpty());
}

// Insert > Image: the open dialog with the picture filter, a 40 × 30 pixel JPEG made here, the
// Image Properties dialog, OK: a 50 × 37.5 mm picture on the page, drawn; Undo takes it back.
TEST_F(MainFormFixture, InsertPictureThroughTheDialogsAndUndo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    ASSERT_TRUE(img.save(path, "JPG"));

    std::function<void()> answer = [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!files) {
            QTimer::singleShot(20, answer);
            return;
        }
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(files)->accept();
        std::function<void()> ok = [&] {
            auto* dlg = qobject_cast<TPictureForm*>(QApplication::activeModalWidget());
            if (!dlg) {
                QTimer::singleShot(20, ok);
                return;
            }
            dlg->OKButton->click();
        };
        QTimer::singleShot(20, ok);
    };
    QTimer::singleShot(20, answer);
    form->action(Cmd::InsertImage)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(form->session().page().Images.size(), 1, 3000);
    const TPlotImage& pic = form->session().page().Images[0];
    EXPECT_EQ(pic.Width, 50.0);
    EXPECT_EQ(pic.Height, 37.5);
    EXPECT_EQ(pic.FileName, path);
    EXPECT_EQ(form->session().selection().SelImage, 0);
    const QImage shot = form->PaintBox()->snapshot();
    const QRect r = form->PaintBox()->rendered().images.at(0);
    ASSERT_FALSE(r.isNull());
    const QColor mid = shot.pixelColor(r.center());
    EXPECT_GT(mid.red(), 150);
    EXPECT_LT(mid.green(), 80);
    form->action(Cmd::Undo)->trigger();
    EXPECT_TRUE(form->session().page().Images.isEmpty());
}

// File > Save As through the save dialog, then the history entry in the File menu and the
// caption; a modified document asks before File > New drops it (answered by the message box).
TEST_F(MainFormFixture, SaveAsNamesTheWindowAndFillsTheHistory) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.vtm"));
    form->session().edit(ChangeContent, [](Document& d) {
        d.pages()[0].Texts.append(TTextBox(QStringLiteral("kept")));
    });
    std::function<void()> answer = [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!files) {
            QTimer::singleShot(20, answer);
            return;
        }
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(files)->accept();
    };
    typeZoom("200");
    const ViewWindow zoomed = form->session().view();
    QTimer::singleShot(20, answer);
    form->action(Cmd::SaveAs)->trigger();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(form->session().view(), zoomed) << "saving keeps the view";
    EXPECT_EQ(form->windowTitle(), "Corvix - results.vtm");
    EXPECT_FALSE(form->session().doc().Modified);
    QAction* first = form->action(Cmd::History1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->text().endsWith("results.vtm")) << first->text().toStdString();
    EXPECT_FALSE(form->action(Cmd::History2)->isVisible());

    // Modified, then New: the question is answered No, and the document goes.
    form->session().edit(ChangeContent, [](Document& d) {
        d.pages()[0].Texts.append(TTextBox(QStringLiteral("dropped")));
    });
    std::function<void()> no = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(20, no);
            return;
        }
        box->button(QMessageBox::No)->click();
    };
    QTimer::singleShot(20, no);
    form->action(Cmd::New)->trigger();
    EXPECT_TRUE(form->session().page().Texts.isEmpty());
    EXPECT_EQ(form->windowTitle(), "Corvix");

    // The history entry opens the saved document again.
    first->trigger();
    ASSERT_EQ(form->session().page().Texts.size(), 1);
    EXPECT_EQ(form->session().page().Texts[0].Text, "kept");
}

// File > Create Files from Batch through the real dialogs: two data files chosen at once,
// metafiles asked for, the import format dialog shown in batch mode once; a document and a
// metafile beside each.
TEST_F(MainFormFixture, BatchFromTheFileMenuWritesADocumentPerDataFile) {
    QTemporaryDir dir;
    for (const char* name : {"a.txt", "b"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\t10\n2\t20\n");
    }
    form->session().edit(ChangeContent | ChangeData, [](Document& d) {
        d.pages()[0].Plots.append(TPlotBox());
        TPlotData set;
        set.Name = QStringLiteral("Template");
        TDataArray x, y;
        x.setCells({QStringLiteral("0")});
        y.setCells({QStringLiteral("0")});
        y.Role = roleSeries;
        y.Plots = {TPlotRef(0, 0)};
        set.Columns = {x, y};
        d.plotDatas().append(set);
    });
    form->session().setFileState(QString(), false);
    bool batchModeSeen = false;
    std::function<void()> format = [&] {
        auto* dlg = qobject_cast<TImportForm*>(QApplication::activeModalWidget());
        if (!dlg) {
            QTimer::singleShot(20, format);
            return;
        }
        batchModeSeen = dlg->batchMode() && dlg->PlotDataDelimiterEdit->isVisible();
        dlg->OKButton->click();
    };
    std::function<void()> no = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(20, no);
            return;
        }
        EXPECT_EQ(box->text(), "Do you want to save Metafile for each plot");
        box->button(QMessageBox::Yes)->click();
        QTimer::singleShot(20, format);
    };
    std::function<void()> choose = [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!files) {
            QTimer::singleShot(20, choose);
            return;
        }
        EXPECT_EQ(files->windowTitle(), "Select Files");
        EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFiles);
        files->setDirectory(dir.path());
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("\"a.txt\" \"b\""));
        static_cast<QDialog*>(files)->accept();
        QTimer::singleShot(20, no);
    };
    QTimer::singleShot(20, choose);
    form->action(Cmd::CreateFilesFromBatch)->trigger();
    EXPECT_TRUE(batchModeSeen);
    EXPECT_FALSE(form->ImportForm()->batchMode()) << "the dialog leaves batch mode";
    EXPECT_TRUE(QFile::exists(dir.filePath("a.vtm")));
    EXPECT_TRUE(QFile::exists(dir.filePath("b.vtm")));
    for (const char* emf : {"a.emf", "b.emf"}) {
        QFile f(dir.filePath(QString::fromLatin1(emf)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << emf;
        EXPECT_TRUE(f.read(4) == QByteArray("\x01\0\0\0", 4)) << "an EMF header record";
    }
    EXPECT_EQ(form->session().doc().FileName, dir.filePath("b.vtm"));
    EXPECT_EQ(form->windowTitle(), "Corvix - b.vtm");
    EXPECT_EQ(form->session().doc().plotDatas()[0].Columns[1].cell(1), "20");
}
