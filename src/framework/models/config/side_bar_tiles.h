#pragma once

#include <QString>

namespace framework {

// One entry of the shell's sidebar. `key` is the route name of its page ("dashboard",
// "project", …); it decides whether the account may see the tile.
struct SideBarTiles {
    QString icon;  // kit icon name
    QString label;
    QString key;

    bool operator==(const SideBarTiles&) const = default;
};

}  // namespace framework
