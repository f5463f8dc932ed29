#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The small controls every solution screen shows loading, failures, empty lists and paging
// with. Colours come from the nearest SolutionPaletteScope when the control is polished.
namespace solution {

// An absent callback disables the button that would run it.
using SolutionAction = std::function<void()>;

// `color` at `alpha` opacity (0 to 1).
QColor solutionTint(QColor color, double alpha);

// A wrapping label of server or fixed text, never read as markup; a size of 0 keeps the font's,
// an invalid colour the palette's.
QLabel* solutionText(const QString& text, QWidget* parent, int pixelSize = 0, int weight = 400,
                     const QColor& color = {});

// The icon button "刷新" (its tooltip and accessible name) of a screen's bar or title row.
QToolButton* solutionRefreshButton(const QString& objectName, QWidget* parent);

// A search field with a leading search icon and the placeholder `hint`.
QLineEdit* solutionSearchField(const QString& objectName, const QString& hint, QWidget* parent);

// A frameless scroll area that only scrolls up and down, its content as wide as itself.
QScrollArea* solutionVerticalScroll(const QString& objectName, QWidget* parent);

// A rounded box on a tint with an optional border (an invalid colour: none), painted rather
// than styled: a style sheet per box costs more than a whole panel's layout.
QWidget* solutionBox(const QString& objectName, const QColor& background, const QColor& border,
                     int radius, QWidget* parent);

// A rounded card of a list that is one focusable tap target (click, Enter, Return, Space),
// bordered blue on a light tint while selected.
class SolutionTapCard : public QWidget {
public:
    SolutionTapCard(bool selected, std::function<void()> onTap, QWidget* parent);
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool _selected;
    std::function<void()> _onTap;
};

class SectionTitle : public QWidget {
public:
    explicit SectionTitle(const QString& title, QWidget* parent = nullptr);
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _title;
};

class SolutionSectionCard : public QWidget {
public:
    struct Options {
        QString icon;  // a kit icon name; empty: none
        QString subtitle;
        QWidget* trailing = nullptr;
    };
    SolutionSectionCard(const QString& title, QWidget* child, Options options,
                        QWidget* parent = nullptr);
    SolutionSectionCard(const QString& title, QWidget* child, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _icon = nullptr;
    QString _iconName;
};

class StatTile : public QWidget {
public:
    StatTile(const QString& label, const QString& value, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class StatusPill : public QWidget {
public:
    StatusPill(const QString& label, const QColor& color, bool filled, QWidget* parent = nullptr);
    QString label() const { return _label; }
    // The colour the label is drawn in.
    QColor textColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
    QColor _color;
    bool _filled;
};

class EmptyState : public QWidget {
public:
    EmptyState(const QString& message, const QString& icon, QWidget* parent = nullptr);
};

// A centred failure with a "重试" button (object name "solution-retry"). `Offline`: a neutral
// cloud over a filled button, for a list that could not load; `Alert`: a red error mark over a
// text button, for a detail that could not load.
class ErrorState : public QWidget {
public:
    enum class Look { Offline, Alert };
    ErrorState(const QString& message, SolutionAction onRetry, QWidget* parent = nullptr,
               Look look = Look::Offline);

protected:
    bool event(QEvent* event) override;

private:
    QLabel* _icon;
    Look _look;
};

class StaleBanner : public QWidget {
public:
    StaleBanner(const QString& message, SolutionAction onRetry, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _icon;
};

// A thin indeterminate bar above content that stays while a reload runs.
class InlineLoading : public QWidget {
public:
    explicit InlineLoading(QWidget* parent = nullptr);
};

// The list beside the detail from 900 px on, at a fixed width; above it below that, at a fixed
// height.
class SolutionMasterDetail : public QWidget {
public:
    static constexpr int kWideFrom = 900;
    SolutionMasterDetail(QWidget* list, QWidget* detail, int listWidth, int listHeight,
                         QWidget* parent = nullptr);
    // The old detail (list) is deleted later.
    void replaceDetail(QWidget* detail);
    void replaceList(QWidget* list);
    bool wide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QWidget* _list;
    QWidget* _detail;
    int _listWidth;
    int _listHeight;
    QBoxLayout* _box;
};

class SolutionPaginationBar : public QWidget {
public:
    SolutionPaginationBar(int page, int pageCount, int pageSize, SolutionAction onPrevious,
                          SolutionAction onNext, QWidget* parent = nullptr);
    // "第 1 / 3 页 · 每页 12 条"
    static QString caption(int page, int pageCount, int pageSize);
};

}  // namespace solution
