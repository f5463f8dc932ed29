#include "quintarel/models/onboarding_prefs.h"

#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"

namespace quintarel {

QCoro::Task<bool> OnboardingPrefs::hasCompleted(
    std::shared_ptr<framework::PreferenceStore> preferences) {
    co_return preferences->getBool(framework::Preferences::quintarel_onboarding_completed())
        .value_or(false);
}

}  // namespace quintarel
