#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

namespace framework {
class PreferenceStore;
}

namespace client {

// Once the stored credentials are loaded: when no keyring served them (they live in the
// user-only fallback file), a toast says so, once; a later start where the keyring serves
// again re-arms it. UI thread.
inline const QString kCredentialFileNotice =
    QStringLiteral("系统钥匙串不可用：登录凭据与密钥保存在仅当前用户可读的文件中。");
QCoro::Task<> tellWhereCredentialsLive(std::shared_ptr<framework::PreferenceStore> preferences);

}  // namespace client
