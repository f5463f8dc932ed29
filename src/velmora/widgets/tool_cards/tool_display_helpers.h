#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace framework {
struct ColorScheme;
}

namespace velmora {

// How the tool-call timeline names, describes and marks one tool call. Pure functions of their
// arguments; none fails, and an id or argument of an unexpected shape falls back to the generic
// rules. Lengths are UTF-16 code units.
struct ToolDisplayHelpers {
    ToolDisplayHelpers() = delete;

    // "读取文件", "执行命令", "检索资料来源", …; an unknown id is shown as itself.
    static QString displayName(const QString& toolId);
    // A short text of the call's arguments (a path, a pattern, a command, …). `args` is the
    // argument map; anything but an object counts as an empty map, and a value of another type
    // than the rule asks for counts as absent.
    static QString argsDisplay(const QString& toolId, const framework::Json& args);
    // The first `limit` code units and "…" when the text is longer. A cut that would split a
    // surrogate pair keeps one unit fewer.
    static QString truncate(const QString& text, qsizetype limit);
    // Backslashes turned into slashes; a longer result becomes "..." and its last limit − 3 code
    // units, starting after a surrogate pair rather than inside one.
    static QString truncatePath(const QString& path, qsizetype limit);
    static bool isSkill(const QString& toolId) { return toolId == u"skill"; }
    static bool isTask(const QString& toolId) { return toolId == u"task"; }
    // A kit icon name; the wrench ("build") for an unknown id.
    static QString toolIcon(const QString& toolId);
    // The tool's accent colour, or none for the card's neutral colours.
    static std::optional<QColor> toolIconColor(const QString& toolId,
                                               const framework::ColorScheme& scheme);
};

}  // namespace velmora
