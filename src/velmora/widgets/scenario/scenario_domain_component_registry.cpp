#include "velmora/widgets/scenario/scenario_domain_component_registry.h"

namespace velmora {

QString ScenarioDomainComponentRegistry::_normalizedTypeKey(const QString& type) {
    const QString lowered = type.trimmed().toLower();
    QString key;
    key.reserve(lowered.size());
    for (const QChar c : lowered) {
        if (c.isSpace() || c == u'_' || c == u'-') continue;
        key.append(c);
    }
    return key;
}

bool ScenarioDomainComponentRegistry::_looksLikeNetworkImage(const QString& text) {
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

}  // namespace velmora
