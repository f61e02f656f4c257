// Colours, radii and type sizes of the interface in one place, so that a change of look is one edit here.
// Widgets paint with these constants; style sheets name them as @tokens (style.h, withThemeColours).
#pragma once

#include <QColor>
#include <QString>

#include "domain/document/document_model.h"

#include "ui/domain_names.h"

namespace calmora::ui::theme {

// Surfaces, from the window's back to the cards on it.
inline const QColor kWindow{0xf6, 0xf3, 0xea};
inline const QColor kSidebar{0xfb, 0xf9, 0xf3};
inline const QColor kSurface{0xff, 0xff, 0xff};
inline const QColor kSurfaceMuted{0xf1, 0xee, 0xe4};
inline const QColor kBorder{0xe4, 0xdf, 0xd2};
inline const QColor kBorderStrong{0xcf, 0xc8, 0xb7};

// Text.
inline const QColor kInk{0x24, 0x35, 0x2c};
inline const QColor kMuted{0x5f, 0x6b, 0x63};
inline const QColor kFaint{0x8c, 0x94, 0x8e};
inline const QColor kOnAccent{0xff, 0xff, 0xff};

// The one accent colour and its tints.
inline const QColor kAccent{0x55, 0x76, 0x60};
inline const QColor kAccentHover{0x47, 0x66, 0x51};
inline const QColor kAccentSoft{0xe6, 0xee, 0xe5};
inline const QColor kAccentLine{0x94, 0xaf, 0x95};

// Hover tints: a pressed-in surface, and the soft one of the week view's day heads.
inline const QColor kSurfaceHover{0xf4, 0xf1, 0xe8};
// The week panel's own, lighter scroll bar handle.
inline const QColor kScrollHandle{0xd9, 0xd3, 0xc4};

// Warnings and errors stay muted so that a recovery screen does not shout.
inline const QColor kWarning{0xb0, 0x7a, 0x3c};
inline const QColor kWarningSoft{0xfa, 0xf0, 0xe0};
inline const QColor kWarningLine{0xec, 0xd9, 0xb8};
inline const QColor kDanger{0xa5, 0x4b, 0x42};
inline const QColor kDangerSoft{0xfb, 0xec, 0xe9};
inline const QColor kDangerLine{0xef, 0xcf, 0xc9};
inline const QColor kDangerHover{0x8e, 0x3d, 0x35};

// The dimmed backdrop behind a modal frame.
inline const QColor kBackdrop{0x1d, 0x26, 0x21, 0x6e};
// Shadows under a modal card and, lighter, under a popover.
inline const QColor kShadow{0x14, 0x1e, 0x19, 0x3c};
inline const QColor kShadowLight{kShadow.red(), kShadow.green(), kShadow.blue(), 0x32};

// The week grid: column and hour lines, the now line, the hover marker and the drag selection.
inline const QColor kColumnLine{0xf0, 0xec, 0xe2};
inline const QColor kGridLine{0xec, 0xe8, 0xdd};
inline const QColor kNowLine{0xc9, 0x6b, 0x4e};
inline const QColor kHoverLine{kAccent.red(), kAccent.green(), kAccent.blue(), 0x70};
inline const QColor kSelectionFill{kAccent.red(), kAccent.green(), kAccent.blue(), 0x26};

// Event blocks of the week grid, by type, and the neutral block of an overlap group.
struct BlockColours {
    QColor background;
    QColor text;
    QColor border; // invalid: no border
    bool dashed = false;
};
inline const BlockColours kRestBlock{{0xf4, 0xed, 0xdf}, {0x77, 0x69, 0x55}, {}, false};
inline const BlockColours kHealthBlock{{0xe9, 0xf0, 0xdf}, {0x5e, 0x7a, 0x5b}, {}, false};
inline const BlockColours kLifeBlock{{0xe8, 0xef, 0xf0}, {0x58, 0x71, 0x79}, {}, false};
inline const BlockColours kFocusBlock{kAccentSoft, {0x35, 0x5f, 0x48}, kAccentLine, true};
inline const BlockColours kGroupBlock{{0xee, 0xec, 0xf4}, {0x5c, 0x59, 0x68}, {0xd9, 0xd4, 0xe6}, false};

inline const BlockColours& blockColours(domain::EventType type) {
    switch (type) {
    case domain::EventType::Rest:
        return kRestBlock;
    case domain::EventType::Health:
        return kHealthBlock;
    case domain::EventType::Life:
        return kLifeBlock;
    case domain::EventType::Focus:
        break;
    }
    return kFocusBlock;
}

// The onboarding guide: the welcome's backdrop over the blurred window, the spotlight's masks and the pale
// yellow-green ring around the spotlighted control.
inline const QColor kGuideBackdrop{0x1d, 0x26, 0x21, 0x8c};
inline const QColor kGuideMask{0x17, 0x1f, 0x1b, 0x9e};
inline const QColor kGuideRing{0xdc, 0xea, 0xa4};

// Small dots of the four event types (search results, choosers).
inline const QColor kDotRest{0xc6, 0xad, 0x7f};
inline const QColor kDotHealth{0x8a, 0xaa, 0x79};
inline const QColor kDotLife{0x7d, 0x9d, 0xa5};
inline const QColor kDotFocus{0x48, 0x76, 0x5e};

inline QColor typeDot(domain::EventType type) {
    switch (type) {
    case domain::EventType::Rest:
        return kDotRest;
    case domain::EventType::Health:
        return kDotHealth;
    case domain::EventType::Life:
        return kDotLife;
    case domain::EventType::Focus:
        break;
    }
    return kDotFocus;
}

// A type by its stored name; an unknown one gets the focus dot, as before.
inline QColor typeDot(const QString& type) {
    return typeDot(domain::parseEventType(type.toStdString()).value_or(domain::EventType::Focus));
}

inline constexpr int kRadiusCard = 16;
inline constexpr int kRadiusControl = 10;

// Type sizes in pixels.
inline constexpr int kTextSmall = 12;
inline constexpr int kTextBody = 14;
inline constexpr int kTextLarge = 16;
inline constexpr int kTitleModal = 22;
inline constexpr int kTitlePage = 26;

// Charts of the insights page: columns and record dots of focus, the two trend lines, the three life
// categories, and the chart furniture (grid, average line, hover band, axis text, tooltip).
inline const QColor kChartFocus{0x6f, 0x8d, 0x73};
inline const QColor kChartFocusLine{0x58, 0x7c, 0x62};
inline const QColor kChartLifeLine{0x83, 0x9d, 0xa5};
inline const QColor kChartRest{0xc7, 0xaf, 0x82};
inline const QColor kChartHealth{0x8f, 0xaa, 0x81};
inline const QColor kChartLife{0x83, 0xa4, 0xaa};
inline const QColor kChartGrid{0xed, 0xf0, 0xea};
inline const QColor kChartAverage{0x9a, 0xac, 0x87};
inline const QColor kChartHoverBand{0xf4, 0xf6, 0xf0};
inline const QColor kChartCursor{0xc9, 0xd1, 0xc4};
inline const QColor kChartAxisText{0x8c, 0x94, 0x8e};
inline const QColor kChartTooltipShadow{0x24, 0x35, 0x2c, 0x1f};

inline QString css(const QColor& colour) {
    return colour.alpha() == 255 ? colour.name() : colour.name(QColor::HexArgb);
}

} // namespace calmora::ui::theme
