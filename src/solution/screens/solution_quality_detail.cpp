#include "solution/screens/solution_quality_detail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>

#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "solution/screens/solution_quality_action.h"
#include "solution/solution_logging.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_formats.h"
#include "solution/ui/solution_labels.h"

namespace solution {

namespace {

struct QualityRule {
    const char* code;
    const char* description;
};

constexpr std::array<QualityRule, 15> kQualityRules{{
    {"QC-ALL-VALIDRATE-01", "有效试次率低于 80%，数据完整性不足"},
    {"QC-ALL-TOOFAST-01", "过快反应比例超过 15%，可能存在抢答行为"},
    {"QC-ALL-INTERRUPT-01", "任务中断次数超过 2 次，数据连续性受影响"},
    {"QC-ALL-PRACTICE-01", "练习阶段未达标，未充分掌握任务规则"},
    {"QC-ALL-DEVICE-01", "设备运行异常（如刷新率下降），数据采集可靠性降低"},
    {"QC-ALL-SESSION-01", "会话异常终止，数据不完整"},
    {"QC-CPT-AUDIO-01", "音频播放失败，听觉试次数据可能缺失"},
    {"QC-CPT-AUDIO-02", "超过 20% 试次音频输出延迟超过 50ms，反应时精度受系统性影响"},
    {"QC-CPT-AUDIO-03", "偶发音频延迟偏高（≤20% 试次超过 50ms），注意反应时可能轻微偏大"},
    {"QC-GNG-ACCURACY-01", "Go 试次正确率低于 70%，未掌握任务规则"},
    {"QC-GNG-NOTRIALS-01", "No-Go 有效试次少于 30，抑制指标可靠性不足"},
    {"QC-VS-ACCURACY-01", "总体正确率低于 65%，搜索效率指标可靠性不足"},
    {"QC-NB-LEVEL0-01", "N-Back Level 0 正确率低于 80%，基线数据不可靠"},
    {"QC-TOL-COMPLETION-01", "任务完成率低于 60%，规划能力指标可靠性不足"},
    {"QC-TOL-VIOLATION-01", "违规移动比例过高，执行功能指标解释需谨慎"},
}};

const framework::ThemeTokens& qualityTokens() { return framework::AppTheme::tokens(); }

QLabel* qualityIcon(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(framework::kitIconPixmap(name, color, size));
    icon->setFixedSize(size, size);
    return icon;
}

QLabel* qualityDim(const QString& text, QWidget* parent) {
    return solutionText(text, parent, 12, 400, qualityTokens().scheme.onSurfaceVariant);
}

// A full-width bordered box on the surface colour with its own column.
QWidget* qualityPanel(const QString& name, QWidget* parent, QVBoxLayout** column) {
    QWidget* panel = solutionBox(name, qualityTokens().cardColor,
                                 qualityTokens().scheme.outlineVariant, 12, parent);
    *column = new QVBoxLayout(panel);
    (*column)->setContentsMargins(16, 14, 16, 14);
    (*column)->setSpacing(10);
    return panel;
}

QWidget* qualityMetaItem(const QString& label, const QString& value, QWidget* parent) {
    auto* item = new QWidget(parent);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QLabel* name = qualityDim(label + QStringLiteral("："), item);
    name->setWordWrap(false);
    row->addWidget(name);
    QLabel* text = solutionText(value, item, 12, 500);
    text->setWordWrap(false);
    row->addWidget(text);
    return item;
}

using QualityMetaEntries = QList<std::pair<QString, QString>>;

QWidget* qualityMetaPanel(const QString& name, const QualityMetaEntries& entries, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QWidget* panel = qualityPanel(name, parent, &column);
    auto* flow = new framework::FlowLayout(20, 8);
    for (const auto& [label, value] : entries)
        flow->addWidget(qualityMetaItem(label, value, panel));
    column->addLayout(flow);
    return panel;
}

QWidget* qualitySection(const QString& title, QWidget* content, QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SectionTitle(title, section));
    content->setParent(section);
    column->addWidget(content);
    return section;
}

QString qualityIdentityLabel(const QualityAssessment& a) {
    if (const QString name = a.memberName.trimmed(); !name.isEmpty()) return name;
    if (const QString code = a.memberCode.trimmed(); !code.isEmpty())
        return QStringLiteral("被试 ") + code;
    if (a.memberId) return QStringLiteral("成员 #") + QString::number(*a.memberId);
    return QStringLiteral("患者/被试信息未提供");
}

QString qualityImpactLabel(ReportStatus status) {
    switch (status) {
        case ReportStatus::uninterpretable:
            return QStringLiteral("不可解释");
        case ReportStatus::retestRecommended:
            return QStringLiteral("建议复测");
        case ReportStatus::caution:
            return QStringLiteral("需关注");
        case ReportStatus::interpretable:
            return QStringLiteral("可解释");
        default:
            return QStringLiteral("待质控");
    }
}

QString qualityGenderLabel(const std::optional<qint64>& gender) {
    if (gender == 1) return QStringLiteral("男");
    if (gender == 2) return QStringLiteral("女");
    return QStringLiteral("未提供");
}

QWidget* qualityHeader(const QualityAssessment& a, QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QWidget* badge = solutionBox(QStringLiteral("solution-quality-icon"),
                                 solutionTint(palette.primary, 0.12), {}, 10, header);
    badge->setFixedSize(44, 44);
    auto* badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(qualityIcon(QStringLiteral("verified_user"), palette.primary, 24, badge),
                           0, Qt::AlignCenter);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(solutionText(QStringLiteral("质控详情"), header, 18, 700), 1);
    const QualityLook look = qualityStatusLook(palette, a.status);
    titleRow->addWidget(new StatusPill(look.label, look.color, false, header), 0, Qt::AlignTop);
    column->addLayout(titleRow);
    column->addWidget(qualityDim(qualityIdentityLabel(a) + QStringLiteral(" · ") +
                                     formats::solutionLabel(a.solutionName, a.solutionVersion) +
                                     QStringLiteral(" · ") + formats::dateTime(a.calculatedAt),
                                 header));
    row->addLayout(column, 1);
    return header;
}

QWidget* qualitySafetyCallout(QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    QWidget* box = solutionBox(QStringLiteral("solution-quality-safety"),
                               solutionTint(palette.danger, 0.08), palette.danger, 12, parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(qualityIcon(QStringLiteral("gpp_bad"), palette.danger, 22, box), 0,
                   Qt::AlignTop);
    row->addWidget(
        solutionText(
            QStringLiteral("存在阻断性问题或不可解释结果，不可作为通过结论，须处理后方可采信。"),
            box, 13, 500, palette.danger),
        1);
    return box;
}

QWidget* qualityMetricPill(const QString& label, double value, QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    QWidget* box = solutionBox(QStringLiteral("solution-quality-metric"),
                               solutionTint(palette.primary, 0.08), {}, 8, parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(2);
    QLabel* number = solutionText(formats::fixed(value, 1), box, 15, 700, palette.primary);
    number->setWordWrap(false);
    column->addWidget(number);
    QLabel* caption = qualityDim(label, box);
    caption->setWordWrap(false);
    column->addWidget(caption);
    return box;
}

QWidget* qualityIssueTile(const QualityIssue& issue, QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    const QualityLook look = qualitySeverityLook(palette, issue.severity);
    QWidget* tile = solutionBox(QStringLiteral("solution-quality-issue"),
                                solutionTint(look.color, 0.08), look.color, 12, parent);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new StatusPill(look.label, look.color, true, tile));
    if (!issue.ruleCode.isEmpty())
        head->addWidget(qualityDim(QStringLiteral("规则：") + issue.ruleCode, tile), 1);
    else
        head->addStretch(1);
    column->addLayout(head);
    const QString description = qualityRuleDescription(issue.ruleCode);
    column->addWidget(
        solutionText(issue.message.isEmpty() ? description : issue.message, tile, 13, 500));
    if (!issue.message.isEmpty() && issue.message != description)
        column->addWidget(qualityDim(description, tile));
    if (issue.observedValue || issue.threshold) {
        auto* values = new framework::FlowLayout(8, 8);
        if (issue.observedValue)
            values->addWidget(
                qualityMetricPill(QStringLiteral("观测值"), *issue.observedValue, tile));
        if (issue.threshold)
            values->addWidget(qualityMetricPill(QStringLiteral("阈值"), *issue.threshold, tile));
        column->addLayout(values);
    }
    return tile;
}

QWidget* qualityIssues(const QualityAssessment& a, QWidget* parent) {
    auto* content = new QWidget(parent);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (a.issues.isEmpty()) {
        QVBoxLayout* inner = nullptr;
        QWidget* panel =
            qualityPanel(QStringLiteral("solution-quality-no-issues"), content, &inner);
        inner->addWidget(qualityIcon(QStringLiteral("check_circle"),
                                     SolutionPaletteScope::of(parent).success, 28, panel),
                         0, Qt::AlignHCenter);
        QLabel* text = qualityDim(QStringLiteral("未命中质控规则"), panel);
        text->setAlignment(Qt::AlignCenter);
        inner->addWidget(text);
        column->addWidget(panel);
    }
    for (const QualityIssue& issue : a.issues) column->addWidget(qualityIssueTile(issue, content));
    return content;
}

QWidget* qualitySourceTile(const SourceRecordReference& ref, QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    QWidget* tile =
        solutionBox(QStringLiteral("solution-quality-source"), qualityTokens().cardColor,
                    qualityTokens().scheme.outlineVariant, 12, parent);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    const bool routed = ref.route && !ref.route->isEmpty();
    row->addWidget(qualityIcon(routed ? QStringLiteral("link") : QStringLiteral("do_not_disturb"),
                               ref.available ? palette.primary : palette.neutral, 20, tile),
                   0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    const QString type = ref.recordType.isEmpty() ? QStringLiteral("记录") : ref.recordType;
    column->addWidget(solutionText(type + QStringLiteral(" · ") + ref.recordId, tile, 13, 600));
    QString line;
    if (ref.available) {
        line = ref.unavailableReason && !ref.unavailableReason->isEmpty()
                   ? *ref.unavailableReason
                   : QStringLiteral("可追溯");
    } else {
        line = ref.unavailableReason ? *ref.unavailableReason : QStringLiteral("不可追溯");
    }
    column->addWidget(
        solutionText(line, tile, 12, 400, ref.available ? palette.success : palette.warning));
    row->addLayout(column, 1);
    return tile;
}

QWidget* qualityGreyPanel(const QString& name, const QString& text, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QWidget* panel = qualityPanel(name, parent, &column);
    column->addWidget(qualityDim(text, panel));
    return panel;
}

}  // namespace

QualityLook qualityStatusLook(const SolutionPalette& palette, QualityStatus status) {
    switch (status) {
        case QualityStatus::pending:
            return {QStringLiteral("待质控"), palette.neutral};
        case QualityStatus::passed:
            return {QStringLiteral("通过"), palette.success};
        case QualityStatus::caution:
            return {QStringLiteral("谨慎解释"), palette.warning};
        case QualityStatus::retestRecommended:
            return {QStringLiteral("建议补测"), palette.warning};
        case QualityStatus::uninterpretable:
            return {QStringLiteral("不可解释"), palette.danger};
        case QualityStatus::unknown:
            break;
    }
    return {QStringLiteral("未知"), palette.neutral};
}

QualityLook qualityRiskLook(const SolutionPalette& palette, QualityRiskLevel risk) {
    switch (risk) {
        case QualityRiskLevel::high:
            return {QStringLiteral("高风险"), palette.danger};
        case QualityRiskLevel::medium:
            return {QStringLiteral("中风险"), palette.warning};
        case QualityRiskLevel::low:
            break;
    }
    return {QStringLiteral("低风险"), palette.success};
}

QualityLook qualitySeverityLook(const SolutionPalette& palette, QualitySeverity severity) {
    switch (severity) {
        case QualitySeverity::info:
            return {QStringLiteral("提示"), palette.info};
        case QualitySeverity::warning:
            return {QStringLiteral("警告"), palette.warning};
        case QualitySeverity::blocking:
            return {QStringLiteral("阻断"), palette.danger};
        case QualitySeverity::unknown:
            break;
    }
    return {QStringLiteral("未知"), palette.neutral};
}

QString qualityScopeLabel(QualityScope scope) {
    switch (scope) {
        case QualityScope::tool:
            return QStringLiteral("工具");
        case QualityScope::session:
            return QStringLiteral("会话");
        case QualityScope::member:
            return QStringLiteral("成员");
        case QualityScope::group:
            return QStringLiteral("分组");
        case QualityScope::unknown:
            break;
    }
    return QStringLiteral("范围");
}

QualityRiskLevel deriveQualityRisk(const QualityAssessment& assessment) {
    bool warning = false;
    for (const QualityIssue& issue : assessment.issues) {
        if (issue.severity == QualitySeverity::blocking) return QualityRiskLevel::high;
        warning = warning || issue.severity == QualitySeverity::warning;
    }
    return warning ? QualityRiskLevel::medium : QualityRiskLevel::low;
}

QString qualityRuleDescription(const QString& ruleCode) {
    for (const QualityRule& rule : kQualityRules) {
        if (ruleCode == QLatin1String(rule.code)) return QString::fromUtf8(rule.description);
    }
    return ruleCode;
}

QWidget* solutionQualityDetail(const QualityAssessment& a, QWidget* parent,
                               std::function<void()> handle) {
    QScrollArea* scroll = solutionVerticalScroll(QStringLiteral("solution-quality-detail"), parent);
    // Parented at once, so the controls below find the screen's palette.
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 8, 12);
    column->setSpacing(16);
    column->addWidget(qualityHeader(a, body));

    const auto notGiven = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("未提供") : text;
    };
    column->addWidget(qualitySection(
        QStringLiteral("患者与方案"),
        qualityMetaPanel(
            QStringLiteral("solution-quality-identity"),
            {{QStringLiteral("患者/被试"), qualityIdentityLabel(a)},
             {QStringLiteral("被试编号"), notGiven(a.memberCode)},
             {QStringLiteral("年龄"), a.memberAge
                                          ? QString::number(*a.memberAge) + QStringLiteral(" 岁")
                                          : QStringLiteral("未提供")},
             {QStringLiteral("性别"), qualityGenderLabel(a.memberGender)},
             {QStringLiteral("方案"), formats::solutionLabel(a.solutionName, a.solutionVersion)},
             {QStringLiteral("方案编号"), notGiven(a.solutionId)},
             {QStringLiteral("时间点"), labels::timepoint(a.timepoint)},
             {QStringLiteral("执行会话"),
              a.sessionId.isEmpty() ? QStringLiteral("未提供")
                                    : QStringLiteral("#") + formats::shortId(a.sessionId)}},
            body),
        body));
    if (a.hasBlockingIssue() || a.status == QualityStatus::uninterpretable)
        column->addWidget(qualitySafetyCallout(body));
    column->addWidget(qualitySection(
        QStringLiteral("执行摘要"),
        qualityMetaPanel(
            QStringLiteral("solution-quality-summary"),
            {{QStringLiteral("质控编号"), QStringLiteral("#") + formats::shortId(a.qualityId)},
             {QStringLiteral("范围"), qualityScopeLabel(a.scope)},
             {QStringLiteral("目标"), a.targetId},
             {QStringLiteral("规则版本"),
              a.ruleVersion.isEmpty() ? QStringLiteral("未指定") : a.ruleVersion},
             {QStringLiteral("报告影响"), qualityImpactLabel(a.resolvedReportStatus())}},
            body),
        body));
    column->addWidget(qualitySection(QStringLiteral("质控结果（%1）").arg(a.issues.size()),
                                     qualityIssues(a, body), body));

