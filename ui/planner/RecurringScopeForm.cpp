// The recurring-change scope question (see RecurringScopeForm.h).
#include "ui/planner/RecurringScopeForm.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"

namespace calmora::ui {

RecurringScopeForm::RecurringScopeForm(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("recurringScopeForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const std::pair<QPushButton**, const char*> buttons[] = {
        {&single_, "scopeSingle"}, {&future_, "scopeFuture"}, {&series_, "scopeSeries"}};
    for (const auto& [button, name] : buttons) {
        *button = new QPushButton(this);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->setMinimumHeight(52);
        (*button)->setCursor(Qt::PointingHandCursor);
        layout->addWidget(*button);
    }
    series_->setProperty("role", QStringLiteral("primary"));
    connect(single_, &QPushButton::clicked, this, [this] { emit scopeChosen(RecurrenceScope::Single); });
    connect(future_, &QPushButton::clicked, this, [this] { emit scopeChosen(RecurrenceScope::Future); });
    connect(series_, &QPushButton::clicked, this, [this] { emit scopeChosen(RecurrenceScope::Series); });
    connect(&localization, &Localization::languageChanged, this, &RecurringScopeForm::retranslate);
    retranslate();
}

void RecurringScopeForm::setDeletion(bool deletion) {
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
    for (const auto& [button, main, copy] : lines)
        button->setText(loc_.text(main, "calendar") + QLatin1Char('\n') + loc_.text(copy, "calendar"));
    emit textsChanged();
}

} // namespace calmora::ui
