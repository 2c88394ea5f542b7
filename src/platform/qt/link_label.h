#pragma once

#include <QLabel>

namespace tavro::dialog {

// A label that reports a click of the left button, for the Support tab's addresses.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace tavro::dialog
