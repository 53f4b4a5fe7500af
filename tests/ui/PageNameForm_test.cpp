// The page name dialog: the name in a focused, selected edit; OK hands back what was typed.
#include "ui/WhenModal.h"
#include "ui/dialogs/TPageNameForm.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvix;
using corvix::testing::whenModal;

TEST(PageNameForm, ShowsTheNameFocusedAndReturnsTheTypedText) {
    TPageNameForm form;
    EXPECT_EQ(form.windowTitle(), "Page Name");
    ASSERT_NE(form.HelpButton, nullptr);
    EXPECT_TRUE(form.HelpButton->isHidden()) << "no help port";

    QString focusedName;
    bool allSelected = false;
    // The lambda is registered before run(), which only returns once OK or Cancel closes the
    // dialog, so the checks and typing happen while it is open.
    whenModal<TPageNameForm>([&](TPageNameForm*) {
        focusedName =
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // The whole name must be selected so typing replaces it: "Page 3" becomes "Results", not
        // "Page 3Results".
        allSelected = form.Edit->selectedText() == "Page 3";
        // Typing replaces the selected name.
        QTest::keyClicks(form.Edit, QStringLiteral("Results"));
        form.OKButton->click();
    });
    EXPECT_EQ(form.run(QStringLiteral("Page 3")), std::optional<QString>("Results"));
    EXPECT_EQ(focusedName, "Edit");
    EXPECT_TRUE(allSelected);

    whenModal<TPageNameForm>([&](TPageNameForm*) {
        form.Edit->setText(QStringLiteral("dropped"));
        form.CancelButton->click();
    });
    // Cancel returns nullopt even though the edit text was changed.
    EXPECT_EQ(form.run(QStringLiteral("Page 3")), std::nullopt);
}
