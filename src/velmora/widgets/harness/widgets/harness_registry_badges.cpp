#include "velmora/widgets/harness/widgets/harness_registry_badges.h"

#include <QFontMetrics>
#include <QGridLayout>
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

namespace {

// A badge's row: the icon's place (14 wide) and the wrapped text in the small label style.
QWidget* registryBadgeRow(const QString& text, const QPixmap& icon, const QColor& colour,
                          QWidget* parent) {
    auto* badge = new QWidget(parent);
    auto* row = new QHBoxLayout(badge);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* glyph = new QLabel(badge);
    glyph->setFixedWidth(14);
    glyph->setPixmap(icon);
    row->addWidget(glyph, 0, Qt::AlignTop);
    QLabel* label = harnessWrappedLabel(text, badge, colour);
    label->setFont(framework::AppTheme::tokens().textTheme.bodySmall.font(label->font()));
    label->setObjectName(QStringLiteral("registryBadgeText"));
    row->addWidget(label, 1);
    return badge;
}

}  // namespace

QWidget* buildRegistryBadge(const QString& id, RegistryMatchState state, const QString& version,
                            QWidget* parent) {
    if (id.isEmpty()) {
        auto* empty = new QWidget(parent);
        empty->setFixedSize(0, 0);
        return empty;
    }
    const QColor colour = badgeColour(state);
    return registryBadgeRow(
        registryBadgeText(id, state, version),
        framework::kitIconPixmap(badgeIcon(state), colour, 14,
                                 parent ? parent->devicePixelRatioF() : qreal(1)),
        colour, parent);
}

HarnessRegistryBadgeSlot::HarnessRegistryBadgeSlot(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The longest badge the slot was given, never shown, holds its height.
    QWidget* sizer = registryBadgeRow(QString(), QPixmap(), QColor(), this);
    sizer->setObjectName(QStringLiteral("registryBadgeSizer"));
    _sizerText = sizer->findChild<QLabel*>(QStringLiteral("registryBadgeText"));
    _sizerText->setObjectName(QStringLiteral("registryBadgeSizerText"));
    QSizePolicy keep = sizer->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    sizer->setSizePolicy(keep);
    sizer->hide();
    grid->addWidget(sizer, 0, 0);
}

void HarnessRegistryBadgeSlot::setBadge(const QString& id, RegistryMatchState state,
                                        const QString& version) {
    const QString longest = registryBadgeText(id, RegistryMatchState::none, version);
    const QFontMetrics metrics(_sizerText->font());
    if (metrics.horizontalAdvance(longest) > metrics.horizontalAdvance(_sizerText->text())) {
        _sizerText->setText(longest);
    }
    delete _badge;
    _badge = buildRegistryBadge(id, state, version, this);
    static_cast<QGridLayout*>(layout())->addWidget(_badge, 0, 0, Qt::AlignTop);
}

}  // namespace velmora
