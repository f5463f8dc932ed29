#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace testing_support {

// While it lives, no file of this process may grow past `bytes`: a larger write fails with an
// error (the signal the kernel would send is ignored), as a full disk would make it fail. Files
// already longer keep their length. `active` is false where the platform has no such limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active = false;

private:
#ifdef Q_OS_UNIX
    rlimit _previous{};
    void (*_previousHandler)(int) = nullptr;
#endif
};

}  // namespace testing_support
