#pragma once

#include "velmora/widgets/harness/suite/suite_import_operations.h"
#include "velmora/widgets/harness/suite/suite_import_ui.h"

class QPushButton;

namespace velmora::suite_import {

// What the confirm screen lists: the applied items of each package kind, the save calls of each
// policy kind, the unchanged items and the calls of the whole import.
struct SuiteConfirmCounts {
    int plugins = 0;
    int skills = 0;
    int scenarios = 0;
    int kbs = 0;
    int agentResources = 0;
    int globalPolicyCalls = 0;
    int agentPolicyCalls = 0;
    int unchanged = 0;
    int totalApiCalls = 0;

    bool operator==(const SuiteConfirmCounts&) const = default;
};

SuiteConfirmCounts suiteConfirmCounts(const models::HarnessSuiteManifest& manifest,
                                      const models::SuiteImportDiff& diff);

// The confirm screen: what the import will write, its call count, and "返回", "取消" and
// "开始执行" (enabled with at least one call). An empty area without a manifest and a plan.
class SuiteImportConfirmStep : public SuiteImportStep {
    Q_OBJECT
public:
    SuiteImportConfirmStep(SharedSuiteImportState state, SuiteStepActions actions, QWidget* parent);
    void refresh(const SuiteImportFields& fields) override;

private:
    SharedSuiteImportState _state;
    SuiteStepActions _actions;
    QWidget* _body = nullptr;
};

}  // namespace velmora::suite_import
