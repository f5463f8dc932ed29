#pragma once

#include <QString>
#include <optional>

namespace velmora {

// The "skill://<name>/" paths under which the file tools reach a loaded skill's folder.
class SkillVirtualPaths {
public:
    // "skill://" + name + "/".
    static QString root(const QString& skillName);
    // The root followed by the file's path relative to the folder ("/" separators; the root
    // itself for the folder); none for a file outside the folder. Windows rules when either
    // path begins with a drive letter or "\\\\", POSIX rules otherwise.
    static std::optional<QString> file(const QString& filePath, const QString& skillDirectory,
                                       const QString& skillName);
};

}  // namespace velmora
