#pragma once

#include <QWidget>

class QToolButton;

namespace tavro::dialog {

// The two arrows beside a number box. It holds no number: each press reports a step up or down,
// and the dialog's logic decides what the box then shows.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void stepped(int direction);  // +1 up, -1 down

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace tavro::dialog
