/*
 * Keeps a centred text format in a slot of the caller's and replaces it when the font size
 * changes. EnsureCenterTextFormat first drops a format of another size, then fills an empty slot,
 * and last calls Create if the format is not yet valid. The slot owns its format through a raw
 * pointer.
 */
#include "d2d/center_text_format.h"

#include <cmath>
#include <memory>

namespace Kestrova {

D2DCenterTextFormat::D2DCenterTextFormat(CRenderTarget* target, const QString& family, FLOAT size,
                                         DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STYLE style,
                                         DWRITE_FONT_STRETCH stretch, const QString& localeName,
                                         const void* fontCollection, DWRITE_WORD_WRAPPING wrapping)
    : CD2DTextFormat(target, family, size, weight, style, stretch, false), localeName_(localeName),
      fontCollection_(fontCollection)
{
    if (!IsValid())
        return;
    SetTextAlignment(DWRITE_TEXT_ALIGNMENT_CENTER);
    SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
    SetWordWrapping(wrapping);
}

bool EnsureCenterTextFormat(D2DCenterTextFormat*& slot, CRenderTarget& target, const QString& family, const FLOAT& size,
                            const DWRITE_FONT_WEIGHT& weight, const DWRITE_FONT_STYLE& style,
                            const DWRITE_FONT_STRETCH& stretch, const DWRITE_WORD_WRAPPING& wrapping)
{
    // Only the size decides; a format without its text format cannot tell
    // its size and stays.
    if (slot && slot->IsValid()) {
        const FLOAT held = slot->GetFontSize();
        // NaN on either side counts as the same size; a plain comparison would find it unequal and
        // rebuild the format on each call.
        const bool same = std::isnan(held) || std::isnan(size) || held == size;
        if (!same) {
            delete slot;
            // Cleared at once, so a throw while the new format is made leaves no dangling pointer.
            slot = nullptr;
        }
    }
    if (!slot) {
        auto made = std::make_unique<D2DCenterTextFormat>(&target, family, size, weight, style, stretch, QString(),
                                                          nullptr, wrapping);
        slot = made.release();
    }
    if (slot->IsValid())
        return true;
    return slot->Create(&target) >= 0;
}

} // namespace Kestrova
