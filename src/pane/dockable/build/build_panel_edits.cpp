// The build pane's grid edits: a committed property goes, by the grid and
// the current effect kind, through a chain of links that each own a few
// property numbers. A link checks the value's range (a refused value
// changes nothing and the refresh shows the stored one again), records the
// current step, calls the guarded setter and records a new step when the
// setter changed something. An accepted edit restarts the grid's refresh.
#include "pane/dockable/build/build_panel.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/strings/string_table.h"
#include "dialog/build/build_options.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel_private.h"

#include "resource_ids.h"
#include <limits>

namespace Kestrova {

namespace {

// Turns a property changed in either grid into a change of the settings. OnPropertyChanged passes
// the grid's id and the property to RouteGridEdit, which picks EffectGridEdit or editColorEntry.
// Both find the setter by the number stored in the property, so these numbers must match the ones
// given out when the grids are built. Their result says whether the grid needs a refresh, which a
// timer then does after the edit has returned. Snapshots are recorded around the setter, never for
// a value out of range.
constexpr const char* sourceName = "src\\pane\\dockable\\build\\BuildPanel";

ErrorSite site(int line) { return ErrorSite{sourceName, line, QString(), QString()}; }

// Upper bound for values with no limit of their own. The lower bound still applies, so with
// number(0, noLimit, ...) a negative value is refused.
constexpr int noLimit = std::numeric_limits<int>::max();

// The links of the effect grid's chain. None ends a chain and owns no properties.
enum class Link { Convert, Line, Gaussian, MotionBlur, Gradient, Select, Noise, Texture, None };

// One edit in the effect grid, made for a single call of run. The layer row is read once at
// construction, so all links test and change the same row.
class EffectGridEdit {
public:
    EffectGridEdit(BuildPanelPrivate& d, CMFCPropertyGridProperty* p) : d_(d), p_(p), row_(d.currentLayerRow) {}

    // Walks the chain from link until one of them handles the property. Each link must pass
    // entered before its numbers are looked at, so the chain also ends where the row fails the
    // next link's test. Number 26 on a Gaussian layer passes Gaussian, Gradient and Select, then
    // is handled by Noise. The result is true when the grid should be refreshed.
    bool run(Link link)
    {
        while (link != Link::None) {
            if (!entered(link))
                return false;
            // An empty result means the number is not this link's and the chain goes on. A
            // contained false ends the chain too, because the number was found but nothing
            // changed.
            std::optional<bool> handled = own(link);
            if (handled)
                return *handled;
            link = next(link);
        }
        return false;
    }

private:
    const Property::BuildSection* section() const { return d_.data ? d_.data->section() : nullptr; }

    bool entered(Link link) const
    {
        const Property::BuildSection* s = section();
        // Conditions shared by all links. The pointer tests must stay in front, since the later
        // calls use data, options and section without asking again.
        if (!p_ || !d_.data || !d_.data->options() || !d_.data->options()->HasSelectedSettings() ||
            !d_.data->IsEditable() || !s)
            return false;
        switch (link) {
        case Link::Convert: return s->isConvertEffect(row_);
        case Link::Line: return s->isLineEffect(row_);
        case Link::Noise: return s->isNoiseEffect(row_);
        // This link and the four like it also require isSelectEffectOK for the row; Convert, Line
        // and Noise test only the effect.
        case Link::Gaussian: return s->isGaussianEffect(row_) && s->isSelectEffectOK(row_);
        case Link::MotionBlur: return s->isMotionBlurEffect(row_) && s->isSelectEffectOK(row_);
        case Link::Gradient: return s->isGradientEffect(row_) && s->isSelectEffectOK(row_);
        case Link::Select: return s->isSelectEffect(row_) && s->isSelectEffectOK(row_);
        case Link::Texture: return s->isTextureEffect(row_) && s->isSelectEffectOK(row_);
        case Link::None: break;
        }
        return false;
    }

    static Link next(Link link)
    {
        // Several effects carry the gradient, source and noise properties, so their chains run
        // together: Gaussian, MotionBlur and Texture lead to Gradient, then Select, then Noise.
        // Convert goes straight to Noise, where every chain ends.
        switch (link) {
        case Link::Convert: return Link::Noise;
        case Link::Line: return Link::Select;
        case Link::Gaussian:
        case Link::MotionBlur:
        case Link::Texture: return Link::Gradient;
        case Link::Gradient: return Link::Select;
        case Link::Select: return Link::Noise;
        default: return Link::None;
        }
    }

