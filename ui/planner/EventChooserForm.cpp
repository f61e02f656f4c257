// The event chooser (see EventChooserForm.h).
#include "ui/planner/EventChooserForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/ColourDot.h"
#include "ui/widgets/Theme.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

// Gives the key of the type's name in the "calendar" namespace. A value outside the four listed
// types falls through the switch to "rest".
const char* typeKey(EventType type) {
    switch (type) {
    case EventType::Rest:
        return "rest";
    case EventType::Health:
        return "health";
    case EventType::Life:
        return "life";
    case EventType::Focus:
        return "focus";
    }
    return "rest";
}

// A plain-text line that ends in "…" when the row is too narrow: a chooser row has one fixed height, so a
// long title may neither wrap nor run past the card. The button's accessible name keeps the whole title.
class ElidedLabel : public QLabel {
  public:
    // Plain text, so a title that looks like markup is shown as written. Presses pass through the
    // label to the button underneath.
    ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), full_(text) {
        setTextFormat(Qt::PlainText);
        setText(text);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Asks for the full text's width, so the layout gives the whole title when there is room.
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(full_), QLabel::sizeHint().height()};
    }
    // A minimum width of zero lets the layout make the label narrower than its text; resizeEvent
    // then elides it.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Elides from full_ rather than from the current text, so widening the row brings the
        // hidden characters back.
        setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    }

  private:
    QString full_;
};

} // namespace

EventChooserForm::EventChooserForm(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("eventChooserForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("chooserScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Beyond 360 pixels the list scrolls instead of making the card taller.
    scroll->setMaximumHeight(360);
    list_ = new QWidget(scroll);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(6);
    scroll->setWidget(list_);
    layout->addWidget(scroll);
}

QString EventChooserForm::title() const {
    return title_.isEmpty() ? loc_.text("chooseEvent", "calendar") : title_;
}

QString EventChooserForm::countText() const {
    // Passes the number of choices as the "count" value of the overlap text.
    return loc_.text("overlapCount", "calendar", {{"count", static_cast<int>(choices_.size())}});
}

void EventChooserForm::setChoices(const QString& title, std::vector<EventOccurrence> occurrences) {
    choices_ = std::move(occurrences);
    title_ = title;
    // Deleting each old button also deletes its dot, its labels and its clicked connection.
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        // Each occurrence must carry an event, since it is dereferenced without a check.
        const auto& e = *choices_[i].event;
        const QString title = QString::fromStdString(e.title);
        // An unreadable start counts as 0. The end is the start plus the duration: a start of 570
        // and a duration of 45 give formatMinutes(615).
        const double start = toMinutes(e.start).value_or(0);
        const QString times = QString::fromStdString(e.start) + QStringLiteral("–") +
                              QString::fromStdString(formatMinutes(start + e.duration)) +
                              QStringLiteral(" · ") + loc_.text(typeKey(e.type), "calendar");
        auto* button = new QPushButton(list_);
        button->setCursor(Qt::PointingHandCursor);
        // Rows are named by position: chooserChoice0, chooserChoice1, and so on.
        button->setObjectName(QStringLiteral("chooserChoice%1").arg(i));
        // The visible lines may be elided, so the accessible name keeps the full title and times.
        button->setAccessibleName(title + QStringLiteral(", ") + times);
        // The layout is set on the button itself, so the dot and both lines sit inside its
        // clickable area.
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(12, 6, 12, 6);
        auto* dot = new ColourDot(10, button);
        dot->setColour(theme::typeDot(e.type));
        row->addWidget(dot);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* titleLine = new ElidedLabel(title, button);
        titleLine->setObjectName(QStringLiteral("chooserChoiceTitle"));
        auto* timesLine = new ElidedLabel(times, button);
        timesLine->setObjectName(QStringLiteral("chooserChoiceTimes"));
        texts->addWidget(titleLine);
        texts->addWidget(timesLine);
        row->addLayout(texts, 1);
        listLayout_->addWidget(button);
        // Captures the index rather than the occurrence. The occurrence is copied before emitting,
        // so the signal carries a reference to that copy rather than into choices_, which a
        // connected slot calling setChoices would replace.
        connect(button, &QPushButton::clicked, this, [this, i] {
            const EventOccurrence o = choices_[i];
            emit chosen(o);
        });
    }
}

} // namespace calmora::ui
