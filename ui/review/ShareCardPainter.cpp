// The share card painter (see ShareCardPainter.h).
#include "ui/review/ShareCardPainter.h"

#include <array>
#include <cmath>

#include <QBuffer>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/fonts.h"
#include "ui/widgets/icons.h"

// Static libraries drop resource initialisers nobody refers to; Q_INIT_RESOURCE must sit outside namespaces.
static void initShareResources() {
    Q_INIT_RESOURCE(share);
}

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

// Inner margins of the card.
constexpr double kTop = 43;
// The card's inner box: 450 wide (540 minus two 45 side margins), with content ending at y 619
// (675 minus 56). The 540 and 675 are written here as literals and are not taken from
// kShareCardSize.
constexpr double kSide = 45;
constexpr double kBottom = 56;
constexpr double kInnerWidth = 540 - 2 * kSide;
constexpr double kInnerBottom = 675 - kBottom;

// Gap from the header's bottom to the top of the rhythm columns.
constexpr double kRhythmGap = 30;
// Covers the bar tracks together with the weekday labels under them and the 8 px between the two.
constexpr double kRhythmHeight = 175;
// With six gaps of 12, each of the seven columns is (450 - 72) / 7 = 54 wide.
constexpr double kColumnGap = 12;
// Space between a day's life segment and the focus segment stacked above it.
constexpr double kBarGap = 3;
constexpr double kReflectionHeight = 73;
constexpr double kNameWidth = 150;

// Turns an alpha from 0 to 1 into Qt's 0 to 255, rounded to nearest. For example, 0.44 gives
// 112.2, which becomes 112.
QColor rgba(int r, int g, int b, double alpha) {
    return QColor(r, g, b, static_cast<int>(std::lround(alpha * 255)));
}

// The std::string is read as UTF-8.
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Every text goes through here, so the text sink sees exactly what the card shows.
class CardText {
  public:
    // Holds references only, so it must not outlive the painter or sink it was given;
    // paintShareCard keeps it local to one paint.
    CardText(QPainter& painter, const ShareCardTextSink& sink) : p_(painter), sink_(sink) {}

    void draw(const QRectF& rect, int flags, const QString& text, const QFont& font, const QColor& colour) {
        // An empty text is neither reported to the sink nor drawn, and leaves the painter's font
        // and pen as they were.
        if (text.isEmpty())
            return;
        // The sink is optional and is called only when set, before drawing, once per drawn text.
        if (sink_)
            sink_(text);
        p_.setFont(font);
        p_.setPen(colour);
        p_.drawText(rect, flags, text);
    }

  private:
    QPainter& p_;
    const ShareCardTextSink& sink_;
};

// The small header line: 10 px medium figure font, shown in capitals with 2.4 px extra spacing
// between letters.
QFont eyebrowFont() {
    QFont f = figureFont(10, QFont::Medium);
    f.setCapitalization(QFont::AllUppercase);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2.4);
    return f;
}

// Rest gets its own dot and Health uses the accent. Every other category shares the life dot.
QColor dotColour(const ShareCardPalette& palette, EventType category) {
    switch (category) {
    case EventType::Rest:
        return palette.restDot;
    case EventType::Health:
        return palette.accent;
    default:
        return palette.lifeDot;
    }
}

// Rounded up so rows stacked by adding heights start on whole pixels.
double lineHeight(const QFont& font) {
    return std::ceil(QFontMetricsF(font).height());
}

// The base fill goes first, so the card stays opaque when the theme picture is null and drawImage
// is skipped. The veil then lightens the picture: veilEdge at the top and bottom, plain veil from
// 25% to 72% of the height.
void paintBackground(QPainter& p, const ShareCardPalette& palette, ShareTheme theme) {
    const QRectF card(QPointF(0, 0), QSizeF(kShareCardSize));
    p.fillRect(card, palette.base);
    const QImage picture = shareThemePicture(theme);
    if (!picture.isNull())
        p.drawImage(card, picture);
    QLinearGradient veil(0, 0, 0, card.height());
    veil.setColorAt(0, palette.veilEdge);
    veil.setColorAt(0.25, palette.veil);
    veil.setColorAt(0.72, palette.veil);
    veil.setColorAt(1, palette.veilEdge);
    p.fillRect(card, veil);
}

