// Boxes and menus over the main window on a real X display: every window
// of the default visual is on the screen's default colormap, so a capture
// that reads the screen window by window through their colormaps (as xwd
// does) reads them as shown, and the screen shows them painted as soon as
// they are exposed. The offscreen platform has no colormaps: the windows are
// shown by a child on the X11 platform, on an Xvfb of the test's own (never
// the session's display); without Xvfb the test is skipped.
#include "afx/app/winapp.h"
#include "afx/wnd/default_colormap.h"

#include "support/child_job.h"
#include "support/scoped_variable.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int exposeWaitMs = 120000;

xcb_connection_t* qtConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

const xcb_screen_t* firstScreen(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data; }

// Whether the server has done every request Qt sent before (one round trip
// on Qt's own connection, whose requests the server runs in order).
void syncWithServer(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

// What is wrong with the window as a capture reads it: its colormap, or a
// screen that shows nothing but black where it lies. Empty when nothing.
std::string fault(const char* what, QWindow* window)
{
    xcb_connection_t* c = qtConnection();
    syncWithServer(c);
    const xcb_screen_t* screen = firstScreen(c);
    const auto id = xcb_window_t(window->winId());
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    if (!attributes)
        return std::string(what) + ": no attributes";
    const bool defaultVisual = attributes->visual == screen->root_visual;
    const bool defaultColormap = attributes->colormap == screen->default_colormap;
    std::free(attributes);
    if (defaultVisual && !defaultColormap)
        return std::string(what) + ": a colormap of its own";
    // The screen where the window lies, read from the root as shown.
    const QRect area = window->geometry();
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(area.x()),
                                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
                            nullptr);
    if (!image)
        return std::string(what) + ": no image";
    const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
    const int count = xcb_get_image_data_length(image) / 4;
    bool painted = false;
    for (int i = 0; i < count && !painted; ++i)
        painted = (pixels[i] & 0xFFFFFFu) != 0;
    std::free(image);
    return painted ? std::string() : std::string(what) + ": black on the screen";
}

QWindow* exposed(QWidget* widget)
{
    return QTest::qWaitForWindowExposed(widget, exposeWaitMs) ? widget->windowHandle() : nullptr;
}

// The main window, the framework's message box over it (run modally, as
// callers run it), and a menu with its submenu open over it.
CELVANE_CHILD_JOB(BoxesAndMenusOverTheMainWindow)
{
    if (!qtConnection()) {
        std::fprintf(stderr, "not on the X11 platform\n");
        return 1;
    }
    DefaultColormap::install();
    std::vector<std::string> faults;
    const auto check = [&](const char* what, QWidget* widget) {
        QWindow* window = exposed(widget);
        const std::string f = window ? fault(what, window) : std::string(what) + ": never exposed";
        if (!f.empty())
            faults.push_back(f);
    };

    QWidget main;
    main.setGeometry(0, 0, 640, 480);
    main.show();
    check("main window", &main);

    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        for (int i = 0; !box && i < exposeWaitMs / 10; ++i) {
            QTest::qWait(10);
            box = QApplication::activeModalWidget();
        }
        if (!box) {
            faults.emplace_back("message box: never shown");
            return;
        }
        check("message box", box);
        box->close();
    });
    AfxShowMessageBox(QStringLiteral("中止してよろしいですか？"), QString(), MB_YESNO | MB_ICONQUESTION);

    QMenu menu;
    QMenu* panels = menu.addMenu(QStringLiteral("パネル(&L)"));
    panels->addAction(QStringLiteral("ツール"));
    menu.addAction(QStringLiteral("ツールバー"));
    menu.popup(main.geometry().center());
    check("menu", &menu);
    menu.setActiveAction(panels->menuAction());
    QTest::keyClick(&menu, Qt::Key_Right);
    check("submenu", panels);
    // The parent menu stays as shown when its submenu opens over it.
    check("menu under its submenu", &menu);

    for (const std::string& f : faults)
        std::fprintf(stderr, "%s\n", f.c_str());
    return faults.empty() ? 0 : 2;
}

// An X server of the test's own (Xvfb, which names its display once it
// takes connections), else none.
class TestDisplay {
public:
    TestDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const std::string program = xvfb.toStdString(), fd = std::to_string(ready[1]);
        std::vector<std::string> args = {program, "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "1024x768x24"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool started = ::posix_spawn(&server_, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        if (!started) {
            server_ = -1;
            ::close(ready[0]);
            return;
        }
        std::string number;
        char ch;
        while (::read(ready[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        ::close(ready[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~TestDisplay()
    {
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

} // namespace

TEST(DefaultColormap, BoxesAndMenusOverTheMainWindowAreReadAsShown)
{
    const TestDisplay display;
    if (display.name().empty())
        GTEST_SKIP() << "no X display of its own: Xvfb is not installed";
    const ScopedVariable platform("QT_QPA_PLATFORM", "xcb");
    const ScopedVariable name("DISPLAY", display.name());
    EXPECT_EQ(ChildJob::run("BoxesAndMenusOverTheMainWindow"), 0);
}
