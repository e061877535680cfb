// CDC: a device context of the class library's device-context drawing
// (CView::OnDraw), on a QPainter that is drawing on any paint device: an
// image, a printer, a widget inside its paint event. The context does not
// own the painter; the painter outlives it.
#pragma once

class QPainter;

class CDC {
public:
    explicit CDC(QPainter& painter) : painter_(&painter) {}
    QPainter& painter() const { return *painter_; }

private:
    QPainter* painter_;
};
