#pragma once

#include <QString>

namespace framework {

// Where an application asset ("assets/…") is read from: the copy built into the binary when
// there is one, else the path itself.
QString resolveAssetPath(const QString& assetPath);

}  // namespace framework
