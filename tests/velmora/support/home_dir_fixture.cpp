#include "velmora/support/home_dir_fixture.h"

#include "velmora/support/app_data_home.h"

namespace velmora_testing {

HomeDirTest::HomeDirTest() = default;
HomeDirTest::~HomeDirTest() = default;

void HomeDirTest::SetUp() { _home = std::make_unique<AppDataHome>(path()); }

void HomeDirTest::TearDown() { _home.reset(); }

QString HomeDirTest::appDataRoot() const { return _home->appDataRoot(); }

}  // namespace velmora_testing
