// The drawing of the cut list's rows, and the timer that redraws rows awaiting their thumbnails.
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cutdatawnd_private.h"

#include "common/error/ladder.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "lib/simd/image/class/image_argb32.h"

#include <QAbstractItemView>
#include <QPainter>

namespace Kestrova {

using namespace CutList;

namespace {

// The view background colour (red in the low byte): white without a
// colour setting.
std::uint32_t viewBackground()
{
    const SIMD::Bgr24u stored = Property::theProp.toolOptions.bg.get();
    if (!stored.isColor())
        return 0xFFFFFFu;
    // Red 0x10, green 0x20 and blue 0x30 pack to 0x302010. toQColor and MakePatterns unpack in
    // this order, so the three must change together.
    return std::uint32_t(stored.red()) | std::uint32_t(stored.green()) << 8 | std::uint32_t(stored.blue()) << 16;
}
QColor toQColor(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
} // namespace

// Restarts the wait on each call, so a burst of rows drawn one after another leads to one tick
// after the last of them.
void CutDataWnd::StartRedrawTimer()
{
    StopRedrawTimer();
    timerId_ = SetTimer(redrawTimer, redrawMs);
}

void CutDataWnd::StopRedrawTimer()
{
    if (timerId_)
        KillTimer(timerId_);
    // Zero means no timer is running, which makes a second stop harmless.
    timerId_ = 0;
}

void CutDataWnd::OnTimer(UINT_PTR id)
{
    if (id != redrawTimer) {
        BaseDataWnd::OnTimer(id);
        return;
    }
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The queue is emptied into a local before any row is redrawn, because DrawRow queues a
        // cel again if its thumbnail is still not ready. Those entries must land in a fresh queue
        // for the next tick, not in the one being walked.
        const std::deque<std::int32_t> due = std::move(pending_);
        pending_.clear();
        // Makes the timer one-shot; DrawRow starts it again while a row is still waiting.
        StopRedrawTimer();
        ListCtrl& l = list();
        // The queue holds cel numbers, not rows, so a sort or rebuild in the meantime does not
        // redraw the wrong row. A cel that has left the list is simply not found.
        for (const std::int32_t cel : due)
            for (int i = 0; i < l.GetItemCount(); ++i)
                if (std::int32_t(l.GetItemData(i)) == cel) {
                    l.RedrawItems(i, i);
                    break;
                }
    });
}

