#pragma once

#include <QCoroTask>
#include <memory>

namespace framework {
class PreferenceStore;
}

namespace quintarel {

// Whether the installation's user has completed the Murn onboarding: the flag under
// Preferences::quintarel_onboarding_completed(), false when none is stored. Nothing here
// writes it. UI thread.
class OnboardingPrefs {
public:
    static QCoro::Task<bool> hasCompleted(std::shared_ptr<framework::PreferenceStore> preferences);
};

}  // namespace quintarel
