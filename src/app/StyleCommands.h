#pragma once
// The document-wide drawing settings of the Format menu: the five line types (pens of the
// plot frames, axes and grids) and their defaults, the dash pattern lengths and the default
// text font.
#include "app/EditHook.h"
#include "app/Session.h"
#include "plot/Primitives.h"
#include "ports/DialogPorts.h"
#include "ports/Ports.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace corvix {

// The five pens of Format > Line Type.
enum class DocumentPen { Border, Axes, Grid, HalfGrid, MinorGrid };

TPen& documentPen(DocumentSettings& settings, DocumentPen which);
const TPen& documentPen(const DocumentSettings& settings, DocumentPen which);

// Format > Line Type > one pen: the line properties dialog on a copy of the pen; on OK the
// pen takes the dialog's style, width and colour (no undo step: settings are not content).
// Returns whether the pen was set.
bool editDocumentPen(Session& session, DocumentPen which, const EditHook<TPen>& dialog);

// Format > Line Type > Restore Defaults...: asks first; on Yes the five pens take their
// standard values. Returns whether they did.
bool RestoreDefaults1Click(Session& session, Prompter& prompter);

// The dash lengths of the document, and the three set into the document.
DashLengths documentDash(const DocumentSettings& settings);

// The three boxes of the line styles dialog.
struct LineStyleTexts {
    QString dash, dot, space;
};
enum class LineStyleBox { None = -1, Dash = 0, Dot = 1, Space = 2 };

// What the boxes show for `lengths`: four significant digits.
LineStyleTexts lineStyleTexts(const DashLengths& lengths);
// What "Restore Defaults" writes into the boxes.
LineStyleTexts defaultLineStyleTexts();

// OK in the line styles dialog: the boxes read; a box still showing what it was filled with
// (from `shown`) gives that exact length. A box that does not hold a finite number becomes
// the box to focus, without a message; negative lengths, a dot not shorter than the dash and
// a space longer than the dash each give their message, in that order, and the box to focus
// is the last one at fault. The lengths only when nothing was at fault.
struct LineStylesCheck {
    std::optional<DashLengths> lengths;
    QStringList messages;
    LineStyleBox focus = LineStyleBox::None;
};
LineStylesCheck checkLineStyles(const LineStyleTexts& typed, const DashLengths& shown);

// Format > Line Styles...: the dialog on the document's lengths; on OK an undo step is
// taken (it holds pages and data only, so undoing it leaves the lengths as set) and the
// lengths stored. Returns whether they were.
bool LineStyles1Click(Session& session, const EditHook<DashLengths>& dialog);

// Format > Default Font...: the font dialog on the default font; on OK the default font takes
// the chosen one and the text boxes that use it are laid out again. Returns whether it did.
bool DefaultFont1Click(Session& session, ColorFontDialogPort& fonts);

} // namespace corvix
