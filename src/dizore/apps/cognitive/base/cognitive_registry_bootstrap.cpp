#include "dizore/apps/cognitive/base/cognitive_registry_bootstrap.h"

#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

void bootstrapCognitiveRegistry() {
    static bool bootstrapped = false;
    if (bootstrapped) return;
    registerStroopTest();
    registerStopSignal();
    registerFlanker();
    registerTaskSwitching();
    registerTowerOfLondon();
    registerTimeEstimation();
    registerDelayDiscounting();
    registerProbabilisticLearning();
    registerEmotionalStroop();
    registerNBackVisual();
    registerNBackWorkingMemory();
    registerCorsiBlock();
    registerGoNoGo();
    registerCpt();
    registerSart();
    registerVisualSearch();
    registerProcessingSpeed();
    registerMentalRotation();
    registerCategorySorting();
    registerNumberComparison();
    bootstrapped = true;
}

}  // namespace dizore
