/*
 * Maps the prompter port onto QMessageBox. error, warning and information show the matching box
 * with the common title, with the text passed through messageText; their int argument is ignored.
 * confirm builds the standard button set from Buttons, asks with a question box and maps the
 * pressed button back to the port's Button.
 */
#include "ui/main/QtPorts.h"

#include "ui/Texts.h"
#include <QMessageBox>

namespace corvix {

void QtPrompter::error(const QString& text, int) {
    QMessageBox::critical(parent_, texts::messageBoxTitle(), messageText(text));
}

void QtPrompter::warning(const QString& text, int) {
    QMessageBox::warning(parent_, texts::messageBoxTitle(), messageText(text));
}

void QtPrompter::information(const QString& text, int) {
    QMessageBox::information(parent_, texts::messageBoxTitle(), messageText(text));
}

Button QtPrompter::confirm(const QString& text, Buttons buttons, int) {
    // Each listed Buttons value picks the buttons shown; Ok alone shows a single button.
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok:
        set = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesCancel:
        set = QMessageBox::Yes | QMessageBox::Cancel;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case Buttons::AbortRetryIgnore:
        set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        break;
    }
    // QMessageBox returns the standard button that was pressed, which is then translated back.
    switch (QMessageBox::question(parent_, texts::messageBoxTitle(), messageText(text), set)) {
    case QMessageBox::Ok:
        return Button::Ok;
    case QMessageBox::Yes:
        return Button::Yes;
    case QMessageBox::No:
        return Button::No;
    case QMessageBox::Abort:
        return Button::Abort;
    case QMessageBox::Retry:
        return Button::Retry;
    case QMessageBox::Ignore:
        return Button::Ignore;
    default:
        // Every other result, Cancel included, comes back as Button::Cancel.
        return Button::Cancel;
    }
}

} // namespace corvix
