// The interface's icon set, drawn with QPainter on a 24-unit grid so that every size stays crisp.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

#include "ui/domain_names.h"

namespace calmora::ui {

enum class IconKind {
    ClockCycle, // clock with a circular arrow: the week
    Clock,
    Briefcase,
    ColumnChart,
    Gear,
    Leaf,
    Database,
    Pencil,
    Play,
    Search,
    ArrowLeft,
    ChevronRight,
    Close,
    Warning,
    Calendar,
    Dumbbell, // health
    Cup,      // rest and life
    Check,
    Globe,        // language
    Info,         // about and help
    Folder,       // data folder
    Download,     // export
    Upload,       // restore
    Trash,        // delete
    ExternalLink, // an address opened in the browser
    Refresh,      // check again
    Shield,       // privacy and safety notices
    ChevronLeft,
    ChevronDown,
    Share,    // a box with an arrow leaving it
    Sparkles, // a reflection, a thought
    Image,    // a picture: the share card
    ArrowRight,
    Eye,
    TaskList, // a list with ticks: the guide's checklist
    Archive,  // a box with a lid
    Restore,  // an arrow turning back
    Plus,
};

// Strokes scale with the rectangle; the icon is centred in it and kept square. `strokeWidth` is in units
// of the 24 × 24 grid; very small icons read better with a heavier stroke.
void paintIcon(QPainter& painter, IconKind kind, const QRectF& rect, const QColor& colour,
               qreal strokeWidth = 1.7);

// A QIcon of the given logical size (sharp on high-density screens too), for buttons.
// `trailingGap` adds transparent room after the icon, for buttons whose style puts text right against it.
QIcon makeIcon(IconKind kind, const QColor& colour, int size, int trailingGap = 0);

// The application's logo, from the compiled-in picture.
QIcon logoIcon();
// The logo drawn once at one size, sharp at `ratio` device pixels per pixel.
QPixmap logoPixmap(int size, qreal ratio);
// Makes the compiled-in pictures (":/images/…") available to style sheets.
void registerPictures();
// The logo drawn into a rectangle of any painter (vector, so sharp at every pixel ratio).
void paintLogo(QPainter& painter, const QRectF& rect);

} // namespace calmora::ui
