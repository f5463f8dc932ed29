#include "client/features/subject/media/collect_cards.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"

namespace client {

namespace {

QLabel* elidedLine(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(10);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, 260));
    return label;
}

}  // namespace

CollectCard::CollectCard(const models::SubjectCollect& file, bool selected, bool audio,
                         QWidget* parent)
    : QFrame(parent), _file(file) {
    setObjectName(QStringLiteral("collectCard"));
    setProperty("selected", selected);
    setStyleSheet(selected ? QStringLiteral("#collectCard { background: #E3EEFF; border: 1px "
                                            "solid #438AFF; border-radius: 8px; }")
                           : QStringLiteral("#collectCard { background: white; border-radius: "
                                            "8px; }"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(
        framework::kitIcon(audio ? QStringLiteral("graphic_eq") : QStringLiteral("image"),
                           QColor(0xFF438AFF), 48)
            .pixmap(48, 48));
    row->addWidget(icon);
    auto* column = new QVBoxLayout;
    QLabel* name = elidedLine(file.name, this);
    name->setObjectName(QStringLiteral("collectName"));
    name->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1px;").arg(audio ? 16 : 18));
    column->addWidget(name);
    // The picture card reads "备注：无" for an empty remark too; the audio card leaves it blank.
    const bool none = !file.remark || (!audio && file.remark->isEmpty());
    QLabel* remark = elidedLine(none ? QStringLiteral("备注：无") : *file.remark, this);
    remark->setObjectName(QStringLiteral("collectRemark"));
    remark->setStyleSheet(QStringLiteral("color: grey;"));
    column->addWidget(remark);
    column->addWidget(elidedLine(QDateTime::fromMSecsSinceEpoch(file.createTime)
                                     .toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                 this));
    row->addLayout(column, 1);
}

void CollectCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) Q_EMIT tapped(_file);
}

CollectPicCard::CollectPicCard(const models::SubjectCollect& file, bool selected, QWidget* parent)
    : CollectCard(file, selected, false, parent) {}

CollectAudioCard::CollectAudioCard(const models::SubjectCollect& file, bool selected,
                                   QWidget* parent)
    : CollectCard(file, selected, true, parent) {}

}  // namespace client
