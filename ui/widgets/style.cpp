// Style rules. Fonts are not set here but in code (fonts.h): QSS cannot give a title face a fallback family.
#include "ui/widgets/style.h"

#include "ui/widgets/Theme.h"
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
    // The rules below name compiled-in pictures.
    registerPictures();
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
QPushButton:focus { border: 2px solid @accent; padding: 0 15px; }
QPushButton:disabled { color: @faint; background: @surfaceMuted; }
QPushButton[role="primary"] { background: @accent; border-color: @accent; color: @onAccent; }
QPushButton[role="primary"]:hover { background: @accentHover; }
QPushButton[role="primary"]:focus { border: 2px solid @ink; }
QPushButton[role="primary"]:disabled { background: @accentLine; border-color: @accentLine; color: @onAccent; }
QPushButton[role="danger"] { background: @danger; border-color: @danger; color: @onAccent; }
QPushButton[role="danger"]:hover { background: @dangerHover; }
QPushButton[role="danger"]:focus { border: 2px solid @ink; }
QPushButton[role="danger"]:disabled { background: @dangerSoft; border-color: @dangerSoft; color: @onAccent; }
QPushButton[role="quiet"] { background: transparent; border-color: transparent; color: @muted; }
QPushButton[role="quiet"]:hover { background: @surfaceMuted; color: @ink; }
QPushButton[role="segment"] {
    min-height: 24px; padding: 0 4px; border-radius: 7px; border: 1px solid transparent;
    background: transparent; color: @muted; font-size: 11px;
}
QPushButton[role="segment"]:checked { background: @accentSoft; color: @accent; }
QPushButton[role="segment"]:focus { border: 1px solid @accent; padding: 0 4px; }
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
