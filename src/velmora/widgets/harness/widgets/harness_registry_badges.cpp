#include "velmora/widgets/harness/widgets/harness_registry_badges.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"

namespace velmora {

namespace {

QColor dotColour(RegistryMatchState state) {
    const auto& t = framework::AppTheme::tokens();
    switch (state) {
        case RegistryMatchState::exact:
            return t.kit.green;
        case RegistryMatchState::nameOnly:
            return t.kit.orange;
        case RegistryMatchState::none:
            break;
    }
    return t.scheme.error;
}

// The badge's darker shades of the dot's green and orange, so the small text stays legible.
QColor badgeColour(RegistryMatchState state) {
    if (state == RegistryMatchState::exact) return dotColour(state).darker(135);
    if (state == RegistryMatchState::nameOnly) return dotColour(state).darker(110);
    return dotColour(state);
}

QString badgeIcon(RegistryMatchState state) {
    switch (state) {
        case RegistryMatchState::exact:
            return QStringLiteral("check_circle");
        case RegistryMatchState::nameOnly:
            return QStringLiteral("info_outline");
        case RegistryMatchState::none:
            break;
    }
    return QStringLiteral("cancel");
}

class RegistryStateDot : public QWidget {
public:
    RegistryStateDot(QColor colour, QWidget* parent) : QWidget(parent), _colour(colour) {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(_colour);
        painter.drawEllipse(rect());
    }

private:
    QColor _colour;
};

}  // namespace

QString registryStateTooltip(RegistryMatchState state) {
    switch (state) {
        case RegistryMatchState::exact:
            return QStringLiteral("完全匹配");
        case RegistryMatchState::nameOnly:
            return QStringLiteral("仅名称匹配");
        case RegistryMatchState::none:
            break;
    }
    return QStringLiteral("未登记");
}

QWidget* buildRegistryStateDot(RegistryMatchState state, const QString& tooltip, QWidget* parent) {
    auto* dot = new RegistryStateDot(dotColour(state), parent);
    dot->setToolTip(tooltip.toHtmlEscaped());
    return dot;
}

QString registryBadgeText(const QString& id, RegistryMatchState state, const QString& version) {
    const QString label = version.isEmpty() ? id : id + u'@' + version;
    switch (state) {
        case RegistryMatchState::exact:
            return QStringLiteral("完全匹配：") + label;
        case RegistryMatchState::nameOnly:
            return QStringLiteral("仅名称匹配：") + label;
        case RegistryMatchState::none:
            break;
    }
    return QStringLiteral("未在包注册表登记（") + label +
           QStringLiteral(
               "），Manifest 编译时将降级使用旧 URL（如有）。请前往「包管理」Tab 添加记录。");
}

QWidget* buildRegistryBadge(const QString& id, RegistryMatchState state, const QString& version,
                            QWidget* parent) {
    auto* badge = new QWidget(parent);
    if (id.isEmpty()) {
        badge->setFixedSize(0, 0);
        return badge;
    }
    auto* row = new QHBoxLayout(badge);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const QColor colour = badgeColour(state);
    auto* icon = new QLabel(badge);
    icon->setPixmap(
        framework::kitIconPixmap(badgeIcon(state), colour, 14, badge->devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* text = harnessWrappedLabel(registryBadgeText(id, state, version), badge, colour);
    text->setFont(framework::AppTheme::tokens().textTheme.bodySmall.font(text->font()));
    text->setObjectName(QStringLiteral("registryBadgeText"));
    row->addWidget(text, 1);
    return badge;
}

}  // namespace velmora
