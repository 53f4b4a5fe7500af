/*
 * Connects the output commands to the page renderers and to the platform ports bundled in
 * OutputPorts. Each command asks through a hook or port (dialog, file name, print choice), returns
 * quietly on cancel, runs slow rendering under the optional busy runner, and reports any Error
 * through the prompter. The clipboard-page dialog and the printer setup write back into the
 * current page through Session::edit; only the first makes an undo step. Commands that write a
 * file return a status text for the window.
 */
#include "app/OutputCommands.h"

#include "app/FileCommands.h"
#include "app/Texts.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace corvix {

namespace {

// An empty BusyRunner is allowed: the work then runs directly, with no busy sign.
void runBusy(const OutputPorts& c, const std::function<void()>& work) {
    if (c.busy)
        c.busy(work);
    else
        work();
}

void showError(OutputPorts& c, const Error& e) {
    c.prompter.error(e.text, e.helpTopic);
}

// The chosen file name with `extension` added when it has none.
QString withExtension(const QString& path, const QString& extension) {
    // Only a missing suffix is filled in: "plot" becomes "plot.pdf", while "plot.png" stays as
    // typed, and exportPages then picks the format from that suffix, not from the dialog's choice.
    return QFileInfo(path).suffix().isEmpty() ? path + extension : path;
}

QList<int> allPages(const Document& doc) {
    QList<int> pages;
    for (int i = 0; i < doc.pages().size(); ++i)
        pages << i;
    return pages;
}

} // namespace

// The page keeps PageExtents as a number; any nonzero value reads as true, and storeInto writes it
// back as 1 or 0.
PageCopyExtents PageCopyExtents::of(const TPlotPage& page) {
    PageCopyExtents v;
    v.XMin = page.XMin;
    v.YMin = page.YMin;
    v.XMax = page.XMax;
    v.YMax = page.YMax;
    v.L = page.L;
    v.T = page.T;
    v.R = page.R;
    v.B = page.B;
    v.Rotate = page.Rotate;
    v.PageExtents = page.PageExtents != 0;
    return v;
}

void PageCopyExtents::storeInto(TPlotPage& page) const {
    page.XMin = XMin;
    page.YMin = YMin;
    page.XMax = XMax;
    page.YMax = YMax;
    page.L = L;
    page.T = T;
    page.R = R;
    page.B = B;
    page.Rotate = Rotate;
    page.PageExtents = PageExtents ? 1 : 0;
}

QString ExportChoice::filter() const {
    switch (format) {
    case Svg:
        return QStringLiteral("SVG Picture (*.svg);;All files (*)");
    case Png:
        return QStringLiteral("PNG Picture (*.png);;All files (*)");
    case Emf:
        return QStringLiteral("Enhanced Metafile (*.emf);;All files (*)");
    // The default case covers Pdf and any format value outside the enum.
    default:
        return QStringLiteral("PDF Document (*.pdf);;All files (*)");
    }
}

QString ExportChoice::extension() const {
    static const char* const kExtensions[] = {".pdf", ".svg", ".png", ".emf"};
    // A format outside 0..3 falls back to ".pdf", as filter() does.
    return QLatin1String(kExtensions[format >= Pdf && format <= Emf ? format : Pdf]);
}

QList<int> listPagesToPrint(const PrintRequest& request, int currentPage, int pageCount) {
    QList<int> out;
    // No pages gives an empty list whatever the choice; this also keeps the clamp below from
    // getting the empty range 0..−1.
    if (pageCount <= 0)
        return out;
    switch (request.choice) {
    case PrintChoice::All:
        for (int i = 0; i < pageCount; ++i)
            out << i;
        break;
    case PrintChoice::Selection:
    case PrintChoice::CurrentPage:
        // The current page is clamped into range: with 5 pages, −1 gives index 0 and 9 gives index
        // 4. Selection prints that same single page.
        out << std::clamp(currentPage, 0, pageCount - 1);
        break;
    case PrintChoice::Range: {
        // A range of 0..0 is the dialog's "no range chosen": all pages.
        const int first = request.from <= 0 ? 1 : request.from;
        // Pages are counted from 1 here and turned into indices below. Example on 5 pages: 2..9
        // gives indices 1..4; 7..9 gives an empty list, since first then exceeds last.
        const int last = request.to <= 0 ? pageCount : std::min(request.to, pageCount);
        for (int i = first; i <= last; ++i)
            out << i - 1;
        break;
    }
    }
    return out;
}

