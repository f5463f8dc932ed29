#include "widgets/agent/mdt/mdt_cards.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/widgets/containers.h"
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

framework::TextStyle mdtLabel() { return cardStyle(16, framework::AppColors::actionColor(), 700); }
framework::TextStyle mdtSubLabel() { return cardStyle(16, darkText(), 700); }
framework::TextStyle mdtBody() { return cardStyle(16, darkText()); }

void addBlock(QVBoxLayout* layout, const QString& heading, const std::optional<QString>& text,
              const framework::TextStyle& headingStyle) {
    if (!text || text->isEmpty()) return;
    layout->addWidget(cardLabel(heading, headingStyle));
    layout->addWidget(cardMarkdown(*text, mdtBody()));
}

void addIconLine(QVBoxLayout* layout, const QString& icon, const QString& text) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(cardIcon(icon, framework::AppColors::actionColor(), 18), 0, Qt::AlignTop);
    row->addWidget(cardMarkdown(text, cardStyle(16, darkText())), 1);
    layout->addWidget(line);
}

}  // namespace

QWidget* MdtExpertSpeakCard::build() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 6);
    layout->addWidget(cardLabel(QStringLiteral("观点"), mdtLabel()));
    for (const QString& point : std::as_const(_record.corePoints)) {
        addIconLine(layout, QStringLiteral("star_border"), point);
    }
    layout->addWidget(cardLabel(QStringLiteral("建议"), mdtLabel()));
    for (const QString& suggestion : std::as_const(_record.suggestions)) {
        addIconLine(layout, QStringLiteral("lightbulb_outline"), suggestion);
    }
    auto* tags = new QWidget(column);
    auto* flow = new framework::FlowLayout(6, 6, tags);
    for (const QString& tag : std::as_const(_record.tags)) {
        flow->addWidget(new framework::TagContainer(cardLabel(tag, cardStyle(16, darkText()))));
    }
    layout->addWidget(tags);
    framework::CommonContainerOptions box;
    box.radius = 0;
    return new framework::CommonContainer(column, 0, box);
}

QWidget* MdtReportDetailCard::build() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 4);
    auto section = [&](const char* icon, const char* title, bool copyable, QString copyText) {
        layout->addWidget(new AgentCardTitle(QString::fromUtf8(icon), copyable,
                                             QString::fromUtf8(title),
                                             {.copyText = std::move(copyText)}));
        layout->addWidget(thinDivider());
    };
    if (_record.baseInfo && !_record.baseInfo->isEmpty()) {
        section("62036", "基本信息", false, {});
        layout->addWidget(cardMarkdown(*_record.baseInfo, mdtBody()));
    }
    section("60115", "病史", false, {});
    addBlock(layout, QStringLiteral("简要病史"), _record.briefHistory, mdtLabel());
    addBlock(layout, QStringLiteral("用药记录"), _record.drugRecord, mdtLabel());
    addBlock(layout, QStringLiteral("检查记录"), _record.examRecord, mdtLabel());
    addBlock(layout, QStringLiteral("心理检查"), _record.mentalExam, mdtLabel());
    addBlock(layout, QStringLiteral("神经系统查体"), _record.neurologyExam, mdtLabel());
    if (!_record.expertReportList.isEmpty()) {
        section("62855", "专家报告", true, _record.expertReportContent());
        for (const auto& report : std::as_const(_record.expertReportList)) {
            layout->addWidget(
                cardLabel(report.expertName + QStringLiteral(" 专家报告"), mdtLabel()));
            addBlock(layout, QStringLiteral("考虑诊断:"), report.diagnosis, mdtSubLabel());
            addBlock(layout, QStringLiteral("诊断依据:"), report.diagnosisBasis, mdtSubLabel());
            addBlock(layout, QStringLiteral("鉴别诊断:"), report.diagnosisDiff, mdtSubLabel());
            addBlock(layout, QStringLiteral("诊疗建议:"), report.treatmentSuggestion,
                     mdtSubLabel());
        }
    }
    if (_record.summary) {
        const auto& summary = *_record.summary;
        section("59933", "MDT 综合报告摘要", true, summary.content());
        addBlock(layout, QStringLiteral("诊断:"), summary.diagnosis, mdtSubLabel());
        addBlock(layout, QStringLiteral("鉴别诊断:"), summary.diagnosisDiff, mdtSubLabel());
        addBlock(layout, QStringLiteral("综合诊疗建议:"), summary.suggestions, mdtSubLabel());
        addBlock(layout, QStringLiteral("进一步检查:"), summary.checkAdvice, mdtSubLabel());
        addBlock(layout, QStringLiteral("风险监控:"), summary.riskMonitor, mdtSubLabel());
    }
    framework::CommonContainerOptions box;
    box.radius = 8;
    box.noBorder = true;
    return new framework::CommonContainer(column, _width, box);
}

}  // namespace widgets
