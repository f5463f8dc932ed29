#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/models/lobby/option_item.h"
#include "models/nodes/base_node_data.h"

namespace models {

// The plain input questions of a flow, whose answers are collected as data: a choice, a free
// input, a date and a slider. None of them reads or writes `marks`.

// A choice among options (200); every key required.
class SelectNodeData final : public NodeDataOf<SelectNodeData> {
public:
    QString key;
    qint64 max = 0;
    QString style;
    QList<framework::OptionItem> options;

    static SelectNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A free input (201): text, image or voice. Everything but the base keys is optional;
// `scannerAble` defaults to false and `required` to true.
class InputNodeData final : public NodeDataOf<InputNodeData> {
public:
    std::optional<qint64> inputType;
    std::optional<bool> responsive;
    std::optional<QString> placeholder;
    std::optional<QString> action;
    std::optional<QString> key;
    std::optional<qint64> max;
    std::optional<qint64> maxLines;
    std::optional<QList<framework::OptionItem>> options;
    std::optional<QList<QString>> dims;
    std::optional<QList<qint64>> supports;
    bool scannerAble = false;
    bool required = true;
    InputNodeData() = default;
    // The composer's own input node, built in code.
    InputNodeData(QString text, qint64 nodeId, qint64 nodeType, QString placeholder,
                  QList<qint64> supports);

    // True when `supports` is present, not empty and holds only 10 (voice).
    bool voiceSupportOnly() const;

    static InputNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A date question (204): `dateType` 1 date and time, 2 date, 3 time of day.
class DatepickerNodeData final : public NodeDataOf<DatepickerNodeData> {
public:
    qint64 dateType = 0;
    qint64 showType = 0;
    QString key;

    static DatepickerNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A slider question (206): `sliderType` 1 a single value, any other a range; every key required.
class SliderNodeData final : public NodeDataOf<SliderNodeData> {
public:
    qint64 sliderType = 0;
    double max = 0;
    double min = 0;
    QString left;
    QString right;
    qint64 step = 0;
    QString key;
    double value = 0;
    double start = 0;
    double end = 0;

    static SliderNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
