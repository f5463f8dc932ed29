#include "framework/widgets/time_ago_widget.h"

namespace framework {

void TimeAgoWidget::registerMessages() {
    RelativeTime::setLocaleMessages(QString::fromLatin1(locale), std::make_shared<TimeAgoWidget>());
}

}  // namespace framework
