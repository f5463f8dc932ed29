#include "zareve_host_test_support.h"

#include <QCryptographicHash>
#include <QFile>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"

namespace zareve_host_testing {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sha(const QByteArray& bytes) {
    return "sha256:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const framework::StateError& e) {
        return QStringLiteral("state: ") + QString::fromUtf8(e.what());
    } catch (const agent_benches::ZareveArgumentError& e) {
        return QStringLiteral("argument: ") + e.code();
    } catch (const agent_benches::ZareveFormatError& e) {
        return QStringLiteral("format: ") + e.code();
    } catch (const framework::IoError& e) {
        return QStringLiteral("io: ") + QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

}  // namespace zareve_host_testing
