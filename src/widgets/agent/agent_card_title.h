#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

namespace framework {
class ElidedLabel;
}

namespace widgets {

// Offers one action button to the copyable card titles inside it. Wraps one child.
class AgentSchemaActionScope : public QWidget {
    Q_OBJECT
public:
    AgentSchemaActionScope(QWidget* child, QString actionIcon, std::function<void()> onAction,
                           QWidget* parent = nullptr);
    QString actionIcon() const { return _actionIcon; }
    const std::function<void()>& onAction() const { return _onAction; }
    void setAction(QString actionIcon, std::function<void()> onAction);
    // The nearest scope among the ancestors of `widget`, or null.
    static AgentSchemaActionScope* maybeOf(const QWidget* widget);

signals:
    void changed();

private:
    QString _actionIcon;
    std::function<void()> _onAction;
};

struct AgentCardTitleOptions {
    QString copyText{};
    QString actionIcon{};  // empty: none
    std::function<void()> onAction{};
};

// The title row of a result card: an icon badge, the title (two lines at most), a copy button
// when copyable and an action button when an icon and a callback are found (given, or from an
// enclosing scope for a copyable title). The copy button puts cardFormat(copyText) on the
// clipboard and toasts "已复制到剪贴板"; it does nothing when that text is "-". UI thread.
class AgentCardTitle : public QWidget {
    Q_OBJECT
public:
    AgentCardTitle(QString icon, bool copyable, QString title, AgentCardTitleOptions options = {},
                   QWidget* parent = nullptr);
    static QString format(const QString& text);

    framework::ElidedLabel* titleLabel() const { return _title; }
    QToolButton* copyButton() const { return _copy; }
    // Null while no action is offered.
    QToolButton* actionButton() const { return _action; }

protected:
    bool event(QEvent* event) override;

private:
    void copy();
    void resolveAction();

    bool _copyable;
    AgentCardTitleOptions _options;
    framework::ElidedLabel* _title;
    QToolButton* _copy = nullptr;
    QToolButton* _action = nullptr;
    AgentSchemaActionScope* _scope = nullptr;
    QMetaObject::Connection _scopeConnection;
};

}  // namespace widgets
