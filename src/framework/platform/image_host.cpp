#include "framework/platform/image_host.h"

#include "framework/platform/deployment_settings.h"

namespace framework {

QString replaceRetiredImageHost(const QString& url) {
    const QString current = DeploymentSettings::value(QStringLiteral("image_host"));
    if (url.isEmpty() || current.isEmpty()) return url;
    for (const char* key : {"image_host_retired_1", "image_host_retired_2"}) {
        const QString retired = DeploymentSettings::value(QString::fromLatin1(key));
        if (!retired.isEmpty() && url.contains(retired)) {
            return QString(url).replace(retired, current);
        }
    }
    return url;
}

}  // namespace framework
