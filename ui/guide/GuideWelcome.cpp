// The guide's welcome dialog (see GuideWelcome.h).
#include "ui/guide/GuideWelcome.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/guide/GuidePanels.h"
#include "ui/i18n/Localization.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/plain_label.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// The card is at most 520 px wide and otherwise leaves 48 px of the window beside it (see
// parentResized). The padding surrounds its contents, with 8 px less at the bottom.
constexpr int kCardMaxWidth = 520;
constexpr int kWindowGap = 48;
constexpr int kPadding = 42;

// One pass of a box blur along rows (`horizontal`) or columns, on premultiplied 32-bit pixels.
void boxBlur(QImage& image, int radius, bool horizontal) {
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * radius + 1;
    // Each line is copied before it is overwritten, because the running sum still needs the
    // original pixels behind the one just written.
    std::vector<QRgb> line(std::size_t(length), 0);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            // Reading a pixel as one QRgb needs a 32-bit format, which blurredImage converts to
            // before calling.
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = at(i);
        // Edges repeat their last pixel, so the borders do not darken.
        auto pixel = [&](int i) { return line[std::size_t(std::clamp(i, 0, length - 1))]; };
        int a = 0, r = 0, g = 0, b = 0;
        // The first window is centred on pixel 0 with the edge repeated: radius 2 sums p0, p0, p0,
        // p1, p2.
        for (int i = -radius; i <= radius; ++i) {
            const QRgb p = pixel(i);
            a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            // Each output is the window's truncated average. Then the pixel leaving at i - radius
            // is subtracted and the one entering at i + radius + 1 is added, so a line costs the
            // same at any radius.
            at(i) = qRgba(r / window, g / window, b / window, a / window);
            const QRgb out = pixel(i - radius);
            const QRgb in = pixel(i + radius + 1);
            a += qAlpha(in) - qAlpha(out);
            r += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out);
            b += qBlue(in) - qBlue(out);
        }
    }
}

class LogoView : public QWidget {
  public:
    LogoView(int size, QWidget* parent) : QWidget(parent) { setFixedSize(size, size); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintLogo(p, rect());
    }
};

QLabel* centredLabel(const char* name, QWidget* parent, const QFont& font) {
    auto* label = plainLabel(name, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    return label;
}

} // namespace

QImage blurredImage(const QImage& image, int radius) {
    // A null image or a radius of zero or less comes back unchanged.
    if (image.isNull() || radius <= 0)
        return image;
    // Three box blurs of width 2r' + 1 on a half-size copy come close to a Gaussian of deviation `radius`.
    const qreal ratio = image.devicePixelRatio();
    const QSize full = image.size();
    QImage small = image
                       .scaled(std::max(1, full.width() / 2), std::max(1, full.height() / 2),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The radius, given in logical pixels, becomes device pixels and is halved for the half-size
    // copy. Radius 24 at ratio 2 gives lround(23.5) = 24; at ratio 1 it gives lround(11.5) = 12. A
    // result below 1 is raised to 1.
    const int boxRadius = std::max(1, int(std::lround(radius * ratio / 2.0 - 0.5)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(small, boxRadius, true);
        boxBlur(small, boxRadius, false);
    }
    // Scaled back to the original device-pixel size and given the source's ratio, so drawImage
    // maps it onto the same logical area.
    QImage out = small.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.setDevicePixelRatio(ratio);
    return out;
}

GuideWelcome::GuideWelcome(const Localization& localization, QWidget* parent)
    : ParentFillingOverlay(parent), loc_(localization) {
    setObjectName(QStringLiteral("guideWelcome"));
    // paintEvent covers every pixel with the picture and the backdrop tint.
    setAttribute(Qt::WA_NoSystemBackground);
    hide();

    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("guideWelcomeCard"));
    card_->setAttribute(Qt::WA_StyledBackground);
    auto* shadow = new QGraphicsDropShadowEffect(card_);
    shadow->setBlurRadius(48);
    shadow->setOffset(0, 16);
    shadow->setColor(theme::kChartTooltipShadow);
    card_->setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(card_);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding - 8);
    layout->setSpacing(0);

    auto* logo = new LogoView(44, card_);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(18);
    kicker_ = centredLabel("guideWelcomeKicker", card_, textFont(13, QFont::Bold));
    layout->addWidget(kicker_);
    layout->addSpacing(8);
    title_ = centredLabel("guideWelcomeTitle", card_, titleFont(28));
    layout->addWidget(title_);
    layout->addSpacing(14);
    copy_ = centredLabel("guideWelcomeCopy", card_, textFont(theme::kTextBody));
    layout->addWidget(copy_);
    layout->addSpacing(20);

    auto* principles = new QHBoxLayout;
    principles->setSpacing(10);
    principleLife_ = centredLabel("guideWelcomePrinciple", card_, textFont(theme::kTextSmall, QFont::Bold));
    principleFocus_ = centredLabel("guideWelcomePrinciple", card_, textFont(theme::kTextSmall, QFont::Bold));
    principles->addWidget(principleLife_, 1);
    principles->addWidget(principleFocus_, 1);
    layout->addLayout(principles);
    layout->addSpacing(26);

    start_ = new QPushButton(card_);
    start_->setObjectName(QStringLiteral("guideWelcomeStart"));
    start_->setProperty("role", QStringLiteral("primary"));
    start_->setCursor(Qt::PointingHandCursor);
    start_->setMinimumHeight(44);
    start_->setFont(textFont(15, QFont::Bold));
    // The arrow goes after the text.
    start_->setLayoutDirection(Qt::RightToLeft);
    start_->setIcon(makeIcon(IconKind::ArrowRight, theme::kOnAccent, 16));
    layout->addWidget(start_);
    layout->addSpacing(8);
    notNow_ = new QPushButton(card_);
    notNow_->setObjectName(QStringLiteral("guideWelcomeNotNow"));
    notNow_->setProperty("role", QStringLiteral("link"));
    notNow_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(notNow_, 0, Qt::AlignHCenter);

    // Centred by stretches, so the wrapped texts keep their height-for-width.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card_);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);

    setFocusScope(card_);
    connect(start_, &QPushButton::clicked, this, &GuideWelcome::startRequested);
    connect(notNow_, &QPushButton::clicked, this, &GuideWelcome::notNowRequested);
    connect(&loc_, &Localization::languageChanged, this, &GuideWelcome::retranslate);
    // Texts and the card's width are set now, so the welcome is laid out before it first shows.
    retranslate();
    parentResized();
}

