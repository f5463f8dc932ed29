#include "velmora/core/package/package_path_component.h"

namespace velmora {

bool isSafePathComponent(const QString& text) {
    return !text.isEmpty() && text != QLatin1String(".") && text != QLatin1String("..") &&
           !text.contains(u'/') && !text.contains(u'\\');
}

}  // namespace velmora
