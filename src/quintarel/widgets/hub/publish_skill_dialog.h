#pragma once

#include <memory>

#include "framework/platform/modal_layer_dialog.h"
#include "quintarel/core/asset/models/skill_entry.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quintarel {

class HubChoiceChips;
class MurnSkillHubStore;

// "发布到专长市场": a display name (1–64), a description (1–300) and a visibility ("private",
// "org", "public"; the review note under "public"), sent trimmed through the store's publish.
// The checks run on "发布". Success closes it with Accepted and shows "发布成功！"; no market id
// back ("服务端未返回专长 ID，请稍后重试") or a failure ("发布失败：…") keep it open with its
// input. Over a shown window it is a layer of that window, which Escape or a press beside it
// closes. UI thread.
class PublishSkillDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    PublishSkillDialog(SkillEntry skill, std::shared_ptr<MurnSkillHubStore> store,
                       QWidget* parent = nullptr);

    // Opens one over `context`'s window; it deletes itself when closed.
    static PublishSkillDialog* open(QWidget* context, SkillEntry skill,
                                    std::shared_ptr<MurnSkillHubStore> store);

    QLineEdit* nameField() const { return _name; }
    QPlainTextEdit* descriptionField() const { return _description; }
    HubChoiceChips* visibilityChips() const { return _visibilityChips; }
    QPushButton* publishButton() const { return _publish; }
    QPushButton* cancelButton() const { return _cancel; }
    QLabel* nameError() const { return _nameError; }
    QLabel* descriptionError() const { return _descriptionError; }
    QLabel* errorText() const { return _error; }
    QWidget* reviewNote() const { return _note; }
    const QString& visibility() const { return _visibility; }
    bool isSubmitting() const { return _submitting; }

protected:
    void pressedOutside() override { reject(); }

private:
    void submit();
    void setSubmitting(bool submitting);
    void setVisibility(const QString& visibility);

    SkillEntry _skill;
    std::shared_ptr<MurnSkillHubStore> _store;
    QString _visibility = QStringLiteral("private");
    bool _submitting = false;
    QLineEdit* _name;
    QLabel* _nameError;
    QPlainTextEdit* _description;
    QLabel* _descriptionError;
    HubChoiceChips* _visibilityChips;
    QWidget* _note;
    QLabel* _error;
    QPushButton* _cancel;
    QPushButton* _publish;
};

}  // namespace quintarel
