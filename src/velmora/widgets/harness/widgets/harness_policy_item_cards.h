#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace velmora {

class HarnessDetailSettingsPageState;

// A list of texts as chips with a delete mark each and an input "+ 添加", named "chipList_" + the
// item field's `key` and labelled with the field's Chinese name. Submitting
// adds the trimmed text when it is new; deleting drops the first equal entry. The list it is
// given is never changed in place: every change hands a new list to `onChanged`. A long entry's
// chip shows its text cut with an ellipsis and the whole text as its tooltip.
class HarnessChipListField : public QWidget {
    Q_OBJECT
public:
    HarnessChipListField(const QString& key, QList<QString> values,
                         std::function<void(QList<QString>)> onChanged, QWidget* parent = nullptr);

    const QList<QString>& values() const { return _values; }
    QLineEdit* input() const { return _input; }

private:
    void rebuildChips();

    QList<QString> _values;
    std::function<void(QList<QString>)> _onChanged;
    QWidget* _chips;
    QLineEdit* _input;
};

// The card of the draft item at `index` of the state's selected type: a header line (title,
// version or model while collapsed, registry dot, delete) and, while open, the item's form. Every
// edit writes into the item and marks the draft changed. UI thread.
QWidget* buildPolicyItemCard(HarnessDetailSettingsPageState* state, int index,
                             QWidget* parent = nullptr);

// The header title of an item: its id, or the kind and position ("Skill #3") when empty.
QString policyItemTitle(const QString& kindLabel, const QString& id, int index);

}  // namespace velmora
