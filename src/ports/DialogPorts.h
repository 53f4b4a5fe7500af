#pragma once
// The common dialogs that object dialogs open from inside themselves: colour, font and the
// select-list dialog. The widgets implement them, tests fake them, so that a dialog can be
// driven to the end without a second modal window.
#include "base/Types.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace corvix {

class ColorFontDialogPort {
  public:
    virtual ~ColorFontDialogPort() = default;
    // The colour dialog (solid colours) on `initial`; nothing when cancelled.
    virtual std::optional<TColor> chooseColor(TColor initial) = 0;
    // The font dialog (face, style, size in points and colour) on `initial`; nothing when
    // cancelled.
    virtual std::optional<TFont> chooseFont(const TFont& initial) = 0;
};

class SelectListPort {
  public:
    virtual ~SelectListPort() = default;
    // The select-list dialog captioned `caption` on `items` with item `selected` chosen (-1:
    // none); the index chosen on OK, nothing on Cancel.
    virtual std::optional<int> selectFromList(const QString& caption, const QStringList& items,
                                              int selected) = 0;
};

} // namespace corvix
