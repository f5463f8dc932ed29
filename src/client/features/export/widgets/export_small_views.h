#pragma once

#include <QLabel>
#include <QWidget>
#include <optional>

class QPushButton;

#include "client/features/export/widgets/export_styles.h"

namespace client {

// A section's title row of the export screens (the dashboard has its own SectionHeader): a small
// icon on its icon box, the title in semi-bold and, with a badge, a pill with the badge text; the
// rest of the row is empty. UI thread.
class ExportSectionHeader : public QWidget {
    Q_OBJECT
public:
    ExportSectionHeader(const QString& title, const QString& icon, const ExportHue& hue,
                        std::optional<QString> badge = std::nullopt, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return _title; }
    QLabel* badgeLabel() const { return _badge; }  // null without a badge
    // A flat text button at the right end of the row, in the hue ("全选", "刷新").
    QPushButton* addButton(const QString& text);

private:
    QLabel* _title;
    QLabel* _badge = nullptr;
    QColor _color;
};

// A pill reading "<count> <label>" (the count in bold) in the colour. UI thread.
class CountBadge : public QLabel {
    Q_OBJECT
public:
    CountBadge(int count, const QString& label, const ExportHue& hue, QWidget* parent = nullptr);
};

// A small pill with an icon and a text in the colour's shade 700. UI thread.
class InfoChip : public QLabel {
    Q_OBJECT
public:
    InfoChip(const QString& icon, const QString& text, const ExportHue& hue,
             QWidget* parent = nullptr);
};

// A spinner in the colour and the message in grey under it, centred. UI thread.
class LoadingState : public QWidget {
    Q_OBJECT
public:
    LoadingState(const QString& message, const QColor& color, QWidget* parent = nullptr);
    QLabel* message() const { return _message; }

private:
    QLabel* _message;
};

// A light red box with a red border, an error icon and the message in red, wrapping. UI thread.
class ExportErrorBox : public QWidget {
    Q_OBJECT
public:
    explicit ExportErrorBox(const QString& message, QWidget* parent = nullptr);
    QLabel* message() const { return _message; }

private:
    QLabel* _message;
};

// A large grey icon and the message in grey under it. UI thread.
class ExportEmptyHint : public QWidget {
    Q_OBJECT
public:
    ExportEmptyHint(const QString& message, const QString& icon, QWidget* parent = nullptr);
    QLabel* message() const { return _message; }

private:
    QLabel* _message;
};

}  // namespace client
