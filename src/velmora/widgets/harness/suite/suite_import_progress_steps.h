#pragma once

#include "velmora/widgets/harness/suite/suite_import_ui.h"

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace velmora::suite_import {

// "done/total" while running; "✓ done/total" when done without failures; "✓done  ✗failed"
// when done with failures.
QString suiteProgressStatus(const SuiteKindProgress& progress);
// "done / total  （p%）", the percentage cut to an integer, 0 when total is below 1.
QString suiteOverallProgressText(int done, int total);

// The executing screen: the overall bar and one row per kind with a total. No control.
class SuiteImportExecutingStep : public SuiteImportStep {
    Q_OBJECT
public:
    explicit SuiteImportExecutingStep(QWidget* parent);
    void refresh(const SuiteImportFields& fields) override;

private:
    QProgressBar* _overall;
    QLabel* _overallText;
    QWidget* _rows;
    QVBoxLayout* _rowColumn;
};

// The result screen: the outcome per kind and overall, the server's account of the package
// import, and "关闭".
class SuiteImportResultStep : public SuiteImportStep {
    Q_OBJECT
public:
    SuiteImportResultStep(SuiteStepActions actions, QWidget* parent);
    void refresh(const SuiteImportFields& fields) override;

private:
    SuiteStepActions _actions;
    QWidget* _body = nullptr;
};

}  // namespace velmora::suite_import
