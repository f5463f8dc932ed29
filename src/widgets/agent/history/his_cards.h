#pragma once

#include <QWidget>

#include "models/agent/history/his_drug.h"
#include "models/agent/history/his_exam.h"
#include "models/agent/history/his_process.h"
#include "widgets/agent/common/agent_card.h"

namespace widgets {

// The medication history: one chip per item, one under another, "- name amount frequency".
class HisDrugCard : public AgentCard<models::HisDrug> {
public:
    HisDrugCard(models::HisDrug record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }
    static QString itemText(const models::HisDrugItem& item);

protected:
    QWidget* build() override;
};

// The recent examinations: wrapping chips "- name amount unit".
class HisExamCard : public AgentCard<models::HisExam> {
public:
    HisExamCard(models::HisExam record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }
    static QString itemText(const models::HisExamItem& item);

protected:
    QWidget* build() override;
};

// The key changes of the illness as one vertical timeline, in list order.
class HisProcessCard : public AgentCard<models::HisProcess> {
public:
    HisProcessCard(models::HisProcess record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

}  // namespace widgets
