#pragma once

#include <archive.h>

#include <memory>

namespace velmora {

// A libarchive reader (archive_read_new) that frees itself.
struct ArchiveReadFree {
    void operator()(struct archive* a) const { archive_read_free(a); }
};
using ArchiveReadPtr = std::unique_ptr<struct archive, ArchiveReadFree>;

}  // namespace velmora
