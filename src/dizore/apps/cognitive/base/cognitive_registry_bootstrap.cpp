#include "dizore/apps/cognitive/base/cognitive_registry_bootstrap.h"

#include "dizore/apps/cognitive/base/cognitive_game_registry.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"
#include "dizore/dizore_logging.h"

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
    qCInfo(lcDizore) << "cognitive registry:" << CognitiveGameRegistry::size() << "tests";
}

}  // namespace dizore
