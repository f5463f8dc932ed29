#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "quintarel/widgets/file/models/murn_file_entry.h"

namespace quintarel {

// One folder of a Murn file browser as listed: its visible entries, the listed sub-folders that
// hold nothing at all, or why it could not be listed.
struct MurnFolderListing {
    static constexpr int kMaxEntries = 200;

    QList<MurnFileEntry> entries;
    QSet<QString> emptyDirs;
    // "目录不存在", "权限已失效" or "读取失败：" + the failure; none on success.
    std::optional<QString> error;
    // The failure was a denied access (EACCES or EPERM).
    bool permissionLost = false;

    // Lists `root` without recursing and without following links: hidden names dropped,
    // folders first, then by lower-cased name in code-unit order, at most kMaxEntries; then
    // probes each listed folder for emptiness (hidden entries count as content; a failed probe
    // leaves the folder out). Blocking: call it off the UI thread. Never throws.
    static MurnFolderListing list(const QString& root);
};

}  // namespace quintarel