    // A number in [low, high] through setter.
    template <class T>
    bool number(int low, int high, bool (BuildPanelData::*setter)(int, const T&))
    {
        const int v = p_->GetValue().toInt();
        // A value out of range returns true without recording a step or calling the setter. True
        // still brings the refresh, which puts the stored value back in place of the typed one: an
        // angle of 361 is dropped, while 360 is stored.
        if (v < low || v > high)
            return true;
        return commit([&] { return (d_.data->*setter)(row_, T(v)); });
    }
    bool toggle(bool (BuildPanelData::*setter)(int, const bool&))
    {
        // A switch has no range to check, so it goes directly to recording and setting. When the
        // setter reports no change, no new step is recorded and no refresh follows.
        d_.owner->RecordSnapshot(false);
        const bool on = p_->GetValue().toBool();
        if (!(d_.data->*setter)(row_, on))
            return false;
        d_.owner->RecordSnapshot(true);
        return true;
    }
    template <class Setter>
    bool commit(Setter&& setter)
    {
        // The state before the change has to be recorded before the setter runs, or undo would
        // have nothing to return to. The second record is made only after a setter that returned
        // true.
        d_.owner->RecordSnapshot(false);
        if (!setter())
            return false;
        d_.owner->RecordSnapshot(true);
        return true;
    }

    // The link's own numbers: handled (true/false), or nothing to pass on.
    std::optional<bool> own(Link link)
    {
        using D = BuildPanelData;
        // The number given to the property when the grid was built. Group headings have numbers
        // too, such as 1, 6, 25 and 29, but no link lists them.
        const auto id = p_->GetData();
        switch (link) {
        case Link::Gaussian:
            if (id == 35)
                return number(0, 32767, &D::SetGaussianRadius);
            break;
        case Link::MotionBlur:
            switch (id) {
            case 36: return number(0, 32767, &D::SetMotionBlurDim);
            case 37: return number(-360, 360, &D::SetMotionBlurAngle);
            case 38: return toggle(&D::SetMotionBlurUnidirectional);
            }
            break;
        case Link::Gradient:
            switch (id) {
            case 28: return toggle(&D::SetHasGradient);
            case 30: return number(-360, 360, &D::SetGradientAngle);
            case 31: return toggle(&D::SetGradientAreaStart);
            case 32: return toggle(&D::SetGradientAreaSeparate);
            case 33: return number(0, noLimit, &D::SetGradientAreaMin);
            case 34: return number(0, 100, &D::SetGradientAreaLast);
            }
            break;
        case Link::Select:
            switch (id) {
            case 2: return number(0, 255, &D::SetSelectColorR);
            case 3: return number(0, 255, &D::SetSelectColorG);
            case 4: return number(0, 255, &D::SetSelectColorB);
            case 5: return toggle(&D::EnableSelectDstColor);
            case 7: return number(0, 255, &D::SetSelectDstColorR);
            case 8: return number(0, 255, &D::SetSelectDstColorG);
            case 9: return number(0, 255, &D::SetSelectDstColorB);
            case 10: return number(0, 255, &D::SetSelectOpacity);
            case 11: return number(-500, 500, &D::SetSelectExpand);
            case 12: return toggle(&D::SetHasSelect);
            case 13: return toggle(&D::SetSelectBackground);
            }
            break;
        case Link::Noise:
            switch (id) {
            case 24: return toggle(&D::SetHasNoise);
            case 26: return number(0, 1000, &D::SetNoiseRange);
            case 27: return number(0, 4, &D::SetNoiseChannel);
            }
            // Noise is the last link, so an unknown number ends here with false and is not passed
            // on.
            return false;
        case Link::Texture:
            switch (id) {
            case 39: return texturePath();
            case 40: return toggle(&D::SetTextureAlpha);
            case 41: return toggle(&D::SetTextureAreaSelect);
            case 42: return texturePosition();
            }
            break;
        default: break;
        }
        return std::nullopt;
    }

    bool texturePath()
    {
        const fos::wpath_class path(p_->GetValue().toString());
        // The file is looked up through TextureFile, but the path is stored as it was entered. An
        // unreadable file brings a message and returns true, so the refresh shows the stored path
        // again.
        if (!IsTextureReadable(d_.data->TextureFile(path))) {
            ShowMessageBox(LoadStringToWstr(IDS_IMAGE_UNREADABLE) + QStringLiteral(" : \n") + path.toQString() + u'\n' +
                               LoadStringToWstr(IDS_IMAGE_FORMAT_FOR_COLOR_PANE),
                           0, 0, 0, QPoint(0, 0));
            return true;
        }
        return commit([&] { return d_.data->SetTexturePath(row_, path); });
    }

    bool texturePosition()
    {
        const QString name = p_->GetValue().toString();
        // The property holds the alignment's name, and its index in alignmentNames becomes the
        // PosID: the third name gives 2. A name not found stores nothing and returns true, so the
        // stored choice comes back.
        for (std::size_t k = 0; k < d_.alignmentNames.size(); ++k)
            if (d_.alignmentNames[k] == name)
                return commit([&] { return d_.data->SetTexturePos(row_, Property::TextureParam::PosID(int(k))); });
        return true;
    }

