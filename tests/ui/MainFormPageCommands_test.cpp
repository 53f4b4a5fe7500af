// Snap Setup, Page Name and About from the main window's menus and tool bar, through their
// real dialogs; the title window at start-up when the program asks for it.
#include "ports/VirtualPrinter.h"
#include "ui/MainFormFixture.h"
#include "ui/WhenModal.h"
#include "ui/dialogs/TPageNameForm.h"
#include "ui/dialogs/TSnapSetupForm.h"
#include "ui/dialogs/TTitleForm.h"
#include "ui/main/TMainForm.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace corvix;
using corvix::testing::whenModal;

namespace {

// Each test gets a shown main window with an empty document, and drives the dialogs through
// whenModal handlers armed before the command that opens them.
struct PageCommandsFixture : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        form = corvix::testing::shownMainForm();
        ASSERT_TRUE(form);
    }
};

// Set CORVIX_SCREENSHOT_DIR to a folder to look at the dialogs as a user sees them.
void keepShot(QWidget* w, const char* name) {
    // A picture is saved only when the variable names a folder; for example, snap_setup.png is
    // written into that folder.
    if (const QString dir = qEnvironmentVariable("CORVIX_SCREENSHOT_DIR"); !dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

TEST_F(PageCommandsFixture, SnapSetupFromTheMenuAndTheToolButton) {
    QAction* snap = form->action(Cmd::SnapSetup);
    ASSERT_TRUE(snap->isEnabled());
    EXPECT_EQ(snap->text(), "&Snap Setup...");

    // Cancel: nothing stored, nothing modified.
    whenModal<TSnapSetupForm>([](TSnapSetupForm* dlg) {
        dlg->PrecisionSpinEdit->setValue(20);
        dlg->CancelButton->click();
    });
    snap->trigger();
    EXPECT_EQ(form->session().doc().settings.Precision, 5);
    EXPECT_FALSE(form->session().doc().Modified);

    // OK from the tool button: stored, modified, no undo step.
    QToolBar* bar = form->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    ASSERT_NE(bar, nullptr);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(snap));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "Snap Setup");
    // The dialog reopens on the stored 5, and each click flips one snap switch, which then reads
    // back as SnapText on and SnapPlot off.
    whenModal<TSnapSetupForm>([](TSnapSetupForm* dlg) {
        EXPECT_EQ(dlg->PrecisionSpinEdit->value(), 5);
        dlg->PrecisionSpinEdit->setValue(10);
        dlg->SnapTextCheckBox->click();
        dlg->SnapPlotCheckBox->click();
        keepShot(dlg, "snap_setup.png");
        dlg->OKButton->click();
    });
    button->click();
    const DocumentSettings& s = form->session().doc().settings;
    EXPECT_EQ(s.Precision, 10);
    EXPECT_TRUE(s.SnapText);
    EXPECT_FALSE(s.SnapPlot);
    EXPECT_TRUE(form->session().doc().Modified);
    // Snap settings mark the document modified yet take no undo step, so Undo stays disabled.
    EXPECT_FALSE(form->action(Cmd::Undo)->isEnabled());
}

TEST_F(PageCommandsFixture, PageNameRenamesTheTabAndUndoBringsTheOldNameBack) {
    QAction* name = form->action(Cmd::PageName);
    ASSERT_TRUE(name->isEnabled());
    // A plot is added first, so the undo below can be seen to revert only the rename and to leave
    // that one plot.
    form->session().edit(ChangeContent, [](Document& d) { d.pages()[0].Plots.append(TPlotBox()); });

    whenModal<TPageNameForm>([](TPageNameForm* dlg) {
        EXPECT_EQ(dlg->Edit->text(), "Page 1");
        keepShot(dlg, "page_name.png");
        // The tab typed between the two words is stored as a space, which gives Runs March in both
        // the page and its tab.
        dlg->Edit->setText(QStringLiteral("Runs\tMarch"));
        dlg->OKButton->click();
    });
    name->trigger();
    EXPECT_EQ(form->session().page().Name, "Runs March");
    EXPECT_EQ(form->TabControl()->tabText(0), "Runs March");
    EXPECT_TRUE(form->session().doc().Modified);

    form->action(Cmd::Undo)->trigger();
    EXPECT_EQ(form->TabControl()->tabText(0), "Page 1");
    EXPECT_EQ(form->session().page().Plots.size(), 1) << "only the rename is undone";

    whenModal<TPageNameForm>([](TPageNameForm* dlg) {
        dlg->Edit->setText(QStringLiteral("dropped"));
        dlg->CancelButton->click();
    });
    // The undo depth is taken before a cancelled rename, which must leave it unchanged.
    const int depth = form->session().undoDepth();
    name->trigger();
    EXPECT_EQ(form->TabControl()->tabText(0), "Page 1");
    EXPECT_EQ(form->session().undoDepth(), depth);
}

TEST_F(PageCommandsFixture, AboutShowsTheTitleModallyAndStartUpOnlyWhenAsked) {
    EXPECT_EQ(form->findChild<TTitleForm*>(), nullptr) << "not asked for at start-up";

    QString version;
    bool modal = false;
    // The handler notes the label and whether the title is modal, then closes it with Escape.
    whenModal<TTitleForm>([&](TTitleForm* dlg) {
        version = dlg->Label->text();
        modal = dlg->isModal();
        keepShot(dlg, "title.png");
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    form->action(Cmd::About)->trigger();
    EXPECT_EQ(version, "Version - 18.07.07 - FV17");
    EXPECT_TRUE(modal);
    // After closing, the title window is still a child of the main window, hidden and with its
    // timer stopped.
    TTitleForm* title = form->findChild<TTitleForm*>();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->isVisible());
    EXPECT_FALSE(title->Timer->isActive());

    // The program asks for it: shown with the window, not modal, and a click closes it.
    TMainForm started(std::make_unique<VirtualPrinter>());
    started.setShowTitleAtStart(true);
    started.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&started));
    TTitleForm* splash = started.findChild<TTitleForm*>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->isModal());
    // No modal widget is active, so the title does not block the main window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(splash->Timer->isActive());
    // A click on the picture hides the title and stops its timer.
    QTest::mouseClick(splash->Picture, Qt::LeftButton);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(splash->Timer->isActive());
}
