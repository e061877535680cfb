// CD2DTextFormat: a text format of the class library's Direct2D wrappers,
// on QFont and QTextOption: family, size in pixels, weight, style, stretch,
// word wrapping, text and paragraph alignment. A family that is not
// installed falls back to the program's CJK font, so Japanese text always
// has glyphs.
#pragma once

#include "afx/d2d/render_target.h"

#include <QFont>

class CD2DTextFormat : public CD2DResource {
public:
    CD2DTextFormat(CRenderTarget* target, const QString& family, FLOAT pixelSize,
                   DWRITE_FONT_WEIGHT weight = DWRITE_FONT_WEIGHT_NORMAL,
                   DWRITE_FONT_STYLE style = DWRITE_FONT_STYLE_NORMAL,
                   DWRITE_FONT_STRETCH stretch = DWRITE_FONT_STRETCH_NORMAL, bool autoDestroy = true);

    HRESULT Create(CRenderTarget* target) override;
    void Destroy() override { valid_ = false; }
    bool IsValid() const override { return valid_; }

    QString GetFontFamilyName() const { return font_.family(); }
    FLOAT GetFontSize() const { return pixelSize_; }
    void SetWordWrapping(DWRITE_WORD_WRAPPING wrapping) { wrapping_ = wrapping; }
    DWRITE_WORD_WRAPPING GetWordWrapping() const { return wrapping_; }
    void SetTextAlignment(DWRITE_TEXT_ALIGNMENT alignment) { textAlignment_ = alignment; }
    DWRITE_TEXT_ALIGNMENT GetTextAlignment() const { return textAlignment_; }
    void SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT alignment) { paragraphAlignment_ = alignment; }
    DWRITE_PARAGRAPH_ALIGNMENT GetParagraphAlignment() const { return paragraphAlignment_; }

    const QFont& font() const { return font_; }
    // Qt's alignment and wrap flags of drawText.
    int textFlags() const;

    // The family drawn for a requested one: itself when installed, else the
    // CJK font.
    static QString familyFor(const QString& requested);
    static QString cjkFamily();

private:
    QFont font_;
    FLOAT pixelSize_;
    DWRITE_WORD_WRAPPING wrapping_ = DWRITE_WORD_WRAPPING_WRAP;
    DWRITE_TEXT_ALIGNMENT textAlignment_ = DWRITE_TEXT_ALIGNMENT_LEADING;
    DWRITE_PARAGRAPH_ALIGNMENT paragraphAlignment_ = DWRITE_PARAGRAPH_ALIGNMENT_NEAR;
    bool valid_ = false;
};
