/*
 * Lets a colour be typed as three numbers in a strip that is painted with that colour. BeginEdit
 * turns the colour into field values and ranges, Confirm parses the texts back into it, and
 * Confirm and Cancel alike post a message on which the parent closes the strip. The colour, the
 * RGB flag and the mode are references to the owner's variables, read afresh for each edit, so
 * they must outlive the window. Create has to succeed first: until it sets the created flag, the
 * other operations do nothing. Enter and Escape reach the same two methods through an event filter
 * on the child controls.
 */
#include "pane/dockable/color/coloreditwnd.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "afx/frame/frame_wnd.h"
#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/system.h"
#include "common/ui/number_edit.h"
#include "d2d/contrast_color.h"
#include "lib/simd/color/color32fx4.h"
#include "lib/simd/color/color_gradients.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace Kestrova {

namespace {
const char* const sourceName = "coloreditwnd";
constexpr UINT fieldIds[3] = {592, 593, 594};
constexpr unsigned idConfirmCaption = 6144;
constexpr unsigned idCancelCaption = 6145;
constexpr unsigned rgbMessages[3] = {6256, 6257, 6258};
constexpr unsigned idHueMessage = 6259;
constexpr unsigned idSaturationMessage = 6260;

// The message of the third channel of a mode's model.
unsigned thirdMessage(std::uint32_t mode)
{
    // The tests run from the top down because each range is open upwards: 17 stops here, 13 at the
    // next test, and whatever is below 12 takes the last message.
    if (mode >= 16)
        return 6263;
    if (mode >= 12)
        return 6262;
    return 6261;
}

// The Windows interface face is not on Linux: the interface's own family.
QFont stripFont(int pixels)
{
    QFont font;
    // Qt accepts only pixel sizes above 0, while a small scale can round a size down to 0.
    font.setPixelSize(std::max(pixels, 1));
    font.setWeight(QFont::Medium);
    return font;
}
} // namespace

// Lays out one row from left to right: label, three fields, each followed by its unit if units are
// shown, then confirm and cancel. For w = 300, h = 30, s = 1 without rgb, the label spans x 4 to
// 22, the first field 24 to 90, its unit 92 to 100, confirm 258 to 276 and cancel 278 to 296.
ColorEditLayout ColorEditLayout::of(int w, int h, float s, bool rgb)
{
    ColorEditLayout l;
    l.largeFont = int(15 * s);
    l.smallFont = int(9 * s);
    const int xl = int(4 * s), lm = int(7 * s), yt = int(12 * s), m = int(2 * s), bw = int(18 * s), uw = int(8 * s);
    const int e = h - 2 * lm;
    // Units need both a strip wider than 250 and a model other than RGB, whose values have no
    // unit.
    l.unitLabels = !(w <= 250 || rgb);
    const int k = l.unitLabels ? 3 : 0;
    // What the label, the buttons, the gaps and the units leave is shared by three fields: (300 -
    // 54 - 30 - 12 - 4) / 3 = 66. At w = 250 there are no units, and it is (250 - 54 - 12 - 4) / 3
    // = 60. The division drops a remainder, which stays free at the right end.
    const int fw = (w - 3 * bw - k * (m + uw) - 3 * xl - 2 * m) / 3;
    l.label = CRect(xl, yt, xl + bw, h - lm);
    int x = xl + bw + m;
    for (int i = 0; i < 3; ++i) {
        l.fields[std::size_t(i)] = CRect(x, lm, x + fw, lm + e);
        x += m + fw;
        if (l.unitLabels) {
            l.units[std::size_t(i)] = CRect(x, yt, x + uw, h - lm);
            x += m + uw;
        }
    }
    // The buttons stand out 2 pixels above and below the fields: with h = 30 the fields run from y
    // 7 to 23, the buttons from 5 to 25.
    l.confirm = CRect(x, lm - 2, x + bw, lm - 2 + e + 4);
    l.cancel = CRect(x + m + bw, lm - 2, x + m + 2 * bw, lm - 2 + e + 4);
    return l;
}