// Returns the y under the header.
double paintHeader(CardText& text, const ShareCardContent& c, const ShareCardPalette& palette) {
    const QFont eyebrow = eyebrowFont();
    const QFont range = titleFont(28, QFont::DemiBold);
    const QFont small = textFont(12);
    // A name reserves 150 + 12 = 162 px on the right, which leaves the eyebrow 450 - 162 = 288 px.
    const double nameRoom = c.name ? kNameWidth + 12 : 0;
    double y = kTop;
    text.draw(QRectF(kSide, y, kInnerWidth - nameRoom, lineHeight(eyebrow)), Qt::AlignLeft | Qt::AlignVCenter,
              qs(c.eyebrow), eyebrow, palette.muted);
    if (c.name) {
        const QFont nameFont = textFont(13, QFont::DemiBold);
        const QString name = QFontMetricsF(nameFont).elidedText(qs(*c.name), Qt::ElideRight, kNameWidth);
        // The name is elided to 150 px and right-aligned at x 345, so it ends at the inner right
        // edge. It sits 2 px above the eyebrow line.
        text.draw(QRectF(kSide + kInnerWidth - kNameWidth, y - 2, kNameWidth, lineHeight(nameFont)),
                  Qt::AlignRight | Qt::AlignVCenter, name, nameFont, palette.ink);
    }
    y += lineHeight(eyebrow) + 6;
    const QString label = QFontMetricsF(range).elidedText(qs(c.rangeLabel), Qt::ElideRight, kInnerWidth);
    text.draw(QRectF(kSide, y, kInnerWidth, lineHeight(range)), Qt::AlignLeft | Qt::AlignVCenter, label,
              range, palette.ink);
    y += lineHeight(range);
    // The "as of" line is optional; without it the header ends right under the range label.
    if (c.asOf) {
        y += 2;
        text.draw(QRectF(kSide, y, kInnerWidth, lineHeight(small)), Qt::AlignLeft | Qt::AlignVCenter,
                  qs(*c.asOf), small, palette.muted);
        y += lineHeight(small);
    }
    return y;
}

