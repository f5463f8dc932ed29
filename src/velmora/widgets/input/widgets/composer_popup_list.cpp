#include "velmora/widgets/input/widgets/composer_popup_list.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "velmora/widgets/chat_widget_kit.h"

namespace velmora {

namespace {

constexpr int kGap = 4;
// Skills are marked purple throughout the chat.
const QColor skillPurple{0xAB, 0x47, 0xBC};
const char* const kRowIndex = "composerRowIndex";

QWidget* buildRow(const ComposerPopupList::Row& row, int index, QWidget* parent) {
    const framework::ColorScheme& scheme = chatScheme();
    auto* widget = new QFrame(parent);
    widget->setObjectName(QStringLiteral("composerPopupRow"));
    widget->setProperty(kRowIndex, index);
    widget->setCursor(Qt::PointingHandCursor);
    widget->setAttribute(Qt::WA_Hover);
    widget->setStyleSheet(QStringLiteral("#composerPopupRow{border-radius:6px;}"
                                         "#composerPopupRow:hover{background:%1;}")
                              .arg(cssColor(scheme.surfaceContainerHigh)));
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(10, 6, 10, 6);
    line->setSpacing(10);

    auto* tile = new QLabel(widget);
    tile->setFixedSize(28, 28);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background:%1;border-radius:6px;color:%2;font-weight:600;")
                            .arg(cssColor(withAlpha(row.accent, 0.12)), cssColor(row.accent)));
    if (row.icon.isEmpty()) {
        tile->setTextFormat(Qt::PlainText);
        tile->setText(row.tileText);
    } else {
        tile->setPixmap(
            framework::kitIconPixmap(row.icon, row.accent, 18, tile->devicePixelRatioF()));
    }
    line->addWidget(tile, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    auto* title = new framework::ElidedLabel(row.title, 1, widget);
    title->setObjectName(QStringLiteral("composerPopupTitle"));
    title->setTextFormat(Qt::PlainText);
    // The card's width follows the full texts; narrower, they elide.
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (row.boldTitle) {
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
    }
    texts->addWidget(title);
    if (!row.subtitle.isEmpty()) {
        auto* subtitle = new framework::ElidedLabel(row.subtitle, 1, widget);
        subtitle->setObjectName(QStringLiteral("composerPopupSubtitle"));
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        subtitle->setStyleSheet(
            QStringLiteral("color:%1;font-size:11px;").arg(cssColor(scheme.onSurfaceVariant)));
        texts->addWidget(subtitle);
    }
    line->addLayout(texts, 1);
    return widget;
}

}  // namespace

ComposerPopupList::ComposerPopupList(Limits limits, QWidget* parent)
    : QFrame(parent), _limits(limits) {
    const framework::ColorScheme& scheme = chatScheme();
    setObjectName(QStringLiteral("composerPopupList"));
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("#composerPopupList{background:%1;border:1px solid %2;"
                                 "border-radius:10px;}")
                      .arg(cssColor(scheme.surface), cssColor(scheme.outlineVariant)));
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
    _scroll->setWidget(_body);
    outer->addWidget(_scroll);
    hide();
}

void ComposerPopupList::setRows(const QList<Row>& rows) {
    _rows = rows;
    while (QLayoutItem* item = _column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < rows.size(); ++i) {
        QWidget* row = buildRow(rows[i], i, _body);
        row->installEventFilter(this);
        _column->addWidget(row);
        row->show();  // measured at once, not after the queued show of a new child
    }
    _column->addStretch(1);
    setVisible(!rows.isEmpty());
    if (!rows.isEmpty()) raise();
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
                                 std::max(1, topLeft.y() - kGap)});
    setGeometry(topLeft.x(), std::max(0, topLeft.y() - kGap - height), width, height);
}

bool ComposerPopupList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* row = qobject_cast<QWidget*>(watched);
        if (row && mouse->button() == Qt::LeftButton &&
            row->rect().contains(mouse->position().toPoint())) {
            const int index = row->property(kRowIndex).toInt();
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
                     .accent = skillPurple,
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
