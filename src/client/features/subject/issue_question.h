#pragma once

#include <QString>

class QButtonGroup;
class QVBoxLayout;
class QWidget;

namespace client {

// The top of an issue dialog, added to `column` of `content`: "确定下发【entry】到【subject】?"
// and the row "是否发送短信：" with "不发送" (0, chosen) and "发送" (1). Returns the radios' group,
// whose checked id is the message choice. UI thread.
QButtonGroup* addIssueQuestion(QWidget* content, QVBoxLayout* column, const QString& entry,
                               const QString& subject);

}  // namespace client
