// The X server's view of a test's windows on the xcb platform: the window
// a widget is known by, where it stands in the screen's stacking order and
// where on the screen its own area lies. Off xcb there is no X connection
// and these answer 0, -1 and an empty rectangle.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Kestrova::Test {

inline xcb_connection_t* xcbConnection()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window the X server knows a widget's window by.
inline xcb_window_t xWindow(const QWidget* widget)
{
    const QWindow* handle = widget->window()->windowHandle();
    return handle ? xcb_window_t(handle->winId()) : 0;
}

// Where widget's window stands in the X screen's stacking order (the window
// manager's frame around it, a child of the root window): its index among
// the root's children, bottom to top; -1 when it is not found.
inline int stackingIndex(const QWidget* widget)
{
    xcb_connection_t* connection = xcbConnection();
    xcb_window_t window = xWindow(widget);
    if (!connection || !window)
        return -1;
    const auto tree = [connection](xcb_window_t of) {
        return std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)>(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, of), nullptr), &std::free);
    };
    xcb_window_t root = 0;
    for (;;) {
        const auto up = tree(window);
        if (!up)
            return -1;
        root = up->root;
        if (up->parent == root || up->parent == 0)
            break;
        window = up->parent;
    }
    const auto top = tree(root);
    if (!top)
        return -1;
    const xcb_window_t* children = xcb_query_tree_children(top.get());
    for (int i = 0; i < xcb_query_tree_children_length(top.get()); ++i)
        if (children[i] == window)
            return i;
    return -1;
}

// Where widget's window lies on the screen as the X server has it (its own
// area, without the window manager's frame); empty when it is not found.
inline QRect xPlace(const QWidget* widget)
{
    xcb_connection_t* connection = xcbConnection();
    const xcb_window_t window = xWindow(widget);
    if (!connection || !window)
        return {};
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!geometry)
        return {};
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!at)
        return {};
    return {at->dst_x, at->dst_y, geometry->width, geometry->height};
}

} // namespace Kestrova::Test
