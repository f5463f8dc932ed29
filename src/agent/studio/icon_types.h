#pragma once

#include <QList>
#include <QString>

namespace agent {

// One choice of a workbench agent's icon: the key it stores as `iconData` and the kit icon that
// draws it.
struct IconType {
    qint64 key;
    QString icon;
};

// The 23 choices in display order (home, person, people, …, video camera).
const QList<IconType>& iconTypes();
// The kit icon of a key; the medical-services icon for a key outside 1 to 23.
QString iconNameOf(qint64 key);

}  // namespace agent
