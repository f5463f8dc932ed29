#pragma once

#include <QList>
#include <QString>

#include "framework/models/lobby/option_item.h"
#include "models/nodes/base_node_data.h"
#include "models/nodes/breath_stage_data.h"

namespace models {

// The timed exercises and media of a flow. The exercises read and write `marks`; the media never
// do.

// A guided breathing exercise (140); an empty `steps` list is free breathing.
class BreathNodeData final : public NodeDataOf<BreathNodeData> {
public:
    QString key;
    QString backgroundColor;
    QString img;
    QList<BreathStageData> steps;
    qint64 seconds = 0;

    static BreathNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A resting period of `seconds` (156).
class RestingNodeData final : public NodeDataOf<RestingNodeData> {
public:
    QString img;
    qint64 seconds = 0;

    static RestingNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// An audio item (106).
class AudioInfoData final : public NodeDataOf<AudioInfoData> {
public:
    QString img;
    QString url;
    qint64 audioType = 0;
    qint64 contentId = 0;
    QList<framework::OptionItem> options;

    static AudioInfoData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A video item (107); the three player flags default to true.
class VideoInfoData final : public NodeDataOf<VideoInfoData> {
public:
    QString img;
    QString url;
    qint64 contentId = 0;
    bool showControls = true;
    bool autoPlay = true;
    bool looping = true;
    QList<framework::OptionItem> options;

    static VideoInfoData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A PDF document; its node type is what the message carries.
class PdfInfoData final : public NodeDataOf<PdfInfoData> {
public:
    QString img;
    QString url;
    qint64 contentId = 0;
    QList<framework::OptionItem> options;

    static PdfInfoData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
