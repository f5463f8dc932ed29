#pragma once

#include <QSet>
#include <QString>

namespace velmora {

// The rules of one virtual file system context. The size limit and the extension set travel
// with the policy; the file tools that write enforce them.
struct VFSPolicy {
    bool inboxWritable = false;
    qint64 sizeLimit = 52428800;
    QSet<QString> extensions;

    // A chat session's context: inbox read-only, 50 MiB, no extensions.
    static VFSPolicy session() { return {false, 52428800, {}}; }
    // What the tools' writes obey: inbox read-only, 50 MiB, no ".exe", ".dll", ".so", ".sh".
    static VFSPolicy workspace() {
        return {false,
                52428800,
                {QStringLiteral(".exe"), QStringLiteral(".dll"), QStringLiteral(".so"),
                 QStringLiteral(".sh")}};
    }
    bool operator==(const VFSPolicy&) const = default;
};

}  // namespace velmora
