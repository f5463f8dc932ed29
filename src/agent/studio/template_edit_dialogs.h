#pragma once

#include <QString>
#include <functional>

namespace framework {
class CommonAlertDialog;
}
class QWidget;

namespace agent {

// "编辑": one text field holding `text` (window-sized when `minLines` is above 1, else 300 × 60)
// and "提交", which calls `onSubmit` with the text and closes; when `onSubmit` answers false
// (the text is refused) the dialog stays open. The close button only closes: nothing is
// applied. In-window, not dismissed by a click outside. Returns the open dialog. UI thread.
framework::CommonAlertDialog* showTextEditPopup(QWidget* context, const QString& text,
                                                std::function<bool(const QString&)> onSubmit,
                                                int minLines = 30);

}  // namespace agent
