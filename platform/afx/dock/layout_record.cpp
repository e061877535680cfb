/*
 * Turns a docking layout into text values and back, and keeps those values under one
 * settings-store key. CDockingManager::SaveState fills a record and calls write, which encodes the
 * panes and frames; LoadState calls read, which decodes them again. The decoders drop a bad entry
 * and keep the rest, while a bad version or window state rejects the whole record, which setAside
 * then moves to another key. The button lists are separate text values that write and read do not
 * touch.
 */
#include "afx/dock/layout_record.h"

#include "afx/app/settings_store.h"

#include <QList>

// A pane 42 that is visible, 120 high by a drop, placed third and 200 wide becomes
// "42:0:1:120:1:3:200;". The field order is fixed, because decodePanes finds the fields by
// position alone.
QByteArray DockLayoutRecord::encodePanes() const
{
    QByteArray text;
    for (const auto& [id, state] : panes)
        text += QByteArray::number(id) + ':' + QByteArray::number(state.autoHideSide) + ':' +
                (state.visible ? '1' : '0') + ':' + QByteArray::number(state.height) + ':' + (state.given ? '1' : '0') +
                ':' + QByteArray::number(state.placed) + ':' + QByteArray::number(state.width) + ';';
    return text;
}

std::map<unsigned, DockLayoutRecord::PaneState> DockLayoutRecord::decodePanes(const QByteArray& text)
{
    std::map<unsigned, PaneState> panes;
    // The ";" that ends the last entry leaves an empty piece here, which splits into one part and
    // is skipped by the size check.
    for (const QByteArray& entry : text.split(';')) {
        const QList<QByteArray> parts = entry.split(':');
        // Four parts is no valid length: height and given come as a pair, so parts[4] exists
        // whenever there are more than three.
        if (parts.size() != 3 && parts.size() != 5 && parts.size() != 6 && parts.size() != 7)
            continue;
        // The flags of the optional fields start true, so that a shorter entry is not rejected for
        // fields it lacks.
        bool okId = false, okSide = false, okHeight = true, okPlaced = true, okWidth = true;
        const unsigned id = parts[0].toUInt(&okId);
        const unsigned side = parts[1].toUInt(&okSide);
        const int height = parts.size() >= 5 ? parts[3].toInt(&okHeight) : 0;
        const int placed = parts.size() >= 6 ? parts[5].toInt(&okPlaced) : 0;
        const int width = parts.size() == 7 ? parts[6].toInt(&okWidth) : 0;
        const bool flags =
            (parts[2] == "0" || parts[2] == "1") && (parts.size() == 3 || parts[4] == "0" || parts[4] == "1");
        if (!okId || !okSide || !okHeight || !okPlaced || !okWidth || height < 0 || placed < 0 || width < 0 || !flags)
            continue;
        // When an id occurs twice, the later entry replaces the earlier one.
        panes[id] = PaneState{side, parts[2] == "1", height, parts.size() >= 5 && parts[4] == "1", placed, width};
    }
    return panes;
}

QByteArray DockLayoutRecord::encodeFrames() const
{
    QByteArray text;
    for (const FloatingFrame& frame : frames) {
        text += QByteArray::number(frame.x) + ',' + QByteArray::number(frame.y) + ',' +
                QByteArray::number(frame.width) + ',' + QByteArray::number(frame.height) + ',' +
                (frame.maximized ? '1' : '0') + ':';
        for (std::size_t i = 0; i < frame.panes.size(); ++i)
            text += (i ? "," : "") + QByteArray::number(frame.panes[i]);
        text += ';';
    }
    return text;
}

