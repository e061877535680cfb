// The tool options: the colours, the canvas and colour mode, the current
// tool and the pen, pencil, eraser and colour-change options that the
// views, the tools, the frame and the bars read at the moment of use.
//
// Colours are SIMD::Bgr24u words, stored as their 32-bit value so that the
// background's no-colour byte survives a save and a load. The setters
// answer whether the stored value changed. Limited items bring every value
// they take into their limits, and a stored value that is not a number
// loads as the default, as every limited item does.
#pragma once

#include "common/property/section.h"
#include "os/types/bgr24u.h"

#include <cstdint>

namespace Kestrova::Property {

// One colour of the tool options.
class DataColor : public ItemBase {
public:
    DataColor(Section* owner, QString key, SIMD::Bgr24u def) : ItemBase(owner, std::move(key)), def_(def), value_(def)
    {
    }

    const SIMD::Bgr24u& get() const { return value_; }
    // True when value differs from the stored colour.
    bool set(const SIMD::Bgr24u& value)
    {
        if (value == value_)
            return false;
        value_ = value;
        return true;
    }
    operator const SIMD::Bgr24u&() const { return value_; }
    const SIMD::Bgr24u& defaultValue() const { return def_; }

    void load(const IO& io, const SettingsStoreINI& store) override;
    void save(const IO& io, SettingsStoreINI& store) const override;
    void reset() override { value_ = def_; }

private:
    SIMD::Bgr24u def_;
    SIMD::Bgr24u value_;
};

class ToolOptionsSection : public Section {
public:
    // The canvas a tool paints on.
    enum Canvas : std::int32_t { CanvasLine = 0, CanvasPaint = 1, CanvasOther = 2 };
    // The colour mode: finishing colours, trace-line colours, or the
    // transparent colour. The finish- and trace-line-colour switches of the
    // views are modes 0 and 1.
    enum Mode : std::int32_t { ModeFinishing = 0, ModeTraceLine = 1, ModeTransparent = 2 };
    // How the colour change picks its regions: every region, connected
    // regions of at least, or of at most the pixel count.
    enum ChangeColorMode : std::int32_t { ChangeAll = 0, ChangeAtLeast = 1, ChangeAtMost = 2 };

    ToolOptionsSection();

    bool setLine(const SIMD::Bgr24u& color) { return line.set(color); }
    bool setPaint(const SIMD::Bgr24u& color) { return paint.set(color); }
    bool setSelect(const SIMD::Bgr24u& color) { return select.set(color); }
    bool setBg(const SIMD::Bgr24u& color) { return bg.set(color); }
    // Each answers whether the stored value changed (after the limits).
    bool setCanvas(const std::int32_t& value) { return setLimited(canvas, value); }
    bool setMode(const std::int32_t& value) { return setLimited(mode, value); }

    // The option bar's writes: each takes the value within the item's
    // limits and answers whether the kept value changed.
    bool updatePenWidth(std::int32_t value) { return setLimited(penWidth, value); }
    bool updatePressure(bool on)
    {
        const bool old = penPressure.get();
        penPressure.set(on);
        return old != on;
    }
    bool updateChangeColorPixels(std::int32_t value) { return setLimited(changeColorPixels, value); }
    bool updateChangeColorMode(std::int32_t value) { return setLimited(changeColorMode, value); }

    DataColor line{this, QStringLiteral("lineColor"), SIMD::Bgr24u::fromRgb(0, 0, 0)};
    DataColor paint{this, QStringLiteral("paintColor"), SIMD::Bgr24u::fromRgb(0, 0, 0)};
    DataColor select{this, QStringLiteral("selectColor"), SIMD::Bgr24u::fromRgb(255, 255, 255)};
    // Transparent (no colour) until one is chosen.
    DataColor bg{this, QStringLiteral("bgColor"), SIMD::Bgr24u::none()};

    DataMinMaxT<std::int32_t> canvas{this, QStringLiteral("canvas"), CanvasPaint, CanvasLine, CanvasOther};
    DataMinMaxT<std::int32_t> mode{this, QStringLiteral("mode"), ModeFinishing, ModeFinishing, ModeTransparent};
    // The tool command of the current tool (the bucket at first start).
    DataT<std::int32_t> toolCommand{this, QStringLiteral("toolCommand"), 32856};

    // Pixels; shared by the solid brush and the colour pencil.
    DataMinMaxT<std::int32_t> penWidth{this, QStringLiteral("penWidth"), 3, 1, 500};
    _DataBool penPressure{this, QStringLiteral("penPressure"), true};
    // Pixels; the stamp set reads 1 .. 15.
    DataMinMaxT<float> pencilDiameter{this, QStringLiteral("pencilDiameter"), 2.0f, 1.0f, 15.0f};
    // From hard (minimum) to soft (maximum); the stamp set points at the
    // value and both limits.
    DataMinMaxT<std::int32_t> pencilBlur{this, QStringLiteral("pencilBlur"), 0, 0, 16};
    _DataBool pencilPressure{this, QStringLiteral("pencilPressure"), true};
    // The pens and the pencil erase instead of drawing.
    _DataBool erase{this, QStringLiteral("erase"), false};

    DataMinMaxT<std::int32_t> changeColorMode{this, QStringLiteral("changeColorMode"), ChangeAll, ChangeAll,
                                              ChangeAtMost};
    // 0 and small counts stay reachable: a region of at most 0 pixels
    // changes nothing, one of at least 0 every region.
    DataMinMaxT<std::int32_t> changeColorPixels{this, QStringLiteral("changeColorPixels"), 100, 0, 1000000};

    // Pasting: which pixels of the clipboard image a paste layer keeps (0
    // everything, 1 paint colours only, 2 trace lines only), whether a paste
    // skips transparent pixels and respects the mask mode, and the paste
    // layer's opacity in percent.
    DataMinMaxT<std::int32_t> pasteFilter{this, QStringLiteral("pasteFilter"), 0, 0, 2};
    _DataBool compositePaste{this, QStringLiteral("compositePaste"), true};
    DataMinMaxT<std::int32_t> pasteOpacity{this, QStringLiteral("pasteOpacity"), 50, 0, 100};

    // Mirrors of the edited image's mask mode (0 protection on, 1 off, 2
    // inverted) and selection state (0 on, 1 off), run-time only; the select
    // mode of the region tools (0 new, 1 add, 2 subtract, 3 from outside, 4
    // intersect, 5 exclusive or).
    DataMinMaxT<std::int32_t> maskMode{nullptr, QStringLiteral("maskMode"), 1, 0, 2};
    DataMinMaxT<std::int32_t> selectionOff{nullptr, QStringLiteral("selectionOff"), 0, 0, 1};
    DataMinMaxT<std::int32_t> selectMode{this, QStringLiteral("selectMode"), 0, 0, 5};

    // A pen stroke is being delivered (run-time only, never stored).
    DataT<bool> penStroke{nullptr, QStringLiteral("penStroke"), false};

private:
    static bool setLimited(DataMinMaxT<std::int32_t>& item, std::int32_t value)
    {
        const std::int32_t old = item.get();
        item.set(value);
        return item.get() != old;
    }
};

} // namespace Kestrova::Property
