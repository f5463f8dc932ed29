#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "framework/platform/latest_only.h"
#include "solution/core/solution_catalogue.h"
#include "solution/ui/solution_palette.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace solution {

struct SolutionHost;
class SolutionLoadStateView;

// Issues one published version to the current project, group or chosen members in four
// steps, then shows the snapshot and binding the backend created.
class SolutionBindingScreen : public SolutionPaletteScope {
    Q_OBJECT
public:
    SolutionBindingScreen(std::shared_ptr<const SolutionHost> host, QString solutionId,
                          std::optional<QString> version, QList<qint64> preselectedMemberIds,
                          QWidget* parent = nullptr);

    int step() const { return _step; }
    SolutionBindingScope scope() const { return _scope; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadDetail();
    void buildWizard();
    void refresh();
    void refreshScopeStep();
    void refreshTargetStep();
    void refreshStrategyStep();
    void refreshConfirmStep();
    void selectScope(SolutionBindingScope scope);
    void next();
    void back();
    void submit();
    void showResult();

    bool hasProjectContext() const;
    bool hasGroupContext() const;
    bool scopeContextOk() const;
    bool canBind() const;
    bool strategyValid() const;
    bool stepValid() const;
    bool canSubmit() const;
    // The text beside a grey "确认下发": what the user has yet to give, or nothing.
    QString missingForSubmit() const;
    QString projectLabel() const;
    QString groupLabel() const;

    std::shared_ptr<const SolutionHost> _host;
    QString _solutionId;
    std::optional<QString> _versionText;
    QList<qint64> _preselected;
    std::optional<DigitalSolutionVersion> _version;
    std::optional<QString> _solutionName;
    framework::LatestOnly _latest;
    bool _started = false;

    int _step = 0;
    SolutionBindingScope _scope = SolutionBindingScope::group;
    QSet<qint64> _members;
    bool _onlyUnassigned = false;
    AssessmentTimepoint _timepoint = AssessmentTimepoint::unknown;
    NormStrategy _strategy = NormStrategy::automatic;
    std::optional<QString> _normProfileId;
    bool _submitting = false;
    QString _submitError;
    std::optional<SolutionSnapshot> _snapshot;
    std::optional<SolutionBinding> _binding;

    SolutionLoadStateView* _body;
    QWidget* _indicator = nullptr;
    QStackedWidget* _steps = nullptr;
    QVBoxLayout* _scopeColumn = nullptr;
    QWidget* _scopeForm = nullptr;
    QVBoxLayout* _targetColumn = nullptr;
    QWidget* _targetForm = nullptr;
    QComboBox* _timepoints = nullptr;
    QComboBox* _strategies = nullptr;
    QComboBox* _profiles = nullptr;
    QWidget* _profileRow = nullptr;
    QVBoxLayout* _confirmColumn = nullptr;
    QWidget* _confirmSummary = nullptr;
    QPlainTextEdit* _reason = nullptr;
    QLabel* _submitErrorLabel = nullptr;
    QPushButton* _back = nullptr;
    QLabel* _noRight = nullptr;
    // What keeps "确认下发" grey on the last step.
    QLabel* _missing = nullptr;
    QPushButton* _next = nullptr;
    QPushButton* _submit = nullptr;
};

}  // namespace solution
