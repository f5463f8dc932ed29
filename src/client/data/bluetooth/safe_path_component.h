#pragma once

#include <QString>
#include <optional>

namespace client {

// One file or folder name built from outside text (a subject number, a name, a folder or sheet
// name): / \ : * ? " < > | and control characters become "_", the result is cut to 80
// characters; none for an empty text, "." and "..", which would name no new entry.
std::optional<QString> safePathComponent(const QString& text);

// True when `path`'s parent folder exists and its canonical path is `base`'s canonical path or
// lies inside it (links resolved), so a path built from outside text cannot leave `base`.
bool parentLiesUnder(const QString& path, const QString& base);

// Creates `path` and its missing parents, each new folder readable by the user only (0700).
// False when it cannot.
bool makeUserOnlyFolder(const QString& path);

}  // namespace client
