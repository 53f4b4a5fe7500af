#pragma once
// The File menu's list of the four documents used last, most recent first, and the captions
// its entries show.
#include <QString>
#include <QStringList>

namespace corvix {

constexpr int kFileHistorySize = 4;

// Moves `fileName` to the top of `history` (adding it when new, also when empty: merging into
// an untitled document records the untitled state), keeping at most four entries. Entries are
// compared exactly, so names differing in letter case are both kept.
void SetFileHistoryStrings(QStringList& history, const QString& fileName);

// The menu caption of a path: a path under 41 characters whole; a longer one as its start,
// "..." and the separator with the file name, in at most 40 characters where the name allows
// (at least the path's first 3 characters are kept). The separator is the one the path uses.
QString ShortFileHistoryString(const QString& path);

} // namespace corvix
