#include "client/features/export/widgets/project_group_selector.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "client/features/export/controllers/export_controller.h"
#include "client/features/export/widgets/export_small_views.h"

namespace client {

namespace {

constexpr int kDescriptionRole = Qt::UserRole + 1;
constexpr int kBadgeRole = Qt::UserRole + 2;

// A dropdown entry: the name in semi-bold, the description on one line under it, and a badge
// on the right where one is given.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int lines = index.data(kDescriptionRole).toString().isEmpty() ? 1 : 2;
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                option.fontMetrics.lineSpacing() * lines + 14};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Only the row's background and selection: the texts are drawn below.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        QStyle* style = plain.widget ? plain.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &plain, p, plain.widget);
        p->save();
        const QRect area = option.rect.adjusted(10, 7, -10, -7);
        QFont name = option.font;
        name.setWeight(QFont::DemiBold);
        p->setFont(name);
        p->setPen(QColor(0x21, 0x21, 0x21));
        const QString badge = index.data(kBadgeRole).toString();
        const int badgeWidth =
            badge.isEmpty() ? 0 : option.fontMetrics.horizontalAdvance(badge) + 16;
        const int width = area.width() - badgeWidth;
        p->drawText(QRect(area.left(), area.top(), width, option.fontMetrics.lineSpacing()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(name).elidedText(index.data().toString(), Qt::ElideRight, width));
        const QString description = index.data(kDescriptionRole).toString();
        if (!description.isEmpty()) {
            p->setFont(option.font);
            p->setPen(QColor(0x75, 0x75, 0x75));
            p->drawText(QRect(area.left(), area.top() + option.fontMetrics.lineSpacing(), width,
                              option.fontMetrics.lineSpacing()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(description, Qt::ElideRight, width));
        }
        if (!badge.isEmpty()) {
            const QRect pill(area.right() - badgeWidth + 4, area.center().y() - 10, badgeWidth - 4,
                             20);
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(Qt::NoPen);
            p->setBrush(ExportHue::purple().base);
            p->drawRoundedRect(pill, 10, 10);
            p->setPen(Qt::white);
            p->drawText(pill, Qt::AlignCenter, badge);
        }
        p->restore();
    }
};

QLabel* stateCard(QWidget* parent) {
    auto* card = new QLabel(parent);
    card->setFixedHeight(60);
    card->setAlignment(Qt::AlignCenter);
    return card;
}

void showCard(QLabel* card, const QString& text, const QString& style) {
    card->setText(text);
    card->setStyleSheet(style);
    card->show();
}

QString loadingStyle(const ExportHue& hue) {
    return QStringLiteral(
               "background: white; border: 1px solid #E0E0E0; border-radius: 10px;"
               " color: %1;")
        .arg(hue.base.name());
}

QString errorStyle(const ExportHue& hue) {
    return QStringLiteral("background: %1; border-radius: 10px; color: %2;")
        .arg(hue.shade50.name(), hue.shade700.name());
}

}  // namespace

