#pragma once

#include <QString>

namespace framework {

// The log the app shows in its log viewer, where the network layer writes its lines. The app
// store is the one the app makes; the registration offers it in the locator under this type too.
class InAppLog {
public:
    virtual ~InAppLog() = default;
    // Appends a stamped entry, secrets redacted; an empty or over-long text is not kept.
    virtual void appendLog(const QString& text) = 0;
};

}  // namespace framework
