#pragma once

#include <QCoroTask>
#include <QHash>
#include <QLabel>
#include <QString>
#include <functional>
#include <optional>

#include "solution/admin/norm_admin_records.h"
#include "solution/admin/norm_drawer_frame.h"

class QPushButton;
class QToolButton;

namespace framework {
class CircularSpinner;
}

namespace solution {

struct NormEditorCallbacks {
    // Creates or updates the draft; its failure's text is shown after "保存失败：".
    std::function<QCoro::Task<>(NormAdminDraftFields)> onSubmit;
    std::function<void()> onCancel;
    std::function<void()> onSaved;
};

// "新建常模草稿" / "编辑常模草稿": the form of a norm draft in five sections, 560 wide. Every input
// is checked when the user saves, with its message under it; a valid save disables the form
// until the call ends, and a failure enables it again with the typed texts kept. The inputs
// start from the edited record, or empty. UI thread.
class NormEditorPanel : public NormDrawerFrame {
public:
    static constexpr int kWidth = 560;

    NormEditorPanel(std::optional<NormAdminRecord> record, NormEditorCallbacks callbacks,
                    QWidget* parent = nullptr);

    // Validates and, when every input is valid, submits.
    void save();
    bool saving() const { return _saving; }
    // The input under a field key (the JSON key of the draft fields).
    QWidget* input(const QString& key) const { return _inputs.value(key); }
    void setText(const QString& key, const QString& text);
    QString text(const QString& key) const;
    // The message under a field's input; empty when valid.
    QString message(const QString& key) const;
    const std::optional<QString>& error() const { return _error; }

private:
    struct FieldDef;
    static const QList<FieldDef>& fields();

    QWidget* buildField(const FieldDef& field, const QString& initial, QWidget* parent);
    // The messages of every input; true when all are valid.
    bool validate();
    NormAdminDraftFields readFields() const;
    void redraw();

    std::optional<NormAdminRecord> _record;
    NormEditorCallbacks _callbacks;
    QHash<QString, QWidget*> _inputs;
    QHash<QString, QLabel*> _messages;
    bool _saving = false;
    std::optional<QString> _error;
    QLabel* _errorLine = nullptr;
    QToolButton* _close = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _submit = nullptr;
    framework::CircularSpinner* _spinner = nullptr;
};

// The message an input's text earns, empty when valid: "请输入<label>" for an empty required
// input, "请输入有效数字", "请输入 ISO 日期", "必须是有效 JSON" or "必须是 string-number map".
QString normFieldMessage(const QString& key, const QString& label, bool required,
                         const QString& text);

}  // namespace solution
