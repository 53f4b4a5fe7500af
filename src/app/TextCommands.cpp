#include "app/TextCommands.h"

#include "base/Units.h"
#include "model/Snap.h"
#include "plot/TextBoxDrawing.h"
#include <algorithm>
#include <cmath>

namespace corvix {

TTextBox newInsertTextBox(const Session& session) {
    const Document& doc = session.doc();
    TTextBox box(QString(), doc.settings.DefaultTextFont);
    const PrinterGeometry g = session.pageGeometry();
    const ViewWindow& v = session.view();
    box.XOrig = placeMm((v.Left + v.Right) / 2 / pxPerMm(g.dpiX), doc.settings, SnapKind::Text);
    box.YOrig = placeMm((v.Top + v.Bottom) / 2 / pxPerMm(g.dpiY), doc.settings, SnapKind::Text);
    const TPlotPage& page = session.page();
    if (!page.Plots.isEmpty()) {
        const int sel = session.selection().SelPlot;
        box.Plot = sel >= 0 && sel < page.Plots.size() ? sel : 0;
        const QPointF o = page.Plots.at(box.Plot).origin();
        box.XOrig -= o.x();
        box.YOrig -= o.y();
    }
    return box;
}

bool insertText(Session& session, const TTextBox& box) {
    if (box.Text.isEmpty())
        return false;
    const int page = session.currentPage();
    int index = -1;
    session.edit(ChangeContent, [&](Document& d) {
        QList<TTextBox>& texts = d.pages()[page].Texts;
        texts.append(box);
        index = static_cast<int>(texts.size()) - 1;
        layoutTextBoxes(d, page);
    });
    Selection s = session.selection();
    s.textKind = SelTextKind::Page;
    s.SelText = index;
    s.SelImage = s.SelShape = s.SelPlot = s.SelLegend = -1;
    session.setSelection(s);
    return true;
}

bool insertTextCommand(Session& session, const TextDialogHook& dialog) {
    const std::optional<TTextBox> box = dialog(newInsertTextBox(session));
    return box && insertText(session, *box);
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
        widths.append(w + 2);
    }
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
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

} // namespace corvix
