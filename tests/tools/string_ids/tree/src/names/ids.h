// Names loaded in another file: an unsigned constant and members named as
// ids are string ids wherever they are given their values.
#pragma once

constexpr unsigned greetingText = 9021; // 9021 reported: an unsigned constant

struct Panel {
    std::uint32_t captionTextId = 9022; // 9022 reported: a member named ...Id
    std::uint32_t idsHeading{9023};     // 9023 reported: a member named ids...
    std::uint32_t shortId = 9107;       // too short a name to be an id by its name
    std::uint32_t count = 9108;         // no id by its name
    std::uint32_t keptTextId = 9060;    // in the table
};
