#pragma once
// The main window as the window tests use it: on the virtual printer, shown at a fixed size and
// exposed, so that commands run against a laid-out page view.
#include "ports/VirtualPrinter.h"
#include "ui/main/TMainForm.h"
#include <QCoreApplication>
#include <QTest>
#include <memory>

namespace corvix::testing {

// Nothing when the window system never exposed the window.
inline std::unique_ptr<TMainForm> shownMainForm() {
    auto form = std::make_unique<TMainForm>(std::make_unique<VirtualPrinter>());
    form->resize(900, 700);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    QCoreApplication::processEvents();
    return form;
}

} // namespace corvix::testing