// Keeps the two backdrops in the shared list state and makes them again only when the background
// colour or box size changes, or when a rebuild is pending.
void CutDataWnd::MakePatterns(const QSize& box)
{
    ListShared& s = shared();
    const std::uint32_t colour = viewBackground();
    if (!s.rebuilding && !s.checker.isNull() && !s.solid.isNull() && s.patternColour == colour && s.patternSize == box)
        return;
    // Stays set until both images exist, so a failed attempt is repeated at the next call instead
    // of being taken for a valid cache.
    s.rebuilding = true;
    s.checker = QImage();
    s.solid = QImage();
    ColorPair pair{};
    DeriveShadeColorsRGB(pair, std::uint8_t(colour & 0xFF), std::uint8_t((colour >> 8) & 0xFF),
                         std::uint8_t((colour >> 16) & 0xFF), 80);
    std::uint32_t first = 0, second = 0;
    PremultiplyColorPair(pair, first, second, true);
    // 16 x 16 tiles of premultiplied pixels, laid as brushes over the box.
    auto tileOf = [](auto paint) {
        QImage tile(16, 16, QImage::Format_ARGB32_Premultiplied);
        // Wraps the tile's own memory, so what paint writes appears directly in the returned
        // image.
        SIMD::Raster::ImageARGB32 pixels(tile.bits(), tile.bits() + tile.sizeInBytes(), int(tile.bytesPerLine()),
                                         SIMD::Size(16, 16), false);
        paint(pixels);
        return tile;
    };
    auto patternOf = [&](const QImage& tile) {
        QImage pattern(box, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared before painting.
        pattern.fill(Qt::transparent);
        QPainter p(&pattern);
        // The brush repeats the tile across the box: a width of 100 takes six whole tiles and 4
        // pixels of a seventh.
        p.fillRect(pattern.rect(), QBrush(tile));
        return pattern;
    };
    s.solid = patternOf(tileOf([&](SIMD::Raster::ImageARGB32& px) { px.source().fill(first); }));
    s.checker = patternOf(tileOf([&](SIMD::Raster::ImageARGB32& px) { px.fillCheckerSerial(first, second, 8); }));
    if (!s.checker.isNull() && !s.solid.isNull()) {
        s.patternColour = colour;
        s.patternSize = box;
        s.rebuilding = false;
    }
}

// Paints one row from back to front: background, thumbnail with its backdrop, waiting text, label,
// focus frame. The result is true only if the last step was reached; an invalid window, an empty
// rectangle or a cel outside the model's images gives false.
bool CutDataWnd::DrawRow(QPainter& painter, const QRect& rect, int item, bool hot, bool disabled)
{
    if (!valid() || rect.isEmpty())
        return false;
    ListCtrl& l = list();
    const auto cel = std::int32_t(l.GetItemData(item));
    if (cel < 0 || cel >= model_->ImageCount())
        return false;
    bool drawn = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const CutData::ImageEntry& entry = model_->GetImage(cel);
        QAbstractItemView* v = l.view();
        QWidget* w = v ? v->viewport() : l.widget();
        const QPalette& pal = w->palette();
        const bool selected = l.GetItemState(item, LVIS_SELECTED) != 0;
        // The caret row of a list that has the keyboard focus.
        const bool focus = l.GetItemState(item, LVIS_FOCUSED) != 0 && ListShowsFocusFrame(v);
        const bool themed = ThemedListItems();
        const int layout = model_->section->listLayout.get();
        const SIMD::Size& size = model_->thumbnail.sizes()[std::size_t(model_->section->thumbnailSize.get())];
        const QRect box(rect.left() + model_->thumbMargin.width(), rect.top() + model_->thumbMargin.height(),
                        size.width(), size.height());
        const ListItemState state = ListItemStateOf(disabled, hot, selected, v && v->hasFocus());
        // Background: in the theme the item panel of the row's state.
        if (themed) {
            DrawListItemState(painter, rect, state, selected, w);
        } else {
            if (selected)
                painter.fillRect(rect, pal.highlight());
            painter.setPen(pal.text().color());
            // A one-pixel pen draws an outline one pixel wider and higher than its rectangle, so
            // it is shrunk to keep the right and bottom edges inside this row.
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
        // Thumbnail over its backdrop.
        std::int64_t time = 0;
        const CImage* image = model_->GetThumbnailImage(cel, time);
        // The picture is current only if its recorded time equals the file's. An outdated one is
        // still drawn below, so the row does not go blank while its replacement is made.
        bool current = image && !image->IsNull() && time == model_->FileTime(entry.path);
        if (image && !image->IsNull()) {
            const QImage& picture = image->image();
            // Centres the picture: one 56 high in a box 80 high starts 12 below the box's top.
            const QRect at(box.left() + (box.width() - picture.width()) / 2,
                           box.top() + (box.height() - picture.height()) / 2, picture.width(), picture.height());
            if (pal.base().color() != Qt::white && !selected)
                painter.fillRect(at, Qt::white);
            MakePatterns(box.size());
            // The pattern is as large as the box, and only a part the size of the picture is
            // copied, so one cached pattern serves pictures of different proportions.
            const QImage& pattern = model_->section->imageKind.get() != 0 ? shared().checker : shared().solid;
            if (!pattern.isNull())
                painter.drawImage(at.topLeft(), pattern, QRect(QPoint(0, 0), at.size()));
            else
                painter.fillRect(at, toQColor(viewBackground()));
            painter.drawImage(at.topLeft(), picture);
        }
        if (!current) {
            painter.setPen(toQColor(viewBackground()));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            // A file that could not be made into a thumbnail waits for a
            // new write time instead of asking again every half second.
            if (!model_->thumbnail.HasFailed(entry.path)) {
                // These three calls form the waiting loop: thumbnail work is started, the cel is
                // queued and the timer set. Its tick redraws the row, which comes back here until
                // the times match or the file is recorded as failed.
                model_->StartThumbnails();
                pending_.push_back(cel);
                StartRedrawTimer();
                painter.setFont(smallFont_);
                const QFontMetrics fm(smallFont_);
                // Each line is shortened by itself, since elidedText works on a single line; the
                // label below is handled alike.
                QStringList lines = updatingText_.split(u'\n');
                for (QString& line : lines)
                    line = fm.elidedText(line, Qt::ElideRight, box.width());
                const QString text = lines.join(u'\n');
                const QRect need = fm.boundingRect(box, Qt::AlignHCenter | Qt::AlignTop, text);
                // Text 30 high in a box of 80 starts 25 down. If it is taller than the box the
                // offset turns negative, and the intersections below keep the fill and the text
                // inside.
                const QRect textRect(box.left(), box.top() + (box.height() - need.height()) / 2, box.width(),
                                     need.height());
                painter.fillRect(textRect.intersected(box), pal.base());
                painter.setPen(pal.text().color());
                painter.drawText(textRect.intersected(box), Qt::AlignHCenter | Qt::AlignTop, text);
            }
        }
        // Label beside (layouts 0 and 2) or under (layout 1) the thumbnail.
        QRect label = rect;
        if (layout == 1)
            label.setTop(rect.top() + size.height());
        else
            label.setLeft(rect.left() + size.width());
        QString text = l.GetItemText(item, 0);
        // The item text carries its own line-break marker, which must become a newline before the
        // split below.
        text.replace(lineBreak, QStringLiteral("\n"));
        const QFont font = v ? v->font() : l.widget()->font();
        painter.setFont(font);
        const QFontMetrics fm(font);
        QStringList lines = text.split(u'\n');
        for (QString& line : lines)
            line = fm.elidedText(line, Qt::ElideRight, label.width());
        text = lines.join(u'\n');
        const QRect need = fm.boundingRect(label, Qt::AlignHCenter | Qt::AlignTop, text);
        if (!need.isEmpty()) {
            const QRect centred(label.left(), label.top() + (label.height() - need.height()) / 2, label.width(),
                                need.height());
            painter.setPen(ListItemTextColor(state, selected, pal));
            painter.drawText(centred, Qt::AlignHCenter | Qt::AlignTop, text);
        }
        // Drawn last so that neither the background nor the thumbnail covers it.
        if (focus)
            DrawListFocusFrame(painter, rect, pal);
        drawn = true;
    });
    return drawn;
}

} // namespace Kestrova