QString namePrintFile(const Document& doc) {
    const QString& name = doc.FileName;
    // An untitled document has no folder of its own, so the home folder is used.
    if (name.isEmpty())
        return QDir::home().filePath(QStringLiteral("Corvix.pdf"));
    const QFileInfo info(name);
    // completeBaseName drops only the last suffix: "/data/run.v2.cvx" gives "/data/run.v2.pdf".
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

PageCopyPicture measurePageCopyPicture(const Session& session, int page) {
    const PrinterGeometry g = session.pageGeometry(page);
    PageCopyPicture picture;
    // Device units to millimetres: at 600 dpi one unit is 25.4 / 600 ≈ 0.042 mm, so a 4960-unit
    // paper width is about 210 mm.
    const double mmX = 25.4 / g.dpiX, mmY = 25.4 / g.dpiY;
    picture.paper = QSizeF(g.paper.width() * mmX, g.paper.height() * mmY);
    picture.printable = QRectF(g.offsetX * mmX, g.offsetY * mmY, g.printable.width() * mmX,
                               g.printable.height() * mmY);
    // A page with no objects leaves `objects` as the default empty rectangle.
    if (const std::optional<QRect> o = pageObjectExtents(session.doc(), page, g))
        picture.objects =
            QRectF(o->left() * mmX, o->top() * mmY, o->width() * mmX, o->height() * mmY);
    return picture;
}

Outcome<void> writePageMetafile(const Session& session, const QString& path) {
    const int page = session.currentPage();
    return SaveMetafile(session.doc(), page, session.pageGeometry(page), path);
}

QString SaveMetafile1Click(OutputPorts& c) {
    const std::optional<QString> chosen = c.files.saveFile(
        texts::exportMetafileTitle(), texts::metafileFilter(), dialogDirectory(c.session));
    if (!chosen)
        return {};
    // The chosen name gets ".emf" only when it has no suffix at all.
    const QString path = withExtension(*chosen, QStringLiteral(".emf"));
    const Outcome<void> r = writePageMetafile(c.session, path);
    if (!r.ok()) {
        showError(c, r.error());
        return {};
    }
    return texts::fileWritten(QDir::toNativeSeparators(path));
}

QString ExportPages1Click(OutputPorts& c, const ExportDialogHook& dialog) {
    const Document& doc = c.session.doc();
    const std::optional<ExportChoice> choice = dialog(doc.pages().size());
    if (!choice)
        return {};
    const std::optional<QString> chosen =
        c.files.saveFile(texts::exportPagesTitle(), choice->filter(), dialogDirectory(c.session));
    if (!chosen)
        return {};
    const QString path = withExtension(*chosen, choice->extension());
    // With allPages every index goes to exportPages, which refuses more than one page for any
    // format but PDF.
    const QList<int> pages = choice->allPages ? allPages(doc) : QList<int>{c.session.currentPage()};
    Outcome<void> r;
    // r is set inside the lambda and read after runBusy returns, so the busy runner has to call
    // the work before it returns.
    runBusy(c, [&] { r = exportPages(doc, pages, c.session.printer(), path, choice->dpi); });
    if (!r.ok()) {
        showError(c, r.error());
        return {};
    }
    return texts::fileWritten(QDir::toNativeSeparators(path));
}

void CopytoClipboard1Click(OutputPorts& c) {
    const int page = c.session.currentPage();
    const Outcome<void> r =
        CopyPagetoClipboard(c.session.doc(), page, c.session.pageGeometry(page), c.clipboard);
    if (!r.ok())
        showError(c, r.error());
}

void CopyAllPagestoClipboardClick(OutputPorts& c) {
    const Document& doc = c.session.doc();
    // Both results are filled inside the busy work and read after it; they start as errors.
    Outcome<QByteArray> pdf = makeError(QString());
    Outcome<PagePicture> first = makeError(QString());
    runBusy(c, [&] {
        pdf = pagesPdf(doc, allPages(doc), c.session.printer());
        first = pageClipboardPicture(doc, 0, c.session.pageGeometry(0));
    });
    if (!pdf.ok()) {
        showError(c, pdf.error());
        return;
    }
    // Only the PDF decides success: if the first page's pictures fail, the PDF still goes on the
    // clipboard with empty picture forms.
    if (first.ok())
        c.clipboard.setPictures(pdf.value(), first.value().emf, first.value().svg,
                                first.value().png);
    else
        c.clipboard.setPictures(pdf.value(), QByteArray(), QByteArray(), QByteArray());
}

void PageCopyExtents1Click(OutputPorts& c, const PageCopyDialogHook& dialog) {
    const int page = c.session.currentPage();
    const PageCopyExtents now = PageCopyExtents::of(c.session.page());
    const std::optional<PageCopyExtents> v = dialog(now, measurePageCopyPicture(c.session, page));
    // Cancel and an unchanged dialog both return before any edit, so no undo step is recorded.
    if (!v || *v == now)
        return;
    // `page` was taken before the dialog, so the values go to the page the dialog was opened on.
    c.session.edit(ChangeContent, [&](Document& d) { v->storeInto(d.pages()[page]); });
}

void Print1Click(OutputPorts& c, PrintPort& print) {
    const Document& doc = c.session.doc();
    const int count = doc.pages().size();
    const std::optional<PrintRequest> request =
        print.choosePages(count, pageOrientation(c.session.page().Orientation), namePrintFile(doc));
    if (!request)
        return;
    // The print job gets page indices from 0, in the order listPagesToPrint builds them.
    const QList<int> pages = listPagesToPrint(*request, c.session.currentPage(), count);
    std::optional<Error> e;
    runBusy(c, [&] { e = print.print(doc, pages); });
    if (e)
        showError(c, *e);
}

bool PrinterSetup1Click(OutputPorts& c, PrintPort& print) {
    const std::optional<Orientation> o = print.setUp(pageOrientation(c.session.page().Orientation));
    if (!o)
        return false;
    const int page = c.session.currentPage();
    // The last argument, false, keeps this edit out of the undo history; the orientation is stored
    // as its enum number.
    c.session.edit(
        ChangeContent, [&](Document& d) { d.pages()[page].Orientation = std::uint8_t(*o); }, false);
    return true;
}

} // namespace corvix
