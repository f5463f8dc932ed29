#include "support/file_size_limit.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace testing_support {

FileSizeLimit::FileSizeLimit(qint64 bytes) {
#ifdef Q_OS_UNIX
    _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (::getrlimit(RLIMIT_FSIZE, &_previous) != 0) return;
    rlimit limited = _previous;
    limited.rlim_cur = rlim_t(bytes);
    active = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
#else
    Q_UNUSED(bytes);
#endif
}

FileSizeLimit::~FileSizeLimit() {
#ifdef Q_OS_UNIX
    if (active) ::setrlimit(RLIMIT_FSIZE, &_previous);
    std::signal(SIGXFSZ, _previousHandler);
#endif
}

}  // namespace testing_support
