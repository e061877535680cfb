/*
 * Gives the recording pane its command table, based on CCmdTarget's, and clears held modifiers in
 * both places that remember them, Qt and the framework's key table, so neither reports a stale
 * key.
 */
#include "frame_fixture.h"

#include "afx/wnd/input_keys.h"

#include <QtGui/private/qguiapplication_p.h>

namespace Kestrova::FrameTest {

const MessageMap* RecordingPane::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&RecordingPane::OnHandled>(40001),
        onCommand<&RecordingPane::OnThrow>(40002),
    };
    static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

void FrameFixture::releaseHeldModifiers()
{
    QGuiApplicationPrivate::modifier_buttons = Qt::NoModifier;
    InputKeys::resetKeyTable();
}

} // namespace Kestrova::FrameTest
