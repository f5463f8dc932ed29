#pragma once

#include <QStringList>
#include <functional>

#include "framework/widgets/dialogs.h"

namespace framework {
class UnderlineTextField;
}

namespace client {

// The options asked before the task workbook is exported: keywords that leave tasks out,
// keywords that keep only matching tasks, and whether resident tasks are included ("不含常驻任务"
// or "含常驻任务"). Either button calls `onConfirm` once with both keyword lists and the flag,
// then closes; dismissing the dialog exports nothing. Every opening starts with empty fields.
// UI thread.
class ExportFilterPopup : public framework::CommonAlertDialog {
    Q_OBJECT
public:
    using OnConfirm =
        std::function<void(const QStringList& exclude, const QStringList& include, bool resident)>;

    explicit ExportFilterPopup(OnConfirm onConfirm, QWidget* parent = nullptr);

    // The keywords of a field: pieces between single spaces, empty pieces dropped; other white
    // space does not separate keywords.
    static QStringList keywordsOf(const QString& text);

    framework::UnderlineTextField* excludeField() const { return _exclude; }
    framework::UnderlineTextField* includeField() const { return _include; }

private:
    void confirm(bool resident);

    OnConfirm _onConfirm;
    framework::UnderlineTextField* _exclude;
    framework::UnderlineTextField* _include;
    bool _confirmed = false;
};

}  // namespace client
