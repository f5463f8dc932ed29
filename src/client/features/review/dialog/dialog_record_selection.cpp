#include "client/features/review/dialog/dialog_record_selection.h"

#include <QPushButton>

namespace client {

DialogRecordSelection::DialogRecordSelection(Services services, Callbacks callbacks,
                                             QWidget* parent)
    : ReviewRecordSelection(std::move(services), std::move(callbacks), 3, parent) {
    rebuild();
}

QWidget* DialogRecordSelection::footer() {
    auto* generate = new QPushButton(QStringLiteral("一次性生成"));
    generate->setObjectName(QStringLiteral("generateAll"));
    return generate;
}

}  // namespace client
