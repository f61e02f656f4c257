// The event editor's form (see EventEditorForm.h).
#include "ui/planner/EventEditorForm.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "ui/i18n/Localization.h"
#include "ui/planner/event_editor.h"

namespace calmora::ui {
namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

constexpr EventType kTypes[] = {EventType::Rest, EventType::Health, EventType::Life, EventType::Focus};
const char* const kTypeKeys[] = {"rest", "health", "life", "focus"};
const std::optional<Frequency> kRepeats[] = {std::nullopt, Frequency::Daily, Frequency::Weekly,
                                             Frequency::Monthly};
const char* const kRepeatKeys[] = {"once", "daily", "weekly", "monthly"};

QLabel* fieldLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setProperty("role", QStringLiteral("fieldLabel"));
    return l;
}

} // namespace

EventEditorForm::EventEditorForm(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("eventEditorForm"));
    setProperty("guideTarget", QStringLiteral("life-form"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("eventEditorHeading"));
    intro_ = new QLabel(this);
    intro_->setWordWrap(true);
    grid->addWidget(heading_, 0, 0, 1, 2);
    grid->addWidget(intro_, 1, 0, 1, 2);

    nameLabel_ = fieldLabel(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("eventName"));
    nameLabel_->setBuddy(name_);
    grid->addWidget(nameLabel_, 2, 0, 1, 2);
    grid->addWidget(name_, 3, 0, 1, 2);

    dateLabel_ = fieldLabel(this);
    date_ = new QDateEdit(this);
    date_->setObjectName(QStringLiteral("eventDate"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    dateLabel_->setBuddy(date_);
    startLabel_ = fieldLabel(this);
    auto* startRow = new QHBoxLayout;
    hour_ = new QComboBox(this);
    hour_->setObjectName(QStringLiteral("eventStartHour"));
    minute_ = new QComboBox(this);
    minute_->setObjectName(QStringLiteral("eventStartMinute"));
    startRow->addWidget(hour_);
    startRow->addWidget(new QLabel(QStringLiteral(":"), this));
    startRow->addWidget(minute_);
    startRow->addStretch(1);
    startLabel_->setBuddy(hour_);
    grid->addWidget(dateLabel_, 4, 0);
    grid->addWidget(startLabel_, 4, 1);
    grid->addWidget(date_, 5, 0);
    grid->addLayout(startRow, 5, 1);

    durationLabel_ = fieldLabel(this);
    duration_ = new QLineEdit(this);
    duration_->setObjectName(QStringLiteral("eventDuration"));
    duration_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), duration_));
    durationLabel_->setBuddy(duration_);
    typeLabel_ = fieldLabel(this);
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("eventType"));
    typeLabel_->setBuddy(type_);
    grid->addWidget(durationLabel_, 6, 0);
    grid->addWidget(typeLabel_, 6, 1);
    grid->addWidget(duration_, 7, 0);
    grid->addWidget(type_, 7, 1);

    repeatLabel_ = fieldLabel(this);
    repeat_ = new QComboBox(this);
    repeat_->setObjectName(QStringLiteral("eventRepeat"));
    repeatLabel_->setBuddy(repeat_);
    monthEnd_ = new QCheckBox(this);
    monthEnd_->setObjectName(QStringLiteral("eventMonthEnd"));
    grid->addWidget(repeatLabel_, 8, 0);
    grid->addWidget(repeat_, 9, 0);
    grid->addWidget(monthEnd_, 9, 1);

    noteLabel_ = fieldLabel(this);
    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QStringLiteral("eventNote"));
    note_->setFixedHeight(72);
    note_->setTabChangesFocus(true);
    noteLabel_->setBuddy(note_);
    grid->addWidget(noteLabel_, 10, 0, 1, 2);
    grid->addWidget(note_, 11, 0, 1, 2);

    overlap_ = new QLabel(this);
    overlap_->setObjectName(QStringLiteral("eventOverlap"));
    overlap_->setWordWrap(true);
    grid->addWidget(overlap_, 12, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    delete_ = new QPushButton(this);
    delete_->setObjectName(QStringLiteral("eventDelete"));
    delete_->setProperty("role", QStringLiteral("danger"));
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("eventSave"));
    save_->setProperty("role", QStringLiteral("primary"));
    save_->setDefault(true);
    buttons->addWidget(delete_);
    buttons->addWidget(save_);
    grid->addLayout(buttons, 13, 0, 1, 2);

    auto changed = [this] {
        if (!loading_)
            refresh();
    };
    connect(name_, &QLineEdit::textChanged, this, changed);
    connect(date_, &QDateEdit::dateChanged, this, changed);
    connect(duration_, &QLineEdit::textChanged, this, changed);
    connect(note_, &QPlainTextEdit::textChanged, this, changed);
    connect(type_, &QComboBox::currentIndexChanged, this, changed);
    connect(hour_, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        // A minute off the five-minute grid survives only until the hour is chosen again.
        const int m = toMinutes(draft_.start).value_or(0) % 60;
        draft_.start =
            hour_->currentText().toStdString() + ":" + (m % 5 == 0 ? formatMinutes(m).substr(3) : "00");
        fillStartLists();
        refresh();
    });
    connect(minute_, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        draft_.start =
            hour_->currentText().toStdString() + ":" + minute_->currentData().toString().toStdString();
        refresh();
    });
    connect(repeat_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (loading_ || i < 0)
            return;
        draft_ = withRepeat(draft_, kRepeats[i]);
        loading_ = true;
        monthEnd_->setChecked(false);
        loading_ = false;
        refresh();
    });
    connect(monthEnd_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_)
            return;
        draft_ = withMonthEndFallback(draft_, on);
        refresh();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        EventDraft d = draft_;
        d.title = trimmed(d.title);
        if (canSaveDraft(d))
            emit saveRequested(d);
    });
    connect(name_, &QLineEdit::returnPressed, save_, &QPushButton::click);
    connect(delete_, &QPushButton::clicked, this, &EventEditorForm::deleteRequested);
    connect(&localization, &Localization::languageChanged, this, &EventEditorForm::retranslate);
    retranslate();
}

