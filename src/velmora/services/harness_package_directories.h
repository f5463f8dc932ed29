#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Where the system packages of a tenant live: systemDir/merchant/lang/"plugins" | "skills" |
// "scenarios" and systemDir/merchant/"kbs" (no language level: knowledge bases are shared by
// the tenant's languages); systemDir/<kind> when the merchant (or, but for knowledge bases, the
// language code) is empty. `merchant` is already a safe folder name (harnessPathTenant). Paths
// only; nothing is created.
class HarnessPackageDirectories {
public:
    HarnessPackageDirectories(QString systemDir, QString merchant);

    QString plugins(int languageType) const;
    QString skills(int languageType) const;
    QString scenarios(int languageType) const;
    QString kbs() const;

    // The folders of `kind` ("plugins", "skills", "scenarios") that exist below `systemDir`, of
    // every tenant and language and the tenant-less one. Reads the disk; any thread.
    static QStringList existing(const QString& systemDir, const QString& kind);

private:
    QString languageDirectory(int languageType, const QString& kind) const;

    QString _systemDir;
    QString _merchant;
};

}  // namespace velmora