ColorEditFields LoadColorEditFields(const SIMD::Color32fx4& colour, bool rgb, std::uint32_t mode)
{
    ColorEditFields f;
    if (rgb) {
        f.label = QStringLiteral("RGB");
        f.values = {double(colour.color.rgba.red8()), double(colour.color.rgba.green8()),
                    double(colour.color.rgba.blue8())};
        f.maxima = {255, 255, 255};
        return f;
    }
    float h = 0, s = 0, third = 0, a = 0;
    // The same limits as in thirdMessage, so that label, values and refusal message speak of one
    // model. A mode below 12 is read as HSV, even mode 0, the first RGB mode, when the RGB flag is
    // off.
    if (mode >= 16) {
        f.label = QStringLiteral("HSI");
        colour.color.hsia.get(h, s, third, a);
    } else if (mode >= 12) {
        f.label = QStringLiteral("HSL");
        colour.color.hsla.get(h, s, third, a);
    } else {
        f.label = QStringLiteral("HSV");
        colour.color.hsva.get(h, s, third, a);
    }
    f.integer = false;
    // The components come as fractions of 1: a hue of 0.5 is shown as 180, a saturation of 0.25 as
    // 25.
    f.values = {double(h) * 360.0, double(s) * 100.0, double(third) * 100.0};
    f.maxima = {360, 100, 100};
    return f;
}

unsigned ApplyColorEditFields(SIMD::Color32fx4& colour, bool rgb, std::uint32_t mode,
                              const std::array<QString, 3>& texts)
{
    if (rgb) {
        int bytes[3] = {0, 0, 0};
        // All three texts are parsed before the colour is written, so a bad blue value does not
        // leave a new red and green behind.
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            bytes[i] = texts[std::size_t(i)].trimmed().toInt(&ok, 10);
            if (!ok || bytes[i] < 0 || bytes[i] > 255)
                return rgbMessages[i];
        }
        // The typed colour is made opaque, and the refresh runs only if setRGBA returns true.
        if (colour.color.setRGBA(std::int32_t(bytes[0]), std::int32_t(bytes[1]), std::int32_t(bytes[2]), 255))
            colour.refresh();
        return 0;
    }
    const double maxima[3] = {360.0, 100.0, 100.0};
    const unsigned messages[3] = {idHueMessage, idSaturationMessage, thirdMessage(mode)};
    double values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = texts[std::size_t(i)].trimmed().toDouble(&ok);
        if (!ok || !(values[i] >= 0.0 && values[i] <= maxima[i]))
            return messages[i];
    }
    // The reverse of the scaling in LoadColorEditFields: a typed hue of 180 becomes 0.5 again.
    SIMD::setComponents(colour, float(values[0] / 360.0), float(values[1] / 100.0), float(values[2] / 100.0),
                        SIMD::ColorChannel(mode));
    return 0;
}

// The strip's own widget: paints through its window's private part and
// takes Enter and Escape from its children.
class ColorEditWidget : public QWidget {
public:
    explicit ColorEditWidget(ColorEditWndPrivate& d, QWidget* parent) : QWidget(parent), d_(d) {}
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorEditWndPrivate& d_;
};

// Holds the child controls, the last layout and the references to the owner's values. The controls
// exist as a full set once created is true; layOut relies on that and uses them without null
// tests.
class ColorEditWndPrivate {
public:
    ColorEditWndPrivate(ColorEditWnd& owner, SIMD::Color32fx4& colour, bool& rgb, std::uint32_t& mode)
        : owner(owner), colour(colour), rgb(rgb), mode(mode)
    {
    }

    void layOut(int w, int h)
    {
        layout = ColorEditLayout::of(w, h, OS::dpiMulX(), rgb);
        // Fonts are set again only when the size changes. The initial -1 differs from any size
        // computed for a normal scale, so the first layout sets them.
        if (layout.largeFont != largeFont) {
            largeFont = layout.largeFont;
            for (CWnd* child : children())
                if (child->widget())
                    child->widget()->setFont(stripFont(largeFont));
        }
        smallFont = layout.smallFont;
        for (int i = 0; i < 3; ++i)
            fields[i]->widget()->setGeometry(layout.fields[std::size_t(i)].toQRect());
        confirm->widget()->setGeometry(layout.confirm.toQRect());
        cancel->widget()->setGeometry(layout.cancel.toQRect());
    }

