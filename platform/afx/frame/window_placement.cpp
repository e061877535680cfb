/*
 * Turns a frame's normal rectangle and show state into two values under a settings key, and back.
 * Writing formats the rectangle as text; reading parses that text and gives a placement only when
 * both values are present and valid. Fitting the rectangle to the screens is a separate step: read
 * returns the stored coordinates as they are, so a caller passes them through onScreen with the
 * current screens.
 */
#include "afx/frame/window_placement.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

const QString rectName = QStringLiteral("MainWindowRect");
const QString showName = QStringLiteral("ShowCmd");

// Squared distance between the centres of two rectangles.
long long centreDistance(const QRect& a, const QRect& b)
{
    const QPoint d = a.center() - b.center();
    // Widened before multiplying, since the square of a distance above 46340 pixels overflows an
    // int.
    return static_cast<long long>(d.x()) * d.x() + static_cast<long long>(d.y()) * d.y();
}

} // namespace

QRect WindowPlacement::onScreen(const QRect& normal, const std::vector<QRect>& screens)
{
    // One shared pixel is enough to leave the rectangle alone, even if most of it lies outside.
    // With no screens there is nothing to fit to.
    if (screens.empty() ||
        std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) { return screen.intersects(normal); }))
        return normal;
    const QRect* nearest = &screens.front();
    long long best = std::numeric_limits<long long>::max();
    for (const QRect& screen : screens)
        if (const long long distance = centreDistance(screen, normal); distance < best) {
            best = distance;
            nearest = &screen;
        }
    // Shrinking first keeps each upper bound below from falling under its lower one, which
    // std::clamp requires. For a screen 0,0,1920,1040 and a rectangle 2500,100,800,600, x is
    // clamped to 0..1120 and becomes 1120, while y stays 100.
    const QSize size = normal.size().boundedTo(nearest->size());
    const int x = std::clamp(normal.x(), nearest->left(), nearest->left() + nearest->width() - size.width());
    const int y = std::clamp(normal.y(), nearest->top(), nearest->top() + nearest->height() - size.height());
    return QRect(QPoint(x, y), size);
}

QString WindowPlacement::rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

std::optional<QRect> WindowPlacement::parseRect(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

bool WindowPlacement::write(CSettingsStore& store, const QString& key) const
{
    // Stops at the first failure, so a false result can leave the key with a new rectangle and the
    // old show value.
    return store.CreateKey(key) && store.Write(rectName, rectText(normal)) && store.Write(showName, showCommand);
}

std::optional<WindowPlacement> WindowPlacement::read(CSettingsStore& store, const QString& key)
{
    QString rect;
    int show = 0;
    if (!store.Open(key) || !store.Read(rectName, rect) || !store.Read(showName, show))
        return std::nullopt;
    const std::optional<QRect> normal = parseRect(rect);
    // Any other show value, a minimised one included, rejects the whole placement and not just the
    // show state.
    if (!normal || (show != SW_SHOWNORMAL && show != SW_SHOWMAXIMIZED))
        return std::nullopt;
    return WindowPlacement{*normal, show};
}
