#include "widgets/agent/expert/expert_cards.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/widgets/containers.h"
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/common/card_text.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

bool hasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

}  // namespace

QWidget* DiagnosisCard::build() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 10);
    auto* top = new QWidget(column);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(
        elidedCardLabel(_record.name, cardStyle(16, framework::AppColors::actionColor(), 700), 1),
        1);
    if (hasText(_record.icd10Code)) {
        auto* code = cardLabel(*_record.icd10Code, cardStyle(14, darkText()));
        code->setWordWrap(false);
        row->addWidget(code);
    }
    layout->addWidget(top);
    if (hasText(_record.description)) {
        layout->addWidget(cardLabel(*_record.description, cardStyle(14, darkText())));
    }
    return plainCardBox(column, 0, 0);
}

QWidget* HSyndromeCard::build() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 4);
    layout->addWidget(
        elidedCardLabel(_record.name, cardStyle(16, framework::AppColors::actionColor(), 700), 1));
    if (hasText(_record.description)) {
        layout->addWidget(cardLabel(*_record.description, cardStyle(14, darkText())));
    }
    auto* tags = new QWidget(column);
    auto* flow = new framework::FlowLayout(0, 0, tags);
    framework::TagContainerOptions tag;
    tag.margin = 4;
    tag.marginRight = 0;
    for (const QString& symptom : std::as_const(_record.symptomList)) {
        flow->addWidget(
            new framework::TagContainer(cardLabel(symptom, cardStyle(14, greyText())), tag));
    }
    layout->addWidget(tags);
    return column;
}

QWidget* SymptomCard::build() {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return blueChip(QStringLiteral("- ") + _record.name);
}

QWidget* ExpertOpinionsCard::build() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 4);
    for (const auto& expert : std::as_const(_record.expertsAndOpinions)) {
        layout->addWidget(new AgentCardTitle(QStringLiteral("62036"), false, expert.expertName));
        layout->addWidget(thinDivider());
        for (const QString& opinion : expert.opinions) {
            layout->addWidget(cardLabel(QStringLiteral("- ") + opinion, cardStyle(14, darkText())));
        }
        layout->addSpacing(10);
    }
    return plainCardBox(column, _width, 8);
}

QWidget* OutlinesCard::build() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 4);
    layout->addWidget(new AgentCardTitle(QStringLiteral("60902"), false,
                                         _record.roleName + QLatin1Char('-') + _record.title));
    layout->addSpacing(8);
    for (const auto& item : std::as_const(_record.items)) {
        layout->addWidget(new AgentCardTitle(QStringLiteral("60344"), false, item.title));
        layout->addWidget(thinDivider());
        auto* line = new QWidget(column);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* dash = cardLabel(QStringLiteral("- "), cardStyle(16, darkText()));
        dash->setWordWrap(false);
        row->addWidget(dash, 0, Qt::AlignTop);
        row->addWidget(cardMarkdown(cardFormat(item.content), cardStyle(14, darkText())), 1);
        layout->addWidget(line);
        layout->addSpacing(10);
    }
    return plainCardBox(column, _width, 0);
}

}  // namespace widgets
