#pragma once

#include <QList>
#include <QString>

#include "velmora/core/plugin/plugin_component.h"
#include "velmora/core/plugin/plugin_metadata.h"

namespace velmora {

// A loaded plug-in package: its plugin.json and its components (commands, agents, hooks,
// skills, in this order).
struct VelmicPlugin {
    QString id;  // the metadata name
    QString name;
    QString version;
    QString description;
    PluginMetadata metadata;
    QList<PluginComponent> components;

    // "VelmicPlugin(id: …, name: …, version: …, components: n)".
    QString toString() const;

    bool operator==(const VelmicPlugin&) const = default;
};

}  // namespace velmora
