#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace framework {

// One step of an edit script: remove the item at `position`, or insert `to[newIndex]` at
// `position`.
struct ListEdit {
    enum class Kind { insertion, removal };
    Kind kind = Kind::insertion;
    int position = 0;
    int newIndex = -1;  // insertions only
    bool operator==(const ListEdit&) const = default;
};

// The shortest edit script from `from` to `to` of single insertions and removals (Myers' O(ND)
// difference), items compared by their keys. The steps run from the end of the list towards its
// start, so applying them one after another to `from` (removal: take out the item at the
// position; insertion: put the new item at the position) keeps every later position valid and
// ends at `to`. Any thread.
QList<ListEdit> listDiff(const QStringList& from, const QStringList& to);

// `from` with the edits applied, for callers that mirror a list (and for tests).
QStringList applyListEdits(QStringList from, const QList<ListEdit>& edits, const QStringList& to);

}  // namespace framework
