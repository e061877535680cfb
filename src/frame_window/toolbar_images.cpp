/*
 * Fills toolbar image lists from the strips of an icon library and lays the bars out to match.
 * LoadToolBarImages serves one bar and lays it out itself. LoadSharedToolBarImages joins the
 * strips of several bars into one pair of lists and leaves the layout to a later LayOutToolBars.
 * Normal and disabled images are loaded in the same bar order, so that an index stands for the
 * same button in both lists.
 */
#include "frame_window/toolbar_images.h"

#include "afx/res/resources.h"
#include "common/property/main.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace Kestrova {

namespace {

// Adds the images of a strip (square images of the strip's height) to a
// list, after emptying it unless append is set; answers the index of the
// first added image, or -1 for a null strip.
int addStrip(CMFCToolBarImages& list, const QImage& strip, bool append)
{
    if (strip.isNull() || strip.height() <= 0)
        return -1;
    const int side = strip.height();
    // A list has one image size, so a strip of another height replaces the list even when append
    // is set, and its first index is then 0.
    const bool adding = append && list.IsValid() && list.GetImageSize().cx == side;
    // The count has to be read before Load adds to it.
    const int first = adding ? list.GetCount() : 0;
    list.SetImageSize(CSize{side, side});
    list.Load(strip, adding);
    return first;
}

bool darkTheme() { return Property::SetUpData::IsWindowDarkFase(); }

// With recalcFrame false the bar is resized without the frame's layout, which LayOutToolBars then
// runs once for each frame.
void relayout(ToolBarBase& bar, bool recalcFrame = true)
{
    bar.AdjustSizeImmediate(recalcFrame);
    bar.AdjustLayout();
}

} // namespace

bool LoadToolBarImages(ToolBarBase* bar, const IconDLL& icons, bool append, CMFCToolBarImages* normal,
                       CMFCToolBarImages* disabled)
{
    if (!bar || !normal || !disabled)
        return false;
    const QImage strip = icons.LoadBitmap(bar->GetIDR());
    if (strip.isNull())
        return false;
    const QImage off = icons.LoadBitmap(bar->GetIDB());
    if (off.isNull())
        return false;
    // Both strips are in hand by now, so a missing one has already returned with the two lists
    // unchanged.
    addStrip(*normal, strip, append);
    addStrip(*disabled, off, append);
    if (darkTheme())
        ToolBarBase::ChangeImagesBackWhite(bar, *normal);
    relayout(*bar);
    return true;
}

bool LoadSharedToolBarImages(const std::vector<ToolBarBase*>& bars, const IconDLL& icons, CMFCToolBarImages* normal,
                             CMFCToolBarImages* disabled)
{
    if (!normal || !disabled)
        return false;
    // The strips are put side by side once: replacing with the first and
    // appending the others gives the same lists without copying them again
    // for every bar.
    std::vector<QImage> strips, offStrips;
    std::map<UINT, int> firstImages;
    int images = 0;
    for (ToolBarBase* bar : bars) {
        // programToolBars gives null for a bar that is no ToolBarBase; one such bar refuses the
        // whole set.
        if (!bar)
            return false;
        QImage strip = icons.LoadBitmap(bar->GetIDR());
        QImage off = strip.isNull() ? QImage() : icons.LoadBitmap(bar->GetIDB());
        // The height must equal the icon size because joined copies exactly that many rows from
        // every strip.
        if (strip.isNull() || off.isNull() || strip.height() != icons.iconSize || off.height() != icons.iconSize)
            return false;
        // The strip follows the bar's resource layout, separators left out.
        const auto& layouts = AfxResources().toolbars;
        if (const auto layout = layouts.find(bar->GetIDR()); layout != layouts.end()) {
            // images counts the icons of the bars before this one. If the first strip holds 5
            // icons, a second bar with a button, a separator and a button gets indices 5 and 6.
            int index = images;
            for (UINT command : layout->second.buttons)
                if (command != 0)
                    firstImages.emplace(command, index++);
        }
        images += strip.width() / icons.iconSize;
        // ARGB32 has four bytes to a pixel, which the byte counts in joined rely on.
        strips.push_back(strip.convertToFormat(QImage::Format_ARGB32));
        offStrips.push_back(off.convertToFormat(QImage::Format_ARGB32));
    }
    if (strips.empty())
        return true;
    const auto joined = [&](const std::vector<QImage>& parts) {
        QImage all(images * icons.iconSize, icons.iconSize, QImage::Format_ARGB32);
        all.fill(Qt::transparent);
        std::size_t offset = 0;
        for (const QImage& part : parts) {
            // Whole icons are copied: at icon size 16 a strip 80 pixels wide gives 5 * 16 * 4 =
            // 320 bytes a row, and one of 85 pixels gives the same.
            const std::size_t bytes = std::size_t(part.width() / icons.iconSize) * std::size_t(icons.iconSize) * 4;
            for (int y = 0; y < icons.iconSize; ++y)
                std::memcpy(all.scanLine(y) + offset, part.constScanLine(y), bytes);
            offset += bytes;
        }
        return all;
    };
    // The lists are first touched here, after every bar has passed its checks, so a refusal above
    // leaves them as they were.
    normal->SetImageSize(icons.imageSize);
    normal->Load(joined(strips));
    disabled->SetImageSize(icons.imageSize);
    disabled->Load(joined(offStrips));
    // No bar is named because the list belongs to all of them.
    if (darkTheme())
        ToolBarBase::ChangeImagesBackWhite(nullptr, *normal);
    // The indices count within the joined list, so they are registered as default images just when
    // that list is the one CMFCToolBar shares.
    if (normal == &CMFCToolBar::GetImages())
        for (const auto& [command, index] : firstImages)
            CMFCToolBar::SetDefaultImage(command, index);
    return true;
}

void LayOutToolBars(const std::vector<ToolBarBase*>& bars)
{
    // The frames lay their bars out once, after the last bar.
    std::vector<CFrameWnd*> frames;
    for (ToolBarBase* bar : bars) {
        if (!bar)
            continue;
        relayout(*bar, false);
        if (CFrameWnd* frame = bar->frame(); frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    for (CFrameWnd* frame : frames)
        frame->RecalcLayout();
}

std::vector<ToolBarBase*> programToolBars(const std::vector<CMFCToolBar*>& bars)
{
    std::vector<ToolBarBase*> out;
    out.reserve(bars.size());
    // Bars of another class stay in the list as null, so entry i still belongs to bar i;
    // LayOutToolBars skips them.
    for (CMFCToolBar* bar : bars)
        out.push_back(dynamic_cast<ToolBarBase*>(bar));
    return out;
}

} // namespace Kestrova
