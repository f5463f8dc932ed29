#pragma once

#include <QString>

namespace velmora {

// The path rules a normaliser applies: Windows (drive letters, "\\" separators, network paths)
// or POSIX. Backslashes in input count as separators under both, because virtual paths and
// model text carry them.
enum class PathStyle { windows, posix };

// Turns user-supplied paths into one canonical physical form: home expanded, separators unified,
// "." and ".." resolved (an absolute path never climbs above its root), and keeps the scheme of
// "workspace://", "external://" and "temp://" paths. Pure: no operation touches the file system
// or fails. Results use the style's separator. The process-wide instance uses the platform's
// style; tests build others.
class PathNormalizer {
public:
    explicit PathNormalizer(PathStyle style = platformStyle()) : _style(style) {}

    static PathNormalizer& instance();
    static constexpr PathStyle platformStyle() {
#ifdef Q_OS_WIN
        return PathStyle::windows;
#else
        return PathStyle::posix;
#endif
    }

    PathStyle style() const { return _style; }
    QChar separator() const { return _style == PathStyle::windows ? u'\\' : u'/'; }

    QString normalize(const QString& path) const;
    // `normalize` of a and b joined by the style's rules; an absolute b stands alone.
    QString join(const QString& a, const QString& b) const;
    QString expandHomeDirectory(const QString& path) const;
    QString normalizeSeparators(const QString& path) const;
    QString toUnixStyle(const QString& path) const;
    QString resolveRelativeComponents(const QString& path) const;
    bool isAbsolute(const QString& path) const;

private:
    PathStyle _style;
};

}  // namespace velmora
