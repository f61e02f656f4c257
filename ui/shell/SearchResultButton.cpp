// Search result painting; drawText never interprets markup, so titles show exactly as typed.
#include "ui/shell/SearchResultButton.h"

#include <QPainter>

#include "ui/widgets/Theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

SearchResultButton::SearchResultButton(const SearchResultItem& item, QWidget* parent)
    : QAbstractButton(parent), item_(item) {
    setObjectName(QStringLiteral("searchResult"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Qt tracks the pointer and repaints on entering and leaving; paintEvent reads underMouse().
    setAttribute(Qt::WA_Hover);
    setText(item.title);
    setAccessibleName(item.title);
    setAccessibleDescription(detail());
}

QString SearchResultButton::detail() const {
    return item_.date + QStringLiteral(" · ") + item_.start;
}

QSize SearchResultButton::sizeHint() const {
    return {220, 50};
}

void SearchResultButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 1 px on each side so the 1.5 px focus pen is not clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The muted rounded background appears on hover, focus or press; the accent outline is added
    // only when showsFocusRing(this) is true, otherwise the background has no edge.
    if (underMouse() || hasFocus() || isDown()) {
        painter.setPen(showsFocusRing(this) ? QPen(theme::kAccent, 1.5) : Qt::NoPen);
        painter.setBrush(theme::kSurfaceMuted);
        painter.drawRoundedRect(box, 8, 8);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::typeDot(item_.type));
    // The 4 px type dot is centred at y = 18, level with the title line, whose box runs from 7 to
    // 27.
    painter.drawEllipse(QPointF(16, 18), 4, 4);

    const int left = 30;
    // The text column starts 30 px in, clear of the dot, and keeps 10 px free on the right; at the
    // 220 px size hint that leaves 180 px.
    const int available = width() - left - 10;
    const QFont titleFace = textFont(theme::kTextBody, QFont::Bold);
    painter.setFont(titleFace);
    painter.setPen(theme::kInk);
    // A title wider than the column ends in an ellipsis; the full title stays in the accessible
    // name. The detail line below is not elided.
    const QString title = QFontMetrics(titleFace).elidedText(item_.title, Qt::ElideRight, available);
    painter.drawText(QRect(left, 7, available, 20), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     title);
    painter.setFont(figureFont(theme::kTextSmall));
    painter.setPen(theme::kMuted);
    painter.drawText(QRect(left, 27, available, 16), Qt::AlignLeft | Qt::AlignVCenter, detail());
}

} // namespace calmora::ui
