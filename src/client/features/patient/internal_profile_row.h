#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>

class QLabel;

namespace models {
class HospitalStore;
}

namespace client {

// The hospital patient in one row for the patient page's app bar: the app logo, the name with
// a sex badge, and a grey tag of the patient number ("-" when absent), "/" and the record
// number. Shows nothing while `store` holds no patient; follows the store. UI thread.
class InternalProfileRow : public QWidget {
    Q_OBJECT
public:
    explicit InternalProfileRow(std::shared_ptr<models::HospitalStore> store,
                                QWidget* parent = nullptr);

    // The logo drawn once per size.
    static QPixmap logo(int size);

    QLabel* nameLabel() const { return _name; }
    QLabel* sexBadge() const { return _sex; }
    QLabel* numbers() const { return _numbers; }

private:
    void rebuild();

    std::shared_ptr<models::HospitalStore> _store;
    QWidget* _body;
    QLabel* _name;
    QLabel* _sex;
    QLabel* _numbers;
};

}  // namespace client
