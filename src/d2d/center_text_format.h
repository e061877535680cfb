// Centred text formats kept ready for drawing code: D2DCenterTextFormat, a
// text format whose text and paragraph are centred, and
// EnsureCenterTextFormat, which keeps one in a slot of the caller and
// builds a new one only when the wanted size changes.
#pragma once

#include "afx/d2d/text_format.h"

#include <QString>

namespace Kestrova {

// A CD2DTextFormat centred both ways, made without automatic destruction
// by its render target: the owner deletes it. Its text format exists from
// construction on; Create and ReCreate do nothing, so a format whose text
// format was destroyed stays without one.
class D2DCenterTextFormat : public CD2DTextFormat {
public:
    // fontCollection: none for the system's fonts (the only kind here);
    // kept with the locale name for the callers that ask.
    D2DCenterTextFormat(CRenderTarget* target, const QString& family, FLOAT size, DWRITE_FONT_WEIGHT weight,
                        DWRITE_FONT_STYLE style, DWRITE_FONT_STRETCH stretch, const QString& localeName,
                        const void* fontCollection, DWRITE_WORD_WRAPPING wrapping);

    HRESULT Create(CRenderTarget*) override { return S_OK; }
    HRESULT ReCreate(CRenderTarget*) override { return S_OK; }

    const QString& localeName() const { return localeName_; }
    const void* fontCollection() const { return fontCollection_; }

private:
    QString localeName_;
    const void* fontCollection_;
};

// Keeps slot holding a centred format of size: a held format of another
// size (compared exactly; NaN counts as equal) is deleted and replaced, one
// of the same size stays whatever else was asked, and one without its text
// format stays as it is. New formats get an empty locale name and the
// system's fonts. True whenever it returns; an exception while building
// leaves the slot empty.
bool EnsureCenterTextFormat(D2DCenterTextFormat*& slot, CRenderTarget& target, const QString& family, const FLOAT& size,
                            const DWRITE_FONT_WEIGHT& weight, const DWRITE_FONT_STYLE& style,
                            const DWRITE_FONT_STRETCH& stretch, const DWRITE_WORD_WRAPPING& wrapping);

} // namespace Kestrova