    BuildPanelPrivate& d_;
    CMFCPropertyGridProperty* p_;
    int row_;
};

// The colour grid's links call the section directly, after recording the
// current step and testing that the file may be changed.
bool editColorEntry(BuildPanelPrivate& d, CMFCPropertyGridProperty* p)
{
    Property::BuildSection* s = d.data ? d.data->section() : nullptr;
    const int i = d.currentLayerRow, j = d.currentColorRow;
    if (!p || !s)
        return false;
    const int v = p->GetValue().toInt();
    const auto id = p->GetData();
    // Filled in by the branch for the current kind and called only after all checks. The lambdas
    // capture locals by reference, so setter must not outlive this function.
    std::function<bool()> setter;
    if (d.currentKind == Property::EffectConvert) {
        if (!s->isConvertEffect(i) || !s->isConvertEffectOK(i, j))
            return false;
        if (v < 0 || v > 255)
            return true;
        using Set = bool (Property::BuildSection::*)(int, int, const std::uint8_t&);
        // Indexed by number minus 16: 16 to 18 are the source colour, 20 to 22 the target colour
        // and 23 its opacity. The empty place belongs to 19, the heading of the target group.
        static constexpr Set setters[] = {
            &Property::BuildSection::setConvertEffectSrcColorR, &Property::BuildSection::setConvertEffectSrcColorG,
            &Property::BuildSection::setConvertEffectSrcColorB, nullptr,
            &Property::BuildSection::setConvertEffectDstColorR, &Property::BuildSection::setConvertEffectDstColorG,
            &Property::BuildSection::setConvertEffectDstColorB, &Property::BuildSection::setConvertEffectDstOpacity};
        if (id < 16 || id > 23 || !setters[id - 16])
            return false;
        setter = [&, set = setters[id - 16]] { return (s->*set)(i, j, std::uint8_t(v)); };
    } else {
        if (!d.data->options() || !d.data->options()->HasSelectedSettings() || !s->isSelectEffect(i) ||
            !s->isSelectEffectOK(i, j))
            return false;
        switch (id) {
        case 2:
        case 3:
        case 4: {
            if (v < 0 || v > 255)
                return true;
            using Set = bool (Property::BuildSection::*)(int, int, const std::uint8_t&);
            // Indexed by number minus 2, so 3 picks the green setter.
            static constexpr Set setters[] = {&Property::BuildSection::setSelectEffectColorR,
                                              &Property::BuildSection::setSelectEffectColorG,
                                              &Property::BuildSection::setSelectEffectColorB};
            setter = [&, set = setters[id - 2]] { return (s->*set)(i, j, std::uint8_t(v)); };
            break;
        }
        case 11:
            if (v < -500 || v > 500)
                return true;
            setter = [&] { return s->setSelectEffectExpand(i, j, std::int32_t(v)); };
            break;
        default: return false;
        }
    }
    // Reached only with a known number and a value in range, so refused edits record nothing. The
    // false returned by a file that may not be changed, or by a setter without effect, brings no
    // refresh.
    d.owner->RecordSnapshot(false);
    if (!d.data->IsEditable() || !setter())
        return false;
    d.owner->RecordSnapshot(true);
    return true;
}

} // namespace

void BuildPanelPrivate::RouteGridEdit(UINT gridId, CMFCPropertyGridProperty* property)
{
    bool accepted = false;
    UINT_PTR timer = 0;
    if (gridId == 3146) {
        // The chain's first link for each kind, indexed by currentKind. Kind 5 starts at Select
        // and reaches Noise from there. The range test below must stay ahead of the lookup, and a
        // new kind needs both a place here and a wider test.
        static constexpr Link byKind[] = {Link::Convert,  Link::Line,   Link::Gaussian, Link::MotionBlur,
                                          Link::Gradient, Link::Select, Link::Texture};
        if (currentKind < 0 || currentKind > 6)
            return;
        accepted = EffectGridEdit(*this, property).run(byKind[currentKind]);
        timer = BuildPanelTimer::EffectGridEdited;
    } else if (gridId == 3147) {
        if (currentKind < 0 || currentKind > 6)
            return;
        accepted = editColorEntry(*this, property);
        timer = BuildPanelTimer::ColorGridEdited;
    }
    // The refresh waits for a timer because it clears the grid, and the edited property is still
    // in use during this call. An unknown grid id leaves accepted false, so timer 0 is never
    // started.
    if (accepted)
        RestartTimer(timer, 10);
}

LRESULT BuildPanel::OnPropertyChanged(WPARAM gridId, LPARAM property)
{
    // The message carries the property as a plain number, so it is cast back to a pointer here and
    // used only during this call. The answer is 1 whatever came of the edit.
    RunInErrorLadderBox(site(__LINE__), [&] {
        d_->RouteGridEdit(UINT(gridId), reinterpret_cast<CMFCPropertyGridProperty*>(property));
    });
    return 1;
}

} // namespace Kestrova
