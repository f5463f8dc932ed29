#pragma once

#include <QWidget>

#include "models/agent/inquiry/exam_advice.h"
#include "models/agent/inquiry/inquiry_advice.h"
#include "models/agent/inquiry/inquiry_progress.h"
#include "models/agent/inquiry/inquiry_tips.h"
#include "widgets/agent/common/agent_card.h"

namespace framework {
class PercentRing;
}

namespace widgets {

// A direction and its suggestions as chips "- advice": "检查策略" and "问诊建议".
class ExamAdviceCard : public AgentCard<models::ExamAdvice> {
public:
    ExamAdviceCard(models::ExamAdvice record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

class InquiryAdviceCard : public AgentCard<models::InquiryAdvice> {
public:
    InquiryAdviceCard(models::InquiryAdvice record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

// The completion ring (min(progress, 100) / 100, negative shown empty; the centre text
// unclamped) beside the checklist.
class InquiryProgressCard : public AgentCard<models::InquiryProgress> {
public:
    InquiryProgressCard(models::InquiryProgress record, double width, QWidget* parent = nullptr)
        : AgentCard(std::move(record), width, parent) {
        refresh();
    }
    framework::PercentRing* ring() const { return _ring; }

protected:
    QWidget* build() override;

private:
    framework::PercentRing* _ring = nullptr;
};

// The basic information (markdown) and the tips per direction.
class InquiryTipsCard : public AgentCard<models::InquiryTips> {
public:
    explicit InquiryTipsCard(models::InquiryTips record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

}  // namespace widgets
