#include "quintarel/core/murn/uri_dot_segments.h"

#include <QStringList>

namespace quintarel {

QString removeDotSegments(const QString& path) {
    const QStringList segments = path.split(u'/');
    QStringList output;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& segment = segments[i];
        const bool last = i == segments.size() - 1;
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            if (segment == QLatin1String("..") && output.size() > 1) output.removeLast();
            if (last) output.append(QString());
            continue;
        }
        output.append(segment);
    }
    return output.join(u'/');
}

}  // namespace quintarel
