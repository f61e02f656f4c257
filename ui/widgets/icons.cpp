// Icon drawings. Each is a few strokes on a 24 × 24 grid, round caps, about 1.7 units wide.
#include "ui/widgets/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>
#include <QtMath>

// Q_INIT_RESOURCE has to stand outside any namespace, so the image resources are registered
// through this file-level helper. Every function below that reads a path starting ":/images/"
// calls it first, so those pictures are found before anything loads them.
static void initImageResources() {
    Q_INIT_RESOURCE(images);
}

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Draws one icon in the 24 × 24 grid's own units, so the painter must already be translated and
// scaled; paintIcon does this. Each case strokes with the one round-capped, round-joined pen and
// no brush. Play, Warning and Info set a fill brush part way through, and it stays on the painter
// until paintIcon's restore.
void drawShape(QPainter& p, IconKind kind, const QColor& colour, qreal strokeWidth) {
    QPen pen(colour, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case IconKind::ClockCycle: {
        // An open circle whose gap carries an arrow head: time that comes round again.
        QPainterPath arc;
        // arcMoveTo puts the pen at 150° on the circle of radius 8.5 about (12, 12) without
        // drawing. The sweep of −300° then runs clockwise on screen through the top, the right and
        // the bottom to 210°, which leaves a 60° gap on the left between 210° and 150°.
        arc.arcMoveTo(QRectF(3.5, 3.5, 17, 17), 150);
        arc.arcTo(QRectF(3.5, 3.5, 17, 17), 150, -300);
        p.drawPath(arc);
        // The arrow head sits where the arc stops, at 210°. x = 12 + 8.5·cos 210° ≈ 4.64 and y =
        // 12 − 8.5·sin 210° = 16.25. The sine is subtracted because y grows downward while Qt's
        // arc angles turn counterclockwise.
        const QPointF end(3.5 + 8.5 + 8.5 * qCos(qDegreesToRadians(210.0)),
                          3.5 + 8.5 - 8.5 * qSin(qDegreesToRadians(210.0)));
        p.drawLine(end, end + QPointF(0.2, -3.6));
        p.drawLine(end, end + QPointF(3.4, -0.9));
        // Two hands from the centre (12, 12): one up to 7.8 and a shorter one down and to the
        // right.
        p.drawLine(QPointF(12, 7.8), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(14.8, 13.8));
        break;
    }
    case IconKind::Clock:
        // This is the same circle of radius 8.5 about (12, 12) that ClockCycle leaves open.
        p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        p.drawLine(QPointF(12, 7.5), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15, 14));
        break;
    case IconKind::Briefcase:
        p.drawRoundedRect(QRectF(3, 7.5, 18, 12.5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(8.5, 4, 7, 3.5), 1.2, 1.2);
        p.drawLine(QPointF(3, 12.5), QPointF(21, 12.5));
        p.drawLine(QPointF(12, 11.5), QPointF(12, 13.8));
        break;
    case IconKind::ColumnChart:
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
        // The three bars are each 3 units wide and all end at y = 17.5, 2.5 units above the
        // baseline at 20, so only their tops differ: 11, 5 and 8.5.
        p.drawRoundedRect(QRectF(5.5, 11, 3, 6.5), 1, 1);
        p.drawRoundedRect(QRectF(10.5, 5, 3, 12.5), 1, 1);
        p.drawRoundedRect(QRectF(15.5, 8.5, 3, 9), 1, 1);
        break;
    case IconKind::Gear: {
        p.drawEllipse(QPointF(12, 12), 3, 3);
        QPainterPath gear;
        const int teeth = 8;
        // The sixteen steps of π/8 (22.5°) alternate between radius 8.6 for a tooth's top and 6.8
        // for the root. Each step adds two points, 0.32 of a step either side of its middle, and
        // straight edges join them. For i = 0 the points lie at (0.5 − 0.32)·22.5° ≈ 4.05° and
        // (0.5 + 0.32)·22.5° ≈ 18.45°, both at 8.6. The eight even steps make the eight teeth.
        for (int i = 0; i < teeth * 2; ++i) {
            const double outer = (i % 2 == 0) ? 8.6 : 6.8;
            for (double t : {-0.32, 0.32}) {
                const double a = (i + 0.5 + t) * M_PI / teeth;
                const QPointF pt(12 + outer * qCos(a), 12 + outer * qSin(a));
                // The first point opens the path and every later one extends it; closeSubpath then
                // joins the last point back to the first.
                if (gear.elementCount() == 0)
                    gear.moveTo(pt);
                else
                    gear.lineTo(pt);
            }
        }
        gear.closeSubpath();
        p.drawPath(gear);
        break;
    }
    case IconKind::Leaf: {
        QPainterPath leaf;
        // Two cubic curves run from the stem end (5, 19) to the tip (19.5, 4.5) and back to form
        // the outline. The midrib follows the same diagonal about three fifths of the way toward
        // the tip.
        leaf.moveTo(5, 19);
        leaf.cubicTo(4, 11, 9, 5, 19.5, 4.5);
        leaf.cubicTo(20, 14, 14, 19.5, 5, 19);
        p.drawPath(leaf);
        p.drawLine(QPointF(5, 19), QPointF(13.5, 10.5));
        break;
    }
    case IconKind::Database:
        p.drawEllipse(QRectF(4.5, 3.5, 15, 5));
        p.drawLine(QPointF(4.5, 6), QPointF(4.5, 18));
        p.drawLine(QPointF(19.5, 6), QPointF(19.5, 18));
        // drawArc takes sixteenths of a degree. A start of 180·16 with a span of 180·16 draws each
        // ellipse's lower half, from its left point through the bottom to its right point. The two
        // rims are centred at y = 12 and 18, and the side lines end at the second one's centre.
        p.drawArc(QRectF(4.5, 9.5, 15, 5), 180 * 16, 180 * 16);
        p.drawArc(QRectF(4.5, 15.5, 15, 5), 180 * 16, 180 * 16);
        break;
    case IconKind::Pencil: {
        QPainterPath pencil;
        pencil.moveTo(15.5, 4.5);
        pencil.lineTo(19.5, 8.5);
        pencil.lineTo(8.5, 19.5);
        pencil.lineTo(4, 20);
        pencil.lineTo(4.5, 15.5);
        pencil.closeSubpath();
        p.drawPath(pencil);
        // This stroke is parallel to the body's upper end, (15.5, 4.5)–(19.5, 8.5), and crosses
        // the body about 3.5 units below it.
        p.drawLine(QPointF(13, 7), QPointF(17, 11));
        break;
    }
    case IconKind::Play: {
        QPainterPath play;
        play.moveTo(8, 5.5);
        play.lineTo(18.5, 12);
        play.lineTo(8, 18.5);
        play.closeSubpath();
        // The brush is set before drawing, so the triangle is filled in the stroke's colour and
        // the round joins soften its three corners.
        p.setBrush(colour);
        p.drawPath(play);
        break;
    }
    case IconKind::Search:
        p.drawEllipse(QRectF(4.5, 4.5, 11.5, 11.5));
        p.drawLine(QPointF(14.4, 14.4), QPointF(19.5, 19.5));
        break;
    case IconKind::ArrowLeft:
        p.drawLine(QPointF(19, 12), QPointF(5.5, 12));
        p.drawLine(QPointF(5.5, 12), QPointF(11, 6.5));
        p.drawLine(QPointF(5.5, 12), QPointF(11, 17.5));
        break;
    case IconKind::ChevronRight:
        p.drawLine(QPointF(9.5, 6), QPointF(15.5, 12));
        p.drawLine(QPointF(15.5, 12), QPointF(9.5, 18));
        break;
    case IconKind::Close:
        p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
        p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
        break;
    case IconKind::Warning: {
        QPainterPath triangle;
        triangle.moveTo(12, 3.5);
        triangle.lineTo(21, 19.5);
        triangle.lineTo(3, 19.5);
        triangle.closeSubpath();
        p.drawPath(triangle);
        p.drawLine(QPointF(12, 9.5), QPointF(12, 13.8));
        // The brush is set only after the outline is drawn, so only the dot is filled. A radius of
        // 0.6 plus the default stroke of 1.7 makes a dot about 2.9 units across.
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 16.6), 0.6, 0.6);
        break;
    }
    case IconKind::Calendar:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
        p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        break;
    case IconKind::Dumbbell:
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        p.drawRoundedRect(QRectF(3.5, 7, 3.5, 10), 1, 1);
        p.drawRoundedRect(QRectF(17, 7, 3.5, 10), 1, 1);
        p.drawLine(QPointF(2, 10), QPointF(2, 14));
        p.drawLine(QPointF(22, 10), QPointF(22, 14));
        break;
    case IconKind::Cup:
        p.drawRoundedRect(QRectF(4, 9, 12, 10), 2, 2);
        // The span runs from −90° (the bottom) through 0° to the top, which is the right half of a
        // circle of radius 3 about (17, 13.5). Its ends stop one unit to the right of the cup's
        // wall at x = 16.
        p.drawArc(QRectF(14, 10.5, 6, 6), -90 * 16, 180 * 16);
        p.drawLine(QPointF(8, 3.5), QPointF(8, 6));
        p.drawLine(QPointF(12, 3.5), QPointF(12, 6));
        break;
    case IconKind::Check:
        p.drawLine(QPointF(5, 12.5), QPointF(9.8, 17));
        p.drawLine(QPointF(9.8, 17), QPointF(19, 7));
        break;
    case IconKind::Globe:
        p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        // The meridian is an ellipse 7.6 wide centred on x = 12. The equator stops 0.3 inside the
        // circle on each side.
        p.drawEllipse(QRectF(8.2, 3.5, 7.6, 17));
        p.drawLine(QPointF(3.8, 12), QPointF(20.2, 12));
        break;
    case IconKind::Info:
        p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 7.8), 0.6, 0.6);
        break;
    case IconKind::Folder: {
        QPainterPath folder;
        folder.moveTo(3.5, 18);
        folder.lineTo(3.5, 6.5);
        folder.quadTo(3.5, 5, 5, 5);
        folder.lineTo(9.5, 5);
        folder.lineTo(11.5, 7.5);
        folder.lineTo(19, 7.5);
        folder.quadTo(20.5, 7.5, 20.5, 9);
        folder.lineTo(20.5, 18);
        folder.quadTo(20.5, 19.5, 19, 19.5);
        folder.lineTo(5, 19.5);
        folder.quadTo(3.5, 19.5, 3.5, 18);
        p.drawPath(folder);
        p.drawLine(QPointF(3.5, 10.5), QPointF(20.5, 10.5));
        break;
    }
    case IconKind::Download:
    case IconKind::Upload: {
        // A tray with an arrow into it (download) or out of it (upload).
        p.drawLine(QPointF(4, 15), QPointF(4, 19.5));
        p.drawLine(QPointF(4, 19.5), QPointF(20, 19.5));
        p.drawLine(QPointF(20, 19.5), QPointF(20, 15));
        p.drawLine(QPointF(12, 4), QPointF(12, 15));
        // The shaft 4–15 is shared. Download puts the tip at 15 with the barbs rising to 10.5;
        // upload puts the tip at 4 with the barbs falling to 8.5. In both cases the barbs reach
        // 4.5 units to each side.
        const qreal tip = kind == IconKind::Download ? 15 : 4;
        const qreal back = kind == IconKind::Download ? 10.5 : 8.5;
        p.drawLine(QPointF(12, tip), QPointF(7.5, back));
        p.drawLine(QPointF(12, tip), QPointF(16.5, back));
        break;
    }
    case IconKind::Trash:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(9.5, 7), QPointF(10, 4.5));
        p.drawLine(QPointF(10, 4.5), QPointF(14, 4.5));
        p.drawLine(QPointF(14, 4.5), QPointF(14.5, 7));
        p.drawLine(QPointF(6, 7), QPointF(7, 19.5));
        p.drawLine(QPointF(7, 19.5), QPointF(17, 19.5));
        p.drawLine(QPointF(17, 19.5), QPointF(18, 7));
        p.drawLine(QPointF(10, 10.5), QPointF(10, 16));
        p.drawLine(QPointF(14, 10.5), QPointF(14, 16));
        break;
    case IconKind::ExternalLink:
        // The box is drawn as separate segments with 1-unit chamfered corners. Its top edge stops
        // at x = 11 and its right side at y = 13, leaving the upper-right corner open for the
        // arrow that runs from (11, 13) to (19.5, 4.5).
        p.drawLine(QPointF(11, 5), QPointF(6, 5));
        p.drawLine(QPointF(6, 5), QPointF(5, 6));
        p.drawLine(QPointF(5, 6), QPointF(5, 18));
        p.drawLine(QPointF(5, 18), QPointF(6, 19));
        p.drawLine(QPointF(6, 19), QPointF(18, 19));
        p.drawLine(QPointF(18, 19), QPointF(19, 18));
        p.drawLine(QPointF(19, 18), QPointF(19, 13));
        p.drawLine(QPointF(13.5, 4.5), QPointF(19.5, 4.5));
        p.drawLine(QPointF(19.5, 4.5), QPointF(19.5, 10.5));
        p.drawLine(QPointF(19.5, 4.5), QPointF(11, 13));
        break;
    case IconKind::Refresh: {
        QPainterPath arc;
        // The arc starts at 60° and sweeps 280° counterclockwise to 340°, leaving an 80° gap at
        // the upper right. `end` is computed at 60°: (12 + 7.5·cos 60°, 12 − 7.5·sin 60°) ≈
        // (15.75, 5.50). So the head sits on the arc's first point.
        arc.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 60);
        arc.arcTo(QRectF(4.5, 4.5, 15, 15), 60, 280);
        p.drawPath(arc);
        const QPointF end(12 + 7.5 * qCos(qDegreesToRadians(60.0)), 12 - 7.5 * qSin(qDegreesToRadians(60.0)));
        p.drawLine(end, end + QPointF(-3.8, -0.6));
        p.drawLine(end, end + QPointF(0.9, 3.6));
        break;
    }
    case IconKind::Shield: {
        QPainterPath shield;
        // From the top centre, straight edges go out to (19, 6.2) and (5, 6.2), and the two cubic
        // curves meet at the point (12, 20.5). The outline is mirror-symmetric about x = 12.
        shield.moveTo(12, 3.5);
        shield.lineTo(19, 6.2);
        shield.cubicTo(19, 13, 16.5, 17.8, 12, 20.5);
        shield.cubicTo(7.5, 17.8, 5, 13, 5, 6.2);
        shield.closeSubpath();
        p.drawPath(shield);
        break;
    }
    case IconKind::ChevronLeft:
        p.drawLine(QPointF(14.5, 6), QPointF(8.5, 12));
        p.drawLine(QPointF(8.5, 12), QPointF(14.5, 18));
        break;
    case IconKind::ChevronDown:
        p.drawLine(QPointF(6, 9.5), QPointF(12, 15.5));
        p.drawLine(QPointF(12, 15.5), QPointF(18, 9.5));
        break;
    case IconKind::Share: {
        // An open box with an arrow rising out of it.
        QPainterPath box;
        box.moveTo(8, 9.5);
        box.lineTo(6, 9.5);
        box.quadTo(4.5, 9.5, 4.5, 11);
        box.lineTo(4.5, 18.5);
        box.quadTo(4.5, 20, 6, 20);
        box.lineTo(18, 20);
        box.quadTo(19.5, 20, 19.5, 18.5);
        box.lineTo(19.5, 11);
        box.quadTo(19.5, 9.5, 18, 9.5);
        box.lineTo(16, 9.5);
        p.drawPath(box);
        p.drawLine(QPointF(12, 3.5), QPointF(12, 14));
        p.drawLine(QPointF(12, 3.5), QPointF(8.5, 7));
        p.drawLine(QPointF(12, 3.5), QPointF(15.5, 7));
        break;
    }
    case IconKind::Sparkles: {
        // One large four-pointed star and a small one, with curved sides.
        auto star = [&p](QPointF c, qreal r) {
            QPainterPath s;
            s.moveTo(c.x(), c.y() - r);
            s.quadTo(c.x() + r * 0.18, c.y() - r * 0.18, c.x() + r, c.y());
            s.quadTo(c.x() + r * 0.18, c.y() + r * 0.18, c.x(), c.y() + r);
            s.quadTo(c.x() - r * 0.18, c.y() + r * 0.18, c.x() - r, c.y());
            s.quadTo(c.x() - r * 0.18, c.y() - r * 0.18, c.x(), c.y() - r);
            p.drawPath(s);
        };
        star(QPointF(10, 13), 7);
        star(QPointF(18, 6), 3.2);
        break;
    }
    case IconKind::Image:
        p.drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2.5, 2.5);
        p.drawEllipse(QPointF(9, 9.5), 1.6, 1.6);
        p.drawLine(QPointF(4, 17.5), QPointF(9.5, 12.5));
        p.drawLine(QPointF(9.5, 12.5), QPointF(13, 15.5));
        p.drawLine(QPointF(13, 15.5), QPointF(16, 12.5));
        p.drawLine(QPointF(16, 12.5), QPointF(20, 16.5));
        break;
    case IconKind::ArrowRight:
        p.drawLine(QPointF(5, 12), QPointF(18.5, 12));
        p.drawLine(QPointF(18.5, 12), QPointF(13, 6.5));
        p.drawLine(QPointF(18.5, 12), QPointF(13, 17.5));
        break;
    case IconKind::Eye: {
        QPainterPath eye;
        // A quadratic curve reaches halfway to its control point at its middle. With controls at y
        // = 2.5 and 21.5, the lids peak at y = 7.25 and 16.75, leaving a 3-unit pupil room on each
        // side.
        eye.moveTo(2.5, 12);
        eye.quadTo(12, 2.5, 21.5, 12);
        eye.quadTo(12, 21.5, 2.5, 12);
        p.drawPath(eye);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case IconKind::TaskList:
        p.drawLine(QPointF(4, 7), QPointF(5.6, 8.6));
        p.drawLine(QPointF(5.6, 8.6), QPointF(8.4, 5.4));
        p.drawLine(QPointF(4, 15), QPointF(5.6, 16.6));
        p.drawLine(QPointF(5.6, 16.6), QPointF(8.4, 13.4));
        p.drawLine(QPointF(11.5, 7.2), QPointF(20, 7.2));
        p.drawLine(QPointF(11.5, 15.2), QPointF(20, 15.2));
        break;
    case IconKind::Archive:
        p.drawRoundedRect(QRectF(3.5, 4.5, 17, 4.5), 1.2, 1.2);
        p.drawRoundedRect(QRectF(5, 9, 14, 10.5), 1.5, 1.5);
        p.drawLine(QPointF(10, 12.5), QPointF(14, 12.5));
        break;
    case IconKind::Restore: {
        QPainterPath arc;
        // The arc starts at 160° and sweeps 250° clockwise through the top and the right side to
        // −90°, the bottom. The head is computed at 160°, the arc's first point: about (4.95,
        // 9.43).
        arc.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 160);
        arc.arcTo(QRectF(4.5, 4.5, 15, 15), 160, -250);
        p.drawPath(arc);
        const QPointF start(12 + 7.5 * qCos(qDegreesToRadians(160.0)),
                            12 - 7.5 * qSin(qDegreesToRadians(160.0)));
        p.drawLine(start, start + QPointF(-0.6, -3.8));
        p.drawLine(start, start + QPointF(3.6, -1.2));
        break;
    }
    case IconKind::Plus:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    }
}

} // namespace

