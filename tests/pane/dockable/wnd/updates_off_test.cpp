/*
 * Checks a scope guard that turns a widget's updates off and restores them on destruction,
 * including when nested, during an exception and with a null widget.
 */
#include "pane/dockable/wnd/updates_off.h"

#include "platform/afx/support/afx_fixture.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace Kestrova {
namespace {

TEST(UpdatesOff, SwitchesOnAgainOnlyWhatItSwitchedOffAlsoAfterAThrow)
{
    AfxTest::ThreadScope scope;
    QWidget widget;
    {
        const UpdatesOff outer(&widget);
        EXPECT_FALSE(widget.updatesEnabled());
        {
            const UpdatesOff inner(&widget);
        }
        EXPECT_FALSE(widget.updatesEnabled()) << "the inner rebuild leaves them to the outer";
    }
    EXPECT_TRUE(widget.updatesEnabled());
    try {
        const UpdatesOff rebuild(&widget);
        // Unwinding destroys the guard before the handler runs, so updates are on again
        // afterwards.
        throw std::runtime_error("rebuild failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(widget.updatesEnabled());
    const UpdatesOff none(nullptr);
}

} // namespace
} // namespace Kestrova
