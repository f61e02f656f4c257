// The share card painted directly with QPainter: 540 × 675 logical pixels, in the card language, with the
// theme's picture under a veil and the shipped fonts. The same code draws the dialog's preview (at any
// scale) and the 1080 × 1350 PNG that is saved, copied or written by calmora-cli.
#pragma once

#include <expected>
#include <functional>
#include <string>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include "domain/review/share_card.h"

class QPainter;

#include "ui/domain_names.h"

namespace calmora::ui {

inline constexpr QSize kShareCardSize{540, 675};
inline constexpr qreal kShareCardPixelRatio = 2;

// The colours of a card theme.
struct ShareCardPalette {
    QColor base;     // under the picture
    QColor veil;     // middle of the veil over the picture
    QColor veilEdge; // its top and bottom
    QColor ink;
    QColor muted;
    QColor rule;
    QColor accent; // focus bars, health dot, priority icon
    QColor restDot;
    QColor lifeDot;
    QColor track;
    QColor lifeBar;
    QColor chip;
    QColor priorityPill;
};
const ShareCardPalette& shareCardPalette(ShareTheme theme);

// The theme's full-card picture (1080 × 1350), compiled in; a null image if it cannot be read.
QImage shareThemePicture(ShareTheme theme);

// Receives every text the card draws, as drawn (before upper-casing by the font).
using ShareCardTextSink = std::function<void(const QString&)>;

// Paints the card in logical pixels from (0, 0); scale the painter for a preview.
void paintShareCard(QPainter& painter, const ShareCardContent& content, const ShareCardTextSink& sink = {});

// The card as an image of 1080 × 1350 pixels at device pixel ratio 2; a null image when none could be made.
QImage renderShareCardImage(const ShareCardContent& content, const ShareCardTextSink& sink = {});

// The card as PNG bytes, or "SHARE_RENDER_FAILED" when no image comes out.
std::expected<QByteArray, std::string> renderShareCard(const ShareCardContent& content);

// PNG bytes of any image (what renderShareCard writes; the benchmark measures it alone).
QByteArray encodePng(const QImage& image);

} // namespace calmora::ui