    const QList<QualityDeviceEntry> device = qualityDeviceSummary(a.inputSummary);
    column->addWidget(qualitySection(
        QStringLiteral("设备信息"),
        device.isEmpty()
            ? qualityGreyPanel(QStringLiteral("solution-quality-device"),
                               QStringLiteral("暂无设备信息"), body)
            : qualityMetaPanel(QStringLiteral("solution-quality-device"), device, body),
        body));

    const QualitySourceRecords sourceRecords = qualitySourceRecords(a.inputSummary);
    if (sourceRecords.skipped > 0) {
        qCDebug(lcSolution) << "unreadable source records skipped:" << sourceRecords.skipped << "of"
                            << a.qualityId;
    }
    const QList<SourceRecordReference>& records = sourceRecords.records;
    auto* sources = new QWidget(body);
    auto* sourceColumn = new QVBoxLayout(sources);
    sourceColumn->setContentsMargins(0, 0, 0, 0);
    sourceColumn->setSpacing(8);
    if (records.isEmpty()) {
        sourceColumn->addWidget(qualityGreyPanel(QStringLiteral("solution-quality-no-sources"),
                                                 QStringLiteral("暂无可追溯的原始记录"), sources));
    }
    for (const SourceRecordReference& ref : records)
        sourceColumn->addWidget(qualitySourceTile(ref, sources));
    column->addWidget(qualitySection(QStringLiteral("追溯入口"), sources, body));
    if (handle) column->addWidget(qualityActionSection(std::move(handle), body));
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

}  // namespace solution
