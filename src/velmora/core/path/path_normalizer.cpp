#include "velmora/core/path/path_normalizer.h"

#include <QStringList>

#include "velmora/core/path/unified_path_service.h"

namespace velmora {

namespace {

QString collapseSlashes(const QString& path) {
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        if (c == u'/' && out.endsWith(u'/')) continue;
        out.append(c);
    }
    return out;
}

bool isNetworkForm(const QString& path) {
    return path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"));
}

QString homeForExpansion() {
    if (auto home = UnifiedPathService::instance().homeDirectory()) return *home;
    for (const char* name : {"HOME", "USERPROFILE", "HOMEPATH"}) {
        if (qEnvironmentVariableIsSet(name)) return qEnvironmentVariable(name);
    }
    return {};
}

}  // namespace

PathNormalizer& PathNormalizer::instance() {
    static PathNormalizer normalizer;
    return normalizer;
}

bool PathNormalizer::isAbsolute(const QString& path) const {
    if (path.isEmpty()) return false;
    if (_style == PathStyle::posix) return path.startsWith(u'/') || path.startsWith(u'\\');
    if (path.startsWith(u'/') || path.startsWith(u'\\')) return true;
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter();
}

QString PathNormalizer::normalize(const QString& path) const {
    if (path.isEmpty()) return path;
    for (const QLatin1String scheme :
         {QLatin1String("workspace://"), QLatin1String("external://"), QLatin1String("temp://")}) {
        if (path.startsWith(scheme)) {
            const QString rest = path.mid(scheme.size());
            return scheme + resolveRelativeComponents(toUnixStyle(rest));
        }
    }
    return resolveRelativeComponents(normalizeSeparators(expandHomeDirectory(path)));
}

QString PathNormalizer::join(const QString& a, const QString& b) const {
    if (a.isEmpty() || isAbsolute(b)) return normalize(b);
    if (b.isEmpty()) return normalize(a);
    return normalize(a + u'/' + b);
}

QString PathNormalizer::expandHomeDirectory(const QString& path) const {
    if (path.isEmpty()) return path;
    if (path == QLatin1String("~")) return homeForExpansion();
    if (path.startsWith(QLatin1String("~/"))) {
        const QString home = homeForExpansion();
        return home.isEmpty() ? path.mid(2) : home + u'/' + path.mid(2);
    }
    return path;
}

QString PathNormalizer::toUnixStyle(const QString& path) const {
    if (path.isEmpty()) return path;
    QString out = path;
    out.replace(u'\\', u'/');
    return collapseSlashes(out);
}

QString PathNormalizer::normalizeSeparators(const QString& path) const {
    if (path.isEmpty()) return path;
    QString out = path;
    out.replace(u'\\', u'/');
    // Only the Windows style keeps the two leading separators of a network path.
    if (_style == PathStyle::windows && out.startsWith(QLatin1String("//"))) {
        out = QStringLiteral("//") + collapseSlashes(out.mid(2));
    } else {
        out = collapseSlashes(out);
    }
    if (_style == PathStyle::windows) out.replace(u'/', u'\\');
    return out;
}

QString PathNormalizer::resolveRelativeComponents(const QString& path) const {
    if (path.isEmpty()) return path;
    const bool absolute = isAbsolute(path);
    const bool network = _style == PathStyle::windows && isNetworkForm(path);
    const bool drive = _style == PathStyle::windows && absolute && !network && path.size() >= 2 &&
                       path.at(1) == u':';
    QStringList parts = toUnixStyle(path).split(u'/', Qt::SkipEmptyParts);
    QString driveRoot;
    if (drive && !parts.isEmpty()) driveRoot = parts.takeFirst();
    QStringList out;
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (!out.isEmpty() && out.last() != QLatin1String("..")) {
                out.removeLast();
            } else if (!absolute) {
                out.append(part);
            }
            continue;
        }
        out.append(part);
    }
    QString text = out.join(u'/');
    if (absolute) {
        if (network) {
            text = QStringLiteral("//") + text;
        } else if (drive) {
            text = driveRoot + u'/' + text;
        } else {
            text = u'/' + text;
        }
    }
    return normalizeSeparators(text);
}

}  // namespace velmora