void GuideWelcome::open() {
    // A second open while shown does nothing. The old picture is dropped so a stale background
    // never shows, and until the deferred capture lands only the backdrop tint is painted. Start
    // takes the focus, so keyboard users begin on it.
    if (isVisible())
        return;
    background_ = QImage();
    showOverlay();
    start_->setFocus(Qt::OtherFocusReason);
    scheduleCapture();
}

void GuideWelcome::close() {
    if (!isVisible())
        return;
    // The picture is released once the welcome is hidden, and the next open captures a new one.
    hideOverlay(Qt::OtherFocusReason);
    background_ = QImage();
}

void GuideWelcome::retranslate() {
    kicker_->setText(loc_.text("welcomeKicker", "guides"));
    title_->setText(loc_.text("welcomeTitle", "guides"));
    copy_->setText(loc_.text("welcomeCopy", "guides"));
    principleLife_->setText(loc_.text("principleLife", "guides"));
    principleFocus_->setText(loc_.text("principleFocus", "guides"));
    start_->setText(loc_.text("startGuide", "guides"));
    notNow_->setText(loc_.text("skipGuide", "guides"));
    // Labelled by its title, read as one line.
    const QString name = title_->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    setAccessibleName(name);
    card_->setAccessibleName(name);
    card_->setAccessibleDescription(copy_->text());
}

void GuideWelcome::parentResized() {
    if (!parentWidget())
        return;
    // The card width follows the window: 1000 px gives the maximum of 520, and 400 px gives 352. A
    // visible welcome captures again because the page behind it was laid out anew.
    card_->setFixedWidth(std::min(kCardMaxWidth, parentWidget()->width() - kWindowGap));
    if (isVisible())
        scheduleCapture();
}

void GuideWelcome::scheduleCapture() {
    // After the pending layout and paint of the window, so the picture shows it as the user sees it.
    if (capturePending_)
        return;
    capturePending_ = true;
    QTimer::singleShot(0, this, [this] {
        capturePending_ = false;
        // Checked again when the timer fires, since the welcome may have closed in between. The
        // pending flag turns any number of earlier requests into this one capture.
        if (isVisible())
            captureBackground();
    });
}

void GuideWelcome::captureBackground() {
    QWidget* host = parentWidget();
    const qreal ratio = devicePixelRatioF();
    // The picture has the host's size in device pixels, so the blur is computed at screen
    // resolution.
    QImage shot((QSizeF(host->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(ratio);
    // Filled with the window colour first, so areas that no child covers are not left transparent.
    shot.fill(theme::kWindow);
    QPainter p(&shot);
    // What lies below the welcome, bottom first: the children before it in the host's stacking order.
    for (QObject* child : host->children()) {
        // Children before this one in children() are the ones below it. Children from this one on
        // are left out, and so are hidden widgets and separate windows.
        if (child == this)
            break;
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->isVisible() && !widget->isWindow())
            widget->render(&p, widget->pos());
    }
    p.end();
    // Blurred once per capture and then repainted; paintEvent only draws the stored result.
    background_ = blurredImage(shot, kBlurRadius);
    update();
}

void GuideWelcome::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The tint is laid over the blurred page, or alone before the first capture.
    if (!background_.isNull())
        p.drawImage(rect(), background_);
    p.fillRect(rect(), theme::kGuideBackdrop);
}

void GuideWelcome::mousePressEvent(QMouseEvent* event) {
    // The backdrop is not a way out: only the two buttons answer the welcome.
    event->accept();
}

void GuideWelcome::keyPressEvent(QKeyEvent* event) {
    // Escape is swallowed for the same reason as backdrop presses; every other key goes on to the
    // overlay base class.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ParentFillingOverlay::keyPressEvent(event);
}

} // namespace calmora::ui
