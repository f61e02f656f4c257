// Settings row layout and painting.
#include "ui/widgets/SettingsRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// A row starts as not clickable: no focus, an arrow cursor, and no painting of its own until
// setClickable(true). WA_Hover makes hovering repaint the row, so underMouse() can tint it.
SettingsRow::SettingsRow(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(14);

    // The leading icon defaults to a gear on a soft accent disc and stays hidden until
    // setLeadingIcon gives it a kind.
    icon_ = new IconView(IconKind::Gear, 18, theme::kAccent, this);
    icon_->setDisc(theme::kAccentSoft, 8);
    icon_->hide();
    layout->addWidget(icon_, 0, Qt::AlignTop);

    // The text column gets stretch 1, so it takes the spare width and pushes the value, the
    // actions and the trailing icon to the right edge. Callers can add further lines to it through
    // textColumn().
    texts_ = new QVBoxLayout;
    texts_->setSpacing(3);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("settingsRowTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    title_->setFont(textFont(theme::kTextBody + 1, QFont::DemiBold));
    title_->hide();
    texts_->addWidget(title_);
    copy_ = new QLabel(this);
    copy_->setObjectName(QStringLiteral("settingsRowCopy"));
    copy_->setTextFormat(Qt::PlainText);
    copy_->setWordWrap(true);
    copy_->setFont(textFont(theme::kTextBody - 1));
    copy_->hide();
    texts_->addWidget(copy_);
    layout->addLayout(texts_, 1);

    // The value icon sits just left of the value label. Both start hidden and are shown by their
    // own setters.
    valueIcon_ = new IconView(IconKind::Folder, 16, theme::kAccent, this);
    valueIcon_->hide();
    layout->addWidget(valueIcon_, 0, Qt::AlignVCenter);
    value_ = new QLabel(this);
    value_->setObjectName(QStringLiteral("settingsRowValue"));
    value_->setTextFormat(Qt::PlainText);
    value_->setFont(textFont(theme::kTextBody - 1));
    value_->hide();
    layout->addWidget(value_, 0, Qt::AlignVCenter);

    // Left empty here for the caller's controls. It sits between the value and the trailing icon.
    actions_ = new QHBoxLayout;
    actions_->setSpacing(10);
    layout->addLayout(actions_);

    trailing_ = new IconView(IconKind::ChevronRight, 16, theme::kFaint, this);
    trailing_->hide();
    layout->addWidget(trailing_, 0, Qt::AlignVCenter);
}

void SettingsRow::setLeadingIcon(std::optional<IconKind> icon) {
    icon_->setVisible(icon.has_value());
    if (icon)
        icon_->setKind(*icon);
}

void SettingsRow::setIconColours(const QColor& icon, const QColor& disc) {
    icon_->setColour(icon);
    icon_->setDisc(disc, 8);
}

// Replaces the AlignTop given when the icon was added to the layout.
void SettingsRow::setIconAlignment(Qt::Alignment alignment) {
    layout()->setAlignment(icon_, alignment);
}

// Each text setter also runs syncAccessibility, so the button text, accessible name and
// description always follow the labels.
void SettingsRow::setTitle(const QString& title) {
    title_->setText(title);
    title_->setVisible(!title.isEmpty());
    syncAccessibility();
}

void SettingsRow::setCopy(const QString& copy) {
    copy_->setText(copy);
    copy_->setVisible(!copy.isEmpty());
    syncAccessibility();
}

void SettingsRow::setValue(const QString& value) {
    value_->setText(value);
    value_->setVisible(!value.isEmpty());
    syncAccessibility();
}

void SettingsRow::setValueIcon(std::optional<IconKind> icon) {
    valueIcon_->setVisible(icon.has_value());
    if (icon)
        valueIcon_->setKind(*icon);
}

// None and Chevron both set the chevron kind; None only hides it.
void SettingsRow::setTrailing(Trailing trailing) {
    trailing_->setVisible(trailing != Trailing::None);
    trailing_->setKind(trailing == Trailing::External ? IconKind::ExternalLink : IconKind::ChevronRight);
}

// Switches focus policy, cursor and mouse pass-through together. Without the pass-through, a press
// on a label would go to the label and not click the row.
void SettingsRow::setClickable(bool clickable) {
    clickable_ = clickable;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The labels of a button row let the presses through to it.
    for (QWidget* part :
         {static_cast<QWidget*>(title_), static_cast<QWidget*>(copy_), static_cast<QWidget*>(value_),
          static_cast<QWidget*>(icon_), static_cast<QWidget*>(valueIcon_), static_cast<QWidget*>(trailing_)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents, clickable);
    syncAccessibility();
    // Repaints so the hover tint and focus ring appear or vanish at once.
    update();
}

// The title doubles as the button text and accessible name. The copy and value form the
// description, with empty ones skipped. For example, copy "Daily" and value "On" give "Daily ·
// On", while copy alone gives "Daily".
void SettingsRow::syncAccessibility() {
    setText(title_->text());
    setAccessibleName(title_->text());
    QStringList description;
    for (QLabel* label : {copy_, value_})
        if (!label->text().isEmpty())
            description << label->text();
    setAccessibleDescription(description.join(QStringLiteral(" · ")));
}

// These hints come from the layout, because the button's own hints know nothing of its child
// labels. Height-for-width lets wrapped titles and copy grow the row.
QSize SettingsRow::sizeHint() const {
    return layout()->sizeHint();
}

QSize SettingsRow::minimumSizeHint() const {
    return layout()->minimumSize();
}

bool SettingsRow::hasHeightForWidth() const {
    return layout()->hasHeightForWidth();
}

int SettingsRow::heightForWidth(int width) const {
    return layout()->totalHeightForWidth(width);
}

// A row that is not clickable never registers a click, even though it is still a button.
bool SettingsRow::hitButton(const QPoint& pos) const {
    return clickable_ && rect().contains(pos);
}

// Only clickable rows paint. The area is inset 4 by 3 pixels so the tint and ring sit inside the
// row's edges, and the ring is drawn after the tint so it lies on top.
void SettingsRow::paintEvent(QPaintEvent*) {
    if (!clickable_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(4, 3, -4, -3);
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme::kSurfaceMuted);
        p.drawRoundedRect(area, 12, 12);
    }
    if (showsFocusRing(this)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme::kAccent, 2));
        p.drawRoundedRect(area, 12, 12);
    }
}

} // namespace calmora::ui
