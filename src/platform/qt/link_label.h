#pragma once

#include <QLabel>

namespace tavro::dialog {

// A label that reports a click of the left button, for the Support tab's addresses. Like a link
// in any dialog it is also a stop of the Tab key, shows a focus frame there, and Space or Enter
// opens it.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavro::dialog
