#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

enum class PackageDownloadFault {
    refusedUrl,  // not https, nor plain http to loopback or a listed host; also after a redirect
    httpStatus,  // an answer other than 2xx
    tooLarge,    // more bytes received than the cap
    timedOut,    // no data for the inactivity time-out
    transport,   // connection refused, cut, or the download could not be written
};

// A failed package download; `what()` is the text the installers put after their own prefix.
class PackageDownloadError : public std::runtime_error {
public:
    PackageDownloadError(PackageDownloadFault fault, const QString& message)
        : std::runtime_error(message.toStdString()), _fault(fault) {}

    PackageDownloadFault fault() const { return _fault; }

private:
    PackageDownloadFault _fault;
};

}  // namespace velmora
