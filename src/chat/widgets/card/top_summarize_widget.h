#pragma once

#include <QWidget>

#include "models/nodes/category_item_data.h"

class QVariantAnimation;

namespace chat {

// The summary tile of one pre-category above the card: its icon (a green category symbol
// without one), its text and its value in at most two lines. Slides up into place over 200 ms
// when made. UI thread only.
class TopSummarizeWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideFrom = 80;
    static constexpr int kSlideMs = 200;

    explicit TopSummarizeWidget(const models::CategoryItemData& item, QWidget* parent = nullptr);

    int topMargin() const { return _topMargin; }
    QString text() const { return _text; }
    QString value() const { return _value; }

private:
    int _topMargin = kSlideFrom;
    QString _text;
    QString _value;
    QVariantAnimation* _slide;
};

}  // namespace chat
