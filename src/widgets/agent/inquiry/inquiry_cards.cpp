#include "widgets/agent/inquiry/inquiry_cards.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/percent_ring.h"
#include "framework/widgets/containers.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

QWidget* directionAdviceCard(const QString& icon, const QString& title, const QString& direction,
                             const QList<QString>& advices, double width) {
    auto* body = new QWidget;
    auto* column = cardColumn(body, 4);
    column->addWidget(cardLabel(direction, cardStyle(16, darkText())));
    auto* chips = new QWidget(body);
    auto* flow = new framework::FlowLayout(4, 4, chips);
    for (const QString& advice : advices) flow->addWidget(blueChip(QStringLiteral("- ") + advice));
    column->addWidget(chips);
    return titledCard(icon, title, body, width, 8);
}

}  // namespace

QWidget* ExamAdviceCard::build() {
    return directionAdviceCard(QStringLiteral("61514"), QStringLiteral("检查策略"),
                               _record.direction, _record.advices, _width);
}

QWidget* InquiryAdviceCard::build() {
    return directionAdviceCard(QStringLiteral("61509"), QStringLiteral("问诊建议"),
                               _record.direction, _record.advices, _width);
}

QWidget* InquiryProgressCard::build() {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(15);

    _ring = new framework::PercentRing(45, 10, body);
    _ring->setRoundCap(true);
    _ring->setColors(QColor(0x9E, 0x9E, 0x9E, 70),
                     framework::colorWithAlpha(framework::AppColors::mainColor(), 180));
    _ring->setPercent(std::clamp(double(std::min<qint64>(_record.progress, 100)) / 100, 0.0, 1.0));
    auto* ringLayout = new QVBoxLayout(_ring);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    auto* centre = cardLabel(QString::number(_record.progress) + QLatin1Char('%'),
                             cardStyle(20, framework::AppColors::mainColor(), 700));
    centre->setWordWrap(false);
    centre->setAlignment(Qt::AlignCenter);
    ringLayout->addWidget(centre);
    row->addWidget(_ring, 0, Qt::AlignVCenter);

    auto* list = new QWidget(body);
    auto* lines = cardColumn(list, 6);
    for (const auto& status : std::as_const(_record.itemStatuses)) {
        auto* line = new QWidget(list);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addWidget(
            status.finished
                ? cardIcon(QStringLiteral("check_circle_filled"), QColor(0x4C, 0xAF, 0x50), 16)
                : cardIcon(QStringLiteral("radio_button_unchecked"), QColor(0x9E, 0x9E, 0x9E), 16));
        h->addWidget(elidedCardLabel(status.item, cardStyle(14, darkText()), 2), 1);
        lines->addWidget(line);
    }
    lines->addStretch(1);
    row->addWidget(list, 1);
    return titledCard(QStringLiteral("62595"), QStringLiteral("问诊完成度"), body, _width, 8);
}

QWidget* InquiryTipsCard::build() {
    const QColor main = framework::AppColors::mainColor();
    const QColor action = framework::AppColors::actionColor();
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 4);
    layout->addWidget(cardLabel(QStringLiteral("基础信息"), cardStyle(16, main, 700)));
    layout->addWidget(cardMarkdown(_record.info, cardStyle(16, darkText())));
    layout->addWidget(cardLabel(QStringLiteral("问诊提示"), cardStyle(16, main, 700)));
    auto iconRow = [&](const QString& icon, QWidget* text) {
        auto* line = new QWidget(column);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addWidget(cardIcon(icon, action, 18), 0, Qt::AlignTop);
        h->addWidget(text, 1);
        layout->addWidget(line);
    };
    for (const auto& tip : std::as_const(_record.tips)) {
        iconRow(QStringLiteral("map"), cardLabel(tip.direction, cardStyle(16, action, 700)));
        for (const QString& advice : tip.advices) {
            iconRow(QStringLiteral("touch_app"), cardLabel(advice, cardStyle(16, Qt::black)));
        }
        layout->addSpacing(8);
    }
    return plainCardBox(column, 0, 0);
}

}  // namespace widgets
