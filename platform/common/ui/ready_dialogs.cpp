/*
 * Runs two small dialogs: one edits two colours through swatch buttons, the other a pixel count
 * and a direction. In LineAddDlg a click goes through the message map to choose, which asks the
 * hook or QColorDialog, writes the public colour field and has showSwatch redraw the button.
 * SelectResizeDlg keeps its values in members that DoDataExchange moves to and from the controls.
 */
#include "common/ui/ready_dialogs.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace Kestrova {

namespace {

// Holds the hook for the whole process, built on the first call; empty means that choose opens
// QColorDialog.
LineAddDlg::ColorChooser& chooser()
{
    static LineAddDlg::ColorChooser c;
    return c;
}

} // namespace

// Hands back the former hook, so a caller can put it back afterwards.
LineAddDlg::ColorChooser LineAddDlg::setColorChooser(ColorChooser c) { return std::exchange(chooser(), std::move(c)); }

const MessageMap* LineAddDlg::GetMessageMap() const
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&LineAddDlg::OnLineColor>(IDC_LINE_COLOR),
        onCommand<&LineAddDlg::OnEraseColor>(IDC_ERASE_COLOR),
    };
    // Links to CDialog's map, where messages other than these two clicks are looked up.
    static constexpr MessageMap map{&CDialog::GetThisMessageMap, entries};
    return &map;
}

bool LineAddDlg::OnInitDialog()
{
    showSwatch(IDC_LINE_COLOR, lineColor);
    showSwatch(IDC_ERASE_COLOR, eraseColor);
    return true;
}

void LineAddDlg::showSwatch(UINT id, SIMD::Bgr24u colour)
{
    auto* button = item<CButton>(id);
    if (!button)
        return;
    // The painter's block must end before the pixmap goes into the icon. A one-pixel pen draws one
    // pixel beyond a rectangle's width and height, so the 40 x 10 frame is drawn as 39 x 9 to keep
    // its right and bottom edges inside.
    QPixmap swatch(40, 10);
    swatch.fill(QColor(colour.red(), colour.green(), colour.blue()));
    {
        QPainter p(&swatch);
        p.setPen(Qt::darkGray);
        p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    }
    button->button()->setIcon(QIcon(swatch));
    button->button()->setIconSize(swatch.size());
    button->button()->setToolTip(
        QStringLiteral("R %1 G %2 B %3").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

// The colour is a reference to the dialog's own field, so a choice is stored at once; a cancelled
// chooser leaves field and swatch as they were.
void LineAddDlg::choose(SIMD::Bgr24u& colour, UINT id)
{
    const QString title = id == IDC_LINE_COLOR ? QStringLiteral("線の色") : QStringLiteral("消去色");
    std::optional<SIMD::Bgr24u> chosen;
    if (chooser()) {
        chosen = chooser()(colour, title);
    } else {
        const QColor c = QColorDialog::getColor(QColor(colour.red(), colour.green(), colour.blue()), widget(), title);
        if (c.isValid())
            chosen = SIMD::Bgr24u::fromRgb(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
    }
    if (!chosen)
        return;
    colour = *chosen;
    showSwatch(id, colour);
}

bool SelectResizeDlg::OnInitDialog()
{
    // Replaces the default range 0..100 before the edit is attached; keep it equal to the limits
    // in DoDataExchange.
    pixelField_.setIntegerRange(1, 1000);
    pixelField_.attach(item<CEdit>(IDC_PIXEL));
    return true;
}

void SelectResizeDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PIXEL, pixel_);
    DDV_MinMaxInt(dx, pixel_, 1, 1000);
    // The index counts from IDC_EXPAND: 0 is expand, 1 is shrink, as IsExpand and setExpand have
    // it.
    DDX_Radio(dx, IDC_EXPAND, side_);
}

} // namespace Kestrova
