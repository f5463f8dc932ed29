#pragma once

#include "client/features/review/components/review_record_selection.h"

class QPushButton;

namespace client {

// The dialogue bench's record tab ("病历数据"): a passage is three or more characters, and
// "一次性生成" closes the column (it has no action yet). UI thread.
class DialogRecordSelection : public ReviewRecordSelection {
    Q_OBJECT
public:
    DialogRecordSelection(Services services, Callbacks callbacks, QWidget* parent = nullptr);

protected:
    QWidget* footer() override;
};

}  // namespace client
