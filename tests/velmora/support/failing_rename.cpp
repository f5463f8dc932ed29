#include "velmora/support/failing_rename.h"

#include <stdexcept>

namespace velmora_testing {

FailingRename::FailingRename(int failing) : _failing(failing) {}

void FailingRename::rename(const QString& from, const QString& to) {
    if (++_calls == _failing) throw std::runtime_error("rename refused");
    PackageFileOperations::rename(from, to);
}

}  // namespace velmora_testing
