#include "models/dataset/dataset_role_name.h"

namespace models {

QString sharedRoleName(QString name) {
    // Literals live in the program's data: a copy of one allocates nothing.
    static const QString kNames[] = {
        QStringLiteral("system"), QStringLiteral("user"),     QStringLiteral("assistant"),
        QStringLiteral("tool"),   QStringLiteral("function"), QStringLiteral("observation"),
        QStringLiteral("human"),  QStringLiteral("gpt"),
    };
    for (const QString& known : kNames)
        if (name == known) return known;
    return name;
}

}  // namespace models
