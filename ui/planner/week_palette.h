// Colours and type sizes of the week calendar, in one place.
#pragma once

#include <QColor>
#include <QFont>

#include "ui/core/document_model.h"

namespace calmora::ui::week_palette {

// Colours for one event block. A default-constructed, invalid border colour marks a block with no
// border line.
struct BlockColours {
    QColor background;
    QColor text;
    QColor border; // invalid: no border
    bool dashed = false;
};

// Of the four types, only Focus gets a border, and a dashed one. An EventType value outside these
// four cases falls through to an all-default BlockColours: invalid colours, no border and not
// dashed.
inline BlockColours typeColours(core::EventType type) {
    switch (type) {
    case core::EventType::Rest:
        return {QColor(0xf4, 0xed, 0xdf), QColor(0x77, 0x69, 0x55), QColor(), false};
    case core::EventType::Health:
        return {QColor(0xe9, 0xf0, 0xdf), QColor(0x5e, 0x7a, 0x5b), QColor(), false};
    case core::EventType::Life:
        return {QColor(0xe8, 0xef, 0xf0), QColor(0x58, 0x71, 0x79), QColor(), false};
    case core::EventType::Focus:
        return {QColor(0xe6, 0xee, 0xe5), QColor(0x35, 0x5f, 0x48), QColor(0x94, 0xaf, 0x95), true};
    }
    return {};
}

// Colours for a group block, kept outside the per-type switch. Like Focus it has a border, but a
// solid one.
inline const BlockColours kGroupColours{QColor(0xee, 0xec, 0xf4), QColor(0x5c, 0x59, 0x68),
                                        QColor(0xd9, 0xd4, 0xe6), false};

// Small dots in lists (search results, the event chooser).
inline QColor typeDot(core::EventType type) {
    // Uses the same fallback as typeColours: a type not listed here yields an invalid QColor.
    switch (type) {
    case core::EventType::Rest:
        return QColor(0xc6, 0xad, 0x7f);
    case core::EventType::Health:
        return QColor(0x8a, 0xaa, 0x79);
    case core::EventType::Life:
        return QColor(0x7d, 0x9d, 0xa5);
    case core::EventType::Focus:
        return QColor(0x48, 0x76, 0x5e);
    }
    return {};
}

// Shared palette constants. Because they are inline const, the program holds one object for each,
// however many translation units include this header.
inline const QColor kPanel(0xff, 0xff, 0xff);
inline const QColor kPageText(0x24, 0x35, 0x2c);
inline const QColor kMutedText(0x5f, 0x6b, 0x63);
inline const QColor kFaintText(0x8c, 0x94, 0x8e);
inline const QColor kGridLine(0xec, 0xe8, 0xdd);
inline const QColor kColumnLine(0xf0, 0xec, 0xe2);
inline const QColor kHeadToday(0x55, 0x76, 0x60);
inline const QColor kOnToday(0xff, 0xff, 0xff);
inline const QColor kNowLine(0xc9, 0x6b, 0x4e);
// kHover and kSelectionFill use the same RGB as kHeadToday, kSelectionEdge and kFocusRing, but
// pass a fourth, alpha argument, so they are translucent versions of that colour.
inline const QColor kHover(0x55, 0x76, 0x60, 0x70);
inline const QColor kHoverLabel(0x55, 0x76, 0x60);
inline const QColor kSelectionFill(0x55, 0x76, 0x60, 0x26);
inline const QColor kSelectionEdge(0x55, 0x76, 0x60);
inline const QColor kFocusRing(0x55, 0x76, 0x60);
inline const QColor kAlert(0xa5, 0x4b, 0x42);

inline constexpr int kAxisWidth = 54;
inline constexpr int kDayHeadHeight = 55;

// Starts from the application's default font and changes only its size and weight. The size is set
// in pixels, not points, and setPixelSize replaces any point size the default had.
inline QFont font(int pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

} // namespace calmora::ui::week_palette
