#include "velmora/core/vfs/vfs_context.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>

#include "velmora/core/path/path_confinement.h"
#include "velmora/core/path/path_normalizer.h"
#include "velmora/core/vfs/desktop_file_system_adapter.h"
#include "velmora/core/vfs/reserved_directory_names.h"
#include "velmora/core/vfs/vfs_exception.h"
#include "velmora/core/vfs/vfs_path_utils.h"

Q_LOGGING_CATEGORY(lcVfsContext, "velmora.vfs")

namespace velmora {

namespace {

const PathNormalizer& normalizer() { return PathNormalizer::instance(); }

[[noreturn]] void denyAccess(const QString& path, std::optional<QString> physical = std::nullopt) {
    throw VFSAccessDeniedException(QStringLiteral("Access denied"), path, std::move(physical));
}

QString withoutLeadingSeparators(const QString& rest) {
    qsizetype i = 0;
    while (i < rest.size() && (rest.at(i) == u'/' || rest.at(i) == u'\\')) ++i;
    return rest.mid(i);
}

// The "/"-separated form of a rest with "." and ".." resolved.
QString canonicalRest(const QString& rest) {
    static const PathNormalizer posix(PathStyle::posix);
    return posix.resolveRelativeComponents(posix.toUnixStyle(withoutLeadingSeparators(rest)));
}

QPair<QString, QString> splitAtFirstSlash(const QString& rest) {
    QString unified = rest;
    unified.replace(u'\\', u'/');
    const qsizetype slash = unified.indexOf(u'/');
    if (slash < 0) return {rest, QString()};
    return {rest.left(slash), rest.mid(slash + 1)};
}

// The components of `path` below `root` joined by the platform's separator; `path` inside.
QString relativeTo(const QString& path, const QString& root) {
    QString p = path;
    QString r = root;
    p.replace(u'\\', u'/');
    r.replace(u'\\', u'/');
    const QStringList inner = p.split(u'/', Qt::SkipEmptyParts);
    const qsizetype depth = r.split(u'/', Qt::SkipEmptyParts).size();
    return inner.mid(depth).join(normalizer().separator());
}

void makeFolder(const QString& path, const QString& logPrefix, const QString& logName) {
    if (QFileInfo(path).isDir()) return;
    if (!QDir().mkpath(path)) {
        throw FileSystemException(QStringLiteral("Cannot create directory"), path);
    }
    qCInfo(lcVfsContext).noquote() << logPrefix + logName;
}

}  // namespace

VFSContext::VFSContext(QString contextId, VFSPolicy policy, QString workspaceRoot)
    : _contextId(std::move(contextId)),
      _policy(std::move(policy)),
      _workspaceRoot(std::move(workspaceRoot)),
      _normalizedRoot(normalizer().normalize(_workspaceRoot)) {}

QCoro::Task<> VFSContext::initialize() {
    if (_initialized) {
        qCWarning(lcVfsContext).noquote() << "VFSContext already initialized: " + _contextId;
        co_return;
    }
    qCInfo(lcVfsContext).noquote() << "Initializing VFSContext: " + _contextId;
    qCInfo(lcVfsContext).noquote() << "Workspace root: " + _workspaceRoot;
    makeFolder(_normalizedRoot, QStringLiteral("Created workspace root: "), _workspaceRoot);
    for (const QString& name : ReservedDirectoryNames::all()) {
        makeFolder(normalizer().join(_normalizedRoot, name),
                   QStringLiteral("Created reserved directory: "), name);
    }
    for (const QString& name : ReservedDirectoryNames::inboxSubdirectories()) {
        makeFolder(normalizer().join(_normalizedRoot, QStringLiteral("inbox/") + name),
                   QStringLiteral("Created inbox sub-directory: "), name);
    }
    _adapter = std::make_shared<DesktopFileSystemAdapter>();
    _initialized = true;
    qCInfo(lcVfsContext).noquote() << "✅ VFSContext initialized: " + _contextId;
}

const ExternalDirectory* VFSContext::findExternal(const QString& id) const {
    auto it = std::find_if(_externalDirs.begin(), _externalDirs.end(),
                           [&](const ExternalDirectory& d) { return d.id == id; });
    return it == _externalDirs.end() ? nullptr : &*it;
}

const SkillDirectory* VFSContext::findSkill(const QString& name) const {
    auto it = std::find_if(_skillDirs.begin(), _skillDirs.end(),
                           [&](const SkillDirectory& d) { return d.name == name; });
    return it == _skillDirs.end() ? nullptr : &*it;
}

bool VFSContext::staysInside(const QString& physical, const QString& base) {
    if (!isPathInside(physical, base)) return false;
    const std::optional<QString> realBase = resolveLinks(base);
    const std::optional<QString> realPath = resolveLinks(physical);
    return realBase && realPath && isPathInside(*realPath, *realBase);
}

QString VFSContext::confine(const QString& base, const QString& rest, const QString& original) {
    const QString relative = withoutLeadingSeparators(rest);
    const QString joined =
        relative.isEmpty() ? normalizer().normalize(base) : normalizer().join(base, relative);
    if (!staysInside(joined, normalizer().normalize(base))) denyAccess(original, joined);
    return joined;
}

QString VFSContext::confineTo(const QString& root, const QString& path) {
    if (containsControlCharacter(path)) denyAccess(path);
    const QString base = normalizer().normalize(root);
    if (!normalizer().isAbsolute(path)) return confine(base, path, path);
    const QString physical = normalizer().normalize(path);
    if (!staysInside(physical, base)) denyAccess(path, physical);
    return physical;
}

QString VFSContext::resolvePlain(const QString& path) const {
    if (!normalizer().isAbsolute(path)) return confine(_normalizedRoot, path, path);
    // The checked form is the one handed on: "<root>/link/../x" names "<root>/x", never the
    // place the link's parent would lead the file system to.
    const QString physical = normalizer().normalize(path);
    if (staysInside(physical, _normalizedRoot)) return physical;
    for (const ExternalDirectory& dir : _externalDirs) {
        if (staysInside(physical, dir.physicalPath)) return physical;
    }
    denyAccess(path);
}

QCoro::Task<QString> VFSContext::resolve(QString path) {
    if (!_initialized) co_await initialize();
    co_return resolveInitialized(path);
}

QString VFSContext::resolveInitialized(const QString& path) const {
    qCDebug(lcVfsContext).noquote() << "Resolving virtual path: " + path;
    if (containsControlCharacter(path)) denyAccess(path);
    if (path.startsWith(VFSPathUtils::kWorkspace)) {
        return confine(_normalizedRoot, path.mid(VFSPathUtils::kWorkspace.size()), path);
    }
    if (path.startsWith(VFSPathUtils::kTemp)) {
        const QString base = normalizer().join(_normalizedRoot, QStringLiteral("cache/temp"));
        return confine(base, path.mid(VFSPathUtils::kTemp.size()), path);
    }
    if (path.startsWith(VFSPathUtils::kSkill)) {
        const auto [name, sub] = splitAtFirstSlash(path.mid(VFSPathUtils::kSkill.size()));
        const SkillDirectory* skill = findSkill(name);
        if (!skill) {
            throw VFSInvalidPathException(QStringLiteral("Skill directory not registered: ") + name,
                                          path);
        }
        return confine(skill->physicalPath, sub, path);
    }
    QString external = path;
    if (!path.startsWith(VFSPathUtils::kExternal) && path.contains(QLatin1String("://"))) {
        const qsizetype at = path.indexOf(QLatin1String("://"));
        const QString scheme = path.left(at);
        const QString rest = path.mid(at + 3);
        if (!findExternal(scheme)) {
            throw VFSInvalidPathException(QStringLiteral("Unknown path scheme: ") + path, path);
        }
        external = VFSPathUtils::kExternal + scheme + (rest.isEmpty() ? QString() : u'/' + rest);
    }
    if (external.startsWith(VFSPathUtils::kExternal)) {
        const auto [id, sub] = splitAtFirstSlash(external.mid(VFSPathUtils::kExternal.size()));
        const ExternalDirectory* dir = findExternal(id);
        if (!dir) {
            throw VFSInvalidPathException(
                QStringLiteral("External directory not registered: ") + id, path);
        }
        return confine(dir->physicalPath, sub, path);
    }
    return resolvePlain(path);
}

std::optional<QString> VFSContext::toVirtualPath(const QString& physicalPath) const {
    if (physicalPath.isEmpty() || physicalPath.contains(QLatin1String("://"))) return std::nullopt;
    const QString path = normalizer().normalize(physicalPath);
    if (isPathInside(path, _normalizedRoot)) {
        return VFSPathUtils::kWorkspace + relativeTo(path, _normalizedRoot);
    }
    for (const ExternalDirectory& dir : _externalDirs) {
        if (isPathInside(path, dir.physicalPath)) {
            return VFSPathUtils::kExternal + dir.id + u'/' + relativeTo(path, dir.physicalPath);
        }
    }
    for (const SkillDirectory& dir : _skillDirs) {
        if (isPathInside(path, dir.physicalPath)) {
            return VFSPathUtils::kSkill + dir.name + u'/' + relativeTo(path, dir.physicalPath);
        }
    }
    return std::nullopt;
}

bool VFSContext::isReadOnlyWorkspaceRest(const QString& rest) const {
    const QString relative = canonicalRest(rest);
    const Qt::CaseSensitivity cs = fileSystemCaseSensitivity();
    if (ReservedDirectoryNames::isArchivedPath(relative, cs)) return true;
    if (ReservedDirectoryNames::isInboxPath(relative, cs) && !_policy.inboxWritable) return true;
    return isReadOnlyByRealPlace(
        normalizer().join(_normalizedRoot, withoutLeadingSeparators(rest)));
}

// A link can lead a writable-looking path into a read-only place: answer for where it lands.
bool VFSContext::isReadOnlyByRealPlace(const QString& physical) const {
    const std::optional<QString> real = resolveLinks(physical);
    if (!real) return true;
    const Qt::CaseSensitivity cs = fileSystemCaseSensitivity();
    for (const SkillDirectory& dir : _skillDirs) {
        const auto realDir = resolveLinks(dir.physicalPath);
        if (realDir && isPathInside(*real, *realDir)) return true;
    }
    if (const auto realRoot = resolveLinks(_normalizedRoot);
        realRoot && isPathInside(*real, *realRoot)) {
        QString relative = relativeTo(*real, *realRoot);
        relative.replace(u'\\', u'/');
        if (ReservedDirectoryNames::isArchivedPath(relative, cs)) return true;
        return ReservedDirectoryNames::isInboxPath(relative, cs) && !_policy.inboxWritable;
    }
    for (const ExternalDirectory& dir : _externalDirs) {
        const auto realDir = resolveLinks(dir.physicalPath);
        if (realDir && isPathInside(*real, *realDir)) return dir.readOnly;
    }
    return false;
}

bool VFSContext::isReadOnly(const QString& path) const {
    if (containsControlCharacter(path)) return true;
    if (path.startsWith(VFSPathUtils::kSkill)) return true;
    if (path.startsWith(VFSPathUtils::kTemp)) return false;
    if (path.startsWith(VFSPathUtils::kWorkspace)) {
        return isReadOnlyWorkspaceRest(path.mid(VFSPathUtils::kWorkspace.size()));
    }
    QString external = path;
    if (!path.startsWith(VFSPathUtils::kExternal) && path.contains(QLatin1String("://"))) {
        const qsizetype at = path.indexOf(QLatin1String("://"));
        if (!findExternal(path.left(at))) return false;
        external = VFSPathUtils::kExternal + path.left(at) + u'/' + path.mid(at + 3);
    }
    if (external.startsWith(VFSPathUtils::kExternal)) {
        const auto [id, sub] = splitAtFirstSlash(external.mid(VFSPathUtils::kExternal.size()));
        const ExternalDirectory* dir = findExternal(id);
        if (!dir || dir->readOnly) return true;
        return isReadOnlyByRealPlace(normalizer().join(dir->physicalPath, canonicalRest(sub)));
    }
    if (!normalizer().isAbsolute(path)) return isReadOnlyWorkspaceRest(path);
    const QString physical = normalizer().normalize(path);
    if (const auto virtualPath = toVirtualPath(physical);
        virtualPath && !virtualPath->startsWith(VFSPathUtils::kSkill)) {
        return isReadOnly(*virtualPath);
    }
    return isReadOnlyByRealPlace(physical);
}

void VFSContext::registerExternalDir(const QString& id, const QString& physicalPath,
                                     const QString& description, const QString& name,
                                     bool readOnly) {
    ExternalDirectory dir{id, name, normalizer().normalize(physicalPath), readOnly, description};
    auto it = std::find_if(_externalDirs.begin(), _externalDirs.end(),
                           [&](const ExternalDirectory& d) { return d.id == id; });
    if (it != _externalDirs.end()) {
        *it = std::move(dir);
    } else {
        _externalDirs.append(std::move(dir));
    }
    qCInfo(lcVfsContext).noquote()
        << "Registered external directory: " + id + " -> " + physicalPath;
}

void VFSContext::unregisterExternalDir(const QString& id) {
    _externalDirs.removeIf([&](const ExternalDirectory& d) { return d.id == id; });
    qCInfo(lcVfsContext).noquote() << "Unregistered external directory: " + id;
}

void VFSContext::registerSkillDir(const QString& name, const QString& physicalPath,
                                  const QString& description) {
    SkillDirectory dir{name, normalizer().normalize(physicalPath), description};
    auto it = std::find_if(_skillDirs.begin(), _skillDirs.end(),
                           [&](const SkillDirectory& d) { return d.name == name; });
    if (it != _skillDirs.end()) {
        *it = std::move(dir);
    } else {
        _skillDirs.append(std::move(dir));
    }
    qCInfo(lcVfsContext).noquote() << "Registered skill directory: " + name + " -> " + physicalPath;
}

QCoro::Task<std::shared_ptr<FileSystemAdapter>> VFSContext::getAdapter() {
    if (!_initialized) co_await initialize();
    // A copy: QCoro moves from a non-const lvalue handed to co_return.
    std::shared_ptr<FileSystemAdapter> adapter = _adapter;
    co_return adapter;
}

void VFSContext::dispose() {
    _externalDirs.clear();
    _skillDirs.clear();
    _adapter.reset();
    _initialized = false;
    qCInfo(lcVfsContext).noquote() << "VFSContext disposed: " + _contextId;
}

QString VFSContext::toString() const {
    return QStringLiteral("VFSContext(") + _contextId + QStringLiteral(", workspace: ") +
           _workspaceRoot + u')';
}

}  // namespace velmora
