// For the colour and palette dialogs' tests: a modal run driven by steps on
// the event loop.
#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

namespace ColorTest {

// One step per tick while the dialog is modal; -2 when the steps did not
// end it within ten more ticks (a posted command may still be on its way).
template <class Dialog>
std::intptr_t runModal(Dialog& dialog, std::vector<std::function<void()>> steps)
{
    std::size_t next = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (next < steps.size())
            steps[next]();
        else if (next == steps.size() + 10)
            dialog.EndModalLoop(-2);
        ++next;
    });
    driver.start(15);
    return dialog.DoModal();
}

} // namespace ColorTest
