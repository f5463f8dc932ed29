#pragma once

#include <QString>

namespace client {

// Whether the workstation is handed to a subject right now. While it is, the router opens only
// the user-mode pages inside the shell; the mode ends only through the password check.
class UserModeGate {
public:
    UserModeGate() = delete;

    static bool isActive() { return _active; }
    static void setActive(bool active) { _active = active; }
    // The shell locations a subject may open: the user-mode pages and the data entry pages
    // below "/subject/detail/entry/".
    static bool allows(const QString& path);

private:
    static inline bool _active = false;
};

}  // namespace client
