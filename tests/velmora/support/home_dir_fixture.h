#pragma once

#include <memory>

#include "support/temp_dir_fixture.h"

namespace velmora_testing {

class AppDataHome;

// The temporary folder as HOME for the test (see AppDataHome).
class HomeDirTest : public testing_support::TempDirTest {
protected:
    HomeDirTest();
    ~HomeDirTest() override;
    void SetUp() override;
    void TearDown() override;
    // <home>/.local/share/velmora/<net>.
    QString appDataRoot() const;

private:
    std::unique_ptr<AppDataHome> _home;
};

}  // namespace velmora_testing
