// The three shipped font families: registering them at start and the QFont values the widgets use.
#pragma once

#include <QFont>
#include <QStringList>

namespace calmora::ui {

inline constexpr auto kTextFamily = "Noto Sans SC";
inline constexpr auto kFigureFamily = "DM Mono";
inline constexpr auto kTitleFamily = "Playfair Display";

// Registers the compiled-in fonts with QFontDatabase. Call once after the QApplication exists and before
// the first widget is built; returns the families that were registered (empty when none could be).
QStringList loadShippedFonts();

// Body text; Chinese and Latin alike.
QFont textFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// Figures (times, rates, durations): monospaced digits that do not jump while a timer runs.
QFont figureFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// Titles: the display face for Latin text, the text face for the Chinese characters it lacks.
QFont titleFont(int pixelSize, QFont::Weight weight = QFont::DemiBold);

} // namespace calmora::ui
