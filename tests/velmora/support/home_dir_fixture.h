#pragma once

#include <QByteArray>
#include <optional>

#include "support/temp_dir_fixture.h"

namespace velmora_testing {

// A temporary folder as HOME (USERPROFILE and HOMEPATH unset), so the application-data root
// lies inside it; the path service's caches and the path resolver start fresh and the
// environment is restored afterwards.
class HomeDirTest : public testing_support::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // <home>/.local/share/velmora/<net>.
    QString appDataRoot() const;

private:
    std::optional<QByteArray> _home, _userProfile, _homePath, _homeDrive;
    bool _wasInternal = true;
};

}  // namespace velmora_testing
