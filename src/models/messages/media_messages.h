#pragma once

#include <QString>
#include <optional>

#include "models/messages/message_body.h"
#include "models/nodes/exercise_node_data.h"

namespace models {

// A picture (type 7). An empty `uri` means the bytes are in `base64`. `size` keeps the number
// as it came: an integer stays an integer, a real a real.
class ImageMessage final : public MessageBody {
public:
    ImageMessage() : MessageBody(7) {}

    QString name;
    framework::Json size = 0;
    QString uri;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<QString> base64;
    std::optional<QString> mediaType;

    // Throws framework::JsonTypeError also for a "size" that is no number.
    static ImageMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// An animated picture (type 8); the keys of a picture with "url" for "uri".
class GifMessage final : public MessageBody {
public:
    GifMessage() : MessageBody(8) {}

    QString name;
    framework::Json size = 0;
    QString url;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<QString> base64;
    std::optional<QString> mediaType;

    static GifMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A video with options (type 3 on the wire). The media classes neither read nor write "type",
// so their type stays 0; "nodeId" and "mode" are required.
class VideoInfoMessage final : public MessageBody {
public:
    VideoInfoMessage() = default;

    qint64 mode = 0;
    VideoInfoData info;

    static VideoInfoMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// An audio clip with options (type 2 on the wire); reads no room ids.
class AudioInfoMessage final : public MessageBody {
public:
    AudioInfoMessage() = default;

    qint64 mode = 0;
    AudioInfoData info;

    static AudioInfoMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A PDF document with options (type 12 on the wire); reads no room ids.
class PdfInfoMessage final : public MessageBody {
public:
    PdfInfoMessage() = default;

    qint64 mode = 0;
    PdfInfoData info;

    static PdfInfoMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A request to record audio (type 500): `stream` true records raw audio, false a compressed
// file.
class AudioRecorderMessage final : public MessageBody {
public:
    AudioRecorderMessage() : MessageBody(500) {}

    bool stream = false;
    qint64 recordId = 0;

    static AudioRecorderMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
