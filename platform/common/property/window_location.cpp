#include "common/property/window_location.h"

#include "afx/frame/window_placement.h"
#include "afx/wnd/wnd.h"

#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace Kestrova::Property {

bool loadWindowLocation(CWnd& wnd, const QString& location, int showCommand)
{
    QWidget* window = wnd.widget();
    const std::optional<QRect> rect = WindowPlacement::parseRect(location);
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
        location.set(WindowPlacement::rectText(normal));
}

} // namespace Kestrova::Property
