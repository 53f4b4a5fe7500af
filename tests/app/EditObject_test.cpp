// Editing an object of the page through its dialog: OK replaces it in one undo
// step and selects it alone; Cancel and an index the page does not have change
// nothing. The same for texts, shapes and pictures.
#include "app/ImageCommands.h"
#include "app/ShapeCommands.h"
#include "app/TextCommands.h"
#include "ports/VirtualPrinter.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// One object of each kind on the page, with a plot selected and a data set
// chosen.
void fill(Session& session) {
    session.edit(ChangeContent, [](Document& d) {
        TPlotPage& p = d.pages()[0];
        p.Plots = {TPlotBox()};
        TTextBox t(QStringLiteral("old"), d.settings.DefaultTextFont);
        p.Texts = {t, t};
        p.Shapes = {TGShape(), TGShape()};
        p.Images = {TPlotImage(), TPlotImage()};
    });
    Selection s;
    s.SelPlot = 0;
    s.SelPlotData = 0;
    session.setSelection(s);
}

template <typename T>
void checkEdit(const PageObjectList<T>& kind, const std::function<void(T&)>& change) {
    VirtualPrinter printer;
    Session session(printer);
    fill(session);
    const Content before = session.doc().content;
    const int depth = session.undoDepth();

    // Cancel, and an index the page does not have: nothing changes, no dialog for
    // the latter.
    int dialogs = 0;
    EXPECT_FALSE(editPageObject<T>(session, kind, 1, [&](const T&) {
        ++dialogs;
        return std::nullopt;
    }));
    EXPECT_FALSE(editPageObject<T>(session, kind, 2, [&](const T& o) {
        ++dialogs;
        return o;
    }));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(session.doc().content, before);
    EXPECT_EQ(session.undoDepth(), depth);

    // OK: the dialog's value replaces object 1 only, one undo step, selected
    // alone.
    T edited = (session.page().*kind.list).at(1);
    change(edited);
    EXPECT_TRUE(editPageObject<T>(session, kind, 1, [&](const T& offered) {
        EXPECT_EQ(offered, (before.Pages.at(0).*kind.list).at(1));
        return std::optional<T>(edited);
    }));
    EXPECT_EQ((session.page().*kind.list).at(1), edited);
    EXPECT_EQ((session.page().*kind.list).at(0), (before.Pages.at(0).*kind.list).at(0));
    EXPECT_EQ(session.undoDepth(), depth + 1);
    EXPECT_EQ(session.selection().ref(), (PageObjectRef{kind.kind, 1}));
    EXPECT_EQ(session.selection().SelPlotData, 0); // the tree's choice stays
    session.undo();
    EXPECT_EQ(session.doc().content, before);
}

} // namespace

TEST(EditObject, TextsShapesAndPictures) {
    {
        SCOPED_TRACE("text");
        checkEdit<TTextBox>(kTextObjects, [](TTextBox& t) { t.Text = QStringLiteral("new"); });
    }
    {
        SCOPED_TRACE("shape");
        checkEdit<TGShape>(kShapeObjects, [](TGShape& s) { s.Width = 42; });
    }
    {
        SCOPED_TRACE("picture");
        checkEdit<TPlotImage>(kImageObjects, [](TPlotImage& i) { i.Border = !i.Border; });
    }
}
