#pragma once
// The document file (".vtm"): one value per line in fixed number forms, CR LF line ends,
// format version first. Files of every version from 1 to 17 are read, each field only in
// the versions that hold it; version 17 is written.
//
// Encoding: Windows-1252 when every character fits and the bytes cannot be taken for
// UTF-8; otherwise the whole file is UTF-8. The reader takes a file that is valid UTF-8 as
// UTF-8 and any other as Windows-1252, so the writer never leaves a Windows-1252 file that
// happens to be valid UTF-8 with characters above 127 (that one is written as UTF-8).
//
// The reader holds the file whole and cuts its lines in place; the encoding is settled when
// the first byte above 127 turns up. The cells of long columns are built on other threads
// while the reader reads on. The writer builds the file in one buffer. The file system part
// of saving (temporary file, backup) is not here. The reader is io/DocumentReader.cpp (the
// lines and the threads building cells in io/LineSource.h), the writer io/DocumentWriter.cpp.
#include "base/Outcome.h"
#include "model/Document.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace corvix {

// What a read gives: the document as far as it was read, and why it stopped when it did.
struct DocumentRead {
    Document doc;               // FileVersion is the current version after a read
    std::optional<Error> error; // the read stopped here; doc holds what came before
    bool refusedNewer = false;  // the file is for a newer version: nothing was read
    int fileVersion = 0;        // the version the file was written in (0 when unknown)
    // Messages for the user that did not stop the read: missing or unreadable pictures
    // (each drawn as the placeholder), fits that could not be computed.
    QList<Error> warnings;

    bool ok() const { return !error && !refusedNewer; }
};

// The largest document file read: a larger one is refused before a byte is read.
inline constexpr qsizetype kMostDocumentBytes = qsizetype(1) << 30;

// Reads a document file (FileName becomes `path` unless the file was refused). The document
// has at least one page even when the read stopped before the first; pictures are looked
// for beside the document when their stored path is missing (documentDir is the directory
// of the document file). Running out of memory is an error like any other, never an abort.
DocumentRead ReadDocument(const QString& path);
DocumentRead ReadDocumentBytes(const QByteArray& bytes, const QString& documentDir);

// Appends the file's pages after the pages of `into` and its data sets after its data sets
// (their plot references moved by the former page count); the file's header settings
// replace the document's when the header was read whole. FileName, Modified and the undo stacks are
// left alone. A file for a newer version changes nothing; a read that stops part-way appends what
// it read.
DocumentRead MergeDocument(Document& into, const QString& path);
DocumentRead MergeDocumentBytes(Document& into, const QByteArray& bytes,
                                const QString& documentDir);

// The whole document as version 17 file bytes.
QByteArray WriteDocumentBytes(const Document& doc);

// Texts of the reader.
QString newerVersionMessage();
QString missingImageMessage(const QString& storedPath, const QString& documentDir);

} // namespace corvix
