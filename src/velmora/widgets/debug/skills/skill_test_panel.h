#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/skills/skill_info.h"
#include "velmora/core/skills/velmic_routine.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace velmora {

class ResourceRegistryStore;
class RoutineExecutor;

// What the skill test panel runs with: the skill store (none before the skill system exists)
// and the routine executor's look-up, which throws when none is registered.
struct SkillTestServices {
    QPointer<ResourceRegistryStore> registryStore;
    std::function<std::shared_ptr<RoutineExecutor>()> executor;
};

// A developer dialog that runs one skill directly: pick a skill (the store's list, followed
// while open), add free context and run it as a routine through the executor. Routines are
// made from their skill and have no parameters, so the only value is the trimmed "context". A
// failure stays in the error banner until the next run or skill choice; a result arriving after the
// dialog closed is dropped. UI thread.
class SkillTestPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAccent = 0xFFAB47BC;

    SkillTestPanel(QString skillName, SkillTestServices services, QWidget* parent = nullptr);
    ~SkillTestPanel() override;

    // Opens the panel for `skillName` as a modal dialog over the window of `context`.
    static SkillTestPanel* show(QWidget* context, const QString& skillName,
                                SkillTestServices services);

    const std::optional<SkillInfo>& selectedSkill() const { return _selectedSkill; }
    const std::optional<VelmicRoutine>& routine() const { return _routine; }
    bool isRunning() const { return _running; }
    const std::optional<framework::Json>& result() const { return _result; }
    const std::optional<QString>& error() const { return _error; }

    void _selectSkill(const SkillInfo& skill);
    framework::Json _collectParams() const;
    void _run();

    QComboBox* skillSelector() const { return _selector; }
    QPlainTextEdit* contextField() const { return _contextController; }
    QPushButton* runButton() const { return _runButton; }
    QWidget* metaRow() const { return _meta; }
    QLabel* errorBanner() const { return _errorLabel; }

Q_SIGNALS:
    void runFinished();

private:
    void _resolveRoutine();
    void rebuild();
    void rebuildSelector();
    QWidget* _buildHeader();
    QWidget* _buildSkillMeta();
    QLabel* _badge(const QString& text, const QColor& colour, QWidget* parent);
    QLabel* _buildSectionLabel(const QString& text, QWidget* parent);

    QString _skillName;
    SkillTestServices _services;
    std::optional<SkillInfo> _selectedSkill;
    std::optional<VelmicRoutine> _routine;
    QPlainTextEdit* _contextController = nullptr;
    bool _running = false;
    std::optional<framework::Json> _result;
    std::optional<QString> _error;

    QWidget* _header = nullptr;
    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _column = nullptr;
    QWidget* _selectorBox = nullptr;
    QComboBox* _selector = nullptr;
    QWidget* _meta = nullptr;
    QPushButton* _runButton = nullptr;
    QLabel* _errorLabel = nullptr;
};

}  // namespace velmora
