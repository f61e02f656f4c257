// The recurring-change scope question (see RecurringScopeForm.h).
#include "ui/planner/RecurringScopeForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Builds three stacked buttons, each with two labels that retranslate later finds by their object
// names "scopeMain" and "scopeCopy", so those names must stay in step with retranslate; the final
// retranslate call fills every text before the form is first shown.
RecurringScopeForm::RecurringScopeForm(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("recurringScopeForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Pointers to the member pointers let one loop create all three buttons and store each in its
    // own field.
    const std::pair<QPushButton**, const char*> buttons[] = {
        {&single_, "scopeSingle"}, {&future_, "scopeFuture"}, {&series_, "scopeSeries"}};
    for (const auto& [button, name] : buttons) {
        *button = new QPushButton(this);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->setCursor(Qt::PointingHandCursor);
        // A button's own text has one size; the second line is smaller, so both are labels on it.
        auto* lines = new QVBoxLayout(*button);
        lines->setContentsMargins(16, 8, 16, 8);
        lines->setSpacing(2);
        for (const char* role : {"scopeMain", "scopeCopy"}) {
            auto* line = new QLabel(*button);
            line->setObjectName(QLatin1String(role));
            line->setTextFormat(Qt::PlainText);
            // Clicks pass through the labels to the button beneath, so pressing anywhere on the
            // button still emits clicked.
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
            lines->addWidget(line);
        }
        layout->addWidget(*button);
    }
    // Only the entire-series button gets the primary role, which the style sheet can pick up
    // through this property.
    series_->setProperty("role", QStringLiteral("primary"));
    connect(single_, &QPushButton::clicked, this, [this] { emit scopeChosen(RecurrenceScope::Single); });
    connect(future_, &QPushButton::clicked, this, [this] { emit scopeChosen(RecurrenceScope::Future); });
    connect(series_, &QPushButton::clicked, this, [this] { emit scopeChosen(RecurrenceScope::Series); });
    connect(&localization, &Localization::languageChanged, this, &RecurringScopeForm::retranslate);
    retranslate();
}

void RecurringScopeForm::setDeletion(bool deletion) {
    // Retranslate runs even though the button lines do not depend on deletion_, because its
    // textsChanged signal tells the frame to read heading and text again.
    deletion_ = deletion;
    retranslate();
}

QString RecurringScopeForm::heading() const {
    return loc_.text(deletion_ ? "deleteRecurring" : "editRecurring", "calendar");
}

QString RecurringScopeForm::text() const {
    return loc_.text(deletion_ ? "recurringDeleteScope" : "recurringSaveScope", "calendar");
}

void RecurringScopeForm::retranslate() {
    const std::tuple<QPushButton*, const char*, const char*> lines[] = {
        {single_, "thisOnly", "thisOnlyCopy"},
        {future_, "thisAndFuture", "thisAndFutureCopy"},
        {series_, "entireSeries", "entireSeriesCopy"}};
    for (const auto& [button, main, copy] : lines) {
        const QString first = loc_.text(main, "calendar");
        const QString second = loc_.text(copy, "calendar");
        button->findChild<QLabel*>(QStringLiteral("scopeMain"))->setText(first);
        button->findChild<QLabel*>(QStringLiteral("scopeCopy"))->setText(second);
        // The button has no text of its own, so assistive tools get the two visible lines as its
        // name and description.
        button->setAccessibleName(first);
        button->setAccessibleDescription(second);
    }
    // This also fires from the constructor, before any receiver can have connected.
    emit textsChanged();
}

} // namespace calmora::ui
