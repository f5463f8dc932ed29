#include "velmora/core/citation/line_range.h"

namespace velmora {

std::optional<LineRange> LineRange::parse(const QString& text) {
    QString rest = text;
    const qsizetype l = rest.indexOf(u'L');
    if (l >= 0) rest.remove(l, 1);
    const qsizetype dash = rest.indexOf(u'-');
    bool okStart = false;
    const qint64 start = (dash < 0 ? rest : rest.left(dash)).toLongLong(&okStart);
    if (!okStart) return std::nullopt;
    if (dash < 0) return LineRange{start, start};
    bool okEnd = false;
    const qint64 end = rest.mid(dash + 1).toLongLong(&okEnd);
    if (!okEnd) return std::nullopt;
    return LineRange{start, end};
}

framework::Json LineRange::toJson() const { return {{"start", start}, {"end", end}}; }

QString LineRange::toString() const {
    return start == end ? QStringLiteral("L%1").arg(start)
                        : QStringLiteral("L%1-%2").arg(start).arg(end);
}

QString LineRange::displayText() const {
    return start == end ? QStringLiteral("第 %1 行").arg(start)
                        : QStringLiteral("第 %1-%2 行").arg(start).arg(end);
}

}  // namespace velmora
