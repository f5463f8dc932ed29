#include "models/library/res_types.h"

namespace models {

ResTypeInfo resTypeInfo(ResType type) {
    switch (type) {
        case ResType::audio:
            return {3, "AUDIO", QStringLiteral("音频")};
        case ResType::video:
            return {4, "VIDEO", QStringLiteral("视频")};
        case ResType::pic:
            break;
    }
    return {7, "PIC", QStringLiteral("图片")};
}

ResSubTypeInfo resSubTypeInfo(ResSubTypes subType) {
    switch (subType) {
        case ResSubTypes::mp3Meditation:
            return {ResType::audio, 1, "MP3_MEDITATION", QStringLiteral("正念音频")};
        case ResSubTypes::mp3WhiteNoise:
            return {ResType::audio, 2, "MP3_WHITE_NOISE", QStringLiteral("白噪音")};
        case ResSubTypes::mp3Marketing:
            return {ResType::audio, 3, "MP3_MARKETING", QStringLiteral("营销音频")};
        case ResSubTypes::movEdu:
            return {ResType::video, 1, "MOV_EDU", QStringLiteral("科普视频")};
        case ResSubTypes::movMarketing:
            return {ResType::video, 2, "MOV_MARKETING", QStringLiteral("营销视频")};
        case ResSubTypes::movCourse:
            return {ResType::video, 3, "MOV_COURSE", QStringLiteral("课件视频")};
        case ResSubTypes::picCover:
            return {ResType::pic, 1, "PIC_COVER", QStringLiteral("封面图")};
        case ResSubTypes::picFigure:
            return {ResType::pic, 2, "PIC_FIGURE", QStringLiteral("配图")};
        case ResSubTypes::picMarketing:
            return {ResType::pic, 3, "PIC_MARKETING", QStringLiteral("营销图")};
        case ResSubTypes::picHead:
            return {ResType::pic, 4, "PIC_HEAD", QStringLiteral("头像")};
        case ResSubTypes::picVideo:
            break;
    }
    return {ResType::pic, 5, "PIC_VIDEO", QStringLiteral("视频图")};
}

}  // namespace models
