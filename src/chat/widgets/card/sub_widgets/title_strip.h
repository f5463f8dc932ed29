#pragma once

#include <QString>

#include "framework/widgets/decorated_box.h"

class QLabel;

namespace chat {

// The title band of the single-choice and matrix cards: the text centred in blue on a light,
// rounded band with a soft shadow, across the full width.
class TitleStrip : public framework::DecoratedBox {
    Q_OBJECT
public:
    explicit TitleStrip(const QString& text, QWidget* parent = nullptr);

    QString text() const;

private:
    QLabel* _label;
};

}  // namespace chat