void paintIcon(QPainter& painter, IconKind kind, const QRectF& rect, const QColor& colour,
               qreal strokeWidth) {
    // The drawing stays square: side is the shorter edge, and the translation puts a side × side
    // square centred in rect. For rect (0, 0, 40, 20), side is 20, the origin moves to (10, 0) and
    // the scale is 20/24 ≈ 0.83. The stroke width is in grid units and is scaled with everything
    // else, so 1.7 becomes about 1.42 pixels.
    const qreal side = qMin(rect.width(), rect.height());
    // save and restore return the pen, the brush, the antialiasing hint and the transform to the
    // caller, whatever drawShape changed.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Translating first keeps the offset in the caller's units; the scale that follows applies
    // only to the grid drawing.
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    drawShape(painter, kind, colour, strokeWidth);
    painter.restore();
}

// Two pixmaps are made, at ratios 1 and 2, and both have the same logical size. For size 16 and a
// gap of 6 they are 22 × 16 and 44 × 32 device pixels, so QIcon can pick the sharper one on
// high-density screens.
QIcon makeIcon(IconKind kind, const QColor& colour, int size, int trailingGap) {
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(qRound((size + trailingGap) * ratio), qRound(size * ratio));
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // Only the left size × size square is painted; the trailing gap at x ≥ size stays
        // transparent.
        paintIcon(painter, kind, QRectF(0, 0, size, size), colour);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The vector logo is rendered scaled into rect. A new renderer parses the resource on each call.
void paintLogo(QPainter& painter, const QRectF& rect) {
    initImageResources();
    QSvgRenderer renderer(QStringLiteral(":/images/logo.svg"));
    renderer.render(&painter, rect);
}

// This only registers the image resources, so that url(:/images/…) in style sheets resolves.
void registerPictures() {
    initImageResources();
}

// For a size of 32 and a ratio of 2, the pixmap is 64 × 64 device pixels but 32 × 32 logical, and
// the logo is rendered into that logical square.
QPixmap logoPixmap(int size, qreal ratio) {
    initImageResources();
    QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer renderer(QStringLiteral(":/images/logo.svg"));
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon logoIcon() {
    initImageResources();
    QIcon icon;
    QSvgRenderer renderer(QStringLiteral(":/images/logo.svg"));
    // One renderer serves all five pixmaps. render() without a rectangle fills the whole pixmap,
    // so each size holds the full logo at ratio 1, and QIcon chooses among them by size.
    for (int size : {27, 54, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace calmora::ui
