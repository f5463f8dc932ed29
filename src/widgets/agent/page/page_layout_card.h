#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "models/agent/page/page_layout.h"
#include "models/agent/page/page_section.h"
#include "models/agent/page/profile_layout.h"

class QVBoxLayout;

namespace framework {
class FilePicker;
}

namespace widgets {

class AgentCardTitle;

// One section's components: consecutive metrics share a wrapping flow, every other component
// has a line of its own.
class PageSectionCard : public QWidget {
    Q_OBJECT
public:
    PageSectionCard(models::PageSection section, double width, QWidget* parent = nullptr);

private:
    models::PageSection _section;
};

// A page or profile layout: the title row with the capture action, the subtitle, and the
// captured area (summary and sections, title-only sections hidden) on white. The capture saves
// that area as "<prefix><epoch ms>.png" at twice its size in a folder the card's FilePicker asks
// for (without a picker the capture toasts its failure): rendered on the UI thread, encoded and
// written atomically on a worker; the toast tells the outcome even when the card is gone by then.
// One capture at a time. UI thread.
class SectionedLayoutCard : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString defaultTitle;
        QString icon;
        bool borderedSections = false;
        QString filePrefix;
    };

    bool isCapturing() const { return _capturing; }
    AgentCardTitle* titleRow() const { return _title; }
    QWidget* capturedArea() const { return _captureArea; }
    void _captureAndSave();
    // The captured area at pixel ratio 2 on white; a null image when it cannot be allocated.
    static QImage renderArea(QWidget* area);
    // The worker's part: the image as PNG, written atomically to `path` (an existing file of
    // that name is replaced). The error text, or an empty text. Any thread.
    static QString encodeAndWrite(const QImage& image, const QString& path);

protected:
    SectionedLayoutCard(const models::SectionedLayout& layout, double width, Look look,
                        std::shared_ptr<framework::FilePicker> picker, QWidget* parent);
    void setLayout(const models::SectionedLayout& layout);

private:
    void refreshTitle();
    QWidget* _buildSummary(const QString& summary) const;
    QWidget* _buildSectionWrapper(const models::PageSection& section) const;

    double _width;
    Look _look;
    std::shared_ptr<framework::FilePicker> _picker;
    std::optional<QString> _titleText;
    bool _capturing = false;
    QWidget* _body = nullptr;
    QVBoxLayout* _titleHost = nullptr;
    AgentCardTitle* _title = nullptr;
    QWidget* _captureArea = nullptr;
};

class PageLayoutCard : public SectionedLayoutCard {
    Q_OBJECT
public:
    PageLayoutCard(const models::PageLayout& layout, double width,
                   std::shared_ptr<framework::FilePicker> picker, QWidget* parent = nullptr);
    void setOutput(const models::PageLayout& layout) { setLayout(layout); }
};

class ProfileLayoutCard : public SectionedLayoutCard {
    Q_OBJECT
public:
    ProfileLayoutCard(const models::ProfileLayout& layout, double width,
                      std::shared_ptr<framework::FilePicker> picker, QWidget* parent = nullptr);
    void setOutput(const models::ProfileLayout& layout) { setLayout(layout); }
};

}  // namespace widgets
