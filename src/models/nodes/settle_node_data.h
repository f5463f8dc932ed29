#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/models/lobby/option_item.h"
#include "models/nodes/base_node_data.h"
#include "models/nodes/quiz_explain_item_data.h"

namespace models {

// The steps that close the scoring of a questionnaire. None of them reads or writes `marks`.

// The settle step (308): the engine has the answers settled here and moves on.
class QuizSettleNodeData final : public NodeDataOf<QuizSettleNodeData> {
public:
    QList<QuizExplainItemData> dims;
    bool showScoreBar = false;

    static QuizSettleNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The dimension report step (351), shown with the settlement results of the run.
class DimsReportNodeData final : public NodeDataOf<DimsReportNodeData> {
public:
    qint64 jsonId = 0;
    QString img;
    QList<QuizExplainItemData> dims;
    std::optional<QList<framework::OptionItem>> options;

    static DimsReportNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The psychological report step (469), shown with the marks of the run.
class PsyReportNodeData final : public NodeDataOf<PsyReportNodeData> {
public:
    qint64 reportType = 0;
    qint64 duration = 0;
    std::optional<QList<framework::OptionItem>> options;

    static PsyReportNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
