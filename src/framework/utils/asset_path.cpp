#include "framework/utils/asset_path.h"

#include <QFile>

namespace framework {

QString resolveAssetPath(const QString& assetPath) {
    const QString embedded = QStringLiteral(":/") + assetPath;
    return QFile::exists(embedded) ? embedded : assetPath;
}

}  // namespace framework
