/*
 * Paints the closed face of a combo box and tracks whether the pointer is over it. FlatComboWidget
 * turns Qt's mouse events into a hot flag and, on each paint, hands that flag with the enabled,
 * list-open and theme states to ComputeComboFace, which returns rectangles and colour choices
 * without drawing. ComboBox stores none of this state: its hover methods look the widget up and
 * forward to it, and do nothing when the lookup fails.
 */
#include "pane/dockable/wnd/combo_box.h"

#include "common/property/main.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace Kestrova {

namespace {

// The box keeps its hot state itself: a window's widget outlives its
// ComboBox until its deferred deletion, and still takes the pointer's
// leave then.
class FlatComboWidget : public QComboBox {
public:
    // Without tracking, Qt reports moves only while a button is held, so mere hovering would not
    // turn the face hot.
    FlatComboWidget() { setMouseTracking(true); }
    bool hot() const { return hot_; }
    void pointerMoved()
    {
        // Returning while already hot keeps a stream of moves from asking for a repaint each time.
        if (hot_ || (view() && view()->isVisible()))
            return;
        hot_ = true;
        update();
    }
    void pressed() { hot_ = false; }
    void pointerLeft()
    {
        hot_ = false;
        update();
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        pointerMoved();
        QComboBox::mouseMoveEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Cleared before the base class opens the list: the open face keeps its highlighted border
        // through dropped, but its text goes back to the normal colour.
        pressed();
        QComboBox::mousePressEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        pointerLeft();
        QComboBox::leaveEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        const bool dropped = view() && view()->isVisible();
        const ComboFace face =
            ComputeComboFace(rect(), !isEnabled(), hot_, dropped, Property::SetUpData::IsWindowDarkFase());
        QPainter p(this);
        const QPalette& pal = palette();
        // The second pair of lines is drawn over the first, so the bottom-left and top-right
        // corner pixels take bottomRight's colour.
        const auto frame = [&p](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
            p.setPen(topLeft);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        };
        const QColor shadow = pal.color(QPalette::Dark);
        if (face.highlightBorder)
            frame(face.outer, pal.color(QPalette::Highlight), pal.color(QPalette::Highlight));
        else
            frame(face.outer, shadow, shadow);
        frame(face.outer.adjusted(1, 1, -1, -1), pal.color(QPalette::Base), pal.color(QPalette::Base));
        p.fillRect(face.field, face.disabled ? pal.color(QPalette::Button) : pal.color(QPalette::Base));
        // This frame lies on the field's own edge pixels, so it has to follow the fill.
        if (face.disabled)
            frame(face.field, pal.color(QPalette::Light), shadow);
        if (!face.button.isEmpty()) {
            QStyleOption arrow;
            arrow.initFrom(this);
            // A quarter of the button is taken off each side: a 13 x 20 button leaves the arrow 7
            // x 10.
            arrow.rect = face.button.adjusted(face.button.width() / 4, face.button.height() / 4,
                                              -face.button.width() / 4, -face.button.height() / 4);
            if (face.highlightBorder)
                p.fillRect(face.button, pal.color(QPalette::Midlight));
            style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
        }
        if (!currentText().isEmpty()) {
            const QColor text = face.textColour == ComboFace::TextColour::Grayed
                                    ? pal.color(QPalette::Disabled, QPalette::Text)
                                : face.textColour == ComboFace::TextColour::Hot ? pal.color(QPalette::Highlight)
                                                                                : pal.color(QPalette::Text);
            p.setPen(text);
            p.drawText(face.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
        }
    }

private:
    bool hot_ = false;
};

// Null when the box has no widget or one of another class; each caller tests for it.
FlatComboWidget* faceOf(const ComboBox& box) { return dynamic_cast<FlatComboWidget*>(box.combo()); }

} // namespace

// A 100 x 24 client at (0, 0) gives a 96 x 20 field at (2, 2). Its exclusive right is 98, so the
// button starts at 98 - 40 / 3 = 85 and is 13 wide; the text gets x 4 to 82.
ComboFace ComputeComboFace(const QRect& client, bool disabled, bool hot, bool dropped, bool darkTheme)
{
    ComboFace face;
    face.disabled = disabled;
    // Disabled wins over hot for the text, while the border below looks at dropped and hot alone.
    face.textColour = disabled ? ComboFace::TextColour::Grayed
                      : hot    ? ComboFace::TextColour::Hot
                               : ComboFace::TextColour::Bar;
    face.highlightBorder = dropped || hot;
    face.outer = client;
    face.field = client.adjusted(2, 2, -2, -2);
    // In the layer's exclusive-right terms: R.right - 2 x height / 3.
    const int right = face.field.left() + face.field.width();
    const int buttonLeft = right - (2 * face.field.height()) / 3;
    QRect button(QPoint(buttonLeft, face.field.top()), face.field.bottomRight());
    if (darkTheme)
        button.adjust(1, 1, -1, -1);
    // Otherwise button stays the default empty rectangle, which the paint code tests before it
    // draws an arrow.
    if (face.field.left() + 1 < buttonLeft)
        face.button = button;
    face.text = QRect(QPoint(face.field.left(), face.field.top()), QPoint(buttonLeft - 1, face.field.bottom()))
                    .adjusted(2, 2, -2, -2);
    return face;
}

bool ComboBox::Create(CWnd* parent, UINT id, bool sorted)
{
    auto* combo = new FlatComboWidget;
    combo->setEditable(false);
    SetSorted(sorted);
    return CComboBox::Create(combo, parent, id);
}

bool ComboBox::hot() const
{
    const FlatComboWidget* face = faceOf(*this);
    return face && face->hot();
}

void ComboBox::pointerMoved()
{
    if (FlatComboWidget* face = faceOf(*this))
        face->pointerMoved();
}

void ComboBox::pressed()
{
    if (FlatComboWidget* face = faceOf(*this))
        face->pressed();
}

void ComboBox::pointerLeft()
{
    if (FlatComboWidget* face = faceOf(*this))
        face->pointerLeft();
}

} // namespace Kestrova
