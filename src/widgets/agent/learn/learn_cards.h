#pragma once

#include <QWidget>

#include "models/agent/clinical/clinical_quality_scoring.h"
#include "models/agent/learn/case_five_identify_scoring_record.h"
#include "models/agent/learn/case_scoring_record.h"
#include "models/agent/learn/learn_inquiry_record.h"
#include "models/agent/learn/learn_inquiry_scoring.h"
#include "models/agent/learn/learn_inquiry_summary.h"
#include "widgets/agent/common/agent_card.h"

namespace framework {
class LinearProgressBar;
}

namespace widgets {

// The AI record and assisted diagnosis; each entry's copy button copies its shown text and
// toasts "已复制: " and the entry's title.
class LearnInquiryRecordCard : public AgentCard<models::LearnInquiryRecord> {
public:
    explicit LearnInquiryRecordCard(models::LearnInquiryRecord record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

class LearnInquiryScoreCard : public AgentCard<models::LearnInquiryScoring> {
public:
    explicit LearnInquiryScoreCard(models::LearnInquiryScoring record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

class LearnInquirySummaryCard : public AgentCard<models::LearnInquirySummary> {
public:
    explicit LearnInquirySummaryCard(models::LearnInquirySummary record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

class CaseScoringRecordCard : public AgentCard<models::CaseScoringRecord> {
public:
    explicit CaseScoringRecordCard(models::CaseScoringRecord record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }
    // "-" for an empty text or "[]", else the text.
    static QString format(const QString& text);

protected:
    QWidget* build() override;
};

class CaseFiveIdentifyRecordCard : public AgentCard<models::CaseFiveIdentifyScoringRecord> {
public:
    CaseFiveIdentifyRecordCard(models::CaseFiveIdentifyScoringRecord record,
                               QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }

protected:
    QWidget* build() override;
};

// "得分: current / criteria", a bar filled to their share (empty for a criteria score of 0,
// clamped into 0..1) and the info as markdown.
class ClinicalScoringRecordCard : public AgentCard<models::ClinicalQualityScoring> {
public:
    ClinicalScoringRecordCard(models::ClinicalQualityScoring record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }
    framework::LinearProgressBar* bar() const { return _bar; }

protected:
    QWidget* build() override;

private:
    framework::LinearProgressBar* _bar = nullptr;
};

}  // namespace widgets
