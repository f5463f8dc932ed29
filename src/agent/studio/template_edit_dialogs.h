#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace framework {
class CommonAlertDialog;
struct OptionItem;
}  // namespace framework
namespace models {
class DatasetApi;
struct AgentFlowItemData;
}  // namespace models
class QWidget;

namespace agent {

// The four "编辑" dialogs of a template's node document. Each is in-window, not dismissed by a
// click outside, has a close button and the one action "提交"; each returns the open dialog,
// which deletes itself when closed or when `context` goes. They send nothing themselves: the caller
// saves after the callback. UI thread only.

// One text field holding `text` (window-sized when `minLines` is above 1, else 300 × 60).
// "提交" calls `onSubmit` with the text and closes; when `onSubmit` answers false (the text is
// refused) the dialog stays open. The close button only closes: nothing is applied.
framework::CommonAlertDialog* showTextEditPopup(QWidget* context, const QString& text,
                                                std::function<bool(const QString&)> onSubmit,
                                                int minLines = 30);

// "名称", "提示语" and "描述" of `item`, each typed change written into `item` at once. "提交"
// calls `onSubmit` and closes; the close button puts back the values `item` had when the dialog
// opened. `item` must outlive the dialog.
framework::CommonAlertDialog* showFlowEditPopup(QWidget* context, models::AgentFlowItemData& item,
                                                std::function<void()> onSubmit);

// "名称" (the field's text) and "提示语" (its subtext) of a record field, written at once as in
// the flow dialog; the close button puts the opening values back. `field` must outlive the
// dialog.
framework::CommonAlertDialog* showPropEditPopup(QWidget* context, framework::OptionItem& field,
                                                std::function<void()> onSubmit);

// The dataset picker over `codes` ("," between codes). "提交" calls `onSubmit` with the codes the
// picker last reported, or `codes` unchanged when nothing was toggled, and closes.
framework::CommonAlertDialog* showRagCodesEditPopup(QWidget* context,
                                                    std::shared_ptr<models::DatasetApi> api,
                                                    const QString& codes,
                                                    std::function<void(const QString&)> onSubmit);

}  // namespace agent