void EventEditorForm::retranslate() {
    const bool was = loading_;
    loading_ = true;
    heading_->setText(loc_.text(existing_ ? "editEvent" : "addEvent", "calendar"));
    intro_->setText(loc_.text("eventIntro", "calendar"));
    nameLabel_->setText(loc_.text("name", "calendar"));
    name_->setPlaceholderText(loc_.text("namePlaceholder", "calendar"));
    dateLabel_->setText(loc_.text("date", "calendar"));
    startLabel_->setText(loc_.text("startTime", "calendar"));
    hour_->setAccessibleName(loc_.text("hour", "common"));
    minute_->setAccessibleName(loc_.text("minute", "common"));
    durationLabel_->setText(loc_.text("duration", "calendar"));
    typeLabel_->setText(loc_.text("type", "calendar"));
    repeatLabel_->setText(loc_.text("recurrence", "calendar"));
    monthEnd_->setText(loc_.text("monthEnd", "calendar"));
    noteLabel_->setText(loc_.text("note", "calendar"));
    note_->setPlaceholderText(loc_.text("optional", "common"));
    overlap_->setText(loc_.text("overlap", "calendar"));
    delete_->setText(loc_.text("delete", "common"));
    save_->setText(loc_.text("saveEvent", "calendar"));
    const int type = type_->currentIndex();
    type_->clear();
    for (const char* key : kTypeKeys)
        type_->addItem(loc_.text(key, "calendar"));
    type_->setCurrentIndex(std::max(0, type));
    const int repeat = repeat_->currentIndex();
    repeat_->clear();
    for (const char* key : kRepeatKeys)
        repeat_->addItem(loc_.text(key, "calendar"));
    repeat_->setCurrentIndex(std::max(0, repeat));
    fillStartLists();
    loading_ = was;
}

void EventEditorForm::fillStartLists() {
    const bool was = loading_;
    loading_ = true;
    const auto value = toMinutes(draft_.start).value_or(0);
    const int h = std::min(value / 60, 23);
    const int m = value % 60;
    if (hour_->count() != 24) {
        hour_->clear();
        for (int i = 0; i < 24; ++i)
            hour_->addItem(QString::asprintf("%02d", i));
    }
    hour_->setCurrentIndex(h);
    minute_->clear();
    if (m % 5 != 0)
        minute_->addItem(
            loc_.text("originalMinute", "common", {{"minute", QString::asprintf("%02d", m).toStdString()}}),
            QString::asprintf("%02d", m));
    for (int i = 0; i < 60; i += 5)
        minute_->addItem(QString::asprintf("%02d", i), QString::asprintf("%02d", i));
    minute_->setCurrentIndex(m % 5 != 0 ? 0
                                        : (m % 5 == 0 ? minute_->findData(QString::asprintf("%02d", m)) : 0));
    loading_ = was;
}

void EventEditorForm::open(const EventDraft& draft, bool existing, EventList events, std::string editedId) {
    loading_ = true;
    draft_ = draft;
    existing_ = existing;
    events_ = std::move(events);
    editedId_ = std::move(editedId);
    name_->setText(qs(draft.title));
    date_->setDate(QDate::fromString(qs(draft.date), Qt::ISODate));
    duration_->setText(QString::number(static_cast<qint64>(draft.duration)));
    note_->setPlainText(qs(draft.note));
    type_->setCurrentIndex(static_cast<int>(draft.type));
    int repeat = 0;
    if (draft.recurrence)
        repeat = 1 + static_cast<int>(draft.recurrence->frequency);
    repeat_->setCurrentIndex(repeat);
    monthEnd_->setChecked(draft.recurrence && draft.recurrence->monthEndFallback.value_or(false));
    loading_ = false;
    retranslate();
    refresh();
    name_->setFocus(Qt::OtherFocusReason);
}

void EventEditorForm::refresh() {
    draft_.title = name_->text().toStdString();
    if (date_->date().isValid())
        draft_.date = date_->date().toString(Qt::ISODate).toStdString();
    draft_.duration = duration_->text().toLongLong();
    draft_.note = note_->toPlainText().toStdString();
    draft_.type = kTypes[std::clamp(type_->currentIndex(), 0, 3)];
    const bool monthly = draft_.recurrence && draft_.recurrence->frequency == Frequency::Monthly;
    monthEnd_->setVisible(monthly);
    delete_->setVisible(existing_);
    EventDraft trimmedDraft = draft_;
    trimmedDraft.title = trimmed(draft_.title);
    save_->setEnabled(canSaveDraft(trimmedDraft));
    overlap_->setVisible(draftOverlaps(events_, draft_, editedId_));
}

} // namespace calmora::ui
