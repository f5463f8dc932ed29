#include "widgets/agent/tms/tms_cards.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "widgets/agent/common/card_text.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

namespace {

constexpr int kTmsSpacing = 10;
constexpr double kTmsPadding = 8;

RecordTableRow tmsRow(const char* label, int height, int lines, bool centred = false,
                      int labelLines = 1) {
    return {QString::fromUtf8(label), height, lines, centred, labelLines};
}

}  // namespace

const QList<RecordTableRow>& TmsSolutionHeader::rows() {
    static const QList<RecordTableRow> rows = {
        tmsRow("治疗目标", 45, 0),
        tmsRow("刺激靶点", 45, 1, true),
        tmsRow("刺激能量", 45, 1, true),
        tmsRow("刺激频率", 45, 3),
        tmsRow("连续脉冲刺激时间", 45, 3, false, 2),
        tmsRow("连续脉冲刺激间隔时间", 45, 3, false, 2),
        tmsRow("单次治疗脉冲刺激数量", 45, 3, false, 2),
        tmsRow("治疗方案描述", 65, 3),
        tmsRow("疗程描述", 65, 3),
        tmsRow("治疗范围", 65, 3),
        tmsRow("操作描述", 65, 3),
        tmsRow("治疗方案", 65, 3),
        tmsRow("疗程设置", 65, 3),
        tmsRow("治疗所需时间", 65, 3),
        tmsRow("禁忌", 65, 3),
        tmsRow("参考文献", 65, 3),
    };
    return rows;
}

TmsSolutionHeader::TmsSolutionHeader(QWidget* parent)
    : RecordTableHeader(rows(), kTmsPadding, kTmsSpacing, 4, parent) {}

TmsSolutionCard::TmsSolutionCard(const models::TmsSolution& s, double width, QWidget* parent)
    : RecordTableColumn(
          TmsSolutionHeader::rows(),
          {s.treatmentGoal, cardValue(s.target), cardValue(s.energy), cardValue(s.frequency),
           cardValue(s.pulseDuration), cardValue(s.pulseInterval), cardValue(s.pulsesPerTreatment),
           cardValue(s.schemeDescription), cardValue(s.courseDescription),
           cardValue(s.scopeDescription), cardValue(s.operatingInstructions),
           cardValue(s.treatmentPlan), cardValue(s.courseSettings), cardValue(s.treatmentTime),
           cardValue(s.contraindications), cardValue(s.references)},
          width, kTmsSpacing, false, parent) {}

QWidget* TmsOperationCard::build() {
    const QColor action = framework::AppColors::actionColor();
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 10);
    const auto label = cardStyle(16, action, 700);
    layout->addWidget(cardLabel(QStringLiteral("操作说明"), label));
    layout->addWidget(cardLabel(cardValue(_record.description), cardStyle(14, greyText())));
    layout->addWidget(cardLabel(QStringLiteral("操作步骤"), label));
    for (const QString& step : std::as_const(_record.steps)) {
        auto* line = new QWidget(column);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(cardIcon(QStringLiteral("check_circle_filled"), action, 18), 0,
                       Qt::AlignTop);
        row->addWidget(cardLabel(QLatin1Char(' ') + step, cardStyle(14, Qt::black)), 1);
        layout->addWidget(line);
    }
    layout->addWidget(cardLabel(QStringLiteral("注意事项"), label));
    layout->addWidget(cardLabel(cardValue(_record.precautions), cardStyle(14, greyText())));
    return plainCardBox(column, 0, 0);
}

}  // namespace widgets
