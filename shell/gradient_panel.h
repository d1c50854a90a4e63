// A plain panel painted with a three-colour gradient, the background of the window's three areas.
#pragma once

#include <QColor>
#include <QWidget>

namespace shell {

class GradientPanel : public QWidget {
    Q_OBJECT
public:
    // The gradient runs from top (start) through the middle to the bottom (end).
    GradientPanel(QColor start, QColor middle, QColor end, QWidget* parent = nullptr);

    QColor startColor() const { return start_; }
    QColor middleColor() const { return middle_; }
    QColor endColor() const { return end_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor start_, middle_, end_;
};

}  // namespace shell
