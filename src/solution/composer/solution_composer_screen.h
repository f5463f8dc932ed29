#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "framework/platform/unsaved_work.h"
#include "solution/composer/composer_draft.h"
#include "solution/ui/solution_palette.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QAbstractButton;
class QVBoxLayout;

namespace framework {
class ElidedLabel;
}

namespace solution {

class SolutionComposerRepository;
class SolutionScrollHold;
class SolutionToolCatalog;

// Moves the step at `from` into the drop gap `gap` (counted before the move): to the gap when
// it moves up, one before it when it moves down.
void moveComposerStep(QList<ComposerStep>& steps, int from, int gap);

// "方案编排": one page to fill in a new solution version, check it and publish it after a
// confirmation. One publish at a time; the draft stays as it was after a publish. From the first
// edit until a publish of it, the draft is unsaved work ("方案编排") that every way out of the
// page asks about. UI thread.
class SolutionComposerScreen : public SolutionPaletteScope {
    Q_OBJECT
public:
    SolutionComposerScreen(std::shared_ptr<SolutionComposerRepository> repository,
                           std::shared_ptr<const SolutionToolCatalog> toolCatalog,
                           SolutionPalette palette, QWidget* parent = nullptr);

    const ComposerDraft& draft() const { return _draft; }
    const std::optional<ComposerValidationResult>& validation() const { return _validation; }
    bool publishing() const { return _publishing; }
    void validate();
    void publish();
    void addStep();
    void reorderStep(int from, int gap);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void mutate(const std::function<void(ComposerDraft&)>& edit);
    void noteEdit();
    void refresh();
    void keepReadingOrder();
    QWidget* basicSection();
    QWidget* rulesSection();
    QWidget* deviceSection();
    QWidget* toolsSection();
    QWidget* validationSection();
    QWidget* switchRow(const QString& title, const QString& subtitle, const QString& icon, bool on,
                       std::function<void(bool)> set, QWidget* parent);
    QWidget* stepCard(int index, QWidget* parent);

    std::shared_ptr<SolutionComposerRepository> _repository;
    std::shared_ptr<const SolutionToolCatalog> _catalog;
    ComposerDraft _draft;
    std::optional<ComposerValidationResult> _validation;
    bool _publishing = false;
    // Counts the edits, so that a publish leaves the draft unsaved when it was edited meanwhile.
    quint64 _edits = 0;
    framework::UnsavedWork _unsaved{QStringLiteral("方案编排"), this};

    framework::ElidedLabel* _title;
    QLabel* _subtitle;
    QPushButton* _checkButton;
    QPushButton* _publishButton;
    SolutionScrollHold* _scrollHold;
    QLineEdit* _name;
    QLineEdit* _code;
    QPlainTextEdit* _description;
    QLineEdit* _version;
    QList<QToolButton*> _sceneChips;
    QList<QToolButton*> _timepointChips;
    QToolButton* _landscape;
    QToolButton* _portrait;
    // The four rules' switches, then the audio switch.
    QList<QAbstractButton*> _switches;
    QBoxLayout* _columns;
    QWidget* _right;
    QVBoxLayout* _leftColumn;
    QVBoxLayout* _rightColumn;
    QWidget* _tools = nullptr;
    QWidget* _check = nullptr;
    // The focusable controls of the two cards that are built again.
    QPushButton* _addTool = nullptr;
    QPushButton* _addToolInPanel = nullptr;
    QPushButton* _validateNow = nullptr;
};

// How the application mounts the composer: offered when `isAvailable` answers yes, built by
// `builder`; otherwise an empty page.
struct SolutionComposerFeature {
    std::function<bool()> isAvailable;
    std::function<QWidget*(QWidget* parent)> builder;

    QWidget* build(QWidget* parent) const;
};

}  // namespace solution
