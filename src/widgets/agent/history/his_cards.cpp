#include "widgets/agent/history/his_cards.h"

#include <QVBoxLayout>

#include "framework/platform/flow_layout.h"
#include "framework/platform/timeline_tile.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

QString HisDrugCard::itemText(const models::HisDrugItem& item) {
    return QStringLiteral("- ") + item.name + QLatin1Char(' ') + item.amount.value_or(QString()) +
           QLatin1Char(' ') + item.frequency.value_or(QString());
}

QWidget* HisDrugCard::build() {
    auto* body = new QWidget;
    auto* column = cardColumn(body, 4);
    for (const auto& item : std::as_const(_record.items)) {
        column->addWidget(blueChip(itemText(item)), 0, Qt::AlignLeft);
    }
    return titledCard(QStringLiteral("60215"), QStringLiteral("用药史"), body, _width, 8);
}

QString HisExamCard::itemText(const models::HisExamItem& item) {
    return QStringLiteral("- ") + item.name + QLatin1Char(' ') + item.amount.value_or(QString()) +
           QLatin1Char(' ') + item.unit.value_or(QString());
}

QWidget* HisExamCard::build() {
    auto* body = new QWidget;
    auto* flow = new framework::FlowLayout(8, 8, body);
    for (const auto& item : std::as_const(_record.items)) flow->addWidget(blueChip(itemText(item)));
    return titledCard(QStringLiteral("medical_services"), QStringLiteral("最近检查"), body, _width,
                      8);
}

QWidget* HisProcessCard::build() {
    auto* body = new QWidget;
    auto* column = cardColumn(body, 0);
    for (const auto& item : std::as_const(_record.items)) {
        auto* text = new QWidget;
        auto* lines = cardColumn(text, 4);
        lines->setContentsMargins(0, 8, 0, 8);
        lines->addWidget(cardLabel(item.datetime, cardStyle(14, greyText())));
        lines->addWidget(cardLabel(item.content, cardStyle(16, darkText())));
        if (item.location && !item.location->isEmpty()) {
            lines->addWidget(cardLabel(*item.location, cardStyle(14, greyText())));
        }
        column->addWidget(new framework::TimelineTile(text));
    }
    return titledCard(QStringLiteral("history"), QStringLiteral("关键病情变化"), body, _width, 8);
}

}  // namespace widgets
