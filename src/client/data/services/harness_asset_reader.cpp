#include "client/data/services/harness_asset_reader.h"

#include <QFile>

#include "framework/core/errors.h"
#include "framework/utils/asset_path.h"

namespace client {

QByteArray HarnessAssetReader::read(const QString& assetPath) const {
    const QString path =
        _root.isEmpty() ? framework::resolveAssetPath(assetPath) : _root + u'/' + assetPath;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("Cannot read asset ") + assetPath);
    }
    return file.readAll();
}

}  // namespace client
