#include "common/property/window_location.h"

#include "afx/frame/window_placement.h"
#include "afx/wnd/wnd.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <vector>

namespace Kestrova::Property {

std::optional<QRect> parseWindowLocation(const QString& text)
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

QString formatWindowLocation(const QRect& rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

bool loadWindowLocation(CWnd& wnd, const QString& location, int showCommand)
{
    QWidget* window = wnd.widget();
    const std::optional<QRect> rect = parseWindowLocation(location);
    if (window == nullptr || !rect)
        return false;
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    window->setGeometry(screens.empty() ? *rect : WindowPlacement::onScreen(*rect, screens));
    if (showCommand != 0)
        wnd.ShowWindow(true);
    return true;
}

void saveWindowLocation(const CWnd& wnd, DataT<QString>& location)
{
    const QWidget* window = wnd.widget();
    if (window == nullptr)
        return;
    const QRect normal = window->isMaximized() || window->isMinimized() ? window->normalGeometry() : window->geometry();
    if (normal.width() > 0 && normal.height() > 0)
        location.set(formatWindowLocation(normal));
}

} // namespace Kestrova::Property
