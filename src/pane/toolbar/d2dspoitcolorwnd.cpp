#include "pane/toolbar/d2dspoitcolorwnd.h"

#include "afx/d2d/brush.h"
#include "afx/d2d/render_target.h"
#include "afx/d2d/text_format.h"
#include "common/error/ladder.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "d2d/center_text_format.h"
#include "d2d/contrast_color.h"
#include "lib/simd/color/color32fx4.h"
#include "main/celvane_app.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <set>

namespace Kestrova {

namespace {
const char* const sourceName = "d2dspoitcolorwnd";
constexpr float margin = 2.0f;
constexpr float captionPoints = 8.0f;
constexpr float valuePoints = 12.0f;
// Names this long or longer are drawn in the caption's smaller size.
constexpr qsizetype largeNameLimit = 21;

// The Windows interface faces are not on Linux: the interface's own
// family at the same sizes and weight.
QString swatchFontFamily() { return QGuiApplication::font().family(); }

// The font a swatch draws its texts in at points, scaled to the screen.
QFont swatchFont(float points)
{
    QFont font(CD2DTextFormat::familyFor(swatchFontFamily()));
    font.setPixelSize(std::max(1, int(std::lround(points * OS::dpiMulY()))));
    font.setWeight(QFont::Bold);
    return font;
}

// The height the lines of text take in format.
float linesHeight(const QString& text, CD2DTextFormat* format)
{
    if (!format || text.isEmpty())
        return 0.0f;
    return float(QFontMetricsF(format->font()).lineSpacing()) * float(text.count(u'\n') + 1);
}
} // namespace

class D2DSpoitColorWndPrivate {
public:
    explicit D2DSpoitColorWndPrivate(D2DSpoitColorWnd& owner) : owner(owner) { registry().insert(this); }
    ~D2DSpoitColorWndPrivate()
    {
        registry().erase(this);
        delete smallFormat;
        delete largeFormat;
    }
    D2DSpoitColorWndPrivate(const D2DSpoitColorWndPrivate&) = delete;
    D2DSpoitColorWndPrivate& operator=(const D2DSpoitColorWndPrivate&) = delete;

    // The live swatches, ordered by address.
    static std::set<D2DSpoitColorWndPrivate*>& registry()
    {
        static std::set<D2DSpoitColorWndPrivate*> all;
        return all;
    }

    void update(const SIMD::Bgr24u& colour)
    {
        D2D1_COLOR_F opaque, contrast;
        ComputeSwatchColors(opaque, contrast, colour);
        colourBrush.SetColor(opaque);
        textBrush.SetColor(contrast);
        // A word whose top byte is set stands for no colour and has no name.
        name = colour.isColor() ? theApp.GetColorName(colour) : QString();
        rgbText = QString::asprintf("RGB: %3d, %3d, %3d", colour.red(), colour.green(), colour.blue());
        columnText = QString::asprintf("RGB\n%d\n%d\n%d", colour.red(), colour.green(), colour.blue());
        if (owner.GetSafeHwnd() != nullHwnd)
            owner.Invalidate(false);
    }

    void layout(float w, float h) { whole = D2D1::RectF(0, 0, w, h); }

    D2DSpoitColorWnd& owner;
    D2DCenterTextFormat* smallFormat = nullptr;
    D2DCenterTextFormat* largeFormat = nullptr;
    D2D1_RECT_F whole = D2D1::RectF(0, 0, 0, 0);
    D2D1_RECT_F caption = D2D1::RectF(margin, margin, margin, margin);
    D2D1_RECT_F value = D2D1::RectF(margin, margin, margin, margin);
    QString label;
    QString rgbText;
    QString columnText;
    QString name;
    CD2DSolidColorBrush colourBrush{nullptr, D2D1::ColorF(0, 0, 0), nullptr, false};
    CD2DSolidColorBrush textBrush{nullptr, D2D1::ColorF(0, 0, 0), nullptr, false};
};

IMPLEMENT_DYNAMIC(D2DSpoitColorWnd, D2DWnd)

SwatchBands PlaceSwatchTexts(float w, float h, float captionNeed, float valueNeed)
{
    const float half = margin / 2;
    // The caption above a third of the height, the value below it, half a
    // margin each side of the split; a caption whose lines need more moves
    // the split down while the value keeps its own lines below it.
    float split = h / 3;
    const float captionSplit = margin + captionNeed + half;
    if (split < captionSplit && h - margin - captionSplit - half >= valueNeed)
        split = captionSplit;
    // The value that its band cannot hold takes the bottom margin, then
    // moves the split up as far as the caption keeps its lines.
    const float bottom = valueNeed > h - margin - split - half ? h : h - margin;
    const float captionFloor = std::min(split, margin + captionNeed + half);
    if (valueNeed > bottom - split - half)
        split = std::max(captionFloor, bottom - half - valueNeed);
    return {D2D1::RectF(margin, margin, w - margin, std::max(margin, split - half)),
            D2D1::RectF(margin, split + half, w - margin, bottom)};
}

SwatchValue ChooseSwatchValue(const QString& name, const QString& rgbText, const QString& columnText, float w, float h)
{
    if (name.isEmpty())
        return {h >= w ? columnText : rgbText, true};
    return {name, name.size() < largeNameLimit};
}

void ComputeSwatchColors(D2D1_COLOR_F& opaque, D2D1_COLOR_F& contrast, const SIMD::Bgr24u& colour)
{
    SIMD::Color32fx4 shown(false, false);
    if (shown.color.setRGBA(std::int32_t(colour.red()), std::int32_t(colour.green()), std::int32_t(colour.blue()), 255))
        shown.refresh();
    GetContrastColor(shown, opaque, contrast);
}

D2DSpoitColorWnd::D2DSpoitColorWnd() : d_(std::make_unique<D2DSpoitColorWndPrivate>(*this))
{
    d_->update(Property::theProp.toolOptions.select.get());
}

D2DSpoitColorWnd::~D2DSpoitColorWnd() = default;

bool D2DSpoitColorWnd::Create(CWnd* parent, UINT id)
{
    bool made = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        auto* widget = new QWidget(parent && parent->widget() ? parent->widget() : nullptr);
        widget->setObjectName(QStringLiteral("D2DSpoitColorWnd"));
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
        made = CreateEx(widget, parent, id);
        if (made)
            widget->show();
    });
    return made;
}

