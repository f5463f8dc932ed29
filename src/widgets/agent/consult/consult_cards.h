#pragma once

#include <QWidget>

#include "models/agent/consult/consult_plan.h"
#include "models/agent/consult/consult_profile.h"
#include "models/agent/consult/consult_reason.h"
#include "models/agent/consult/consult_symptom.h"
#include "models/agent/consult/consult_target.h"
#include "widgets/agent/common/agent_card.h"

namespace widgets {

// The counselling cards: a title row, a divider and label/value items; every value by the
// empty-value rule.

class ConsultProfileCard : public AgentCard<models::ConsultProfile> {
public:
    explicit ConsultProfileCard(models::ConsultProfile record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }
    // One item: the label in a column 100 wide and the value filling the rest, in a box of
    // `width` (≤ 0: no fixed width).
    static QWidget* buildCommonCard(const QString& label, const std::optional<QString>& value,
                                    double width);

protected:
    QWidget* build() override;
};

class ConsultReasonCard : public AgentCard<models::ConsultReason> {
public:
    explicit ConsultReasonCard(models::ConsultReason record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

class ConsultSymptomCard : public AgentCard<models::ConsultSymptom> {
public:
    explicit ConsultSymptomCard(models::ConsultSymptom record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

class ConsultTargetCard : public AgentCard<models::ConsultTarget> {
public:
    ConsultTargetCard(models::ConsultTarget record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

class ConsultPlanCard : public AgentCard<models::ConsultPlan> {
public:
    explicit ConsultPlanCard(models::ConsultPlan record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }
    static QString format(const std::optional<QString>& value);

protected:
    QWidget* build() override;
};

}  // namespace widgets