// "10,20,300,200,0:42,43;" gives a frame at 10,20 of 300 by 200, not maximised, holding panes 42
// and 43 in that order.
std::vector<DockLayoutRecord::FloatingFrame> DockLayoutRecord::decodeFrames(const QByteArray& text)
{
    std::vector<FloatingFrame> frames;
    for (const QByteArray& entry : text.split(';')) {
        const QList<QByteArray> halves = entry.split(':');
        if (halves.size() != 2)
            continue;
        const QList<QByteArray> place = halves[0].split(',');
        if (place.size() != 5 || (place[4] != "0" && place[4] != "1"))
            continue;
        FloatingFrame frame;
        bool ok = true;
        int* fields[] = {&frame.x, &frame.y, &frame.width, &frame.height};
        for (int i = 0; i < 4 && ok; ++i)
            *fields[i] = place[i].toInt(&ok);
        frame.maximized = place[4] == "1";
        // An empty pane list still splits into one empty piece, whose conversion fails, so the
        // frame is dropped. One bad id likewise drops its whole frame.
        for (const QByteArray& id : halves[1].split(',')) {
            bool okId = false;
            const unsigned pane = id.toUInt(&okId);
            ok = ok && okId;
            frame.panes.push_back(pane);
        }
        // Only the size must be positive; x and y may be negative, as on a screen left of the
        // primary one.
        if (ok && frame.width > 0 && frame.height > 0 && !frame.panes.empty())
            frames.push_back(std::move(frame));
    }
    return frames;
}

bool DockLayoutRecord::write(CSettingsStore& store, const QString& key) const
{
    if (!store.CreateKey(key))
        return false;
    // The first failed write stops the rest, and the store is closed either way.
    const bool ok = store.Write(QStringLiteral("Version"), currentVersion) &&
                    store.Write(QStringLiteral("WindowState"), windowState) &&
                    store.Write(QStringLiteral("Panes"), encodePanes()) &&
                    store.Write(QStringLiteral("Frames"), encodeFrames());
    store.Close();
    return ok;
}

std::optional<DockLayoutRecord> DockLayoutRecord::read(CSettingsStore& store, const QString& key, bool* damaged)
{
    if (damaged)
        *damaged = false;
    // A missing key leaves damaged false, so LoadState returns without a warning.
    if (!store.Open(key))
        return std::nullopt;
    int version = 0;
    DockLayoutRecord record;
    QByteArray panes, frames;
    const bool complete =
        store.Read(QStringLiteral("Version"), version) && store.Read(QStringLiteral("WindowState"), record.windowState);
    // These two results are not checked: a record without panes or frames still counts as
    // complete.
    store.Read(QStringLiteral("Panes"), panes);
    store.Read(QStringLiteral("Frames"), frames);
    store.Close();
    if (!complete || version != currentVersion || record.windowState.isEmpty()) {
        if (damaged)
            *damaged = true;
        return std::nullopt;
    }
    record.panes = decodePanes(panes);
    record.frames = decodeFrames(frames);
    return record;
}

void DockLayoutRecord::setAside(CSettingsStore& store, const QString& key)
{
    // All values are read and the store closed before the same store object opens the second key.
    QByteArray state, panes, frames;
    int version = 0;
    if (store.Open(key)) {
        store.Read(QStringLiteral("WindowState"), state);
        store.Read(QStringLiteral("Panes"), panes);
        store.Read(QStringLiteral("Frames"), frames);
        store.Read(QStringLiteral("Version"), version);
        store.Close();
    }
    if (store.CreateKey(key + QStringLiteral("-damaged"))) {
        store.Write(QStringLiteral("Version"), version);
        store.Write(QStringLiteral("WindowState"), state);
        store.Write(QStringLiteral("Panes"), panes);
        store.Write(QStringLiteral("Frames"), frames);
        store.Close();
    }
    store.DeleteKey(key);
}

QByteArray DockLayoutRecord::encodeButtons(const std::vector<unsigned>& buttons)
{
    QByteArray text;
    for (const unsigned id : buttons) {
        if (!text.isEmpty())
            text += ',';
        text += QByteArray::number(id);
    }
    return text;
}

// " 100,x,0,70000" gives 100 and 0: spaces are trimmed, and ids must fit in 16 bits. Order and
// repeats are kept, since 0 may separate several groups.
std::vector<unsigned> DockLayoutRecord::decodeButtons(const QByteArray& text)
{
    std::vector<unsigned> buttons;
    for (const QByteArray& entry : text.split(',')) {
        bool ok = false;
        const unsigned id = entry.trimmed().toUInt(&ok);
        if (ok && id <= 65535)
            buttons.push_back(id);
    }
    return buttons;
}
