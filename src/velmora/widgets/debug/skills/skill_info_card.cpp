#include "velmora/widgets/debug/skills/skill_info_card.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolButton>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

namespace {

constexpr int kPad = 10;
constexpr int kIconBox = 28;
constexpr int kGap = 10;
constexpr int kButton = 28;
constexpr int kDescriptionPixels = 12;
constexpr int kBadgePixels = 9;

QFont nameFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont sizedFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A small rounded badge: text in `colour` on a 0.12 tint of it.
int drawBadge(QPainter& p, int x, int y, const QString& text, const QColor& colour,
              const QFont& font) {
    const QFontMetrics metrics(font);
    const QRect box(x, y, metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(colour, 0.12));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(colour);
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter, text);
    return box.width();
}

}  // namespace

QColor debugSkillAccent() { return QColor(0xAB, 0x47, 0xBC); }
QColor debugSkillNameColour() { return QColor(0x6A, 0x1B, 0x9A); }

QString skillSourceBadgeText(SkillSourceType type) {
    switch (type) {
        case SkillSourceType::system:
            return QStringLiteral("⚡系统");
        case SkillSourceType::murnCommitted:
            return QStringLiteral("🤖沉淀");
        case SkillSourceType::murnDraft:
            return QStringLiteral("✍️草稿");
        case SkillSourceType::account:
            break;
    }
    return QStringLiteral("👤账号");
}

QColor skillSourceBadgeColour(SkillSourceType type) {
    const auto& kit = framework::AppTheme::tokens().kit;
    switch (type) {
        case SkillSourceType::system:
            return kit.blue;
        case SkillSourceType::murnCommitted:
            return kit.green;
        case SkillSourceType::murnDraft:
            return kit.orange;
        case SkillSourceType::account:
            break;
    }
    return kit.purple;
}

SkillInfoCard::SkillInfoCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("skillInfoCard"));
    _test = new QToolButton(this);
    _test->setObjectName(QStringLiteral("skillTestButton"));
    _test->setAutoRaise(true);
    _test->setFixedSize(kButton, kButton);
    _test->setIcon(
        framework::kitIcon(QStringLiteral("science"), withAlpha(debugSkillAccent(), 0.8), 16));
    _test->setToolTip(QStringLiteral("测试技能"));
    connect(_test, &QToolButton::clicked, this, [this] { Q_EMIT testRequested(_name); });
}

void SkillInfoCard::setSkill(const SkillInfo& info, int callCount,
                             std::optional<SkillSourceType> sourceType) {
    _name = info.name;
    _description = info.description;
    _callCount = callCount;
    _source = sourceType;
    updateGeometry();
    update();
}

int SkillInfoCard::textWidth(int width) const {
    return std::max(40, width - 2 * kPad - kIconBox - 2 * kGap - kButton);
}

QStringList SkillInfoCard::descriptionLines(int width) const {
    if (_description.isEmpty()) return {};
    const QFont font = sizedFont(this->font(), kDescriptionPixels);
    const QFontMetrics metrics(font);
    const int available = textWidth(width);
    QTextLayout layout(_description, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(available);
        QString text = _description.mid(line.textStart(), line.textLength());
        if (lines.size() == 1 && line.textStart() + line.textLength() < _description.size()) {
            text =
                metrics.elidedText(_description.mid(line.textStart()), Qt::ElideRight, available);
        }
        lines << text.trimmed();
    }
    layout.endLayout();
    return lines;
}

int SkillInfoCard::heightForWidth(int width) const {
    const QFontMetrics name(nameFont());
    const QFontMetrics description(sizedFont(font(), kDescriptionPixels));
    const QFontMetrics badge(sizedFont(font(), kBadgePixels, QFont::DemiBold));
    int text = name.height();
    text += int(descriptionLines(width).size()) * (description.height() + 1);
    if (_source || _callCount > 0) text += 4 + badge.height() + 4;
    return std::max(kIconBox, text) + 2 * kPad;
}

void SkillInfoCard::resizeEvent(QResizeEvent*) {
    _test->move(width() - kPad - kButton, (height() - kButton) / 2);
}

void SkillInfoCard::paintEvent(QPaintEvent*) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withAlpha(debugSkillAccent(), 0.2), 1));
    p.setBrush(scheme.surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    const QRect iconBox(kPad, kPad, kIconBox, kIconBox);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(debugSkillAccent(), 0.1));
    p.drawRoundedRect(iconBox, 6, 6);
    p.drawPixmap(iconBox.x() + 6, iconBox.y() + 6,
                 framework::kitIconPixmap(QStringLiteral("auto_awesome"), debugSkillAccent(), 16,
                                          devicePixelRatioF()));

    const int x = kPad + kIconBox + kGap;
    const int available = textWidth(width());
    int y = kPad;
    const QFont name = nameFont();
    p.setFont(name);
    p.setPen(debugSkillNameColour());
    const QFontMetrics nameMetrics(name);
    p.drawText(QRect(x, y, available, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               nameMetrics.elidedText(_name, Qt::ElideRight, available));
    y += nameMetrics.height();

    const QFont description = sizedFont(font(), kDescriptionPixels);
    const QFontMetrics descriptionMetrics(description);
    p.setFont(description);
    p.setPen(scheme.onSurfaceVariant);
    for (const QString& line : descriptionLines(width())) {
        p.drawText(QRect(x, y + 1, available, descriptionMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, line);
        y += descriptionMetrics.height() + 1;
    }

    const QFont badge = sizedFont(font(), kBadgePixels, QFont::DemiBold);
    int bx = x;
    y += 4;
    if (_source) {
        bx += drawBadge(p, bx, y, skillSourceBadgeText(*_source), skillSourceBadgeColour(*_source),
                        badge) +
              6;
    }
    if (_callCount > 0) {
        drawBadge(p, bx, y, QString::number(_callCount) + QStringLiteral(" 次"), debugSkillAccent(),
                  badge);
    }
}

}  // namespace velmora
