#pragma once
// The insert-text command and the helpers of the text properties dialog that need no widget.
#include "app/EditObject.h"
#include "app/Session.h"
#include "data/TPlotData.h"
#include "model/TTextBox.h"
#include <QStringList>

namespace corvix {

// The box the insert-text command opens its dialog on: every default, a copy of the
// document's default font, its origin at the centre of the view window in whole millimetres
// (with SnapText: the nearest multiple of Precision); when the page has plots it is attached
// to the selected plot (plot 0 when none is) with its origin made relative to that plot's.
TTextBox newInsertTextBox(const Session& session);

// The page's free text boxes for insertPageObject and editPageObject: laid out after a change.
extern const PageObjectList<TTextBox> kTextObjects;

// Appends a copy of `box` to the current page's Texts as one undoable step and selects it
// (every other page-object selection cleared). An empty text adds nothing: returns false.
bool insertText(Session& session, const TTextBox& box);

// Insert > Text...: the dialog on newInsertTextBox(), then insertText() on OK. Returns whether
// a box was added.
bool Text1Click(Session& session, const EditHook<TTextBox>& dialog);

// "Text From Data...": one line per cell of the set's first column; in each line every
// column's cell of that row, padded with blanks to the column's longest cell plus two. A
// column shorter than the first gives empty cells.
QStringList plotDataAsTextLines(const TPlotData& data);

// The dialog's memo and the box's Text: lines end in CR LF in the box, in LF in the memo.
QString memoTextFromBox(const QString& text);
QString boxTextFromMemo(const QString& memo);

} // namespace corvix
