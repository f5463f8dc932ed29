#pragma once

#include <QByteArray>
#include <QString>

namespace client {

// Reads the application's assets ("assets/harness/…") as bytes: the copies built into the
// application by default, or the files below a folder given to the constructor (tests).
// Throws framework::IoError naming the asset when it cannot be read.
class HarnessAssetReader {
public:
    HarnessAssetReader() = default;
    explicit HarnessAssetReader(QString root) : _root(std::move(root)) {}

    QByteArray read(const QString& assetPath) const;

private:
    QString _root;
};

}  // namespace client
