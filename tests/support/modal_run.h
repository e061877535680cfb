// A modal run driven by steps on the event loop: one step per tick while
// the window (a dialog or a sheet) is modal; a run whose steps forgot to
// end it ends with -2.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

namespace Kestrova::Test {

template <class Modal>
std::intptr_t runModal(Modal& window, std::vector<std::function<void()>> steps)
{
    std::size_t next = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (next < steps.size())
            steps[next++]();
        else
            window.EndModalLoop(-2);
    });
    driver.start(10);
    return window.DoModal();
}

} // namespace Kestrova::Test
