/*
 * Builds the empty starting document: the current file version and a single page named by
 * texts::firstPageName().
 */
#include "model/Document.h"

#include "model/Texts.h"

namespace corvix {

Document CreateData() {
    Document doc;
    doc.FileVersion = kFileVersion;
    doc.content.Pages.append(TPlotPage(texts::firstPageName()));
    return doc;
}

} // namespace corvix
