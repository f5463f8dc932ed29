#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QToolButton>
#include <QVariant>
#include <functional>

namespace velmora {

// One entry of the fixed language-type menu of the harness screens.
struct HarnessLanguageMenuEntry {
    QString label;
    int languageType = 0;
};

// The 22 entries in menu order.
const QList<HarnessLanguageMenuEntry>& harnessLanguageMenu();
// Every language type of the menu, in menu order.
QList<int> harnessLanguageTypes();

// The fixed choices of the other dimensions, in order.
namespace HarnessDimensionChoices {
QVariantList products();
QVariantList layers();
QVariantList clientPlatforms();
QVariantList executionProfiles();
QVariantList channels();
// A product's display name.
QString productLabel(const QVariant& product);
// A language type's code.
QString languageLabel(const QVariant& languageType);
}  // namespace HarnessDimensionChoices

// The five dimensions the dimension switch dialog sets at once.
struct HarnessDimensionSelection {
    int product = 1;
    QString layer;
    QString clientPlatform;
    QString executionProfile;
    QString channel;
    bool operator==(const HarnessDimensionSelection&) const = default;
};

// A choice's label; an empty answer falls back to the choice's plain text form.
using HarnessChoiceLabel = std::function<QString(const QVariant&)>;

// A dialog row: `label` in a 72-wide box, then a drop-down of `choices` showing `selected`;
// picking a choice calls `onChanged` with it.
QWidget* buildDialogDimensionRow(const QVariantList& choices, const QString& label,
                                 std::function<void(const QVariant&)> onChanged,
                                 const QVariant& selected, HarnessChoiceLabel displayText = {});

// "切换维度": five rows; "应用并刷新" hands all five values to `apply`, changed or not.
QCoro::Task<> showDimensionSwitchDialog(QWidget* opener, HarnessDimensionSelection current,
                                        std::function<void(HarnessDimensionSelection)> apply);

// "切换语种": the menu entries whose type is allowed, as radio rows; "应用" hands the selected
// type to `onSelected`, also when unchanged.
QCoro::Task<> showLanguagePickerDialog(QWidget* opener, int current, QList<int> allowed,
                                       std::function<void(int)> onSelected);

// A picker of one dimension: `choices` as radio rows titled `title`; "应用" hands the selected
// value to `onSelected`, also when unchanged.
QCoro::Task<> showSingleDimensionPicker(QWidget* opener, QVariantList choices, QString title,
                                        HarnessChoiceLabel label, QVariant current,
                                        std::function<void(const QVariant&)> onSelected);

// A compact chip showing a dimension's label; a tap opens the single-dimension picker titled by
// the label. It stores nothing: the owner hands it the new label and value after a selection.
// While disabled it shows its label and opens nothing.
class DimensionContextChip : public QToolButton {
    Q_OBJECT
public:
    DimensionContextChip(QVariantList choices, HarnessChoiceLabel label,
                         std::function<void(const QVariant&)> onSelected,
                         QWidget* parent = nullptr);

    void setCurrent(const QString& text, const QVariant& value);
    const QVariant& current() const { return _current; }

private:
    QVariantList _choices;
    HarnessChoiceLabel _label;
    std::function<void(const QVariant&)> _onSelected;
    QVariant _current;
};

// The code of a language type on a compact chip with a language icon and the tooltip
// "当前语种：<code>，切换后刷新当前 Tab 数据". Disabled while busy; a tap runs `onTap`.
class LanguageChip : public QToolButton {
    Q_OBJECT
public:
    LanguageChip(std::function<void()> onTap, QWidget* parent = nullptr);

    void setLanguageType(int languageType);
    void setBusy(bool busy) { setEnabled(!busy); }
};

}  // namespace velmora
