/*
 * Reads and sets the document's five pens, its dash lengths and its default font. Each command
 * runs a dialog hook on the current value and changes the document through session.edit with
 * ChangeSettings only when the hook returns a value. checkLineStyles validates the three text
 * boxes of the line styles dialog, reading a box that is unchanged back as the exact length it was
 * filled from.
 */
#include "app/StyleCommands.h"

#include "app/Texts.h"
#include "base/NumberText.h"
#include <cmath>

namespace corvix {

namespace {

// Dash lengths are shown with four significant digits.
constexpr int kDashDigits = 4;

// The number in a box; a box still showing `shown` gives `exact`. Nothing for text that is not
// a finite number.
std::optional<double> lengthIn(const QString& text, double exact) {
    // The text is compared before it is parsed, so a length of 10/3 shown with four digits reads
    // back as exactly 10/3 and not as its rounding.
    if (text == generalText(exact, kDashDigits))
        return exact;
    const std::optional<double> v = parseCellNumber(text.trimmed());
    // Infinity or NaN parsed from the text count as unreadable, just like text that is no number.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

} // namespace

TPen& documentPen(DocumentSettings& settings, DocumentPen which) {
    switch (which) {
    case DocumentPen::Border:
        return settings.BorderPen;
    case DocumentPen::Axes:
        return settings.AxesPen;
    case DocumentPen::Grid:
        return settings.GridPen;
    case DocumentPen::HalfGrid:
        return settings.HalfGridPen;
    case DocumentPen::MinorGrid:
        // MinorGrid, and any value outside the five enumerators, falls through to MinorGridPen.
        break;
    }
    return settings.MinorGridPen;
}

const TPen& documentPen(const DocumentSettings& settings, DocumentPen which) {
    // The const overload reuses the mutable lookup and hands back the reference as const.
    return documentPen(const_cast<DocumentSettings&>(settings), which);
}

bool editDocumentPen(Session& session, DocumentPen which, const EditHook<TPen>& dialog) {
    // Of the pen the hook returns, only Style, Width and Color are copied back, so the pen's other
    // fields keep their document values.
    const std::optional<TPen> pen = dialog(documentPen(session.doc().settings, which));
    if (!pen)
        return false;
    session.edit(ChangeSettings, [&](Document& d) {
        TPen& p = documentPen(d.settings, which);
        p.Style = pen->Style;
        p.Width = pen->Width;
        p.Color = pen->Color;
    });
    return true;
}

bool RestoreDefaults1Click(Session& session, Prompter& prompter) {
    if (prompter.confirm(texts::restoreLineTypesQuestion(), Buttons::YesNo) != Button::Yes)
        return false;
    // The pens the program draws its marks with are constants; only the document's change.
    session.edit(ChangeSettings, [](Document& d) {
        // The standard pens are whatever a default-constructed DocumentSettings holds.
        const DocumentSettings standard;
        for (DocumentPen which : {DocumentPen::Border, DocumentPen::Axes, DocumentPen::Grid,
                                  DocumentPen::HalfGrid, DocumentPen::MinorGrid})
            documentPen(d.settings, which) = documentPen(standard, which);
    });
    return true;
}

DashLengths documentDash(const DocumentSettings& settings) {
    return DashLengths{settings.Dash, settings.Dot, settings.Space};
}

LineStyleTexts lineStyleTexts(const DashLengths& lengths) {
    return {generalText(lengths.Dash, kDashDigits), generalText(lengths.Dot, kDashDigits),
            generalText(lengths.Space, kDashDigits)};
}

LineStyleTexts defaultLineStyleTexts() {
    return {QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("2")};
}

LineStylesCheck checkLineStyles(const LineStyleTexts& typed, const DashLengths& shown) {
    LineStylesCheck r;
    const std::optional<double> dash = lengthIn(typed.dash, shown.Dash);
    const std::optional<double> dot = lengthIn(typed.dot, shown.Dot);
    const std::optional<double> space = lengthIn(typed.space, shown.Space);
    // Each unreadable box overwrites focus, so when several are unreadable the last of Dash, Dot
    // and Space wins.
    if (!dash)
        r.focus = LineStyleBox::Dash;
    if (!dot)
        r.focus = LineStyleBox::Dot;
    if (!space)
        r.focus = LineStyleBox::Space;

    // A negative length has no dash pattern to draw.
    LineStyleBox negative = LineStyleBox::None;
    if (dash && *dash < 0)
        negative = LineStyleBox::Dash;
    if (dot && *dot < 0)
        negative = LineStyleBox::Dot;
    if (space && *space < 0)
        negative = LineStyleBox::Space;
    if (negative != LineStyleBox::None) {
        r.messages << texts::negativeLineStyleLength();
        r.focus = negative;
    }
    // Example: dash 5 with dot 5 fails, because the dot must be strictly shorter; dash 5 with
    // space 5 passes, and space 6 fails.
    if (dash && dot && *dot >= *dash) {
        r.messages << texts::dotNotBelowDash();
        r.focus = LineStyleBox::Dot;
    }
    if (dash && space && *space > *dash) {
        r.messages << texts::spaceAboveDash();
        r.focus = LineStyleBox::Space;
    }
    // focus stays None only when all three boxes parsed and passed every test, so all three
    // optionals hold values here.
    if (r.focus == LineStyleBox::None)
        r.lengths = DashLengths{*dash, *dot, *space};
    return r;
}

bool LineStyles1Click(Session& session, const EditHook<DashLengths>& dialog) {
    const std::optional<DashLengths> lengths = dialog(documentDash(session.doc().settings));
    if (!lengths)
        return false;
    // The step Undo offers holds pages and data only: undoing it leaves the lengths as set.
    session.takeSnapshot();
    session.edit(ChangeSettings, [&](Document& d) {
        d.settings.Dash = lengths->Dash;
        d.settings.Dot = lengths->Dot;
        d.settings.Space = lengths->Space;
    });
    return true;
}

bool DefaultFont1Click(Session& session, ColorFontDialogPort& fonts) {
    const std::optional<TFont> font = fonts.chooseFont(session.doc().settings.DefaultTextFont);
    if (!font)
        return false;
    // The whole TFont the dialog returned replaces the default font.
    session.edit(ChangeSettings, [&](Document& d) { d.settings.DefaultTextFont = *font; });
    return true;
}

} // namespace corvix
