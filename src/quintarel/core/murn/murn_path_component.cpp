#include "quintarel/core/murn/murn_path_component.h"

#include <QFileInfo>
#include <stdexcept>

#include "velmora/core/path/path_confinement.h"

namespace quintarel {

bool isSafePathComponent(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':')) return false;
    if (velmora::containsControlCharacter(name)) return false;
    return QFileInfo(name).fileName() == name;
}

void requireSafePathComponent(const QString& name, const char* argumentName) {
    if (!isSafePathComponent(name))
        throw std::invalid_argument(std::string("MurnDirectoryService: unsafe ") + argumentName);
}

}  // namespace quintarel
