#pragma once

#include "models/nodes/base_node_data.h"

namespace models {

// The steps that open, guide, show text, finish and close a questionnaire flow. None of them reads
// or writes `marks`.

// A text step (node types 101 and 142).
class TextNodeData final : public NodeDataOf<TextNodeData> {
public:
    static TextNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The first step: the card view's theme and where the flow runs (1 the server, 2 the local
// engine), both 1 when absent.
class StartNodeData final : public NodeDataOf<StartNodeData> {
public:
    qint64 theme = 1;
    qint64 executeMode = 1;

    static StartNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The closing step (116); its button label and picture are the node data's "confirm" and "img".
class EndNodeData final : public NodeDataOf<EndNodeData> {
public:
    static EndNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The step that hands the answer sheet to the finish callback (328).
class FinishNodeData final : public NodeDataOf<FinishNodeData> {
public:
    static FinishNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A guideline text for the scored questions that follow (334).
class QuizGuideNodeData final : public NodeDataOf<QuizGuideNodeData> {
public:
    static QuizGuideNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The node of a calendar message (no node type of its own).
class CalendarNodeData final : public NodeDataOf<CalendarNodeData> {
public:
    static CalendarNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
