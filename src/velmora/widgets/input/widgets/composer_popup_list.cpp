#include "velmora/widgets/input/widgets/composer_popup_list.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

namespace {

constexpr int kPopupGap = 4;
// Skills are marked purple throughout the chat.
const QColor popupSkillPurple{0xAB, 0x47, 0xBC};
const char* const kPopupRowIndex = "composerRowIndex";

// The row's tile: a rounded square tinted with the accent, holding an icon or a short text.
class PopupRowTile : public QWidget {
public:
    explicit PopupRowTile(QWidget* parent) : QWidget(parent) { setFixedSize(28, 28); }

    void set(const ComposerPopupList::Row& row) {
        _accent = row.accent;
        _text = row.tileText;
        _icon = row.icon.isEmpty()
                    ? QPixmap()
                    : framework::kitIconPixmap(row.icon, row.accent, 18, devicePixelRatioF());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(_accent, 0.12));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
        if (!_icon.isNull()) {
            p.drawPixmap(QPointF(5, 5), _icon);
            return;
        }
        QFont bold = font();
        bold.setWeight(QFont::DemiBold);
        p.setFont(bold);
        p.setPen(_accent);
        p.drawText(rect(), Qt::AlignCenter, _text);
    }

private:
    QColor _accent;
    QString _text;
    QPixmap _icon;
};

}  // namespace

