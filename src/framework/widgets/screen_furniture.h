#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace framework {

class ElidedLabel;

// An app-bar slot of no size: the page shows no app bar.
class EmptyAppBar : public QWidget {
    Q_OBJECT
public:
    explicit EmptyAppBar(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 0}; }
};

// The app icon, 20% of the screen's width in portrait and of its height otherwise. An SVG
// image is drawn sharp at that size.
class AppIconWidget : public QWidget {
    Q_OBJECT
public:
    // The application's icon, also the window's.
    static inline const QString appIcon = QStringLiteral("assets/icons/ic_appicon.svg");

    explicit AppIconWidget(QString image = appIcon, QWidget* parent = nullptr);
    static int iconHeightFor(const QSize& screen);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _image;
};

// A blocking overlay: a dim veil over its parent with a spinner card in the middle.
class CustomProgressIndicatorWidget : public QWidget {
    Q_OBJECT
public:
    explicit CustomProgressIndicatorWidget(QWidget* parent = nullptr);
    QWidget* card() const { return _card; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _card;
};

// A bold title that takes the width the actions leave, then the actions.
class TitleActionRow : public QWidget {
    Q_OBJECT
public:
    TitleActionRow(QString title, QList<QWidget*> actions, QWidget* parent = nullptr);
    ElidedLabel* title() const { return _title; }

private:
    ElidedLabel* _title;
};

struct EmptyOptions {
    bool padding = true;
    double paddingTop = 100;
};

// The empty-state tip: a face icon and a grey message, centred in a scrollable area.
class Empty : public QWidget {
    Q_OBJECT
public:
    explicit Empty(QString message, EmptyOptions options = {}, QWidget* parent = nullptr);
    QLabel* message() const { return _message; }
    QWidget* column() const { return _column; }

private:
    QLabel* _message;
    QWidget* _column;
};

}  // namespace framework
