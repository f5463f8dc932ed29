#include "agent/studio/icon_types.h"

namespace agent {

const QList<IconType>& iconTypes() {
    static const QList<IconType> kTypes = {
        {1, "home_outlined"},
        {19, "person_outline"},
        {18, "people_outlined"},
        {2, "favorite_border_outlined"},
        {3, "psychology_alt_outlined"},
        {4, "health_and_safety_outlined"},
        {11, "healing_outlined"},
        {5, "monitor_heart_outlined"},
        {7, "medical_information_outlined"},
        {9, "vaccines_outlined"},
        {8, "biotech_outlined"},
        {10, "coronavirus_outlined"},
        {6, "self_improvement_outlined"},
        {13, "directions_bike_outlined"},
        {12, "soap_outlined"},
        {14, "spa_outlined"},
        {15, "local_florist_rounded"},
        {16, "grass_outlined"},
        {17, "forest_outlined"},
        {20, "summarize_outlined"},
        {21, "chat_bubble_outline_outlined"},
        {22, "music_video_outlined"},
        {23, "video_camera_back_outlined"},
    };
    return kTypes;
}

QString iconNameOf(qint64 key) {
    for (const IconType& t : iconTypes()) {
        if (t.key == key) return t.icon;
    }
    return QStringLiteral("medical_services_outlined");
}

}  // namespace agent
