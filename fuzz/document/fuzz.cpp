// Feeds arbitrary bytes to the document reader and checks what the program relies on: the
// result always has a page, a refused or failed read says why, and a document that was read
// writes bytes that read back to the same bytes again.
#include "io/DocumentFile.h"
#include <cstdint>
#include <cstdlib>

using namespace corvix;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // No directory: pictures are never looked for beside a document here.
    const DocumentRead read = ReadDocumentBytes(bytes, QString());
    check(!read.doc.pages().isEmpty());
    if (read.error)
        check(!read.error->text.isEmpty());
    if (read.refusedNewer)
        check(read.error.has_value());
    if (read.ok()) {
        const QByteArray once = WriteDocumentBytes(read.doc);
        const DocumentRead again = ReadDocumentBytes(once, QString());
        check(again.ok());
        check(WriteDocumentBytes(again.doc) == once);
    }

    Document into = CreateData();
    const qsizetype before = into.pages().size();
    const DocumentRead merged = MergeDocumentBytes(into, bytes, QString());
    check(into.pages().size() >= before);
    if (merged.refusedNewer)
        check(into.pages().size() == before);
    return 0;
}
