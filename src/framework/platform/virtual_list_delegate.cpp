#include "framework/platform/virtual_list_delegate.h"

#include <QWidget>

namespace framework {

int VirtualListDelegate::measureHeight(QWidget* widget, int width) const {
    return widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                       : widget->sizeHint().height();
}

}  // namespace framework
