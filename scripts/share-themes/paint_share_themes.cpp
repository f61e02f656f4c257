// Paints the three share-card theme pictures (calm, meadow, dusk): soft organic shapes and gradients in
// each theme's colours, 1080 × 1350, written once as JPEG into resources/images/share/. Deterministic: the
// same program always paints the same pictures. Run by scripts/share-themes/make; the results are committed.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The output size in pixels. kHeight / kScale truncates 337.5 to 337, and the scale-up ignores the
// aspect ratio, so the soft layer is stretched back to the full 1350.
constexpr int kWidth = 1080;
constexpr int kHeight = 1350;
// Shapes are painted at a quarter of the size, blurred, then scaled up: the softness costs little.
constexpr int kScale = 4;

// One soft patch of colour. alpha is its opacity at the centre, which fades to nothing at the rim.
struct Blob {
    QPointF centre; // in fractions of the picture
    double radius;  // in fractions of the width
    QColor colour;
    double alpha;
};

// The ground is a gradient from top to bottom. Blobs are painted in order, so later ones lie over
// earlier ones. The seed fixes every random choice, so a palette always gives the same picture.
struct Palette {
    const char* name;
    QColor top;
    QColor bottom;
    std::vector<Blob> blobs;
    QColor lines; // the faint flowing contour lines
    quint32 seed;
};

// Interpolates each channel linearly, so t = 0 gives a and t = 1 gives b. The alpha of both
// colours is dropped, so the result is opaque. Mixing with white at 0.4 moves each channel 40% of
// the way to full.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// A closed, smooth, irregular shape: points on a circle pushed in and out, joined by Catmull-Rom curves.
QPainterPath organicShape(QPointF centre, double radius, QRandomGenerator& rng) {
    // bounded(4) yields 0 to 3, so a shape has 7 to 10 points.
    const int n = 7 + static_cast<int>(rng.bounded(4));
    std::vector<QPointF> points;
    // A random starting angle keeps the shapes from all having a point at the same angle.
    const double turn = rng.generateDouble() * 2 * M_PI;
    for (int i = 0; i < n; ++i) {
        const double angle = turn + 2 * M_PI * i / n;
        // Each point lies between 0.72 and 1.22 of the radius. The 1.15 factor on y makes the
        // shapes a little taller than wide.
        const double r = radius * (0.72 + 0.5 * rng.generateDouble());
        points.emplace_back(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle) * 1.15);
    }
    QPainterPath path;
    path.moveTo(points[0]);
    // Segment i runs from points[i] to points[i+1]. The last one wraps round to points[0], so the
    // outline is closed before closeSubpath.
    for (int i = 0; i < n; ++i) {
        const QPointF p0 = points[(i + n - 1) % n], p1 = points[i], p2 = points[(i + 1) % n],
                      p3 = points[(i + 2) % n];
        // Catmull-Rom converted to Bézier: the control points carry a sixth of each
        // neighbour-to-neighbour vector. The tangents therefore match at every point and the joins
        // have no corners.
        path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
    }
    path.closeSubpath();
    return path;
}

// Three passes of a box blur approach a Gaussian.
void blur(QImage& image, int radius) {
    // Each sweep reads from image and writes to out. Reading from out would blur with pixels that
    // were already averaged.
    QImage out = image;
    const int w = image.width(), h = image.height();
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            // A horizontal sweep walks h rows of length w, and a vertical one walks w columns of
            // length h. The at lambda swaps x and y to match.
            for (int line = 0; line < (horizontal ? h : w); ++line) {
                const int length = horizontal ? w : h;
                auto at = [&](QImage& img, int i) -> QRgb& {
                    const int x = horizontal ? i : line, y = horizontal ? line : i;
                    return reinterpret_cast<QRgb*>(img.scanLine(y))[x];
                };
                int sum[4] = {0, 0, 0, 0};
                auto add = [&](QRgb c, int sign) {
                    sum[0] += sign * qRed(c);
                    sum[1] += sign * qGreen(c);
                    sum[2] += sign * qBlue(c);
                    sum[3] += sign * qAlpha(c);
                };
                // The window is primed with the 2r+1 samples centred on index 0. Indices past
                // either edge are clamped, so the edge pixel repeats.
                for (int i = -radius; i <= radius; ++i)
                    add(at(image, std::clamp(i, 0, length - 1)), 1);
                const int span = 2 * radius + 1;
                // A sliding sum: each pixel writes the current average, then adds the sample
                // entering the window and subtracts the one leaving it. The cost per pixel does
                // not depend on the radius; with radius 9 the span is 19.
                for (int i = 0; i < length; ++i) {
                    at(out, i) = qRgba(sum[0] / span, sum[1] / span, sum[2] / span, sum[3] / span);
                    add(at(image, std::clamp(i + radius + 1, 0, length - 1)), 1);
                    add(at(image, std::clamp(i - radius, 0, length - 1)), -1);
                }
            }
            // The result is copied back after every direction, so the next sweep blurs the blurred
            // image. 3 passes in 2 directions make six sweeps.
            image = out;
        }
    }
}

