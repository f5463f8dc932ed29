#include "widgets/agent/plan/plan_item_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/platform/flow_layout.h"
#include "framework/widgets/decorated_box.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

namespace {

QColor planGrey() { return QColor(0x75, 0x75, 0x75); }

QWidget* tintedChip(const QString& icon, const QString& text, const QColor& color, int weight = 400,
                    QWidget* parent = nullptr) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (!icon.isEmpty()) row->addWidget(cardIcon(icon, color, 14));
    auto* label = cardLabel(text, cardStyle(12, color, weight));
    label->setWordWrap(false);
    row->addWidget(label);
    framework::BoxDecoration d;
    const QColor fill = framework::colorWithAlpha(color, 26);
    d.fill = [fill] { return fill; };
    d.radii = framework::CornerRadii::all(6);
    d.padding = QMargins(8, 3, 8, 3);
    auto* box = new framework::DecoratedBox(inner, d, 0, 0, parent);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QWidget* tagChip(const QString& text) {
    auto* label = cardLabel(text, cardStyle(12, planGrey()));
    label->setWordWrap(false);
    framework::BoxDecoration d;
    d.fill = [] { return QColor(0xF5, 0xF5, 0xF5); };
    d.borderColor = QColor(0xE0, 0xE0, 0xE0);
    d.borderWidths = QMargins(1, 1, 1, 1);
    d.radii = framework::CornerRadii::all(6);
    d.padding = QMargins(8, 3, 8, 3);
    auto* box = new framework::DecoratedBox(label, d);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

}  // namespace

QString PlanItemCard::_typeLabel(const models::PlanItem& item) {
    return item.isAssessment() ? QStringLiteral("评估") : QStringLiteral("干预");
}

QString PlanItemCard::_typeIcon(const models::PlanItem& item) {
    return item.isAssessment() ? QStringLiteral("assignment") : QStringLiteral("self_improvement");
}

QColor PlanItemCard::_typeColor(const models::PlanItem& item) {
    return item.isAssessment() ? QColor(0x19, 0x76, 0xD2) : QColor(0x38, 0x8E, 0x3C);
}

std::pair<QString, QColor> PlanItemCard::difficultyLook(const QString& difficulty) {
    if (difficulty == QStringLiteral("EASY"))
        return {QStringLiteral("简单"), QColor(0x38, 0x8E, 0x3C)};
    if (difficulty == QStringLiteral("MEDIUM"))
        return {QStringLiteral("中等"), QColor(0xF5, 0x7C, 0x00)};
    if (difficulty == QStringLiteral("HARD"))
        return {QStringLiteral("困难"), QColor(0xD3, 0x2F, 0x2F)};
    return {difficulty, planGrey()};
}

QString PlanItemCard::dateChipText(const QDateTime& dateTime) {
    const auto form = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    if (dateTime.timeSpec() == Qt::LocalTime) return dateTime.toString(form);
    // A time with a zone or an offset is shown in UTC.
    return dateTime.toUTC().toString(form) + QLatin1Char('Z');
}

QWidget* PlanItemCard::build() {
    const QColor type = _typeColor(_record);
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 6);

    auto* header = new QWidget(column);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(8);
    headerRow->addWidget(tintedChip(_typeIcon(_record), _typeLabel(_record), type, 600));
    headerRow->addWidget(
        cardLabel(_record.title.value_or(QString()), cardStyle(14, darkText(), 600)), 1);
    if (_record.sourceType == QStringLiteral("AI_GENERATED")) {
        headerRow->addWidget(
            tintedChip(QString(), QStringLiteral("AI 生成"), QColor(0xF5, 0x7C, 0x00)));
    }
    layout->addWidget(header);

    if (_record.description && !_record.description->isEmpty()) {
        auto style = cardStyle(13, QColor(0x61, 0x61, 0x61));
        style.height = 1.4;
        layout->addWidget(elidedCardLabel(*_record.description, style, 3));
    }
    if (_record.recommendReason && !_record.recommendReason->isEmpty()) {
        auto* reason = new QWidget;
        auto* row = new QHBoxLayout(reason);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        const QColor blue(0x19, 0x76, 0xD2);
        row->addWidget(cardIcon(QStringLiteral("lightbulb_outline"), blue, 14), 0, Qt::AlignTop);
        row->addWidget(cardLabel(*_record.recommendReason, cardStyle(12, blue)), 1);
        framework::BoxDecoration d;
        d.fill = [] { return QColor(0xE3, 0xF2, 0xFD); };
        d.radii = framework::CornerRadii::all(6);
        d.padding = QMargins(8, 6, 8, 6);
        layout->addWidget(new framework::DecoratedBox(reason, d));
    }

    auto* footer = new QWidget(column);
    auto* flow = new framework::FlowLayout(6, 6, footer);
    if (const auto when = _record.scheduledDateTime()) {
        flow->addWidget(tintedChip(QStringLiteral("event"), dateChipText(*when), planGrey()));
    }
    if (_record.estimatedMinutes) {
        flow->addWidget(tintedChip(
            QStringLiteral("timer"),
            QString::number(*_record.estimatedMinutes) + QStringLiteral(" 分钟"), planGrey()));
    }
    if (_record.difficulty) {
        const auto [word, color] = difficultyLook(*_record.difficulty);
        flow->addWidget(tintedChip(QStringLiteral("speed"), word, color));
    }
    if (_record.contentReady == false) {
        flow->addWidget(tintedChip(QStringLiteral("hourglass_empty"), QStringLiteral("内容待生成"),
                                   QColor(0xF5, 0x7C, 0x00)));
    }
    if (_record.tags) {
        for (const QString& tag : _record.tags->mid(0, 3)) flow->addWidget(tagChip(tag));
    }
    layout->addWidget(footer);

    framework::BoxDecoration d;
    d.fill = [] { return QColor(Qt::white); };
    d.borderColor = framework::colorWithOpacity(type, 0.3);
    d.borderWidths = QMargins(1, 1, 1, 1);
    d.radii = framework::CornerRadii::all(10);
    d.shadow = framework::BoxShadow{QColor(0, 0, 0, 13), {0, 2}, 6, 0};
    d.margin = QMargins(0, 0, 0, 8);
    d.padding = QMargins(12, 12, 12, 12);
    return new framework::DecoratedBox(column, d);
}

}  // namespace widgets
