// UpdatesOff: a widget's updates off for a scope, so the windows it moves
// or refills inside repaint once. On again at the end (also after a throw)
// only where this guard switched them off: inside another off period the
// updates are left to the outer one. A null widget is left alone.
#pragma once

class QWidget;

namespace Kestrova {

class UpdatesOff {
public:
    explicit UpdatesOff(QWidget* widget);
    ~UpdatesOff();
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    QWidget* widget_;
};

} // namespace Kestrova
