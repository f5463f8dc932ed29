#pragma once

#include <QString>
#include <memory>

namespace velmora {

// The renames and removals of package installation, as one seam: tests replace a step to make
// it fail. Each throws std::runtime_error naming the paths when it fails; removing what does
// not exist succeeds. Links are removed, never followed. Any thread.
class PackageFileOperations {
public:
    virtual ~PackageFileOperations() = default;

    virtual void rename(const QString& from, const QString& to);
    virtual void removeRecursively(const QString& path);
    virtual void removeFile(const QString& path);

    // The file system itself.
    static std::shared_ptr<PackageFileOperations> real();
};

// Whether anything (a file, a directory or a link, even a broken one) is at `path`.
bool pathExists(const QString& path);

}  // namespace velmora