void D2DSpoitColorWnd::SetLabel(const QString& caption)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (d_)
            d_->label = caption;
    });
    if (GetSafeHwnd() != nullHwnd)
        Invalidate(false);
}

float D2DSpoitColorWnd::CaptionLineHeight() { return float(QFontMetricsF(swatchFont(captionPoints)).lineSpacing()); }

int D2DSpoitColorWnd::TextsHeight()
{
    // A margin above the caption, one between the bands and one below the
    // value, as PlaceSwatchTexts gives them.
    const float value = float(QFontMetricsF(swatchFont(valuePoints)).lineSpacing());
    return int(std::ceil(3 * margin + CaptionLineHeight() + value));
}

void D2DSpoitColorWnd::UpdateAll()
{
    const SIMD::Bgr24u colour = Property::theProp.toolOptions.select.get();
    for (D2DSpoitColorWndPrivate* swatch : D2DSpoitColorWndPrivate::registry())
        swatch->update(colour);
}

void D2DSpoitColorWnd::Draw(CRenderTarget* target)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!d_)
            return;
        D2DSpoitColorWndPrivate& d = *d_;
        const D2D1_SIZE_U pixels = target->GetPixelSize();
        const float w = float(pixels.width), h = float(pixels.height);
        if (w != d.whole.right || h != d.whole.bottom) {
            d.layout(w, h);
            target->SetDpi(D2D1::SizeF(96, 96));
        }
        if (d.whole.right == d.whole.left)
            return;
        target->FillRectangle(d.whole, &d.colourBrush);
        const float scale = OS::dpiMulY();
        const QString family = swatchFontFamily();
        auto ensure = [&](D2DCenterTextFormat*& slot, float points) {
            EnsureCenterTextFormat(slot, *target, family, points * scale, DWRITE_FONT_WEIGHT_BOLD,
                                   DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                   h < w ? DWRITE_WORD_WRAPPING_NO_WRAP : DWRITE_WORD_WRAPPING_WRAP);
            return slot;
        };
        CD2DTextFormat* caption = ensure(d.smallFormat, captionPoints);
        const SwatchValue shown = ChooseSwatchValue(d.name, d.rgbText, d.columnText, w, h);
        CD2DTextFormat* value = shown.large ? ensure(d.largeFormat, valuePoints) : d.smallFormat;
        const SwatchBands bands = PlaceSwatchTexts(w, h, linesHeight(d.label, caption), linesHeight(shown.text, value));
        d.caption = bands.caption;
        d.value = bands.value;
        // Each text stays in its band: lines a short swatch cannot hold are
        // cut at the band's edge, never drawn over the other text.
        const auto drawIn = [&](const QString& text, const D2D1_RECT_F& band, CD2DTextFormat* format) {
            target->PushAxisAlignedClip(band);
            target->DrawText(text, band, &d.textBrush, format);
            target->PopAxisAlignedClip();
        };
        drawIn(d.label, d.caption, caption);
        drawIn(shown.text, d.value, value);
    });
}

void D2DSpoitColorWnd::OnDestroy()
{
    d_.reset();
    D2DWnd::OnDestroy();
}

const QString& D2DSpoitColorWnd::label() const
{
    static const QString none;
    return d_ ? d_->label : none;
}

const QString& D2DSpoitColorWnd::valueText(bool tall) const
{
    static const QString none;
    return d_ ? (tall ? d_->columnText : d_->rgbText) : none;
}

QRectF D2DSpoitColorWnd::captionBand() const
{
    return d_ ? QRectF(QPointF(d_->caption.left, d_->caption.top), QPointF(d_->caption.right, d_->caption.bottom))
              : QRectF();
}

QRectF D2DSpoitColorWnd::valueBand() const
{
    return d_ ? QRectF(QPointF(d_->value.left, d_->value.top), QPointF(d_->value.right, d_->value.bottom)) : QRectF();
}

const QString& D2DSpoitColorWnd::colourName() const
{
    static const QString none;
    return d_ ? d_->name : none;
}

} // namespace Kestrova
