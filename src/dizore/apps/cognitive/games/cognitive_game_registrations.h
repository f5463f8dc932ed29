#pragma once

namespace dizore {

// One per cognitive test, each registering its one entry (in bootstrap order).
void registerStroopTest();
void registerStopSignal();
void registerFlanker();
void registerTaskSwitching();
void registerTowerOfLondon();
void registerTimeEstimation();
void registerDelayDiscounting();
void registerProbabilisticLearning();
void registerEmotionalStroop();
void registerNBackVisual();
void registerNBackWorkingMemory();
void registerCorsiBlock();
void registerGoNoGo();
void registerCpt();
void registerSart();
void registerVisualSearch();
void registerProcessingSpeed();
void registerMentalRotation();
void registerCategorySorting();
void registerNumberComparison();

}  // namespace dizore
