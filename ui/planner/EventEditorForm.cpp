// The event editor's form (see EventEditorForm.h).
#include "ui/planner/EventEditorForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "domain/i18n/white_space.h"
#include "domain/planner/event_editor.h"
#include "ui/i18n/Localization.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/DigitsField.h"
#include "ui/widgets/TimeField.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

// A grid form that edits an EventDraft. The constructor builds and wires the fields. open() loads
// a draft under the loading_ flag so the widgets' own change signals are ignored. refresh() copies
// name, duration, note and type back into draft_ and recomputes Save, Delete, the month-end box
// and the overlap notice. The date, start, repeat and month-end handlers write their own draft
// fields directly. Save emits a copy with a trimmed title, and only when canSaveDraft accepts it.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Parallel tables: row i of a combo maps to entry i of the value table and the text key. open()
// sets the type row from the EventType value itself, so the enum's values must follow this order.
constexpr EventType kTypes[] = {EventType::Rest, EventType::Health, EventType::Life, EventType::Focus};
const char* const kTypeKeys[] = {"rest", "health", "life", "focus"};
// Row 0 means no recurrence; rows 1 to 3 carry a frequency.
const std::optional<Frequency> kRepeats[] = {std::nullopt, Frequency::Daily, Frequency::Weekly,
                                             Frequency::Monthly};
const char* const kRepeatKeys[] = {"once", "daily", "weekly", "monthly"};

// The role property lets the style sheet pick out field captions.
QLabel* fieldLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setProperty("role", QStringLiteral("fieldLabel"));
    return l;
}

} // namespace

EventEditorForm::EventEditorForm(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("eventEditorForm"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);

    nameLabel_ = fieldLabel(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("eventName"));
    nameLabel_->setBuddy(name_);
    grid->addWidget(nameLabel_, 0, 0, 1, 2);
    grid->addWidget(name_, 1, 0, 1, 2);

    dateLabel_ = fieldLabel(this);
    date_ = new DateField(localization, this);
    date_->setObjectName(QStringLiteral("eventDate"));
    // The date caption's mnemonic focuses the field's inner entry, not the composite widget.
    dateLabel_->setBuddy(date_->entry());
    startLabel_ = fieldLabel(this);
    start_ = new TimeField(localization, this);
    start_->setObjectName(QStringLiteral("eventStart"));
    // The label sits above the field like every other label of the form.
    start_->setLabel({});
    start_->hourList()->setObjectName(QStringLiteral("eventStartHour"));
    start_->minuteList()->setObjectName(QStringLiteral("eventStartMinute"));
    // The start caption focuses the hour list, the first part of the time field.
    startLabel_->setBuddy(start_->hourList());
    grid->addWidget(dateLabel_, 2, 0);
    grid->addWidget(startLabel_, 2, 1);
    grid->addWidget(date_, 3, 0);
    grid->addWidget(start_, 3, 1);

    durationLabel_ = fieldLabel(this);
    duration_ = new DigitsField(this);
    duration_->setObjectName(QStringLiteral("eventDuration"));
    // Five digits are more than a week of minutes; a longer number is never meant.
    duration_->setMaxLength(5);
    durationLabel_->setBuddy(duration_);
    typeLabel_ = fieldLabel(this);
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("eventType"));
    typeLabel_->setBuddy(type_);
    grid->addWidget(durationLabel_, 4, 0);
    grid->addWidget(typeLabel_, 4, 1);
    grid->addWidget(duration_, 5, 0);
    grid->addWidget(type_, 5, 1);

    repeatLabel_ = fieldLabel(this);
    repeat_ = new QComboBox(this);
    repeat_->setObjectName(QStringLiteral("eventRepeat"));
    repeatLabel_->setBuddy(repeat_);
    monthEnd_ = new QCheckBox(this);
    monthEnd_->setObjectName(QStringLiteral("eventMonthEnd"));
    grid->addWidget(repeatLabel_, 6, 0);
    grid->addWidget(repeat_, 7, 0);
    grid->addWidget(monthEnd_, 7, 1);

    noteLabel_ = fieldLabel(this);
    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QStringLiteral("eventNote"));
    note_->setFixedHeight(72);
    // Tab leaves the note instead of inserting a tab character.
    note_->setTabChangesFocus(true);
    noteLabel_->setBuddy(note_);
    grid->addWidget(noteLabel_, 8, 0, 1, 2);
    grid->addWidget(note_, 9, 0, 1, 2);

    overlap_ = new QLabel(this);
    overlap_->setObjectName(QStringLiteral("eventOverlap"));
    overlap_->setWordWrap(true);
    grid->addWidget(overlap_, 10, 0, 1, 2);

    delete_ = new QPushButton(this);
    delete_->setObjectName(QStringLiteral("eventDelete"));
    delete_->setProperty("role", QStringLiteral("danger"));
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("eventSave"));
    save_->setProperty("role", QStringLiteral("primary"));
    save_->setDefault(true);
    save_->setCursor(Qt::PointingHandCursor);
    delete_->setCursor(Qt::PointingHandCursor);

    // Shared by the fields that refresh() reads back from the widgets, so they need no handler of
    // their own.
    auto changed = [this] {
        if (!loading_)
            refresh();
    };
    connect(name_, &QLineEdit::textChanged, this, changed);
    // refresh() does not read date or start from the widgets, so these two handlers store the
    // value themselves.
    connect(date_, &DateField::dateKeyChanged, this, [this](const QString& key) {
        draft_.date = key.toStdString();
        refresh();
    });
    // Only a change outside open() counts as an edit; from then on refresh() takes the field's
    // whole minutes.
    connect(duration_, &DigitsField::valueChanged, this, [this] {
        if (loading_)
            return;
        durationEdited_ = true;
        refresh();
    });
    connect(note_, &QPlainTextEdit::textChanged, this, changed);
    connect(type_, &QComboBox::currentIndexChanged, this, changed);
    connect(start_, &TimeField::valueChanged, this, [this](const QString& value) {
        draft_.start = value.toStdString();
        refresh();
    });
    connect(repeat_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is -1 while the combo is empty.
        if (loading_ || i < 0)
            return;
        draft_ = withRepeat(draft_, kRepeats[i]);
        // The box is cleared under loading_ so its toggled handler does not apply
        // withMonthEndFallback over the draft that withRepeat just built.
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
        // Only the emitted copy is trimmed; draft_ keeps the title as typed, so the name field is
        // not rewritten.
        d.title = trimmed(d.title);
        if (canSaveDraft(d))
            emit saveRequested(d);
    });
    // Return in the name field goes through the same check as a click on Save.
    connect(name_, &QLineEdit::returnPressed, save_, &QPushButton::click);
    connect(delete_, &QPushButton::clicked, this, &EventEditorForm::deleteRequested);
    connect(&localization, &Localization::languageChanged, this, &EventEditorForm::retranslate);
    retranslate();
}

