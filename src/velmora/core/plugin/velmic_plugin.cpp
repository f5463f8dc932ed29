#include "velmora/core/plugin/velmic_plugin.h"

namespace velmora {

QString VelmicPlugin::toString() const {
    return QStringLiteral("VelmicPlugin(id: %1, name: %2, version: %3, components: %4)")
        .arg(id, name, version, QString::number(components.size()));
}

}  // namespace velmora
