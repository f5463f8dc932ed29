#pragma once

#include <QString>

namespace framework {

// Why writes into a folder fail, as far as the folder itself shows it. Any thread.
enum class StorageProblem {
    DiskFull,     // the disk holding the folder has (almost) no space left for the user
    NotWritable,  // the folder cannot be created or no file can be created in it
    Unknown,      // neither: an I/O error or a cause the folder does not show
};

// Looks at `folder` (or, while it is missing, its nearest existing parent): the free space of
// its disk, then whether a file can be created and written there (the probe file is removed).
StorageProblem probeStorage(const QString& folder);

// A sentence for the user naming the cause for `folder` and what to do about it.
QString storageProblemText(StorageProblem problem, const QString& folder);

// The text for the cause `probeStorage` finds in `folder`.
QString describeStorageProblem(const QString& folder);

}  // namespace framework