    std::array<CWnd*, 5> children() const
    {
        return {fields[0].get(), fields[1].get(), fields[2].get(), confirm.get(), cancel.get()};
    }

    void paint(QPainter& p, const QRect& client)
    {
        D2D1_COLOR_F opaque, contrast;
        GetContrastColor(colour, opaque, contrast);
        const QColor fill(int(opaque.r * 255), int(opaque.g * 255), int(opaque.b * 255));
        QRegion clip(client);
        // The visible controls are cut out of the clip, so the fill and the texts don't touch
        // their rectangles.
        for (CWnd* child : children())
            if (child && child->widget() && child->widget()->isVisible())
                clip -= child->widget()->geometry();
        p.setClipRegion(clip);
        p.fillRect(client, fill);
        // The text is white or black, whichever lies nearer to the red part of the contrast
        // colour; exactly 0.5 gives black.
        p.setPen(contrast.r > 0.5f ? Qt::white : Qt::black);
        p.setFont(stripFont(smallFont));
        p.drawText(layout.label.toQRect(), int(Qt::AlignRight | Qt::AlignVCenter), labelText);
        if (layout.unitLabels)
            for (int i = 0; i < 3; ++i)
                if (!layout.units[std::size_t(i)].IsRectEmpty())
                    p.drawText(layout.units[std::size_t(i)].toQRect(), int(Qt::AlignRight | Qt::AlignVCenter),
                               units[i]);
    }

    ColorEditWnd& owner;
    SIMD::Color32fx4& colour;
    bool& rgb;
    std::uint32_t& mode;
    bool created = false;
    ColorEditLayout layout;
    QString labelText;
    const QString units[3] = {QStringLiteral("\u00b0"), QStringLiteral("%"), QStringLiteral("%")};
    std::unique_ptr<CEdit> fields[3];
    NumberEdit numbers[3];
    std::unique_ptr<CButton> confirm, cancel;
    int largeFont = -1;
    int smallFont = -1;
};

void ColorEditWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    d_.paint(p, rect());
}

namespace {

// The main frame's context-help mode (Shift+F1).
bool frameInHelpMode()
{
    CWinApp* app = AfxGetApp();
    // Without an application object, or with a main window that is no frame, the answer is false
    // and the keys work as usual.
    const auto* frame = app ? DynamicDowncast<CFrameWnd>(app->m_pMainWnd) : nullptr;
    return frame && frame->IsInHelpMode();
}

} // namespace

bool ColorEditWidget::eventFilter(QObject* watched, QEvent* event)
{
    // In the frame's context-help mode the strip takes no key: Enter and
    // Escape are then no confirm and cancel.
    if (event->type() == QEvent::KeyPress && !frameInHelpMode()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // This holds whichever child has the focus. Returning true ends the key here;
            // otherwise it could go on to the dialog around the strip, where Enter and Escape mean
            // accepting or closing the whole dialog.
            d_.owner.Confirm();
            return true;
        }
        if (key == Qt::Key_Escape) {
            d_.owner.Cancel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

ColorEditWnd::ColorEditWnd(SIMD::Color32fx4& colour, bool& rgb, std::uint32_t& mode)
    : d_(std::make_unique<ColorEditWndPrivate>(*this, colour, rgb, mode))
{
}

// Defined here because the unique_ptr can delete the private class only where that class is
// complete.
ColorEditWnd::~ColorEditWnd() = default;

bool ColorEditWnd::Create(CWnd* parent)
{
    // Turns true only at the end of the lambda, so every early return inside it reports failure.
    bool made = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        auto* widget = new ColorEditWidget(*d_, parent && parent->widget() ? parent->widget() : nullptr);
        widget->setObjectName(QStringLiteral("ColorEditWnd"));
        widget->hide();
        if (!CreateEx(widget, parent, idColorEditWnd))
            return;
        ColorEditWndPrivate& d = *d_;
        for (int i = 0; i < 3; ++i) {
            d.fields[i] = CEdit::make(QString(), this, fieldIds[i]);
            if (!d.fields[i])
                return;
            d.fields[i]->edit()->setAlignment(Qt::AlignCenter);
            d.numbers[i].attach(d.fields[i].get());
        }
        d.confirm = CButton::make(CButton::Style::Push, AfxLoadString(idConfirmCaption), this, IDOK);
        d.cancel = CButton::make(CButton::Style::Push, AfxLoadString(idCancelCaption), this, IDCANCEL);
        // A missing button leaves created false, so the public methods never work on a partial set
        // of controls.
        if (!d.confirm || !d.cancel)
            return;
        QWidget::setTabOrder(d.fields[0]->widget(), d.fields[1]->widget());
        QWidget::setTabOrder(d.fields[1]->widget(), d.fields[2]->widget());
        // The order matters: setParent hides a widget, so show has to come after it. As the strip
        // itself is still hidden, the controls appear only together with it.
        for (CWnd* child : d.children()) {
            child->widget()->setParent(widget);
            child->widget()->installEventFilter(widget);
            child->widget()->show();
        }
        // With the strip's widget as context, Qt drops the connection when that widget is
        // destroyed.
        QObject::connect(d.confirm->button(), &QAbstractButton::clicked, widget, [this] { Confirm(); });
        QObject::connect(d.cancel->button(), &QAbstractButton::clicked, widget, [this] { Cancel(); });
        d.created = true;
        made = true;
    });
    return made;
}

