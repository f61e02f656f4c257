// Colours, radii and type sizes of the interface in one place, so that a change of look is one edit here.
#pragma once

#include <QColor>
#include <QString>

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

// Warnings and errors stay muted so that a recovery screen does not shout.
inline const QColor kWarning{0xb0, 0x7a, 0x3c};
inline const QColor kWarningSoft{0xfa, 0xf0, 0xe0};
inline const QColor kDanger{0xa5, 0x4b, 0x42};

// The dimmed backdrop behind a modal frame.
inline const QColor kBackdrop{0x1d, 0x26, 0x21, 0x6e};

// Small dots of the four event types (search results, choosers).
inline const QColor kDotRest{0xc6, 0xad, 0x7f};
inline const QColor kDotHealth{0x8a, 0xaa, 0x79};
inline const QColor kDotLife{0x7d, 0x9d, 0xa5};
inline const QColor kDotFocus{0x48, 0x76, 0x5e};

inline QColor typeDot(const QString& type) {
    if (type == QLatin1String("rest"))
        return kDotRest;
    if (type == QLatin1String("health"))
        return kDotHealth;
    if (type == QLatin1String("life"))
        return kDotLife;
    return kDotFocus;
}

inline constexpr int kRadiusCard = 16;
inline constexpr int kRadiusControl = 10;

// Type sizes in pixels.
inline constexpr int kTextSmall = 12;
inline constexpr int kTextBody = 14;
inline constexpr int kTextLarge = 16;
inline constexpr int kTitleModal = 22;
inline constexpr int kTitlePage = 26;

inline QString css(const QColor& colour) {
    return colour.alpha() == 255 ? colour.name() : colour.name(QColor::HexArgb);
}

} // namespace calmora::ui::theme
