#pragma once

#include <QWidget>

#include "models/agent/common/outline_items.h"
#include "models/agent/diagnosis/diagnosis_detail.h"
#include "models/agent/expert/expert_opinions.h"
#include "models/agent/symptom/symptom_detail.h"
#include "models/agent/symptom/syndrome_detail.h"
#include "widgets/agent/common/agent_card.h"

namespace framework {
class ElidedLabel;
}

namespace widgets {

// One diagnosis: the name (one line) with the ICD-10 code at the right end when there is one,
// and the description below when there is one.
class DiagnosisCard : public AgentCard<models::DiagnosisDetail> {
public:
    explicit DiagnosisCard(models::DiagnosisDetail record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

// One syndrome: name, description when present, and its symptoms as tags.
class HSyndromeCard : public AgentCard<models::SyndromeDetail> {
public:
    explicit HSyndromeCard(models::SyndromeDetail record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

// One symptom as a chip "- name".
class SymptomCard : public AgentCard<models::SymptomDetail> {
public:
    explicit SymptomCard(models::SymptomDetail record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

// Each expert's title row, a divider and the opinions "- opinion".
class ExpertOpinionsCard : public AgentCard<models::ExpertOpinions> {
public:
    ExpertOpinionsCard(models::ExpertOpinions record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

// "roleName-title", then per item its title row and "- " beside the content as markdown.
class OutlinesCard : public AgentCard<models::OutlineItems> {
public:
    OutlinesCard(models::OutlineItems record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

}  // namespace widgets
