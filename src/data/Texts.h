/*
 * Builds the data layer's fixed texts and messages as inline functions that return QString.
 * Messages fill their placeholders with QString::arg. Byte limits are shown in whole megabytes by
 * shifting right by 20. Import messages take the phrase built by importSource(), so one text
 * serves both files and pasted text.
 */
#pragma once
// Every message and fixed text of the data layer, in one place.
#include <QString>

namespace corvix::texts {

// Names and markers.
inline QString plotDataName(qsizetype number) {
    // The number is shown as given: 3 gives "Plot Data 3".
    return QStringLiteral("Plot Data ") + QString::number(number);
}
inline QString endOfTable() {
    return QStringLiteral("END_OF_TABLE");
}
inline QString formulaErrorCell() {
    return QStringLiteral("error");
}
inline QString seriesTemplateFilter() {
    return QStringLiteral("Series Template (*.stm)");
}

// Files.
inline QString fileNotFound(const QString& path) {
    return QStringLiteral("File not found: \"%1\".").arg(path);
}
inline QString fileIsFolder(const QString& path) {
    return QStringLiteral("\"%1\" is a folder, not a file.").arg(path);
}
inline QString notRegularFile(const QString& path, const QString& kind) {
    // The two-argument arg fills %1 and %2 in one pass, so a path that contains "%2" is not
    // replaced a second time.
    return QStringLiteral("\"%1\" is %2, not a regular file: only regular files are read.")
        .arg(path, kind);
}
inline QString cannotOpenFile(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot open the file \"%1\": %2.").arg(path, reason);
}
inline QString cannotReadFile(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot read the file \"%1\": %2.").arg(path, reason);
}
inline QString cannotWriteFile(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot write the file \"%1\": %2.").arg(path, reason);
}

// Refused imports of delimited text. `source` names what was read: importSource().
inline QString importSource(const QString& path) {
    // An empty path means the text was not read from a file; "a.txt" gives: the file "a.txt".
    return path.isEmpty() ? QStringLiteral("the text")
                          : QStringLiteral("the file \"%1\"").arg(path);
}
inline QString importTooManyColumns(const QString& source, int most) {
    // The chained arg calls fill %1 with the source and then %2 with the limit, so 16384 appears
    // as "16384".
    return QStringLiteral("Cannot import %1: a line has more than %2 columns, the most a data "
                          "set holds. Nothing was imported.")
        .arg(source)
        .arg(most);
}
inline QString importTooLarge(const QString& source, qint64 mostBytes) {
    // The shift divides by 1048576 and drops the remainder: 67108864 shows as 64, and 1572864 (1.5
    // MB) shows as 1.
    return QStringLiteral("Cannot import %1: it is larger than %2 MB, the most that is imported "
                          "at once. Nothing was imported.")
        .arg(source)
        .arg(mostBytes >> 20);
}
inline QString importTooManyCells(const QString& source) {
    return QStringLiteral("Cannot import %1: its short lines under a very wide one would be "
                          "filled up with far more empty cells than it holds. Nothing was "
                          "imported.")
        .arg(source);
}
inline QString importNotText(const QString& source) {
    return QStringLiteral("Cannot import %1: it holds NUL bytes, so it is not text (text is read "
                          "as UTF-8, as UTF-16 with a byte-order mark, or as Windows-1252). "
                          "Nothing was imported.")
        .arg(source);
}
inline QString importOutOfMemory(const QString& source) {
    return QStringLiteral("Cannot import %1: there is not enough memory. Nothing was imported.")
        .arg(source);
}

// A hand-over that was not taken whole.
inline QString handOverTooManyColumns(int table, int most) {
    // The table number is shown exactly as the caller passes it.
    return QStringLiteral("Table %1 of the hand-over has more than %2 columns, the most a data "
                          "set holds: it was not taken, nor any table after it.")
        .arg(table)
        .arg(most);
}
inline QString handOverCutShort(int table) {
    return QStringLiteral("Table %1 of the hand-over asks for far more cells than the text "
                          "holds: it was not taken, nor any table after it.")
        .arg(table);
}
inline QString handOverTooLarge(qint64 mostBytes) {
    // The byte limit becomes whole megabytes by the same shift.
    return QStringLiteral("The hand-over is larger than %1 MB, the most that is imported at "
                          "once: nothing was taken.")
        .arg(mostBytes >> 20);
}
inline QString handOverOutOfMemory() {
    return QStringLiteral("There is not enough memory to read the hand-over: nothing was taken.");
}

// Reading a stored text file (series templates; the same record forms as documents).
inline QString readBeyondEnd(const QString& where) {
    return QStringLiteral("Read beyond end of file (%1).").arg(where);
}
inline QString invalidNumber(const QString& where, int line) {
    return QStringLiteral("Invalid numeric input in line %1 (%2).").arg(line).arg(where);
}
inline QString valueOutOfRange(const QString& where, int line) {
    return QStringLiteral("Value out of range in line %1 (%2).").arg(line).arg(where);
}
inline QString templateTooLarge(const QString& path, qint64 mostBytes) {
    // The path fills %1 and the shifted limit fills %2.
    return QStringLiteral("Cannot read the series template \"%1\": it is larger than %2 MB, far "
                          "more than the styles of the most columns a data set holds.")
        .arg(path)
        .arg(mostBytes >> 20);
}
inline QString templateOutOfMemory(const QString& path) {
    return QStringLiteral("Cannot read the series template \"%1\": there is not enough memory.")
        .arg(path);
}
inline QString defaultTemplateNotFound(const QString& fileName) {
    // Built by concatenation, so the file name goes in literally.
    return QStringLiteral("Default template file: ") + fileName +
           QStringLiteral(" not found. Using standard settings.");
}

// Formula faults: each ends the formula command.
inline QString faultSqrtNegative() {
    return QStringLiteral("Invalid floating point operation: square root of a negative number.");
}
inline QString faultLnNegative() {
    return QStringLiteral("Invalid floating point operation: logarithm of a negative number.");
}
inline QString faultLnZero() {
    return QStringLiteral("Floating point division by zero: logarithm of 0.");
}
inline QString faultNegativeBase() {
    return QStringLiteral("Invalid floating point operation: negative base of \"^\".");
}
inline QString faultExpOverflow() {
    return QStringLiteral("Floating point overflow: the result of EXP is too large.");
}
inline QString faultFactOverflow() {
    return QStringLiteral("Floating point overflow: the result of FACT is too large.");
}
inline QString faultPowerOverflow() {
    return QStringLiteral("Floating point overflow: the result of \"^\" is too large.");
}
inline QString formulaTooDeep(int limit) {
    return QStringLiteral("The formula is nested too deeply (more than %1 levels).").arg(limit);
}
inline QString noSuchColumn(int column) {
    // Callers pass a 0-based index and the message counts from 1: index 4 is shown as "column 5".
    return QStringLiteral("The data set has no column %1.").arg(column + 1);
}

} // namespace corvix::texts
