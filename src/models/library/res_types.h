#pragma once

#include <QString>

namespace models {

// The content library's resource types, by the integer code the server uses in paths.
enum class ResType { audio = 3, video = 4, pic = 7 };

// The sub-types of the library's media; each belongs to one resource type.
enum class ResSubTypes {
    mp3Meditation,
    mp3WhiteNoise,
    mp3Marketing,
    movEdu,
    movMarketing,
    movCourse,
    picCover,
    picFigure,
    picMarketing,
    picHead,
    picVideo,
};

// One value's server code, server name and display label.
struct ResTypeInfo {
    int code;
    const char* serverName;
    QString label;
};
struct ResSubTypeInfo {
    ResType type;
    int code;
    const char* serverName;
    QString label;
};

ResTypeInfo resTypeInfo(ResType type);
ResSubTypeInfo resSubTypeInfo(ResSubTypes subType);

}  // namespace models
