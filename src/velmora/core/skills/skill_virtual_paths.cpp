#include "velmora/core/skills/skill_virtual_paths.h"

#include <QRegularExpression>

#include "velmora/core/path/path_normalizer.h"

namespace velmora {

namespace {

bool looksLikeWindows(const QString& path) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return drive.match(path).hasMatch() || path.startsWith(QLatin1String("\\\\"));
}

}  // namespace

QString SkillVirtualPaths::root(const QString& skillName) {
    return QStringLiteral("skill://") + skillName + u'/';
}

std::optional<QString> SkillVirtualPaths::file(const QString& filePath,
                                               const QString& skillDirectory,
                                               const QString& skillName) {
    const bool windows = looksLikeWindows(filePath) || looksLikeWindows(skillDirectory);
    const PathNormalizer normalizer(windows ? PathStyle::windows : PathStyle::posix);
    const Qt::CaseSensitivity sensitivity = windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString file = normalizer.normalize(filePath);
    QString directory = normalizer.normalize(skillDirectory);
    if (file.compare(directory, sensitivity) == 0) return root(skillName);
    if (!directory.endsWith(normalizer.separator())) directory += normalizer.separator();
    if (!file.startsWith(directory, sensitivity)) return std::nullopt;
    QString relative = file.mid(directory.size());
    relative.replace(u'\\', u'/');
    return root(skillName) + relative;
}

}  // namespace velmora
