#include "afx/cmd/message_map.h"

#include "afx/cmd/cmd_ui.h"

const MessageMapEntry* MessageMap::findCommand(UINT id, int code) const
{
    for (const MessageMap* map = this; map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry& entry : map->entries)
            if (entry.servesCommand(id, code))
                return &entry;
    return nullptr;
}

static const MessageMap* nextMap(const MessageMap* map) { return map->base ? map->base() : nullptr; }

const MessageMapEntry* MessageMap::findMessage(UINT message) const
{
    for (const MessageMap* map = this; map; map = nextMap(map))
        for (const MessageMapEntry& entry : map->entries)
            if (entry.kind == MessageMapEntry::Kind::Message && entry.message == message)
                return &entry;
    return nullptr;
}

namespace MessageMapDetail {

bool runUpdate(CCmdUI* ui, void (*call)(CCmdTarget&, CCmdUI*), CCmdTarget& target)
{
    ui->m_bContinueRouting = false;
    call(target, ui);
    return !ui->m_bContinueRouting;
}

} // namespace MessageMapDetail