ProjectGroupSelector::ProjectGroupSelector(QWidget* parent)
    : QWidget(parent),
      _current(new QLabel(this)),
      _projectCard(stateCard(this)),
      _projectRetry(new QPushButton(QStringLiteral("重试"), this)),
      _projects(new QComboBox(this)),
      _groupCard(stateCard(this)),
      _groups(new QComboBox(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* tile = new QLabel(QStringLiteral("⚗"), this);
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 10px;"
                                       " font-size: 20px;")
                            .arg(ExportHue::indigo().base.name()));
    header->addWidget(tile);
    auto* titles = new QVBoxLayout;
    auto* heading = new QLabel(QStringLiteral("科研项目"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
    titles->addWidget(heading);
    _current->setStyleSheet(QStringLiteral("color: #757575;"));
    titles->addWidget(_current);
    header->addLayout(titles, 1);
    layout->addLayout(header);
    layout->addSpacing(16);
    layout->addWidget(new ExportSectionHeader(QStringLiteral("选择项目"), QStringLiteral("📁"),
                                              ExportHue::indigo(), std::nullopt, this));
    layout->addWidget(_projectCard);
    layout->addWidget(_projectRetry, 0, Qt::AlignHCenter);
    _projectRetry->setObjectName(QStringLiteral("projectRetry"));
    _projectRetry->hide();
    connect(_projectRetry, &QPushButton::clicked, this,
            [this] { Q_EMIT projectsRetryRequested(); });
    layout->addWidget(_projects);
    layout->addSpacing(16);
    layout->addWidget(_groupCard);
    _projects->setPlaceholderText(QStringLiteral("请选择科研项目"));
    _groups->setPlaceholderText(QStringLiteral("选择小组（或保持默认\"所有小组\"）"));
    for (QComboBox* box : {_projects, _groups}) {
        box->setItemDelegate(new EntryDelegate(box));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    _groups->setStyleSheet(QStringLiteral("QComboBox { border: 2px solid %1; border-radius: 6px;"
                                          " padding: 4px 8px; }")
                               .arg(ExportHue::purple().base.name()));
    connect(_projects, &QComboBox::activated, this, [this](int index) {
        if (!_refreshing) Q_EMIT projectChosen(index);
    });
    connect(_groups, &QComboBox::activated, this, [this](int index) {
        if (!_refreshing) Q_EMIT groupChosen(index - 1);
    });
}

void ProjectGroupSelector::refresh(const ExportController& controller) {
    _refreshing = true;
    const QSignalBlocker projectBlock(_projects);
    const QSignalBlocker groupBlock(_groups);
    _current->setText(controller.selectedProject
                          ? QStringLiteral("当前: ") + controller.selectedProject->name
                          : QStringLiteral("请选择要导出的项目"));
    _projects->clear();
    _projectCard->hide();
    _projectRetry->hide();
    _projects->hide();
    if (controller.isLoadingProjects) {
        showCard(_projectCard, QStringLiteral("加载中..."), loadingStyle(ExportHue::indigo()));
    } else if (controller.projects.isEmpty() && controller.projectsError) {
        showCard(_projectCard, QStringLiteral("⚠ 加载失败，请检查网络后重试"),
                 errorStyle(ExportHue::red()));
        _projectRetry->show();
    } else if (controller.projects.isEmpty()) {
        showCard(_projectCard, QStringLiteral("⚠ 暂无可用项目"), errorStyle(ExportHue::red()));
    } else {
        int current = -1;
        for (int i = 0; i < controller.projects.size(); ++i) {
            const auto& project = controller.projects[i];
            _projects->addItem(project.name);
            _projects->setItemData(i, project.description, kDescriptionRole);
            if (controller.selectedProject && controller.selectedProject->id == project.id)
                current = i;
        }
        // A chosen project missing from the list leaves the hint showing.
        _projects->setCurrentIndex(current);
        _projects->setStyleSheet(
            current >= 0 ? QStringLiteral("QComboBox { border: 2px solid %1; border-radius: 6px;"
                                          " padding: 4px 8px; }")
                               .arg(ExportHue::indigo().base.name())
                         : QStringLiteral("QComboBox { border: 1px solid #BDBDBD;"
                                          " border-radius: 6px; padding: 4px 8px; }"));
        _projects->show();
    }

    delete _groupHeader;
    _groupHeader = nullptr;
    _groups->clear();
    _groups->hide();
    _groupCard->hide();
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (!controller.selectedProject) {
        showCard(_groupCard, QStringLiteral("ⓘ 请先选择科研项目"), errorStyle(ExportHue::grey()));
        _refreshing = false;
        return;
    }
    const qsizetype count = controller.groups.size();
    _groupHeader =
        new ExportSectionHeader(QStringLiteral("选择小组"), QStringLiteral("👥"),
                                ExportHue::purple(), QStringLiteral("%1 个小组").arg(count), this);
    column->insertWidget(column->indexOf(_groupCard), _groupHeader);
    column->insertWidget(column->indexOf(_groupCard) + 1, _groups);
    if (controller.isLoadingGroups) {
        showCard(_groupCard, QStringLiteral("加载中..."), loadingStyle(ExportHue::purple()));
    } else if (controller.groups.isEmpty()) {
        showCard(_groupCard, QStringLiteral("⚠ 该项目暂无小组"), errorStyle(ExportHue::orange()));
    } else {
        _groups->addItem(QStringLiteral("所有小组"));
        _groups->setItemData(0, QStringLiteral("包含 %1 个小组的全部被试").arg(count),
                             kDescriptionRole);
        _groups->setItemData(0, QString::number(count), kBadgeRole);
        int group = -1;  // all groups: the hint shows
        for (int i = 0; i < controller.groups.size(); ++i) {
            const auto& g = controller.groups[i];
            _groups->addItem(g.name);
            _groups->setItemData(i + 1, g.description.value_or(QString()), kDescriptionRole);
            if (controller.selectedGroup && controller.selectedGroup->id == g.id) group = i + 1;
        }
        _groups->setCurrentIndex(group);
        _groups->show();
    }
    _refreshing = false;
}

}  // namespace client
