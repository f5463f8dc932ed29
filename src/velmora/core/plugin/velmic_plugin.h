#pragma once

#include <QString>

namespace velmora {

// A loaded plug-in package, as far as the agent framework lists it.
struct VelmicPlugin {
    QString id;
    QString name;
    QString version;
    QString description;

    bool operator==(const VelmicPlugin&) const = default;
};

}  // namespace velmora
