#pragma once

#include <QString>
#include <optional>

namespace velmora {

// The letter-case rule of the platform's file systems: case-sensitive on Linux, insensitive on
// Windows and macOS.
Qt::CaseSensitivity fileSystemCaseSensitivity();

// True when `path` is `root` itself or lies beneath it, compared component by component (both
// taken as already normalised; either separator splits). A sibling "ws2" is not inside "ws".
bool isPathInside(const QString& path, const QString& root,
                  Qt::CaseSensitivity cs = fileSystemCaseSensitivity());

// The text holds a control character (below U+0020, or U+007F): no path from outside may.
bool containsControlCharacter(const QString& text);

// The path with every link resolved, component by component, the way the operating system would
// follow it: a final component that is a link (a dangling one included) is resolved too, and
// the components below the first missing one are kept as written. nullopt for a chain of more
// than 40 links or a link that cannot be read. A relative path is taken from the current
// directory.
std::optional<QString> resolveLinks(const QString& path);

// True when `path` (absolute, free of control characters) lies in or below `root` as written and
// still does with every link of both resolved. False for anything else.
bool isConfinedTo(const QString& path, const QString& root);

}  // namespace velmora
