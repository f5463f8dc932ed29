#pragma once

#include <QCoroTask>
#include <optional>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "framework/platform/modal_layer_dialog.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace agent_benches {

// "新建知识库": name, description (at most kMaxDescription characters, with a counter) and a
// specialty, a preset or a custom id (^[a-z][a-z0-9-]{0,127}$ after trimming). "创建" is enabled
// only with a name that is not blank and a usable specialty; it closes with the request (name
// and description as typed). ask() opens it as a layer of a shown window, which a press beside it
// leaves open with its input. UI thread.
class ZareveCreateLibraryDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    static constexpr int kMaxDescription = 2000;
    static inline const QString kCustom = QStringLiteral("__custom__");

    explicit ZareveCreateLibraryDialog(QWidget* parent = nullptr);

    // Opens the dialog over `parent` and answers the request, none when cancelled.
    static QCoro::Task<std::optional<ZareveBenchLibraryCreationRequest>> ask(QWidget* parent);

    // The chosen preset, or the trimmed custom id when it is valid; none otherwise.
    std::optional<QString> _selectedSpecialty() const;
    bool _customSpecialtyValid() const;
    // What "创建" hands back; none while it is disabled.
    std::optional<ZareveBenchLibraryCreationRequest> request() const;

    QLineEdit* nameField() const { return _name; }
    QPlainTextEdit* descriptionField() const { return _description; }
    QLabel* descriptionCounter() const { return _counter; }
    QComboBox* specialtyField() const { return _specialty; }
    QLineEdit* customSpecialtyField() const { return _custom; }
    QPushButton* createButton() const { return _create; }
    QPushButton* cancelButton() const { return _cancel; }

protected:
    void pressedOutside() override {}

private:
    void refresh();

    QFormLayout* _form = nullptr;
    QLineEdit* _name = nullptr;
    QPlainTextEdit* _description = nullptr;
    QLabel* _counter = nullptr;
    QComboBox* _specialty = nullptr;
    QWidget* _customRow = nullptr;
    QLineEdit* _custom = nullptr;
    QPushButton* _create = nullptr;
    QPushButton* _cancel = nullptr;
};

}  // namespace agent_benches
