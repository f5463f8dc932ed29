#include "velmora/core/office/office_reader.h"

#include <QFile>
#include <QFileInfo>

namespace velmora {

QByteArray OfficeReader::readFileBytes(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw OfficeFileException(QStringLiteral("File not found"), path);
    }
    return file.readAll();
}

}  // namespace velmora