// Returns the y of the rule line under the rhythm.
double paintRhythm(QPainter& p, CardText& text, const ShareCardContent& c, const ShareCardPalette& palette,
                   double top) {
    const QFont weekday = figureFont(10, QFont::Medium);
    const double labelHeight = lineHeight(weekday);
    // The bar track is what remains of the 175 px after the label height and the 8 px gap above
    // the label.
    const double trackHeight = kRhythmHeight - labelHeight - 8;
    const double width = (kInnerWidth - 6 * kColumnGap) / 7;
    const double radius = 10;
    // The x positions are laid out for seven columns filling the 450 px width.
    for (std::size_t i = 0; i < c.days.size(); ++i) {
        const double left = kSide + static_cast<double>(i) * (width + kColumnGap);
        const QRectF track(left, top, width, trackHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(palette.track);
        p.drawRoundedRect(track, radius, radius);

        const auto& day = c.days[i];
        // A percentage of the track height. For example, a 150 px track at 40% gives a 60 px life
        // segment drawn from the track's bottom.
        const double lifeHeight = trackHeight * day.lifePercent / 100;
        double bottom = track.bottom();
        if (lifeHeight > 0) {
            p.setBrush(palette.lifeBar);
            p.drawRoundedRect(QRectF(left, bottom - lifeHeight, width, lifeHeight),
                              std::min(radius, lifeHeight / 2), std::min(radius, lifeHeight / 2));
            bottom -= lifeHeight + kBarGap;
        }
        // Focus is clamped to the room left above life. Example: with a 150 track, life 60 moves
        // the bottom up 63; focus 80% would be 120 but is cut to 150 - 63 = 87.
        const double focusHeight = std::min(trackHeight * day.focusPercent / 100, bottom - track.top());
        if (focusHeight > 0) {
            p.setBrush(palette.accent);
            p.drawRoundedRect(QRectF(left, bottom - focusHeight, width, focusHeight),
                              std::min(radius, focusHeight / 2), std::min(radius, focusHeight / 2));
        }
        // The label cell reaches half a gap into each neighbour, so a weekday wider than 54 px
        // still centres under its column.
        text.draw(QRectF(left - kColumnGap / 2, track.bottom() + 8, width + kColumnGap, labelHeight),
                  Qt::AlignHCenter | Qt::AlignVCenter, qs(day.weekday), weekday, palette.muted);
    }
    // The 0.5 offset puts the 1 px line on a pixel row so antialiasing does not smear it over two.
    const double rule = top + kRhythmHeight + 14;
    p.setPen(QPen(palette.rule, 1));
    p.drawLine(QPointF(kSide, rule + 0.5), QPointF(kSide + kInnerWidth, rule + 0.5));
    return rule;
}

// A figure font no wider than `width` for the text: 22 px, stepping down to 16 px before eliding.
QFont fittedFigureFont(const QString& text, double width) {
    QFont font = figureFont(22, QFont::Medium);
    // Steps down one pixel at a time while the text is too wide, stopping at 16. A text still too
    // wide at 16 keeps that size and the caller elides it.
    for (int size = 22; size > 16 && QFontMetricsF(font).horizontalAdvance(text) > width; --size)
        font.setPixelSize(size - 1);
    return font;
}

// Returns the y under the metrics.
double paintMetrics(CardText& text, const ShareCardContent& c, const ShareCardPalette& palette, double top) {
    const QFont label = textFont(12);
    // Either one metric (open time) or two (focus first, then open time).
    std::vector<const ShareCardContent::Metric*> metrics;
    if (c.focus)
        metrics.push_back(&*c.focus);
    metrics.push_back(&c.openTime);
    // The focus value ("3.7h · 4 sessions") is the longer one: it gets the wider column.
    constexpr double gap = 20;
    // Two metrics split as round((450 - 20) * 0.58) = 249 for the first. The second starts at 45 +
    // 249 + 20 = 314 and takes the rest, 45 + 450 - 314 = 181. A single metric gets the full 450.
    const double widths[] = {std::round((kInnerWidth - gap) * 0.58), 0};
    const double valueHeight = lineHeight(figureFont(22, QFont::Medium));
    double left = kSide;
    for (std::size_t i = 0; i < metrics.size(); ++i) {
        const double width = i == 0 && metrics.size() == 2 ? widths[0] : kSide + kInnerWidth - left;
        text.draw(QRectF(left, top, width, lineHeight(label)), Qt::AlignLeft | Qt::AlignVCenter,
                  qs(metrics[i]->label), label, palette.muted);
        const QString value = qs(metrics[i]->value);
        const QFont font = fittedFigureFont(value, width);
        text.draw(QRectF(left, top + lineHeight(label) + 4, width, valueHeight),
                  Qt::AlignLeft | Qt::AlignVCenter,
                  QFontMetricsF(font).elidedText(value, Qt::ElideRight, width), font, palette.ink);
        left += width + gap;
    }
    // The height uses the 22 px line height even when a fitted font came out smaller, so the next
    // section's position does not depend on the values.
    return top + lineHeight(label) + 4 + valueHeight;
}

void paintLife(QPainter& p, CardText& text, const ShareCardContent& c, const ShareCardPalette& palette,
               double top) {
    // The section is drawn only with a heading and at least one chip. Otherwise nothing is drawn
    // and no space is taken.
    if (!c.lifeHeading || c.chips.empty())
        return;
    const QFont label = textFont(12);
    const QFont name = textFont(12, QFont::DemiBold);
    const QFont hours = figureFont(12);
    text.draw(QRectF(kSide, top, kInnerWidth, lineHeight(label)), Qt::AlignLeft | Qt::AlignVCenter,
              qs(*c.lifeHeading), label, palette.muted);
    double x = kSide;
    double y = top + lineHeight(label) + 10;
    constexpr double height = 30;
    constexpr double pad = 12;
    constexpr double dot = 8;
    for (const auto& chip : c.chips) {
        const QString chipName = qs(chip.name);
        const QString chipHours = qs(chip.hours);
        const double nameWidth = QFontMetricsF(name).horizontalAdvance(chipName);
        const double hoursWidth = QFontMetricsF(hours).horizontalAdvance(chipHours);
        // A chip is 47 px of padding, dot and gaps plus its name and hours widths.
        const double width = pad + dot + 7 + nameWidth + 8 + hoursWidth + pad;
        // A chip that would overflow wraps to a new row 38 px lower, unless it is first in its
        // row. A lone chip wider than 450 px is drawn anyway, on its own row.
        if (x > kSide && x + width > kSide + kInnerWidth) {
            x = kSide;
            y += height + 8;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(palette.chip);
        p.drawRoundedRect(QRectF(x, y, width, height), height / 2, height / 2);
        p.setBrush(dotColour(palette, chip.category));
        p.drawEllipse(QRectF(x + pad, y + (height - dot) / 2, dot, dot));
        double tx = x + pad + dot + 7;
        // The extra pixel keeps rounding from clipping the last glyph of a text sized to its exact
        // advance.
        text.draw(QRectF(tx, y, nameWidth + 1, height), Qt::AlignLeft | Qt::AlignVCenter, chipName, name,
                  palette.ink);
        tx += nameWidth + 8;
        text.draw(QRectF(tx, y, hoursWidth + 1, height), Qt::AlignLeft | Qt::AlignVCenter, chipHours, hours,
                  palette.muted);
        x += width + 8;
    }
}

void paintClosing(QPainter& p, CardText& text, const ShareCardContent& c, const ShareCardPalette& palette) {
    // The closing parts stack upward from y 619, independent of where the life chips ended above.
    double bottom = kInnerBottom;
    if (c.reflection) {
        const QFont font = titleFont(17, QFont::Normal);
        const QFontMetricsF fm(font);
        const QString shown = qs(*c.reflection);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const double full = fm.boundingRect(QRectF(0, 0, kInnerWidth, 10000), flags, shown).height();
        // Whole lines only, at most 73 pixels: a longer text is cut off after its last line that fits.
        const double lines = std::max(1.0, std::floor(std::min(full, kReflectionHeight) / fm.lineSpacing()));
        const double height = std::min(full, lines * fm.lineSpacing());
        const QRectF box(kSide, bottom - height, kInnerWidth, height);
        p.save();
        // The text is laid out at its full height but clipped to the box, so only whole fitting
        // lines show. The 2 px on each side and 1 px below spare glyph edges.
        p.setClipRect(box.adjusted(-2, 0, 2, 1));
        text.draw(QRectF(box.left(), box.top(), box.width(), full), flags, shown, font, palette.ink);
        p.restore();
        // Anything above the reflection starts 16 px higher.
        bottom = box.top() - 16;
    }
    if (c.priority) {
        const QFont label = textFont(12);
        const QFont status = textFont(12, QFont::DemiBold);
        const QString labelText = qs(c.priority->label);
        const QString statusText = qs(c.priority->status);
        constexpr double height = 30;
        constexpr double icon = 14;
        const double labelWidth = QFontMetricsF(label).horizontalAdvance(labelText);
        const double statusWidth = QFontMetricsF(status).horizontalAdvance(statusText);
        // The pill is 57 px of padding, icon and gaps plus the label and status widths. It is
        // left-aligned and not limited to the inner width.
        const double width = 12 + icon + 7 + labelWidth + 10 + statusWidth + 14;
        const QRectF pill(kSide, bottom - height, width, height);
        p.setPen(Qt::NoPen);
        p.setBrush(palette.priorityPill);
        p.drawRoundedRect(pill, height / 2, height / 2);
        paintIcon(p, IconKind::Check, QRectF(pill.left() + 12, pill.center().y() - icon / 2, icon, icon),
                  palette.accent, 2.4);
        double x = pill.left() + 12 + icon + 7;
        text.draw(QRectF(x, pill.top(), labelWidth + 1, height), Qt::AlignLeft | Qt::AlignVCenter, labelText,
                  label, palette.muted);
        x += labelWidth + 10;
        text.draw(QRectF(x, pill.top(), statusWidth + 1, height), Qt::AlignLeft | Qt::AlignVCenter,
                  statusText, status, palette.ink);
    }
}

void paintWatermark(QPainter& p, CardText& text, const ShareCardContent& c, const ShareCardPalette& palette) {
    // With no brand text, the watermark, logo included, is left out.
    if (!c.brand)
        return;
    const QFont font = textFont(11, QFont::Medium);
    const QString brand = qs(*c.brand);
    constexpr double logo = 13;
    const double width = QFontMetricsF(font).horizontalAdvance(brand);
    // Bottom-right corner, 24 px from the right edge and 19 from the bottom, outside the inner
    // margins.
    const double right = kShareCardSize.width() - 24;
    const double bottom = kShareCardSize.height() - 19;
    const double row = std::max(logo, lineHeight(font));
    p.save();
    // Opacity is restored with the painter state, so later drawing is unaffected.
    p.setOpacity(0.55);
    const double textLeft = right - width;
    // The logo sits 6 px left of the text and is centred vertically in a row at least 13 px tall.
    paintLogo(p, QRectF(textLeft - 6 - logo, bottom - row + (row - logo) / 2, logo, logo));
    text.draw(QRectF(textLeft, bottom - row, width + 1, row), Qt::AlignLeft | Qt::AlignVCenter, brand, font,
              palette.ink);
    p.restore();
}

} // namespace

const ShareCardPalette& shareCardPalette(ShareTheme theme) {
    // Built once on first call and indexed by the theme's numeric value, so the entries must stay
    // in ShareTheme's value order.
    static const std::array<ShareCardPalette, 3> palettes{{
        // calm, "Morning mist"
        {QColor(0xf6, 0xf3, 0xea), rgba(250, 248, 242, 0.44), rgba(250, 248, 242, 0.64),
         QColor(0x24, 0x35, 0x2c), QColor(0x58, 0x66, 0x5e), rgba(50, 69, 58, 0.18), QColor(0x55, 0x76, 0x60),
         QColor(0xa7, 0x8e, 0x5f), QColor(0x7f, 0x9c, 0xa1), rgba(49, 67, 57, 0.07), QColor(0xc5, 0xb3, 0x8c),
         rgba(255, 255, 255, 0.58), rgba(95, 128, 105, 0.16)},
        // meadow, "Moss"
        {QColor(0xe9, 0xee, 0xe3), rgba(244, 247, 240, 0.46), rgba(244, 247, 240, 0.66),
         QColor(0x26, 0x3a, 0x2e), QColor(0x53, 0x63, 0x56), rgba(40, 66, 47, 0.19), QColor(0x47, 0x6a, 0x51),
         QColor(0x97, 0x78, 0x4f), QColor(0x7f, 0x9c, 0xa1), rgba(47, 70, 56, 0.07), QColor(0xb9, 0xa3, 0x84),
         rgba(255, 255, 255, 0.56), rgba(82, 113, 90, 0.17)},
        // dusk, "Dusk"
        {QColor(0xe9, 0xe7, 0xe8), rgba(246, 243, 246, 0.46), rgba(246, 243, 246, 0.66),
         QColor(0x34, 0x32, 0x3e), QColor(0x62, 0x5d, 0x69), rgba(58, 51, 69, 0.19), QColor(0x62, 0x5f, 0x7c),
         QColor(0x91, 0x6f, 0x5e), QColor(0x7f, 0x9c, 0xa1), rgba(62, 61, 72, 0.07), QColor(0xb3, 0x9d, 0x92),
         rgba(255, 255, 255, 0.56), rgba(111, 109, 134, 0.17)},
    }};
    return palettes[static_cast<std::size_t>(theme)];
}

QImage shareThemePicture(ShareTheme theme) {
    initShareResources();
    // Loaded once for all themes on first call, from a resource path built from each theme's name,
    // and converted to RGB32. A missing image stays null, and paintBackground then shows the base
    // colour alone.
    static const std::array<QImage, 3> pictures = [] {
        std::array<QImage, 3> loaded;
        for (ShareTheme t : kShareThemes)
            loaded[static_cast<std::size_t>(t)] =
                QImage(QStringLiteral(":/images/share/%1.jpg").arg(QLatin1String(shareThemeName(t).data())))
                    .convertToFormat(QImage::Format_RGB32);
        return loaded;
    }();
    return pictures[static_cast<std::size_t>(theme)];
}

void paintShareCard(QPainter& p, const ShareCardContent& c, const ShareCardTextSink& sink) {
    const ShareCardPalette& palette = shareCardPalette(c.theme);
    CardText text(p, sink);
    // Saving and restoring keeps these render hints and the clip from leaking into the caller's
    // painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(QRectF(QPointF(0, 0), QSizeF(kShareCardSize)));
    paintBackground(p, palette, c.theme);
    // Top-down order matters: each section starts from the previous one's returned y, with 30, 22
    // and 24 px between them.
    const double headerBottom = paintHeader(text, c, palette);
    const double rule = paintRhythm(p, text, c, palette, headerBottom + kRhythmGap);
    const double metricsBottom = paintMetrics(text, c, palette, rule + 22);
    paintLife(p, text, c, palette, metricsBottom + 24);
    // Closing and watermark are placed from the bottom edge, so they are drawn last without
    // needing a y.
    paintClosing(p, text, c, palette);
    paintWatermark(p, text, c, palette);
    p.restore();
}

QImage renderShareCardImage(const ShareCardContent& content, const ShareCardTextSink& sink) {
    // The bitmap is kShareCardSize times the pixel ratio. With the ratio set on the image,
    // painting still uses card coordinates. A failed allocation gives a null image and an empty
    // result.
    QImage image(kShareCardSize * kShareCardPixelRatio, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(kShareCardPixelRatio);
    // The card's own background colour under everything, so the image is opaque.
    image.fill(shareCardPalette(content.theme).base);
    QPainter painter(&image);
    // An inactive painter returns an empty image rather than an unpainted one.
    if (!painter.isActive())
        return {};
    paintShareCard(painter, content, sink);
    // Painting is ended before the image is handed back.
    painter.end();
    return image;
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed PNG write both give an empty array, which callers read as failure.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

std::expected<QByteArray, std::string> renderShareCard(const ShareCardContent& content) {
    // Rendered with no text sink; an empty PNG from either step becomes the SHARE_RENDER_FAILED
    // error.
    QByteArray png = encodePng(renderShareCardImage(content));
    if (png.isEmpty())
        return std::unexpected(std::string("SHARE_RENDER_FAILED"));
    return png;
}

} // namespace calmora::ui
