#pragma once

#include <QList>
#include <QString>

namespace velmora {

// One entry of the composer's slash-command palette; `name` has no leading "/".
struct SlashCmd {
    QString name;
    QString description;

    bool operator==(const SlashCmd&) const = default;
};

// One context pill above the composer's field: a chosen skill ("skill") or file ("file"); the
// pill row also draws "directory".
struct InputContext {
    QString value;
    QString type;

    bool operator==(const InputContext&) const = default;
};

// "clear", "save", "fork", "compact", "plan", in palette order.
const QList<SlashCmd>& builtinSlashCommands();

}  // namespace velmora
