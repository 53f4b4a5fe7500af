// A command that runs out of memory is stopped and said at the event that ran it; the
// document, its undo steps and the program go on as they were.
#include "app/Session.h"
#include "app/Texts.h"
#include "ports/VirtualPrinter.h"
#include "ui/main/CorvixApplication.h"
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>
#include <new>

using namespace corvix;

namespace {

// Runs an edit that changes the document and then fails to allocate, as a command would.
struct GreedyCommand : QObject {
    Session& session;
    explicit GreedyCommand(Session& s) : session(s) {}
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        session.edit(ChangeContent | ChangeData, [](Document& d) {
            d.pages()[0].Texts.append(TTextBox(QStringLiteral("half done")));
            d.plotDatas().clear();
            throw std::bad_alloc();
        });
        return true;
    }
};

} // namespace

TEST(CorvixApplication, ACommandOutOfMemoryIsSaidAndChangesNothing) {
    auto* app = dynamic_cast<CorvixApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QStringList said;
    const auto keep = app->sayOutOfMemory;
    app->sayOutOfMemory = [&](const QString& text) { said << text; };

    VirtualPrinter printer;
    Session session(printer);
    session.edit(ChangeContent,
                 [](Document& d) { d.pages()[0].Texts.append(TTextBox(QStringLiteral("kept"))); });
    session.setFileState(QStringLiteral("plot.vtm"), false);
    const int undoDepth = session.undoDepth();
    const qsizetype sets = session.doc().plotDatas().size();
    const quint64 revision = session.revision();

    GreedyCommand command(session);
    QEvent run(QEvent::User);
    QCoreApplication::sendEvent(&command, &run); // through the application, as a click is

    EXPECT_EQ(said, QStringList{texts::outOfMemory()});
    ASSERT_EQ(session.doc().pages()[0].Texts.size(), 1);
    EXPECT_EQ(session.doc().pages()[0].Texts[0].Text, QStringLiteral("kept"));
    EXPECT_EQ(session.doc().plotDatas().size(), sets);
    EXPECT_EQ(session.undoDepth(), undoDepth);
    EXPECT_FALSE(session.doc().Modified);
    EXPECT_EQ(session.revision(), revision) << "nothing changed, nothing to redraw";

    // The program goes on: the next command works.
    session.edit(ChangeContent,
                 [](Document& d) { d.pages()[0].Texts.append(TTextBox(QStringLiteral("next"))); });
    EXPECT_EQ(session.doc().pages()[0].Texts.size(), 2);
    app->sayOutOfMemory = keep;
}