void EventEditorForm::retranslate() {
    // The flag is restored rather than cleared, so retranslate can run inside a load without
    // ending it early.
    const bool was = loading_;
    loading_ = true;
    nameLabel_->setText(loc_.text("name", "calendar"));
    name_->setPlaceholderText(loc_.text("namePlaceholder", "calendar"));
    dateLabel_->setText(loc_.text("date", "calendar"));
    startLabel_->setText(loc_.text("startTime", "calendar"));
    start_->setSpokenLabel(loc_.text("startTime", "calendar"));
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
    // clear() drops the current row, so the index is saved first. std::max maps the -1 of an empty
    // combo on the first call to row 0.
    type_->clear();
    for (const char* key : kTypeKeys)
        type_->addItem(loc_.text(key, "calendar"));
    type_->setCurrentIndex(std::max(0, type));
    const int repeat = repeat_->currentIndex();
    repeat_->clear();
    for (const char* key : kRepeatKeys)
        repeat_->addItem(loc_.text(key, "calendar"));
    repeat_->setCurrentIndex(std::max(0, repeat));
    loading_ = was;
    // The frame retitles from this signal; heading() depends on existing_ as well as on the
    // language.
    emit textsChanged();
}

QString EventEditorForm::heading() const {
    return loc_.text(existing_ ? "editEvent" : "addEvent", "calendar");
}

QString EventEditorForm::intro() const {
    return loc_.text("eventIntro", "calendar");
}

void EventEditorForm::open(const EventDraft& draft, bool existing, EventList events, std::string editedId) {
    loading_ = true;
    draft_ = draft;
    existing_ = existing;
    events_ = std::move(events);
    editedId_ = std::move(editedId);
    // The stored duration is kept until the user edits the field, including for a record whose
    // length the field cannot show.
    durationEdited_ = false;
    name_->setText(qs(draft.title));
    date_->setDateKey(qs(draft.date));
    start_->setValue(qs(draft.start));
    duration_->setValue(static_cast<qint64>(draft.duration));
    note_->setPlainText(qs(draft.note));
    type_->setCurrentIndex(static_cast<int>(draft.type));
    int repeat = 0;
    if (draft.recurrence)
        repeat = 1 + static_cast<int>(draft.recurrence->frequency);
    repeat_->setCurrentIndex(repeat);
    // A missing fallback counts as unchecked.
    monthEnd_->setChecked(draft.recurrence && draft.recurrence->monthEndFallback.value_or(false));
    loading_ = false;
    // Called after loading_ is cleared, so the heading for the new existing_ value reaches the
    // frame through textsChanged.
    retranslate();
    refresh();
}

void EventEditorForm::refresh() {
    draft_.title = name_->text().toStdString();
    if (durationEdited_)
        draft_.duration = static_cast<double>(duration_->value());
    draft_.note = note_->toPlainText().toStdString();
    // Clamped, so the -1 of an empty combo becomes Rest instead of indexing outside kTypes.
    draft_.type = kTypes[std::clamp(type_->currentIndex(), 0, 3)];
    const bool monthly = draft_.recurrence && draft_.recurrence->frequency == Frequency::Monthly;
    // The month-end box is shown only for a monthly repeat.
    monthEnd_->setVisible(monthly);
    delete_->setVisible(existing_);
    EventDraft trimmedDraft = draft_;
    trimmedDraft.title = trimmed(draft_.title);
    // Judged on a trimmed copy, the same test the Save handler applies, so a title of only spaces
    // disables Save.
    save_->setEnabled(canSaveDraft(trimmedDraft));
    // The edited record's id is passed along with the untrimmed draft.
    overlap_->setVisible(draftOverlaps(events_, draft_, editedId_));
}

} // namespace calmora::ui
