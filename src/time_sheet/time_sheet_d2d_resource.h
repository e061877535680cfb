// TimeSheetD2DResource: everything the time sheet editor draws with, made
// on the window's target from the time sheet colours: 26 solid brushes
// (slots 1 to 26), 8 text formats of the regular font (slots 27 to 34), 19
// mark bitmaps drawn once, aliased (hold lines, empty marks, cursor and
// selection brackets), and the dashed stroke of the beat lines. Made at the
// first paint that finds it missing; any failure releases the whole set.
//
// Brush slots: 1 black, 2 and 3 the column backgrounds, 4 header, 5
// selection, 6 hidden layer, 7 marker (8 at half opacity), 9 typing
// marker, 10 current frame row, 11 cursor frame, 12 header text, 13 label
// text, 14 grid lines, 15 hold marks (16 half), 17 preview hold marks, 18
// empty-cell background, 19 empty marks (20 half), 21 preview empty marks,
// 22 cel number (24 half), 23 typed text, 25 missing cel number (26 half).
#pragma once

#include "afx/d2d/brush.h"
#include "afx/d2d/render_target.h"
#include "afx/d2d/text_format.h"
#include "d2d/d2dresource/d2dbitmapbase.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace Kestrova {

// Colour settings as drawing colours: the colour-reference layout (red in
// byte 0) with the given alpha, and an ARGB word (red in byte 2, alpha in
// byte 3).
D2D1_COLOR_F ColorFromRGB(std::uint32_t setting, float alpha);
D2D1_COLOR_F ColorFromARGB(std::uint32_t setting);

// One mark (kinds 0 to 18), drawn once into a bitmap of its size.
class D2DMarkBitmap : public D2DBitmapBase {
public:
    D2DMarkBitmap(CRenderTarget* target, CD2DSolidColorBrush* brush, CD2DTextFormat* format, D2D1_SIZE_U size, int kind,
                  QString emptyText);
    // Draws the mark; a bitmap that exists already is not drawn again (a
    // failure code).
    HRESULT Create(CRenderTarget* target) override;
    int kind() const { return kind_; }

    // One cubic curve p0..p3, width 1 (three lines when no path can be
    // made).
    void DrawCurve(CRenderTarget& target, D2D1_POINT_2F p0, D2D1_POINT_2F p1, D2D1_POINT_2F p2, D2D1_POINT_2F p3);
    // A filled triangle (its outline when no path can be made).
    void FillTriangle(CRenderTarget& target, D2D1_POINT_2F p0, D2D1_POINT_2F p1, D2D1_POINT_2F p2);

private:
    void drawShape(CRenderTarget& target, int shape);
    CD2DSolidColorBrush* brush_;
    CD2DTextFormat* format_;
    D2D1_SIZE_U size_;
    int kind_;
    QString emptyText_;
};

class TimeSheetD2DResource {
public:
    static constexpr int brushCount = 26;
    static constexpr int firstFormat = 27;
    static constexpr int lastFormat = 34;
    static constexpr int markCount = 19;

    TimeSheetD2DResource() = default;
    ~TimeSheetD2DResource() { Release(); }
    TimeSheetD2DResource(const TimeSheetD2DResource&) = delete;
    TimeSheetD2DResource& operator=(const TimeSheetD2DResource&) = delete;

    // Releases the set, then makes it on target from the current colour
    // settings; false (nothing left made) on the first failure, or at once
    // without a usable target.
    bool Create(CRenderTarget* target, const QString& fontFamily, float fontSize, D2D1_SIZE_U cellSize);
    void Release();
    bool isMade() const { return made_; }

    CD2DSolidColorBrush* brush(int slot) const { return brushes_[std::size_t(slot)].get(); }
    CD2DTextFormat* format(int slot) const { return formats_[std::size_t(slot - firstFormat)].get(); }
    D2DMarkBitmap* mark(int kind) const { return marks_[std::size_t(kind)].get(); }
    const D2DStrokeStyle* dashStroke() const { return stroke_.get(); }
    // Made objects right now (tests of the release).
    int madeCount() const;

    // Test seam: asked before each creation with its slot (1 to 34 brushes
    // and formats, 35 to 53 marks, 54 the stroke); a false answer fails it.
    using CreationHook = std::function<bool(int slot)>;
    static CreationHook SetCreationHook(CreationHook hook);

private:
    bool made_ = false;
    std::array<std::unique_ptr<CD2DSolidColorBrush>, brushCount + 1> brushes_;
    std::array<std::unique_ptr<CD2DTextFormat>, lastFormat - firstFormat + 1> formats_;
    std::array<std::unique_ptr<D2DMarkBitmap>, markCount> marks_;
    D2DStrokeStylePtr stroke_;
};

// Deletes the object a slot holds and empties the slot.
template <class T>
void DeleteD2DResource(std::unique_ptr<T>& slot)
{
    slot.reset();
}

} // namespace Kestrova
