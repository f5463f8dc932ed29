#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/nodes/base_node_data.h"
#include "models/nodes/choice_item_data.h"

namespace models {

// The questions scored per dimension: answers carry the question's `nodeId` and `dimId`. None of
// them reads or writes `marks`.

// A single-choice question (209). `key` defaults to the empty text; the engine replaces
// `guidelines` with the latest guide text.
class QuizRadioNodeData final : public NodeDataOf<QuizRadioNodeData> {
public:
    QString key;
    qint64 jsonId = 0;
    QString dimId;
    std::optional<QString> guidelines;
    QList<ChoiceItemData> options;

    static QuizRadioNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A multiple-choice question (208): the keys of the single choice, with `guidelines` required.
class QuizSelectNodeData final : public NodeDataOf<QuizSelectNodeData> {
public:
    QString key;
    qint64 jsonId = 0;
    QString dimId;
    QString guidelines;
    QList<ChoiceItemData> options;

    static QuizSelectNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A scored slider question (207).
class QuizSliderNodeData final : public NodeDataOf<QuizSliderNodeData> {
public:
    QString key;
    qint64 jsonId = 0;
    QString dimId;
    std::optional<QString> guidelines;
    double max = 0;
    double min = 0;
    QString left;
    QString right;
    qint64 coe = 0;
    qint64 step = 0;
    double value = 0;

    static QuizSliderNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A fill-in question (213); it has no `key`.
class QuizFillNodeData final : public NodeDataOf<QuizFillNodeData> {
public:
    qint64 jsonId = 0;
    QString dimId;
    std::optional<QString> guidelines;
    QList<ChoiceItemData> options;
    std::optional<qint64> score;
    std::optional<QString> referenceText;
    std::optional<qint64> max;
    std::optional<qint64> maxLines;

    static QuizFillNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