// One row; the list keeps its rows and refills them, so a keystroke builds no widgets.
class ComposerPopupRow : public QFrame {
public:
    explicit ComposerPopupRow(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("composerPopupRow"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(10, 6, 10, 6);
        line->setSpacing(10);
        _tile = new PopupRowTile(this);
        line->addWidget(_tile, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        _title = new framework::ElidedLabel(QString(), 1, this);
        _title->setObjectName(QStringLiteral("composerPopupTitle"));
        _subtitle = new framework::ElidedLabel(QString(), 1, this);
        _subtitle->setObjectName(QStringLiteral("composerPopupSubtitle"));
        for (framework::ElidedLabel* label : {_title, _subtitle}) {
            // The card's width follows the full texts; narrower, they elide.
            label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            texts->addWidget(label);
        }
        line->addLayout(texts, 1);
    }

    void set(const ComposerPopupList::Row& row) {
        _tile->set(row);
        QFont font = _title->font();
        font.setWeight(row.boldTitle ? QFont::DemiBold : QFont::Normal);
        _title->setFont(font);
        _title->setFullText(row.title);
        _subtitle->setFullText(row.subtitle);
        _subtitle->setVisible(!row.subtitle.isEmpty());
    }

private:
    PopupRowTile* _tile;
    framework::ElidedLabel* _title;
    framework::ElidedLabel* _subtitle;
};

ComposerPopupList::ComposerPopupList(Limits limits, QWidget* parent)
    : QFrame(parent), _limits(limits) {
    const framework::ColorScheme& scheme = chatScheme();
    setObjectName(QStringLiteral("composerPopupList"));
    setFocusPolicy(Qt::NoFocus);
    // One sheet for the card and all its rows, parsed once.
    setStyleSheet(QStringLiteral("#composerPopupList{background:%1;border:1px solid %2;"
                                 "border-radius:10px;}"
                                 "#composerPopupRow{border-radius:6px;}"
                                 "#composerPopupRow:hover{background:%3;}"
                                 "#composerPopupRow[current=\"true\"]{background:%3;}"
                                 "#composerPopupSubtitle{color:%4;font-size:11px;}")
                      .arg(cssColor(scheme.surface), cssColor(scheme.outlineVariant),
                           cssColor(scheme.surfaceContainerHigh),
                           cssColor(scheme.onSurfaceVariant)));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 3);
    shadow->setColor(withAlpha(scheme.shadow, 0.18));
    setGraphicsEffect(shadow);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    _scroll = new QScrollArea(this);
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    _scroll->viewport()->setAutoFillBackground(false);
    _body = new QWidget();
    _body->setAutoFillBackground(false);
    _column = new QVBoxLayout(_body);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _column->addStretch(1);
    _scroll->setWidget(_body);
    outer->addWidget(_scroll);
    hide();
}

void ComposerPopupList::setRows(const QList<Row>& rows) {
    _rows = rows;
    while (_rowWidgets.size() < rows.size()) {
        auto* row = new ComposerPopupRow(_body);
        row->setProperty(kPopupRowIndex, int(_rowWidgets.size()));
        row->installEventFilter(this);
        _column->insertWidget(int(_rowWidgets.size()), row);
        _rowWidgets.append(row);
    }
    for (int i = 0; i < _rowWidgets.size(); ++i) {
        if (i < rows.size()) _rowWidgets[i]->set(rows[i]);
        // Shown at once, so the list is measured now, not after the queued show of a child.
        _rowWidgets[i]->setVisible(i < rows.size());
    }
    setCurrent(rows.isEmpty() ? -1 : 0);
    setVisible(!rows.isEmpty());
    if (!rows.isEmpty()) raise();
}

void ComposerPopupList::setCurrent(int row) {
    const int before = _current;
    _current = row;
    for (const int i : {before, row}) {
        if (i < 0 || i >= _rowWidgets.size()) continue;
        ComposerPopupRow* widget = _rowWidgets[i];
        widget->setProperty("current", i == _current);
        // The sheet reads the property when the row is polished.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }
    if (row >= 0 && row < _rowWidgets.size()) _scroll->ensureWidgetVisible(_rowWidgets[row], 0, 0);
}

void ComposerPopupList::moveCurrent(int delta) {
    const int rows = rowCount();
    if (rows == 0) return;
    setCurrent(((_current + delta) % rows + rows) % rows);
}

bool ComposerPopupList::chooseCurrent() {
    if (_current < 0 || _current >= rowCount()) return false;
    Q_EMIT rowTapped(_current);
    return true;
}

void ComposerPopupList::placeAbove(const QWidget* anchor) {
    if (!anchor || !parentWidget()) return;
    const QPoint topLeft = anchor->mapTo(parentWidget(), QPoint(0, 0));
    _column->activate();
    const QSize content = _column->sizeHint();
    const QMargins m = contentsMargins() + layout()->contentsMargins();
    const int available = std::max(1, parentWidget()->width() - topLeft.x());
    const int hint =
        content.width() + m.left() + m.right() + _scroll->verticalScrollBar()->sizeHint().width();
    // Wide rows (long paths) stop at the field's width; the subtitles elide.
    const int width = std::min(
        {std::max(std::min(hint, anchor->width()), _limits.minWidth), _limits.maxWidth, available});
    const int height = std::min({content.height() + m.top() + m.bottom(), _limits.maxHeight,
                                 std::max(1, topLeft.y() - kPopupGap)});
    setGeometry(topLeft.x(), std::max(0, topLeft.y() - kPopupGap - height), width, height);
}

bool ComposerPopupList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* row = qobject_cast<QWidget*>(watched);
        if (row && mouse->button() == Qt::LeftButton &&
            row->rect().contains(mouse->position().toPoint())) {
            const int index = row->property(kPopupRowIndex).toInt();
            // The tap may empty and rebuild this list: report it after the event is done.
            QMetaObject::invokeMethod(
                this, [this, index] { Q_EMIT rowTapped(index); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

SkillMentionOverlay::SkillMentionOverlay(std::function<void(const SkillInfo&)> onSelect,
                                         QWidget* parent)
    : ComposerPopupList({.maxWidth = 320, .maxHeight = 240}, parent) {
    setObjectName(QStringLiteral("skillMentionOverlay"));
    connect(this, &ComposerPopupList::rowTapped, this, [this, onSelect](int index) {
        // A copy: the selection edits the text, which refills this list.
        if (index >= 0 && index < _skills.size()) onSelect(SkillInfo(_skills[index]));
    });
}

void SkillMentionOverlay::setSkills(const QList<SkillInfo>& skills) {
    _skills = skills;
    QList<Row> rows;
    for (const SkillInfo& skill : skills)
        rows.append({.icon = QStringLiteral("auto_awesome"),
                     .accent = popupSkillPurple,
                     .title = skill.name,
                     .subtitle = skill.description});
    setRows(rows);
}

MentionFileOverlay::MentionFileOverlay(std::function<void(const WorkspaceFile&)> onSelect,
                                       QWidget* parent)
    : ComposerPopupList({.minWidth = 280, .maxHeight = 240}, parent) {
    setObjectName(QStringLiteral("mentionFileOverlay"));
    connect(this, &ComposerPopupList::rowTapped, this, [this, onSelect](int index) {
        if (index >= 0 && index < _files.size()) onSelect(WorkspaceFile(_files[index]));
    });
}

void MentionFileOverlay::setFiles(const QList<WorkspaceFile>& files) {
    _files = files;
    QList<Row> rows;
    for (const WorkspaceFile& file : files)
        rows.append({.icon = composerFileIcon(file.name),
                     .accent = chatScheme().primary,
                     .title = file.name,
                     .boldTitle = true,
                     .subtitle = file.path});
    setRows(rows);
}

CommandPaletteOverlay::CommandPaletteOverlay(std::function<void(const QString&)> onSelect,
                                             QWidget* parent)
    : ComposerPopupList({.minWidth = 260, .maxHeight = 220}, parent) {
    setObjectName(QStringLiteral("commandPaletteOverlay"));
    connect(this, &ComposerPopupList::rowTapped, this, [this, onSelect](int index) {
        if (index >= 0 && index < _commands.size()) onSelect(QString(_commands[index].name));
    });
}

void CommandPaletteOverlay::setCommands(const QList<SlashCmd>& commands) {
    _commands = commands;
    QList<Row> rows;
    for (const SlashCmd& command : commands)
        rows.append({.tileText = QStringLiteral("/"),
                     .accent = chatScheme().primary,
                     .title = command.name,
                     .boldTitle = true,
                     .subtitle = command.description});
    setRows(rows);
}

QString composerFileIcon(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    static const QStringList code{"dart", "py", "js", "ts", "go", "java", "kt"};
    static const QStringList document{"md", "txt", "pdf"};
    static const QStringList image{"png", "jpg", "jpeg", "gif", "svg"};
    if (code.contains(extension)) return QStringLiteral("terminal");
    if (document.contains(extension)) return QStringLiteral("description");
    if (image.contains(extension)) return QStringLiteral("image");
    return QStringLiteral("insert_drive_file");
}

}  // namespace velmora
