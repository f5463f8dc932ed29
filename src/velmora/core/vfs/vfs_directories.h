#pragma once

#include <QString>

namespace velmora {

// A folder the user granted to one context, named "external://<id>/" or "<id>://".
struct ExternalDirectory {
    QString id;
    QString name;
    QString physicalPath;  // normalised when registered
    bool readOnly = false;
    QString description;
    bool operator==(const ExternalDirectory&) const = default;
};

// An installed skill's folder, named "skill://<name>/".
struct SkillDirectory {
    QString name;
    QString physicalPath;  // normalised when registered
    QString description;
    bool operator==(const SkillDirectory&) const = default;
};

}  // namespace velmora
