#pragma once

#include <QList>
#include <QString>
#include <algorithm>

namespace framework {

// The button of `row` whose text is `label`; null when none is.
template <class Button>
Button* buttonLabelled(const QList<Button*>& row, const QString& label) {
    for (Button* button : row) {
        if (button->text() == label) return button;
    }
    return nullptr;
}

// Where the keyboard stood in a row of buttons that is about to be made again, so that the new
// row takes it back: its button of the same label, else the one at the same place (the last when
// the row got shorter), as a button that goes hands the keyboard to the one after it. Nothing
// happens when no button of the old row had the keyboard or the new row is empty. UI thread.
template <class Button>
class ButtonRowFocus {
public:
    explicit ButtonRowFocus(const QList<Button*>& row) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (!row[i]->hasFocus()) continue;
            _at = i;
            _label = row[i]->text();
        }
    }

    bool held() const { return _at >= 0; }

    void restore(const QList<Button*>& row) const {
        if (!held() || row.isEmpty()) return;
        Button* heir = buttonLabelled(row, _label);
        if (!heir) heir = row[std::min(_at, row.size() - 1)];
        heir->setFocus(Qt::OtherFocusReason);
    }

private:
    qsizetype _at = -1;
    QString _label;
};

}  // namespace framework
