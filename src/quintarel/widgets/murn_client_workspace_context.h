#pragma once

#include <QString>

namespace quintarel {

// The client (patient) workspace the chat works in, as the browser shows it.
struct MurnClientWorkspaceContext {
    QString localPath;
    QString name;
    QString vfsAlias;

    bool operator==(const MurnClientWorkspaceContext&) const = default;
};

}  // namespace quintarel
