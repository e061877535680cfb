/*
 * Turns Direct2D text settings into what Qt's painter takes: the constructor fills a QFont once,
 * and textFlags combines the wrapping and both alignments into drawText flags on each call.
 * familyFor picks an installed family, with cjkFamily as the fallback.
 */
#include "afx/d2d/text_format.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

CD2DTextFormat::CD2DTextFormat(CRenderTarget* target, const QString& family, FLOAT pixelSize, DWRITE_FONT_WEIGHT weight,
                               DWRITE_FONT_STYLE style, DWRITE_FONT_STRETCH stretch, bool autoDestroy)
    : CD2DResource(target, autoDestroy), pixelSize_(pixelSize)
{
    font_.setFamily(familyFor(family));
    // Qt takes only pixel sizes above 0, so a size such as 0.3 becomes 1. pixelSize_ keeps the
    // unrounded value for GetFontSize.
    font_.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    // Qt's weights are the same 100..900 scale.
    font_.setWeight(QFont::Weight(std::clamp(int(weight), 100, 900)));
    font_.setStyle(style == DWRITE_FONT_STYLE_ITALIC    ? QFont::StyleItalic
                   : style == DWRITE_FONT_STYLE_OBLIQUE ? QFont::StyleOblique
                                                        : QFont::StyleNormal);
    // Stretches 1..9 are 50 %, 62.5 %, 75 %, 87.5 %, 100 %, 112.5 %, 125 %, 150 %, 200 %.
    static constexpr int percent[] = {100, 50, 62, 75, 87, 100, 112, 125, 150, 200};
    // The stretch is the index, so 0 falls on the leading 100 and values above 9 use 200; 62.5 %
    // and its like lose their fraction.
    font_.setStretch(percent[std::min<UINT32>(stretch, 9)]);
    valid_ = true;
}

HRESULT CD2DTextFormat::Create(CRenderTarget* /*target*/)
{
    valid_ = true;
    return S_OK;
}

int CD2DTextFormat::textFlags() const
{
    int flags = wrapping_ == DWRITE_WORD_WRAPPING_WRAP ? int(Qt::TextWordWrap) : 0;
    flags |= textAlignment_ == DWRITE_TEXT_ALIGNMENT_CENTER     ? Qt::AlignHCenter
             : textAlignment_ == DWRITE_TEXT_ALIGNMENT_TRAILING ? Qt::AlignRight
                                                                : Qt::AlignLeft;
    flags |= paragraphAlignment_ == DWRITE_PARAGRAPH_ALIGNMENT_CENTER ? Qt::AlignVCenter
             : paragraphAlignment_ == DWRITE_PARAGRAPH_ALIGNMENT_FAR  ? Qt::AlignBottom
                                                                      : Qt::AlignTop;
    return flags;
}

QString CD2DTextFormat::cjkFamily()
{
    // Looked up once per run, in order of preference; a font added later is not noticed.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& f :
             {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"), QStringLiteral("Noto Sans CJK SC")})
            if (installed.contains(f))
                return f;
        // With none of them installed the name is still returned, and Qt picks a substitute.
        return QStringLiteral("Noto Sans CJK JP");
    }();
    return family;
}

QString CD2DTextFormat::familyFor(const QString& requested)
{
    if (!requested.isEmpty() && QFontDatabase::families().contains(requested, Qt::CaseInsensitive))
        return requested;
    return cjkFamily();
}
