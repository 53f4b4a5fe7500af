/*
 * Creates, validates and inserts free text boxes through the shared page-object helpers, with
 * kTextObjects laying out a page's boxes again after each change. It also turns a data set into
 * padded text lines and converts line endings between the dialog memo and the box. Text1Click
 * passes hasText as the acceptance test, so an empty box is not added.
 */
#include "app/TextCommands.h"

#include "plot/TextBoxDrawing.h"
#include <algorithm>
#include <cmath>

namespace corvix {

namespace {

bool hasText(const TTextBox& box) {
    return !box.Text.isEmpty();
}

} // namespace

const PageObjectList<TTextBox> kTextObjects{
    &TPlotPage::Texts, PageObjectKind::Text,
    [](Document& d, int page) { layoutTextBoxes(d, page); }};

TTextBox newInsertTextBox(const Session& session) {
    TTextBox box(QString(), session.doc().settings.DefaultTextFont);
    placeTiedToPlot(session, box, SnapKind::Text);
    return box;
}

bool insertText(Session& session, const TTextBox& box) {
    // This guard covers callers that do not go through Text1Click's hasText test.
    if (!hasText(box))
        return false;
    appendPageObject(session, kTextObjects, box);
    return true;
}

bool Text1Click(Session& session, const EditHook<TTextBox>& dialog) {
    return insertPageObject(session, kTextObjects, newInsertTextBox(session), dialog, hasText);
}

QStringList plotDataAsTextLines(const TPlotData& data) {
    QStringList lines;
    if (data.Columns.isEmpty())
        return lines;
    QList<qsizetype> widths;
    widths.reserve(data.Columns.size());
    for (const TDataArray& c : data.Columns) {
        qsizetype w = 0;
        for (qsizetype r = 0; r < c.cellCount(); ++r)
            w = std::max(w, c.cell(r).size());
        // Each column gets a gap of two blanks: a column whose longest cell has 3 characters is 5
        // wide.
        widths.append(w + 2);
    }
    // The row count comes from the first column, so cells of a longer later column past that count
    // are left out.
    const qsizetype rows = data.Columns.first().cellCount();
    lines.reserve(rows);
    for (qsizetype r = 0; r < rows; ++r) {
        QString line;
        for (qsizetype c = 0; c < data.Columns.size(); ++c) {
            const TDataArray& col = data.Columns.at(c);
            line += (r < col.cellCount() ? col.cell(r) : QString()).leftJustified(widths.at(c));
        }
        lines.append(line);
    }
    return lines;
}

QString memoTextFromBox(const QString& text) {
    QString s = text;
    // CR LF is replaced first so that it becomes one LF rather than two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString boxTextFromMemo(const QString& memo) {
    QString s = memo;
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    s.replace(QChar::LineSeparator, QLatin1Char('\n'));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Every break has been reduced to LF by this point, so each break, whatever its mix of CR and
    // LF, becomes exactly one CR LF.
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

} // namespace corvix
