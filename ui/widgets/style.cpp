// Style rules. Fonts are not set here but in code (fonts.h): QSS cannot give a title face a fallback family.
#include "ui/widgets/style.h"

#include "ui/widgets/Theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/icons.h"

#include "ui/domain_names.h"

namespace calmora::ui {

QString withThemeColours(QString sheet) {
    using namespace theme;
    const std::pair<const char*, QColor> colours[] = {
        {"@surfaceMuted", kSurfaceMuted},
        {"@surfaceHover", kSurfaceHover},
        {"@surface", kSurface},
        {"@scrollHandle", kScrollHandle},
        {"@borderStrong", kBorderStrong},
        {"@border", kBorder},
        {"@ink", kInk},
        {"@muted", kMuted},
        {"@faint", kFaint},
        {"@onAccent", kOnAccent},
        {"@accentHover", kAccentHover},
        {"@accentSoft", kAccentSoft},
        {"@accentLine", kAccentLine},
        {"@accent", kAccent},
        {"@window", kWindow},
        {"@sidebar", kSidebar},
        {"@warningSoft", kWarningSoft},
        {"@warningLine", kWarningLine},
        {"@warning", kWarning},
        {"@dangerSoft", kDangerSoft},
        {"@dangerLine", kDangerLine},
        {"@dangerHover", kDangerHover},
        {"@danger", kDanger},
    };
    // Longer names first, so "@surface" does not eat the start of "@surfaceMuted".
    for (const auto& [name, colour] : colours)
        sheet.replace(QLatin1String(name), css(colour));
    return sheet;
}

QString applicationStyleSheet() {
    // The rules below name compiled-in pictures, and select focus rings on the tracker's property.
    registerPictures();
    installFocusRingTracker();
    using namespace theme;
    QString sheet = QStringLiteral(R"(
QWidget { color: @ink; }
QToolTip { color: @ink; background: @surface; border: 1px solid @border; padding: 4px 8px; }
QLabel { background: transparent; }

QPushButton {
    border-radius: 10px; padding: 0 16px; min-height: 36px;
    border: 1px solid @border; background: @surface; color: @ink;
}
QPushButton:hover { background: @surfaceMuted; }
QPushButton[focusRing="true"]:focus { border: 2px solid @accent; padding: 0 15px; }
QPushButton:disabled { color: @faint; background: @surfaceMuted; }
QPushButton[role="primary"] { background: @accent; border-color: @accent; color: @onAccent; }
QPushButton[role="primary"]:hover { background: @accentHover; }
QPushButton[role="primary"][focusRing="true"]:focus { border: 2px solid @ink; }
QPushButton[role="primary"]:disabled { background: @accentLine; border-color: @accentLine; color: @onAccent; }
QPushButton[role="danger"] { background: @danger; border-color: @danger; color: @onAccent; }
QPushButton[role="danger"]:hover { background: @dangerHover; }
QPushButton[role="danger"][focusRing="true"]:focus { border: 2px solid @ink; }
QPushButton[role="danger"]:disabled { background: @dangerSoft; border-color: @dangerLine; color: @danger; }
QPushButton[role="quiet"] { background: transparent; border-color: transparent; color: @muted; }
QPushButton[role="quiet"]:hover { background: @surfaceMuted; color: @ink; }
QPushButton[role="segment"] {
    min-height: 24px; padding: 0 4px; border-radius: 7px; border: 1px solid transparent;
    background: transparent; color: @muted; font-size: 11px;
}
QPushButton[role="segment"]:checked { background: @accentSoft; color: @accent; }
QPushButton[role="segment"][focusRing="true"]:focus { border: 1px solid @accent; padding: 0 4px; }
QPushButton[role="disclosure"] {
    background: transparent; border: 1px solid transparent; color: @accent; padding: 0 4px; min-height: 28px;
    text-align: left;
}
QPushButton[role="disclosure"]:hover { background: @accentSoft; }
QPushButton[role="disclosure"][focusRing="true"]:focus { border: 1px solid @accent; padding: 0 4px; }
QPushButton[role="link"] {
    background: transparent; border: 1px solid transparent; color: @muted; padding: 0 6px; min-height: 28px;
}
QPushButton[role="link"]:hover { color: @ink; background: transparent; text-decoration: underline; }
QPushButton[role="link"][focusRing="true"]:focus { border: 1px solid @accent; padding: 0 6px; }
QPushButton[role="nav"] {
    text-align: left; padding: 0 12px; min-height: 42px; border-radius: 12px;
    border: 1px solid transparent; background: transparent; color: @muted;
}
QPushButton[role="nav"]:hover { background: @surfaceMuted; color: @ink; }
QPushButton[role="nav"]:checked { background: @accentSoft; color: @accent; font-weight: 600; }
QPushButton[role="nav"][focusRing="true"]:focus { border: 2px solid @accent; padding: 0 11px; }
QPushButton[role="profile"] {
    text-align: left; padding: 0 4px; min-height: 22px; border: 1px solid transparent;
    border-radius: 6px; background: transparent; color: @ink;
}
QPushButton[role="profile"]:hover { background: @surfaceMuted; }
QPushButton[role="profile"][focusRing="true"]:focus { border: 1px solid @accent; padding: 0 4px; }
QPushButton[role="crumb"] {
    min-height: 22px; padding: 0 4px; border: 1px solid transparent; border-radius: 6px;
    background: transparent; color: @accent;
}
QPushButton[role="crumb"]:hover { background: @accentSoft; }
QPushButton[role="crumb"][focusRing="true"]:focus { border: 1px solid @accent; padding: 0 4px; }
QPushButton[role="choice"] {
    min-height: 32px; padding: 0 12px; border-radius: 9px; border: 1px solid @border; background: @surface;
}
QPushButton[role="choice"]:checked { background: @accentSoft; border-color: @accentLine; color: @accent; }
QPushButton[role="choice"][focusRing="true"]:focus { border: 2px solid @accent; padding: 0 11px; }
QPushButton[role="category"] {
    min-height: 34px; padding: 0 10px; border-radius: 10px; text-align: left;
    border: 1px solid @border; background: @surface;
}
QPushButton[role="category"]:hover { background: @surfaceMuted; }
QPushButton[role="category"]:checked { background: @accentSoft; border-color: @accentLine; }
QPushButton[role="category"][focusRing="true"]:focus { border: 2px solid @accent; padding: 0 9px; }
QLabel#switchSeparator { color: @faint; font-size: 12px; }

QLineEdit, QDateEdit, QComboBox {
    min-height: 36px; padding: 0 10px; border-radius: 10px;
    border: 1px solid @borderStrong; background: @surface; selection-background-color: @accentSoft;
    selection-color: @ink;
}
QLineEdit:focus, QDateEdit:focus, QComboBox:focus { border: 2px solid @accent; padding: 0 9px; }
QComboBox::drop-down { border: none; width: 22px; }
QComboBox::down-arrow { image: url(:/images/chevron-down.svg); width: 10px; height: 10px; }
QComboBox::down-arrow:disabled { image: none; }
QComboBox:disabled { color: @faint; background: @surfaceMuted; }
QComboBox QAbstractItemView { border: 1px solid @border; background: @surface; selection-background-color: @accentSoft; selection-color: @ink; }

#modalCard { background: @surface; border-radius: 18px; }
#modalDescription { color: @muted; }
#dateFieldPopup { background: @surface; border: 1px solid @border; border-radius: 12px; }

QScrollBar:vertical { background: transparent; width: 12px; margin: 4px 2px; }
QScrollBar::handle:vertical { background: @borderStrong; border-radius: 4px; min-height: 40px; }
QScrollBar::handle:vertical:hover { background: @faint; }
QScrollBar::handle:vertical:disabled { background: transparent; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)");
    return withThemeColours(sheet);
}

} // namespace calmora::ui
