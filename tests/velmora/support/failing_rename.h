#pragma once

#include <QString>

#include "velmora/core/package/package_file_operations.h"

namespace velmora_testing {

// Fails the rename with the given ordinal (1-based) with "rename refused"; every other step as
// the file system does.
class FailingRename : public velmora::PackageFileOperations {
public:
    explicit FailingRename(int failing);
    void rename(const QString& from, const QString& to) override;

private:
    int _failing;
    int _calls = 0;
};

}  // namespace velmora_testing
