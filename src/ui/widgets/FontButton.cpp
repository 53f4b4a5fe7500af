/*
 * Keeps a font on a push button and names it in the tool tip, refreshing the tip whenever the font
 * is set. A click runs choose(), which asks the dialog port. A chosen font is stored before
 * changed() is emitted, so a listener reading textFont() sees the new font, while setTextFont
 * alone emits nothing.
 */
#include "ui/widgets/FontButton.h"

#include "base/NumberText.h"
#include <QStringList>

namespace corvix {

FontButton::FontButton(const QString& text, ColorFontDialogPort& fonts, QWidget* parent)
    : QPushButton(text, parent), fonts_(fonts) {
    connect(this, &QPushButton::clicked, this, [this] { choose(); });
    setToolTip(describe(font_));
}

void FontButton::setTextFont(const TFont& font) {
    font_ = font;
    setToolTip(describe(font_));
}

bool FontButton::choose() {
    const std::optional<TFont> f = fonts_.chooseFont(font_);
    if (!f)
        return false;
    setTextFont(*f);
    emit changed(*f);
    return true;
}

QString FontButton::describe(const TFont& font) {
    QStringList styles;
    if (font.Style & fsBold)
        styles.append(QStringLiteral("bold"));
    if (font.Style & fsItalic)
        styles.append(QStringLiteral("italic"));
    if (font.Style & fsUnderline)
        styles.append(QStringLiteral("underline"));
    if (font.Style & fsStrikeOut)
        styles.append(QStringLiteral("strike-out"));
    // Styles follow the fixed order bold, italic, underline, strike-out; with none set, the text
    // ends after " pt".
    QString text =
        font.Name + QStringLiteral(", ") + generalText(font.Size, 4) + QStringLiteral(" pt");
    if (!styles.isEmpty())
        text += QStringLiteral(", ") + styles.join(QLatin1Char(' '));
    return text;
}

} // namespace corvix
