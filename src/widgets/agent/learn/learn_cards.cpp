#include "widgets/agent/learn/learn_cards.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/linear_progress_bar.h"
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/common/card_icons.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

framework::TextStyle learnHeading() {
    return cardStyle(16, framework::AppColors::actionColor(), 700);
}

void addEntry(QVBoxLayout* layout, const models::TipRecord& entry, bool copyable) {
    const QString shown = CaseScoringRecordCard::format(entry.content);
    auto* box = new QWidget;
    auto* lines = cardColumn(box, 2);
    auto* titleLine = new QWidget(box);
    auto* row = new QHBoxLayout(titleLine);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cardLabel(entry.title, cardStyle(14, framework::AppColors::actionColor(), 600)),
                   1);
    if (copyable) {
        auto* copy = new QToolButton(titleLine);
        copy->setAutoRaise(true);
        copy->setIcon(QIcon(cardIconPixmap(QStringLiteral("content_copy"),
                                           framework::AppColors::actionColor(), 18, 2.0)));
        copy->setIconSize(QSize(18, 18));
        copy->setObjectName(QStringLiteral("entryCopy"));
        const QString title = entry.title;
        QObject::connect(copy, &QToolButton::clicked, copy, [shown, title] {
            QGuiApplication::clipboard()->setText(shown);
            framework::Application::toast(QStringLiteral("已复制: ") + title);
        });
        row->addWidget(copy);
    }
    lines->addWidget(titleLine);
    lines->addWidget(cardLabel(shown, cardStyle(14, darkText())));
    layout->addWidget(box);
}

QVBoxLayout* learnColumn(QWidget*& column) {
    column = new QWidget;
    return cardColumn(column, 10);
}

// One text by the format rule in grey 14.
QWidget* greyTextCard(const QString& text) {
    QWidget* column = nullptr;
    learnColumn(column)->addWidget(
        cardLabel(CaseScoringRecordCard::format(text), cardStyle(14, greyText())));
    return plainCardBox(column, 0, 0);
}

}  // namespace

QString CaseScoringRecordCard::format(const QString& text) {
    return text.isEmpty() || text == QStringLiteral("[]") ? QStringLiteral("-") : text;
}

QWidget* LearnInquiryRecordCard::build() {
    QWidget* column = nullptr;
    auto* layout = learnColumn(column);
    layout->addWidget(cardLabel(QStringLiteral("AI 病历"), learnHeading()));
    for (const auto& entry : std::as_const(_record.recordList)) addEntry(layout, entry, true);
    layout->addWidget(cardLabel(QStringLiteral("辅助诊断"), learnHeading()));
    for (const auto& entry : std::as_const(_record.diagnosisList)) addEntry(layout, entry, true);
    return plainCardBox(column, 0, 0);
}

QWidget* LearnInquiryScoreCard::build() { return greyTextCard(_record.info); }

QWidget* LearnInquirySummaryCard::build() { return greyTextCard(_record.content); }

QWidget* CaseScoringRecordCard::build() {
    QWidget* column = nullptr;
    auto* layout = learnColumn(column);
    for (const auto& group : std::as_const(_record.directoryList)) {
        layout->addWidget(cardLabel(group.title, learnHeading()));
        for (const auto& entry : group.tipRecords) addEntry(layout, entry, false);
    }
    layout->addSpacing(8);
    layout->addWidget(cardLabel(QStringLiteral("总结"), learnHeading()));
    layout->addWidget(cardLabel(format(_record.summary), cardStyle(14, darkText())));
    return plainCardBox(column, 0, 0);
}

QWidget* CaseFiveIdentifyRecordCard::build() {
    QWidget* column = nullptr;
    auto* layout = learnColumn(column);
    layout->addWidget(cardLabel(QStringLiteral("你本次五步识精分析的综合得分为：") +
                                    QString::number(_record.score) + QStringLiteral(" 分"),
                                learnHeading()));
    layout->addWidget(cardLabel(QStringLiteral("各维度得分如下"), learnHeading()));
    for (const auto& entry : std::as_const(_record.tipRecords)) addEntry(layout, entry, false);
    layout->addSpacing(8);
    layout->addWidget(cardLabel(QStringLiteral("提升建议"), learnHeading()));
    for (const auto& entry : std::as_const(_record.recommendRecords)) {
        addEntry(layout, entry, false);
    }
    return plainCardBox(column, 0, 0);
}

QWidget* ClinicalScoringRecordCard::build() {
    QWidget* column = nullptr;
    auto* layout = learnColumn(column);
    layout->addWidget(cardLabel(QStringLiteral("得分: ") + QString::number(_record.currentScore) +
                                    QStringLiteral(" / ") + QString::number(_record.criteriaScore),
                                learnHeading()));
    _bar = new framework::LinearProgressBar(4, framework::AppColors::actionColor(),
                                            QColor(0x9E, 0x9E, 0x9E, 77), column);
    _bar->setPercent(_record.criteriaScore == 0
                         ? 0.0
                         : double(_record.currentScore) / double(_record.criteriaScore));
    layout->addWidget(_bar);
    layout->addSpacing(4);
    layout->addWidget(
        cardMarkdown(AgentCardTitle::format(_record.info), cardStyle(16, darkText())));
    return plainCardBox(column, 0, 0);
}

}  // namespace widgets
