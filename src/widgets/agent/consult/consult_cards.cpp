#include "widgets/agent/consult/consult_cards.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/widgets/containers.h"
#include "widgets/agent/common/card_text.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

namespace {

framework::TextStyle consultLabelStyle() {
    return cardStyle(16, framework::AppColors::actionColor(), 700);
}

framework::TextStyle consultValueStyle() { return cardStyle(14, Qt::black); }

// Label lines each followed by their value line.
QWidget* labelValueItems(const QList<std::pair<QString, QString>>& items) {
    auto* host = new QWidget;
    auto* layout = cardColumn(host, 4);
    for (const auto& [label, value] : items) {
        layout->addWidget(cardLabel(label, consultLabelStyle()));
        layout->addWidget(cardLabel(value, consultValueStyle()));
    }
    return host;
}

QWidget* consultCard(const QString& icon, const QString& title, QWidget* items, double width) {
    return titledCard(icon, title, items, width, 8);
}

}  // namespace

QString ConsultPlanCard::format(const std::optional<QString>& value) { return cardValue(value); }

QWidget* ConsultProfileCard::buildCommonCard(const QString& label,
                                             const std::optional<QString>& value, double width) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* name = cardLabel(label, consultLabelStyle());
    name->setFixedWidth(100);
    h->addWidget(name, 0, Qt::AlignTop);
    h->addWidget(cardLabel(cardValue(value), consultValueStyle()), 1);
    framework::CommonContainerOptions box;
    box.noBorder = true;
    auto* item = new framework::CommonContainer(row, width, box);
    return item;
}

QWidget* ConsultProfileCard::build() {
    auto* items = new QWidget;
    auto* layout = cardColumn(items, 10);
    auto* shortItems = new QWidget(items);
    auto* flow = new framework::FlowLayout(10, 10, shortItems);
    const std::pair<const char*, const std::optional<QString>*> shorts[] = {
        {"姓名", &_record.name},
        {"性别", &_record.gender},
        {"年龄", &_record.age},
        {"职业", &_record.occupation},
        {"教育程度", &_record.education},
        {"婚姻状况", &_record.maritalStatus},
        {"文化/宗教", &_record.culturalBackground},
    };
    for (const auto& [label, value] : shorts) {
        flow->addWidget(buildCommonCard(QString::fromUtf8(label), *value, 250));
    }
    layout->addWidget(shortItems);
    layout->addWidget(buildCommonCard(QStringLiteral("药物服用"), _record.medication, 0));
    layout->addWidget(buildCommonCard(QStringLiteral("治疗史"), _record.treatmentHistory, 0));
    return consultCard(QStringLiteral("61485"), QStringLiteral("基础信息"), items, 0);
}

QWidget* ConsultReasonCard::build() {
    auto* items = labelValueItems({
        {QStringLiteral("危险因子"), cardValue(_record.riskFactors)},
        {QStringLiteral("诱发因子"), cardValue(_record.triggers)},
        {QStringLiteral("维持因素"), cardValue(_record.perpetuatingFactors)},
        {QStringLiteral("保护因素"), cardValue(_record.protectiveFactors)},
        {QStringLiteral("主诉"), cardValue(_record.presentingIssues)},
    });
    return consultCard(QStringLiteral("61509"), QStringLiteral("咨询诉求"), items, 0);
}

QWidget* ConsultSymptomCard::build() {
    auto* items = labelValueItems({
        {QStringLiteral("咨询师临床判断"), cardValue(_record.mentalStatusExam)},
        {QStringLiteral("症状表现"), cardValue(_record.symptoms)},
        {QStringLiteral("症状与时间关联/程度"), cardValue(_record.timeAndSeverity)},
        {QStringLiteral("功能损害评估"), cardValue(_record.functionalImpact)},
        {QStringLiteral("诊断"), cardValue(_record.diagnosis)},
    });
    return consultCard(QStringLiteral("61509"), QStringLiteral("症状及功能损害评估"), items, 0);
}

QWidget* ConsultTargetCard::build() {
    const QString score =
        _record.wellnessScore ? QString::number(*_record.wellnessScore) : QStringLiteral("-");
    auto* items = labelValueItems({
        {QStringLiteral("为什么选择这个时候来咨询？"), cardValue(_record.reason)},
        {QStringLiteral("目前最困扰自己的是什么?"), cardValue(_record.currentIssues)},
        {QStringLiteral("是否有具体的咨询目标"), cardValue(_record.specificGoals)},
        {QStringLiteral("对自己目前的生活状况(评分0-10)"), score},
    });
    return consultCard(QStringLiteral("60748"), QStringLiteral("咨询目标"), items, _width);
}

QWidget* ConsultPlanCard::build() {
    auto* items = labelValueItems({
        {QStringLiteral("a. 危机干预（是否有危机需要解除)"), format(_record.crisisIntervention)},
        {QStringLiteral("b. 来访主诉 （最紧急+ 重要)"), format(_record.presentingIssues)},
        {QStringLiteral("c. 咨询师临床判断 （最紧急重要）"), format(_record.clinicalJudgment)},
        {QStringLiteral("d. 统一治疗目标+ 频率+期待时长"), format(_record.treatmentGoals)},
    });
    return consultCard(QStringLiteral("60494"), QStringLiteral("治疗方案"), items, 0);
}

}  // namespace widgets
