#pragma once

#include <QString>

namespace quintarel {

// The active personal agent as its tools see it: registered as a singleton of the global
// service locator while a Murn's context is active, absent otherwise.
struct MurnToolContext {
    QString murnId;
    QString dirName;
};

}  // namespace quintarel
