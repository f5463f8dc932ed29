#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>
#include <functional>

#include "velmora/core/skills/skill_info.h"
#include "velmora/core/task/models/workspace_file.h"
#include "velmora/widgets/input/widgets/composer_types.h"

class QScrollArea;
class QVBoxLayout;

namespace velmora {

class ComposerPopupRow;

// A pop-up list of the composer: a raised card of tappable rows, a child of the window placed
// above the composer's field (never a window of its own, and never focused, so typing goes on
// in the field). It is hidden while it holds no rows; taller lists scroll. One row is current
// (highlighted; the first whenever the rows change): the field's arrow keys move it and Enter
// chooses it, as a tap would. UI thread.
class ComposerPopupList : public QFrame {
    Q_OBJECT
public:
    struct Row {
        QString icon;      // kit icon name, or empty for `tileText`
        QString tileText;  // drawn on the row's tile when there is no icon
        QColor accent;
        QString title;
        bool boldTitle = false;
        QString subtitle;  // one line with an ellipsis; left out when empty
    };
    struct Limits {
        int minWidth = 0;
        int maxWidth = QWIDGETSIZE_MAX;
        int maxHeight = QWIDGETSIZE_MAX;
    };

    ComposerPopupList(Limits limits, QWidget* parent);

    int rowCount() const { return int(_rows.size()); }
    // The highlighted row, or -1 without rows.
    int currentRow() const { return _current; }
    // Moves the highlight by `delta` rows, wrapping at either end, and scrolls it into view.
    void moveCurrent(int delta);
    // Reports the current row as tapped; false without rows.
    bool chooseCurrent();
    // Places the card with its bottom-left corner 4 pixels above `anchor`'s top-left corner,
    // no wider than the window allows.
    void placeAbove(const QWidget* anchor);

Q_SIGNALS:
    void rowTapped(int index);

protected:
    void setRows(const QList<Row>& rows);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCurrent(int row);

    Limits _limits;
    int _current = -1;
    QList<Row> _rows;
    QList<ComposerPopupRow*> _rowWidgets;
    QScrollArea* _scroll;
    QWidget* _body;
    QVBoxLayout* _column;
};

// The skills after "@skill:"; a tap hands the skill to `onSelect`.
class SkillMentionOverlay : public ComposerPopupList {
    Q_OBJECT
public:
    SkillMentionOverlay(std::function<void(const SkillInfo&)> onSelect, QWidget* parent);
    void setSkills(const QList<SkillInfo>& skills);

private:
    QList<SkillInfo> _skills;
};

// The workspace files after "@"; a tap hands the file to `onSelect`.
class MentionFileOverlay : public ComposerPopupList {
    Q_OBJECT
public:
    MentionFileOverlay(std::function<void(const WorkspaceFile&)> onSelect, QWidget* parent);
    void setFiles(const QList<WorkspaceFile>& files);

private:
    QList<WorkspaceFile> _files;
};

// The slash commands of a text beginning with "/"; a tap hands the command's name to `onSelect`.
class CommandPaletteOverlay : public ComposerPopupList {
    Q_OBJECT
public:
    CommandPaletteOverlay(std::function<void(const QString&)> onSelect, QWidget* parent);
    void setCommands(const QList<SlashCmd>& commands);

private:
    QList<SlashCmd> _commands;
};

// The kit icon of a file by the extension of its name (after the last ".", lower-cased).
QString composerFileIcon(const QString& fileName);

}  // namespace velmora
