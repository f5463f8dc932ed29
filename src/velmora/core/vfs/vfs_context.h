#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/vfs/file_system_adapter.h"
#include "velmora/core/vfs/vfs_directories.h"
#include "velmora/core/vfs/vfs_policy.h"

namespace velmora {

// The virtual file system of one chat (or scenario run): maps "workspace://", "temp://",
// "external://<id>/", "<id>://" and "skill://<name>/" paths, and plain paths, onto the
// workspace root and the folders registered with it, and back.
//
// Confinement: every path is refused with VFSAccessDeniedException "Access denied" (carrying the
// path) when it holds a control character, when after "." and ".." it leaves the folder it was
// joined to, or when, with links followed (a final link, dangling or not, included), its real
// place leaves that folder's real place. A rest beginning with separators is still relative
// ("workspace:///etc/x" is <root>/etc/x). Unknown places give VFSInvalidPathException.
//
// Read-only places: "workspace://archived/…", "workspace://inbox/…" unless the policy lets the
// inbox be written, read-only or unregistered external folders, and every "skill://" path (a
// chat must not rewrite a skill that later chats load). The answer is the same for every way of
// writing one place, links followed. Letter case follows the file system's rules.
// UI thread only.
class VFSContext {
public:
    VFSContext(QString contextId, VFSPolicy policy, QString workspaceRoot);

    const QString& contextId() const { return _contextId; }
    // As passed in: hosts compare it with their own text.
    const QString& workspaceRoot() const { return _workspaceRoot; }
    const VFSPolicy& policy() const { return _policy; }
    bool isInitialized() const { return _initialized; }

    // Creates the root, the reserved folders and inbox/records, inbox/uploads when missing.
    // Throws FileSystemException when a folder cannot be made (the context stays uninitialised).
    QCoro::Task<> initialize();
    // The physical path; initialises first when needed. Throws VFSException.
    QCoro::Task<QString> resolve(QString path);
    // The virtual form of a physical path under the root, an external or a skill folder (tested
    // in that order), or nullopt.
    std::optional<QString> toVirtualPath(const QString& physicalPath) const;
    bool isReadOnly(const QString& path) const;
    // The boundary check of `resolve` with `root` as the only folder: a relative `path` is
    // joined onto it, an absolute one is taken as it is. Throws VFSAccessDeniedException
    // "Access denied" for a path with a control character or one that leaves `root`, lexically
    // or through links. Answers the normalised physical path. Any thread.
    static QString confineTo(const QString& root, const QString& path);

    void registerExternalDir(const QString& id, const QString& physicalPath,
                             const QString& description, const QString& name, bool readOnly);
    void unregisterExternalDir(const QString& id);
    QList<ExternalDirectory> getExternalDirs() const { return _externalDirs; }
    void registerSkillDir(const QString& name, const QString& physicalPath,
                          const QString& description);
    QList<SkillDirectory> getSkillDirs() const { return _skillDirs; }

    QCoro::Task<std::shared_ptr<FileSystemAdapter>> getAdapter();
    // Back to uninitialised with no registrations.
    void dispose();

    // "VFSContext(<id>, workspace: <root>)".
    QString toString() const;

private:
    const ExternalDirectory* findExternal(const QString& id) const;
    const SkillDirectory* findSkill(const QString& name) const;
    // <base>/<rest>, refused when it leaves `base` lexically or through links.
    static QString confine(const QString& base, const QString& rest, const QString& original);
    static bool staysInside(const QString& physical, const QString& base);
    QString resolveInitialized(const QString& path) const;
    QString resolvePlain(const QString& path) const;
    bool isReadOnlyWorkspaceRest(const QString& rest) const;
    bool isReadOnlyByRealPlace(const QString& physical) const;

    QString _contextId;
    VFSPolicy _policy;
    QString _workspaceRoot;
    QString _normalizedRoot;
    QList<ExternalDirectory> _externalDirs;
    QList<SkillDirectory> _skillDirs;
    std::shared_ptr<FileSystemAdapter> _adapter;
    bool _initialized = false;
};

}  // namespace velmora
