// The murn:// resolver: whatever path an agent names, resolving it never throws, and a result
// always lies inside the named Murn's directory, also through the links inside that tree.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz_check.h"
#include "ignore_messages.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "velmora/core/path/path_confinement.h"

namespace {

QTemporaryDir* accountDir = nullptr;

// The dirName the path names, as the resolver reads it (undecoded); "" when it names none.
QString authorityOf(const QString& path) {
    const QString rest = path.mid(7);
    const qsizetype end = rest.indexOf(QLatin1Char('/'));
    return end < 0 ? rest : rest.left(end);
}

void checkResolved(const quintarel::MurnDirectoryService& service, const QString& path) {
    const std::optional<QString> resolved = service.resolveVirtualPath(path);
    if (!resolved) return;
    fuzzing::check(path.startsWith(QLatin1String("murn://")), "only murn:// paths resolve");
    const QString murns = service.murnsRoot();
    fuzzing::check(velmora::isPathInside(*resolved, murns), "a result lies below murns/");
    const QString relative = resolved->mid(murns.size() + 1);
    const QString dirName = relative.section(QLatin1Char('/'), 0, 0);
    fuzzing::check(!dirName.isEmpty() && dirName != QLatin1String(".."),
                   "a result names one Murn directory");
    fuzzing::check(!authorityOf(path).isEmpty(), "a path without a Murn has no result");
    const std::optional<QString> linked = velmora::resolveLinks(*resolved);
    const std::optional<QString> base = velmora::resolveLinks(service.murnDir(dirName));
    fuzzing::check(
        linked && base && velmora::isPathInside(QDir::cleanPath(*linked), QDir::cleanPath(*base)),
        "links never lead out of the Murn");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(fuzzing::ignoreMessages);
    accountDir = new QTemporaryDir();
    const QString root = accountDir->path();
    QDir().mkpath(root + QStringLiteral("/murns/m/workspace/notes"));
    QDir().mkpath(root + QStringLiteral("/murns/other/memory"));
    QDir().mkpath(root + QStringLiteral("/outside"));
    QFile::link(root + QStringLiteral("/outside"), root + QStringLiteral("/murns/m/workspace/out"));
    QFile::link(root + QStringLiteral("/murns/other"), root + QStringLiteral("/murns/m/sibling"));
    QFile::link(root + QStringLiteral("/murns/m/workspace"),
                root + QStringLiteral("/murns/m/inner"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const quintarel::MurnDirectoryService service(accountDir->path());
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkResolved(service, text);
    checkResolved(service, QStringLiteral("murn://") + text);
    checkResolved(service, QStringLiteral("murn://m/") + text);
    return 0;
}
