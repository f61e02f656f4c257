// Painting of the on/off switch.
#include "ui/widgets/ToggleSwitch.h"

#include <QPainter>

#include "ui/widgets/Theme.h"
#include "ui/widgets/focus_ring.h"

#include "ui/domain_names.h"

namespace calmora::ui {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Fixes the switch at its 38 by 22 hint.
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // For the 38 by 22 size this gives a 34 by 16 track, and a radius of half the height, 8,
    // rounds its ends fully.
    const QRectF track = QRectF(rect()).adjusted(2, 3, -2, -3);
    const qreal radius = track.height() / 2;
    QColor fill = isChecked() ? theme::kAccent : theme::kBorderStrong;
    // The disabled branch is tested first, so a disabled switch never shows the hover colours.
    if (!isEnabled())
        fill = isChecked() ? theme::kAccentLine : theme::kBorder;
    else if (underMouse())
        fill = isChecked() ? theme::kAccentHover : theme::kFaint;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, radius, radius);
    if (showsFocusRing(this)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme::kInk, 1.5));
        // The ring lies 1.5 pixels outside the track, with its radius grown to match.
        p.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), radius + 1.5, radius + 1.5);
    }
    // The knob is the track height less 4, that is 12 pixels, with a 2-pixel gap all round. With
    // the track running from 2 to 36, it sits at x = 4 when off and at 36 − 2 − 12 = 22 when on.
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? theme::kSurface : theme::kSurfaceMuted);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace calmora::ui