QImage paint(const Palette& palette) {
    const int w = kWidth / kScale, h = kHeight / kScale;
    QImage soft(w, h, QImage::Format_ARGB32_Premultiplied);
    // One generator serves both the shapes and the lines. Any added or removed random call shifts
    // every later draw and changes the picture.
    QRandomGenerator rng(palette.seed);
    {
        QPainter p(&soft);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs from the top-left corner to a point 0.3 of the width along the bottom,
        // which gives it a slight tilt.
        QLinearGradient ground(0, 0, w * 0.3, h);
        ground.setColorAt(0, palette.top);
        ground.setColorAt(1, palette.bottom);
        // The image starts uninitialised. Filling the whole rect makes every pixel opaque before
        // the blobs are drawn.
        p.fillRect(soft.rect(), ground);
        for (const Blob& blob : palette.blobs) {
            const QPointF centre(blob.centre.x() * w, blob.centre.y() * h);
            const double radius = blob.radius * w;
            // The fade reaches 1.3 times the radius while the outline lies between 0.72 and about
            // 1.4 times it. The fade, more than the outline, sets where a blob's edge lies.
            QRadialGradient fill(centre, radius * 1.3);
            QColor inner = blob.colour;
            inner.setAlphaF(blob.alpha);
            QColor outer = blob.colour;
            outer.setAlphaF(0);
            fill.setColorAt(0, inner);
            // At 70% of the way out, opacity has fallen to 60% of the centre's; it reaches zero at
            // the rim.
            fill.setColorAt(0.7,
                            QColor::fromRgbF(inner.redF(), inner.greenF(), inner.blueF(), blob.alpha * 0.6));
            fill.setColorAt(1, outer);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawPath(organicShape(centre, radius, rng));
        }
    }
    // Radius 9 at quarter size softens as a blur about four times wider would at full size.
    blur(soft, 9);
    // Smooth scaling interpolates the pixels, so the scale-up adds no blockiness.
    QImage image = soft.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A few faint contour lines drifting across, like wind over grass or mist over water.
    for (int i = 0; i < 5; ++i) {
        // The five lines start at 12%, 31%, 50%, 69% and 88% of the height, plus up to 5% jitter.
        // For i = 2, y0 lies between 675 and 742.5 pixels.
        const double y0 = kHeight * (0.12 + 0.19 * i + 0.05 * rng.generateDouble());
        QPainterPath line;
        // Lines start 40 pixels left of the picture, and the last point lies 40 pixels past the
        // right edge, so neither end shows.
        line.moveTo(-40, y0);
        for (int k = 1; k <= 4; ++k) {
            const double x = kWidth * k / 4.0 + 40 * (k == 4);
            const double y = y0 + 70 * std::sin(k * 1.3 + i + rng.generateDouble());
            // Each control point sits an eighth of the width before its end point and is moved up
            // to 60 pixels up or down.
            line.quadTo(QPointF(x - kWidth / 8.0, y - 60 + 120 * rng.generateDouble()), QPointF(x, y));
        }
        QColor colour = palette.lines;
        // Opacity between 0.05 and 0.08, so the lines stay faint.
        colour.setAlphaF(0.05 + 0.03 * rng.generateDouble());
        p.setPen(QPen(colour, 2.2 + 2 * rng.generateDouble(), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
    }
    p.end();

    // A fine grain keeps the gradients from banding once compressed.
    QRandomGenerator grain(palette.seed * 7 + 1);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // bounded(7) minus 3 gives an offset from −3 to 3. The same offset goes to all three
            // channels, so the grain changes brightness, not hue.
            const int n = static_cast<int>(grain.bounded(7)) - 3;
            const QRgb c = row[x];
            // qRgb writes full alpha, so straight and premultiplied values are the same here.
            row[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                          std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    // JPEG carries no alpha, so the picture is handed over as opaque RGB.
    return image.convertToFormat(QImage::Format_RGB32);
}

std::vector<Palette> palettes() {
    // Base, accent and life colours of each card theme, mixed into mist, moss and evening light.
    const QColor calmBase(0xf6, 0xf3, 0xea), calmAccent(0x55, 0x76, 0x60), calmLife(0xc5, 0xb3, 0x8c);
    const QColor meadowBase(0xe9, 0xee, 0xe3), meadowAccent(0x47, 0x6a, 0x51), meadowLife(0xb9, 0xa3, 0x84);
    const QColor duskBase(0xe9, 0xe7, 0xe8), duskAccent(0x62, 0x5f, 0x7c), duskLife(0xb3, 0x9d, 0x92);
    // Each entry holds, in order: name, ground top, ground bottom, five blobs {centre, radius,
    // colour, alpha}, line colour and seed. Each palette has its own seed.
    return {
        {"calm",
         mix(calmBase, QColor(255, 255, 255), 0.4),
         mix(calmBase, calmLife, 0.25),
         {{{0.15, 0.12}, 0.55, mix(calmBase, calmAccent, 0.28), 0.55},
          {{0.9, 0.3}, 0.45, mix(calmBase, calmLife, 0.55), 0.5},
          {{0.3, 0.62}, 0.5, mix(calmBase, QColor(0xd9, 0xe4, 0xdc), 0.8), 0.6},
          {{0.8, 0.88}, 0.6, mix(calmBase, calmAccent, 0.35), 0.45},
          {{0.05, 0.95}, 0.4, mix(calmBase, calmLife, 0.45), 0.5}},
         calmAccent,
         11},
        {"meadow",
         mix(meadowBase, QColor(255, 255, 255), 0.25),
         mix(meadowBase, meadowAccent, 0.2),
         {{{0.85, 0.1}, 0.5, mix(meadowBase, meadowLife, 0.5), 0.55},
          {{0.1, 0.35}, 0.55, mix(meadowBase, meadowAccent, 0.4), 0.55},
          {{0.7, 0.55}, 0.45, mix(meadowBase, QColor(0xc9, 0xd8, 0xb6), 0.9), 0.6},
          {{0.25, 0.85}, 0.6, mix(meadowBase, meadowAccent, 0.5), 0.5},
          {{0.95, 0.95}, 0.4, mix(meadowBase, meadowLife, 0.4), 0.5}},
         meadowAccent,
         23},
        {"dusk",
         mix(duskBase, QColor(0xf3, 0xe6, 0xdf), 0.6),
         mix(duskBase, duskAccent, 0.22),
         {{{0.2, 0.08}, 0.5, mix(duskBase, QColor(0xe8, 0xc9, 0xb8), 0.8), 0.6},
          {{0.88, 0.35}, 0.5, mix(duskBase, duskAccent, 0.4), 0.5},
          {{0.35, 0.55}, 0.45, mix(duskBase, duskLife, 0.6), 0.5},
          {{0.75, 0.85}, 0.6, mix(duskBase, duskAccent, 0.5), 0.5},
          {{0.05, 0.9}, 0.45, mix(duskBase, QColor(0xc8, 0xa9, 0xa6), 0.7), 0.5}},
         duskAccent,
         37},
    };
}

} // namespace

int main(int argc, char** argv) {
    // The application object comes before the argument check because QGuiApplication removes the
    // options it knows from argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: paint_share_themes OUTPUT-FOLDER\n");
        return 2;
    }
    for (const Palette& palette : palettes()) {
        // The output file is the folder, the palette name and ".jpg".
        const QString file = QString::fromLocal8Bit(argv[1]) + "/" + palette.name + ".jpg";
        // JPEG quality 88. The first failure ends the run, and pictures already written stay on
        // disk.
        if (!paint(palette).save(file, "JPEG", 88)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        // Each written path is printed so the calling script can see what was made.
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
