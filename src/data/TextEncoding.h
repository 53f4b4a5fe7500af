#pragma once
// Text of stored files: written in Windows-1252 when every character fits, else as UTF-8;
// read as UTF-8 when the bytes are valid UTF-8, else as Windows-1252.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <string>

namespace corvix {

QString decodeWindows1252(QByteArrayView bytes);
bool fitsWindows1252(QStringView text);
// Characters that do not fit become "?"; check fitsWindows1252 first.
QByteArray encodeWindows1252(QStringView text);

// Appends the UTF-8 form of Windows-1252 bytes.
void appendUtf8From1252(QByteArrayView bytes, std::string& out);

// True when every byte is below 0x80.
bool isAscii(QByteArrayView bytes);

// UTF-8 (a byte-order mark dropped) when valid, else Windows-1252.
QString decodeFileText(QByteArrayView bytes);
// Windows-1252 when every character fits, else UTF-8.
QByteArray encodeFileText(QStringView text);

// Lines ended by CR LF, LF or CR; a line end at the very end opens no further line.
QStringList splitTextLines(const QString& text);

} // namespace corvix
