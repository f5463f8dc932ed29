#pragma once

#include <QString>

namespace quintarel {

// One entry of the workspace browser: an absolute path and whether it is a directory.
struct MurnFileEntry {
    QString path;
    bool isDirectory = false;

    bool operator==(const MurnFileEntry&) const = default;
};

}  // namespace quintarel
