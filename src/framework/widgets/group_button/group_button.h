#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/widgets/group_button/group_button_controller.h"
#include "framework/widgets/group_button/group_button_options.h"

namespace framework {

// One standard button of a group: its label, drawn by the group's options for its state.
class GroupButtonItem : public QAbstractButton {
    Q_OBJECT
public:
    GroupButtonItem(QString text, bool selected, const GroupButtonOptions& options,
                    QWidget* parent = nullptr);

    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    QColor backgroundColor() const;
    QColor shadowColor() const;
    QColor borderColor() const;  // invalid: no border
    TextStyle textStyle() const;
    const QList<BoxShadow>& boxShadows() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _selected;
    GroupButtonOptions _options{};
};

// The selectable body of a group: it owns the controller in use (the group's, or its own when
// the group has none) and redraws whenever the controller changes.
class GroupButtonBody : public QWidget {
    Q_OBJECT
public:
    using OnSelected = std::function<void(const QVariant& value, int index, bool isSelected)>;
    using ButtonBuilder = std::function<QWidget*(bool selected, const QVariant& value)>;

    struct Config {
        QVariantList buttons{};
        OnSelected onSelected{};
        bool isRadio = true;
        std::optional<int> maxSelected{};
        GroupButtonOptions options{};
        ButtonBuilder buttonBuilder{};
    };

    GroupButtonBody(Config config, GroupButtonController* controller, QWidget* parent = nullptr);

    GroupButtonController* controller() const { return _controller; }
    void setController(GroupButtonController* controller);
    bool isSelected(int index) const;
    // The pressable widget of button i (a GroupButtonItem unless a builder made it).
    QWidget* button(int index) const { return _buttons.value(index); }
    int count() const { return int(_buttons.size()); }
    void press(int index);

private:
    void rebuild();
    void refresh();

    Config _config;
    QPointer<GroupButtonController> _controller;
    GroupButtonController* _ownController = nullptr;
    QList<QWidget*> _buttons{};
};

// A group of selectable buttons, one per value, labelled by the value's text form.
class GroupButton : public QWidget {
    Q_OBJECT
public:
    GroupButton(QVariantList buttons, GroupButtonBody::OnSelected onSelected, bool isRadio,
                std::optional<int> maxSelected = std::nullopt,
                GroupButtonController* controller = nullptr, GroupButtonOptions options = {},
                GroupButtonBody::ButtonBuilder buttonBuilder = {}, QWidget* parent = nullptr);

    GroupButtonBody* body() const { return _body; }
    void setController(GroupButtonController* controller) { _body->setController(controller); }

private:
    GroupButtonBody* _body;
};

}  // namespace framework
