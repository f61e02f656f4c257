// The three shipped font families: registering them at start and the QFont values the widgets use.
#pragma once

#include <QFont>
#include <QStringList>

#include "ui/domain_names.h"

namespace calmora::ui {

// The family names the shipped files carry: their name records are the upstream packages' own, unchanged
// (resources/fonts/README.md). A weight outside a family's regular/bold pair is a family of its own on
// Windows and in the files' legacy names ("DM Mono Medium"), so the widgets ask for it by that name.
inline constexpr auto kTextFamily = "Noto Sans SC Thin"; // the 400 and 700 cuts, despite the name
inline constexpr auto kFigureFamily = "DM Mono";
inline constexpr auto kFigureMediumFamily = "DM Mono Medium";
inline constexpr auto kTitleFamily = "Playfair Display";
inline constexpr auto kTitleSemiBoldFamily = "Playfair Display SemiBold";

// Registers the compiled-in fonts with QFontDatabase. Call once after the QApplication exists and before
// the first widget is built; returns the families that were registered (empty when none could be).
QStringList loadShippedFonts();

// The same in two halves, for start-up. The figure and title faces are small and come first. The text
// face carries the Chinese characters, which make it most of the fonts' size: an English first frame is
// drawn without it (in the platform's fallback face) and it follows right after. Registering it late
// tells every widget that exists, so that texts are measured again in the new face. Both return the
// families registered now; later calls register nothing again.
QStringList loadLatinFonts();
QStringList ensureTextFonts();
bool textFontsLoaded();

// Body text; Chinese and Latin alike.
QFont textFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// Figures (times, rates, durations): monospaced digits that do not jump while a timer runs.
QFont figureFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// Titles: the display face for Latin text, the text face for the Chinese characters it lacks.
QFont titleFont(int pixelSize, QFont::Weight weight = QFont::DemiBold);
// The application's font (the text face once the interface has set it) at a size: for painted text.
QFont sizedFont(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace calmora::ui
