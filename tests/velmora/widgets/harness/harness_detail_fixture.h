#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "harness_console_fixture.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"

namespace harness_test {

// The console's stand-in data plus the detail page's demo context, logged in as administrator,
// and a detail state over it whose questions get `answers` in order (yes once they run out).
class HarnessDetailTest : public HarnessConsoleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A state of the demo context, shown (its toasts are raised), not yet loaded.
    std::unique_ptr<velmora::HarnessDetailSettingsPageState> makeState(
        velmora::HarnessDetailContext context = {});
    // A state loaded once.
    std::unique_ptr<velmora::HarnessDetailSettingsPageState> loadedState(
        velmora::HarnessDetailContext context = {});
    // The keys of a request body in written order.
    static QStringList keysOf(const framework::Json& body);

    QList<bool> answers;
    QList<velmora::HarnessDetailQuestion> questions;
};

}  // namespace harness_test