void ColorEditWnd::BeginEdit()
{
    if (!d_->created)
        return;
    ColorEditWndPrivate& d = *d_;
    const ColorEditFields f = LoadColorEditFields(d.colour, d.rgb, d.mode);
    d.labelText = f.label;
    for (int i = 0; i < 3; ++i) {
        // The range is renewed before the value is set, because the last edit may have used
        // another model: a hue of 300 lies outside the 0 to 255 left by RGB.
        if (f.integer)
            d.numbers[i].setIntegerRange(0, (long long)f.maxima[std::size_t(i)]);
        else
            d.numbers[i].setFloatRange(0, f.maxima[std::size_t(i)], 1);
        d.numbers[i].setValue(f.values[std::size_t(i)]);
    }
    // Laid out even if the size is the same, because the RGB flag may have changed and with it the
    // unit labels. OnSize can't be relied on for this, as it skips a hidden strip.
    if (QWidget* w = widget())
        d.layOut(w->width(), w->height());
    QLineEdit* first = d.fields[0]->edit();
    first->setFocus(Qt::OtherFocusReason);
    first->selectAll();
    // A default button would answer Enter by itself; here Enter belongs to the event filter.
    for (CButton* b : {d.confirm.get(), d.cancel.get()})
        if (auto* push = qobject_cast<QPushButton*>(b->button()))
            push->setDefault(false);
}

void ColorEditWnd::Confirm()
{
    if (!d_->created)
        return;
    ColorEditWndPrivate& d = *d_;
    const std::array<QString, 3> texts = {fieldText(0), fieldText(1), fieldText(2)};
    // A refusal shows its message and leaves the strip open with the typed texts, so they can be
    // corrected.
    if (const unsigned refused = ApplyColorEditFields(d.colour, d.rgb, d.mode, texts)) {
        ShowMessageBox(refused, 0);
        return;
    }
    // Posted, not sent, so this method has returned before the parent hides the strip.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COLOREDIT_CLOSED, 0, 0);
}

void ColorEditWnd::Cancel()
{
    if (!d_->created)
        return;
    // The colour is not touched, so the message can be the same as after Confirm: by then the
    // parent has nothing left to apply.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COLOREDIT_CLOSED, 0, 0);
}

void ColorEditWnd::OnSize(UINT /*type*/, int cx, int cy)
{
    // A hidden strip is not laid out; BeginEdit does that when it is next used.
    if (!d_->created || !widget() || !widget()->isVisible())
        return;
    d_->layOut(cx, cy);
    Invalidate(false);
}

// The index must be 0 to 2, as it goes straight into the array. Before Create has succeeded the
// text is empty.
QString ColorEditWnd::fieldText(int index) const { return d_->created ? d_->fields[index]->edit()->text() : QString(); }

void ColorEditWnd::setFieldText(int index, const QString& text)
{
    if (d_->created)
        d_->fields[index]->edit()->setText(text);
}

const QString& ColorEditWnd::labelText() const { return d_->labelText; }
const ColorEditLayout& ColorEditWnd::layout() const { return d_->layout; }

} // namespace Kestrova
