#pragma once

#include <QCoroTask>
#include <QStringList>
#include <memory>
#include <optional>

#include "framework/platform/modal_layer_dialog.h"
#include "quintarel/models/extended_workspace.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace framework {
class FilePicker;
}

namespace quintarel {

// "添加资料夹": name, kind chips, folder path (typed or chosen with the folder picker), alias
// and permission, checked on "添加资料夹" only. The alias is proposed from the kind and the path
// until the user types one; a system folder ("不允许挂载系统目录") or an alias in use
// ("别名已被使用") is refused; a client folder needs the privacy confirmation first. A folder
// that does not exist is accepted (checked at mount). It stores nothing: the caller adds the
// result. As a layer of a shown window a press beside it leaves it open with its input. UI
// thread.
class AddWorkspaceDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    // Without a picker the folder button does nothing.
    AddWorkspaceDialog(QStringList aliasesInUse, std::shared_ptr<framework::FilePicker> picker,
                       QWidget* parent = nullptr);

    // Opens one over `context`'s window with `picker` (may be null); completes with the
    // confirmed workspace, or none when cancelled or dismissed (also when `context` goes
    // meanwhile).
    static QCoro::Task<std::optional<ExtendedWorkspace>> show(
        QWidget* context, QStringList aliasesInUse, std::shared_ptr<framework::FilePicker> picker);

    using QDialog::show;

    // The workspace it closed with.
    const std::optional<ExtendedWorkspace>& workspace() const { return _result; }

    void _onTypeChanged(ExtendedWorkspaceType type);
    // The "添加资料夹" button.
    void _submit();

    QLineEdit* nameField() const { return _name; }
    QLineEdit* pathField() const { return _path; }
    QLineEdit* aliasField() const { return _alias; }
    QLabel* nameError() const { return _nameError; }
    QLabel* pathError() const { return _pathError; }
    QLabel* aliasError() const { return _aliasError; }
    QRadioButton* readOnlyRadio() const { return _readOnly; }
    QRadioButton* readWriteRadio() const { return _readWrite; }
    QCheckBox* autoMountBox() const { return _autoMount; }
    QToolButton* pickButton() const { return _pick; }
    QPushButton* submitButton() const { return _submitButton; }
    QPushButton* cancelButton() const { return _cancel; }
    ExtendedWorkspaceType type() const { return _type; }
    bool isReadOnly() const;

protected:
    void pressedOutside() override {}

private:
    void _onPathChanged();
    QCoro::Task<> _pickFolder();
    QCoro::Task<> submitFlow();
    bool validate();
    void _commit();

    QStringList _aliases;
    std::shared_ptr<framework::FilePicker> _picker;
    ExtendedWorkspaceType _type = ExtendedWorkspaceType::knowledgeBase;
    QString _lastAutoAlias;
    bool _submitting = false;
    std::optional<ExtendedWorkspace> _result;
    QLineEdit* _name = nullptr;
    QLineEdit* _path = nullptr;
    QLineEdit* _alias = nullptr;
    QLabel* _nameError = nullptr;
    QLabel* _pathError = nullptr;
    QLabel* _aliasError = nullptr;
    QButtonGroup* _kinds = nullptr;
    QRadioButton* _readOnly = nullptr;
    QRadioButton* _readWrite = nullptr;
    QCheckBox* _autoMount = nullptr;
    QToolButton* _pick = nullptr;
    QPushButton* _submitButton = nullptr;
    QPushButton* _cancel = nullptr;
};

}  // namespace quintarel
