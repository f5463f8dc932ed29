#pragma once

#include <QString>

#include "framework/theme/app_theme.h"

class QLabel;
class QWidget;

namespace velmora {

// The naming helpers the domain components share with the layout components' registry.
class ScenarioDomainComponentRegistry {
public:
    // Trimmed, lower-cased, with every blank, underscore and hyphen removed; dots stay.
    static QString _normalizedTypeKey(const QString& type);
    // True when the text, lower-cased, begins with "http://" or "https://"; nothing else.
    static bool _looksLikeNetworkImage(const QString& text);
    // A small fully rounded pill on the secondary container colour of the scheme.
    static QLabel* _buildChip(
        QWidget* parent, const QString& text,
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme);
};

}  // namespace velmora
