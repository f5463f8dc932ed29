#pragma once

#include <QString>

#include "client/features/project/schedule/schedule_fixture.h"

class QPushButton;
class QWidget;

namespace client {
class ProjectDetailWidget;
}

namespace testing_support {

// The project detail page on "/project/detail/<id>" of the research shell.
class ProjectDetailTest : public ScheduleTest {
protected:
    void loginAs(const QString& phone, const QString& password);
    // Opens the page and waits for its first group's categories and its members.
    client::ProjectDetailWidget* openDetail(qint64 projectId);
    // Opens the page and waits for its detail only.
    client::ProjectDetailWidget* openLoaded(qint64 projectId);
    static QPushButton* buttonNamed(QWidget* root, const QString& text);
    // Types text that QTest's key clicks cannot (Chinese), as an input method commits it.
    static void commitText(QWidget* edit, const QString& text);
};

}  // namespace testing_support
