#include "client/app/credential_file_notice.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>

#include "framework/data/sharedpref/preference_store.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"

namespace {

using testing_support::KeyringDouble;
using testing_support::runTask;

// The notice as successive starts over one preferences folder see it.
class CredentialFileNoticeTest : public ::testing::Test {
protected:
    // One start: a store over a keyring that answers or never does.
    QStringList startWith(bool keyringAnswers) {
        auto keyring = std::make_shared<KeyringDouble>();
        if (!keyringAnswers) keyring->reads = keyring->writes = KeyringDouble::Answers::never;
        auto store = runTask(framework::PreferenceStore::open(dir.filePath("prefs"), {}, keyring,
                                                              std::chrono::milliseconds(50)));
        testing_support::ToastRecorder toasts;
        runTask(client::tellWhereCredentialsLive(store));
        return toasts.toasts;
    }

    QTemporaryDir dir;
};

TEST_F(CredentialFileNoticeTest, TheFileFallbackIsToldOnceAndAgainAfterTheKeyringServed) {
    const QStringList told{client::kCredentialFileNotice};
    EXPECT_EQ(startWith(false), told);
    EXPECT_EQ(startWith(false), QStringList()) << "told once, not at every start";
    EXPECT_EQ(startWith(true), QStringList()) << "the keyring serves: nothing to tell";
    EXPECT_EQ(startWith(false), told) << "the keyring went away again";
}

}  // namespace
