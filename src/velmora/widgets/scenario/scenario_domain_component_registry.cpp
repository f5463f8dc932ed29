#include "velmora/widgets/scenario/scenario_domain_component_registry.h"

#include <QLabel>

#include "framework/theme/app_theme.h"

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

QLabel* ScenarioDomainComponentRegistry::_buildChip(QWidget* parent, const QString& text,
                                                    const framework::ColorScheme& scheme) {
    // A theme may leave the container roles unset; the plain secondary roles stand in.
    const QColor fill =
        scheme.secondaryContainer.isValid() ? scheme.secondaryContainer : scheme.secondary;
    const QColor ink =
        scheme.onSecondaryContainer.isValid() ? scheme.onSecondaryContainer : scheme.onSecondary;
    auto* chip = new QLabel(text, parent);
    QFont font = chip->font();
    font.setPointSize(12);
    font.setWeight(QFont::DemiBold);
    chip->setFont(font);
    // Half the height rounds the ends fully: the text line plus the 3 px inset above and below.
    const int radius = (QFontMetrics(font).height() + 6) / 2;
    chip->setObjectName(QStringLiteral("scenarioChip"));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    chip->setStyleSheet(QStringLiteral("QLabel#scenarioChip { background: %1; color: %2;"
                                       " padding: 3px 8px;"
                                       " border-radius: %3px; }")
                            .arg(fill.name(), ink.name())
                            .arg(radius));
    return chip;
}

}  // namespace velmora
