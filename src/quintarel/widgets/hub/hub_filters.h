#pragma once

#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/constants/harness_package_group.h"

class QAction;
class QPushButton;

namespace quintarel {

// A hub search field: rounded, a search icon in front, a clear button at the end while the
// store's keyword is not empty (setClearShown). The clear button empties the field and emits
// textEdited(""). UI thread.
class HubSearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit HubSearchField(const QString& hint, QWidget* parent = nullptr);
    void setClearShown(bool shown);
    bool isClearShown() const;
    QAction* clearAction() const { return _clear; }

private:
    QAction* _clear;
};

// A row of choice chips that wraps; one is selected. Choosing any chip (the selected one too)
// runs onChoose with its value. UI thread.
class HubChoiceChips : public QWidget {
    Q_OBJECT
public:
    HubChoiceChips(QList<QPair<QString, QString>> choices, std::function<void(QString)> onChoose,
                   QWidget* parent = nullptr);
    void setSelected(const QString& value);
    QString selected() const { return _selected; }
    // The chip of a value, or null.
    QPushButton* chip(const QString& value) const;
    // A change of the selected chip fades the two chips' looks over this time.
    static constexpr int kChipAnimationMs = 140;

private:
    // 0 unselected … 1 selected.
    static void styleHubChip(QPushButton* chip, double selectedness);

    QList<QPair<QPushButton*, QString>> _chips;
    QString _selected;
};

// "全部" (the empty value) and the twelve package groups by id, in their declared order.
QList<QPair<QString, QString>> hubGroupChoices();
std::optional<framework::HarnessPackageGroup::Entry> hubGroupOfChoice(const QString& value);
QString hubChoiceOfGroup(const std::optional<framework::HarnessPackageGroup::Entry>& group);

}  // namespace quintarel
