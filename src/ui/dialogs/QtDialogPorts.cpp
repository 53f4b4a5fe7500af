/*
 * Implements the colour, font and select-list dialog ports with Qt dialogs that are modal over the
 * parent given at construction. TColor and QColor convert through their red, green and blue parts.
 * Fonts go through TFont, which carries a colour that QFont lacks. chooseFont therefore embeds
 * Qt's font chooser in its own dialog with a colour button and joins the two results only on OK.
 */
#include "ui/dialogs/QtDialogPorts.h"

#include "ui/Texts.h"
#include "ui/dialogs/TSelectListForm.h"
#include <QBoxLayout>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>

namespace corvix {

// Only the red, green and blue parts carry over, so QColor's alpha is left at its default.
QColor toQColor(TColor c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

TColor fromQColor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

// QColorDialog returns an invalid colour on Cancel, and that becomes an empty result.
std::optional<TColor> QtColorFontDialogPort::chooseColor(TColor initial) {
    const QColor c = QColorDialog::getColor(toQColor(initial), parent_);
    if (!c.isValid())
        return std::nullopt;
    return fromQColor(c);
}

namespace {

// A size of zero or below leaves the font at Qt's default size instead of an invalid point size.
QFont toQFont(const TFont& f) {
    QFont q(f.Name);
    if (f.Size > 0)
        q.setPointSizeF(f.Size);
    // Each TFont style bit maps to one QFont flag. fromQFont maps them back the same way.
    q.setBold(f.Style & fsBold);
    q.setItalic(f.Style & fsItalic);
    q.setUnderline(f.Style & fsUnderline);
    q.setStrikeOut(f.Style & fsStrikeOut);
    return q;
}

TFont fromQFont(const QFont& q, TColor color) {
    TFont f;
    f.Name = q.family();
    // A font without a point size, such as one set in pixels, is stored as 10 points.
    f.Size = q.pointSizeF() > 0 ? q.pointSizeF() : 10.0;
    f.Style = (q.bold() ? fsBold : 0) | (q.italic() ? fsItalic : 0) |
              (q.underline() ? fsUnderline : 0) | (q.strikeOut() ? fsStrikeOut : 0);
    f.Color = color;
    return f;
}

} // namespace

std::optional<TFont> QtColorFontDialogPort::chooseFont(const TFont& initial) {
    // The dialog lives on the stack, so the embedded chooser and the buttons it owns are destroyed
    // when the function returns.
    QDialog dlg(parent_);
    dlg.setWindowTitle(texts::fontCaption());
    auto* main = new QVBoxLayout(&dlg);
    // The chooser itself, embedded, so that the colour can sit beside it.
    auto* chooser = new QFontDialog(toQFont(initial), &dlg);
    // Qt::Widget makes the QFontDialog a child widget inside dlg instead of a window of its own.
    chooser->setWindowFlags(Qt::Widget);
    // NoButtons removes the chooser's own OK and Cancel, because dlg supplies them. The built-in
    // dialog is required because a native one cannot be embedded.
    chooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    main->addWidget(chooser);
    // The colour is kept separately from the chooser and captured by reference. Both lambdas only
    // run during dlg.exec(), while this local still exists.
    TColor color = initial.Color;
    auto* colorButton = new QPushButton(QStringLiteral("&Colour..."), &dlg);
    auto showColor = [colorButton, &color] {
        colorButton->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; }").arg(toQColor(color).name()));
    };
    showColor();
    // Cancelling the nested colour dialog leaves the earlier colour and the button's text colour
    // as they were.
    QObject::connect(colorButton, &QPushButton::clicked, &dlg, [&] {
        const QColor c = QColorDialog::getColor(toQColor(color), &dlg);
        if (c.isValid()) {
            color = fromQColor(c);
            showColor();
        }
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    // ActionRole places the colour button in the same box as OK and Cancel without it closing the
    // dialog.
    buttons->addButton(colorButton, QDialogButtonBox::ActionRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    main->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // The font is read only on OK and combined with the colour that was last chosen.
    return fromQFont(chooser->currentFont(), color);
}

std::optional<int> QtSelectListPort::selectFromList(const QString& caption,
                                                    const QStringList& items, int selected) {
    // A fresh form is built for each call and is modal over parent_.
    TSelectListForm form(parent_);
    return form.run(caption, items, selected);
}

} // namespace corvix
