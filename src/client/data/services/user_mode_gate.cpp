#include "client/data/services/user_mode_gate.h"

#include <QStringList>

namespace client {

bool UserModeGate::allows(const QString& path) {
    static const QStringList allowed{QStringLiteral("/subject/home"),
                                     QStringLiteral("/subject/resources"),
                                     QStringLiteral("/subject/detail"),
                                     QStringLiteral("/preinquiry"), QStringLiteral("/manual")};
    QString normalized = path;
    while (normalized.size() > 1 && normalized.endsWith(u'/')) normalized.chop(1);
    // Subject mode's entries open the data entry page of the subject's own entries.
    if (normalized.startsWith(QStringLiteral("/subject/detail/entry/"))) return true;
    return allowed.contains(normalized);
}

}  // namespace client
