// The preview stage (see SharePreview.h). The card is painted once into a pixmap at the screen's pixel
// ratio and redrawn from it, so typing a reflection repaints the card once per change, not per frame.
#include "ui/review/SharePreview.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/review/ShareCardPainter.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

SharePreview::SharePreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sharePreview"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Replacing the content or the empty text drops the cached pixmap, so the next paint rebuilds it
// from the new state; update() only schedules that paint, and repeated calls before it still
// rebuild once.
void SharePreview::setCard(std::optional<ShareCardContent> content, const QString& emptyText) {
    content_ = std::move(content);
    emptyText_ = emptyText;
    cache_ = QPixmap();
    update();
}

// Takes the smallest of the preferred 0.8 and the two ratios that fit the card into the widget, so
// the card never grows past 80 % and shrinks with the narrower side: a widget half as wide as the
// card gives 0.5.
qreal SharePreview::scale() const {
    const QSizeF card(kShareCardSize);
    return std::min({kScale, width() / card.width(), height() / card.height()});
}

// The stage is the scaled card centred in the widget; any leftover space is split evenly on both
// sides.
QRectF SharePreview::stage() const {
    const QSizeF size = QSizeF(kShareCardSize) * scale();
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QSize SharePreview::sizeHint() const {
    return (QSizeF(kShareCardSize) * kScale).toSize();
}

QSize SharePreview::minimumSizeHint() const {
    return (QSizeF(kShareCardSize) * 0.5).toSize();
}

// A new size can change scale() and so the stage, so the pixmap made for the old stage is dropped
// here and rebuilt by the next paint.
void SharePreview::resizeEvent(QResizeEvent* event) {
    cache_ = QPixmap();
    QWidget::resizeEvent(event);
}

void SharePreview::paintEvent(QPaintEvent*) {
    const QRectF stage = this->stage();
    // An empty stage (a zero-sized widget) builds no pixmap; drawing the null pixmap below then
    // paints nothing.
    if (cache_.isNull() && !stage.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        // The pixmap is sized in device pixels, and setting its ratio lets the painter keep
        // working in logical units, which keeps the card sharp on high-density screens.
        cache_ = QPixmap((stage.size() * ratio).toSize());
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::transparent);
        QPainter p(&cache_);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), stage.size()), 14, 14);
        p.setClipPath(clip);
        // drawn_ is refilled only when the cache is rebuilt, so drawnTexts() reports the last
        // rebuild and stays empty while the empty text is shown.
        drawn_.clear();
        if (content_) {
            // Scaling the painter lets paintShareCard draw in full card coordinates, the same ones
            // used for the saved image.
            p.scale(scale(), scale());
            paintShareCard(p, *content_, [this](const QString& text) { drawn_ << text; });
        } else {
            p.fillRect(QRectF(QPointF(0, 0), stage.size()), theme::kSurfaceMuted);
            p.setPen(theme::kMuted);
            p.setFont(textFont(theme::kTextBody));
            const QRectF box = QRectF(QPointF(0, 0), stage.size()).adjusted(40, 40, -40, -40);
            p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
        }
    }
    QPainter painter(this);
    painter.drawPixmap(stage.topLeft(), cache_);
}

} // namespace calmora::ui
