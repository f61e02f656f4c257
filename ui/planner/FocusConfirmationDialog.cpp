// The focus confirmation dialog (see FocusConfirmationDialog.h).
#include "ui/planner/FocusConfirmationDialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "domain/shell/shell_state.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/FocusTimerDialog.h"
#include "ui/planner/planner_dialog_style.h"
#include "ui/planner/project_choice.h"
#include "ui/widgets/NoticeBox.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

using namespace std::chrono;

// The fields hold a wall-clock value. Kept in UTC so that Qt applies no daylight-saving rule of its own:
// turning the value into an instant is fromLocal's business (withAdjustedStart / withAdjustedEnd).
QDateTime fieldValue(LocalDateTime t) {
    // A modal confirmation shown for a finished focus session. It keeps a working
    // FocusConfirmation in copy_ and shows its start, end and elapsed time. The user can retitle
    // it, link a project and, behind a disclosure button, move either end. openWith() loads a copy
    // and the stored events under the loading_ flag, then opens the frame on the title field. Each
    // edit goes through a domain helper and then refresh(), which recomputes the summary, the
    // notices and whether Save is enabled. Continue and Discard only forward their clicks.
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{floor<minutes>(t - day)};
    // The day and the time of day are split, and the time is floored to whole minutes, so 13:07:42
    // shows as 13:07.
    return QDateTime(QDate(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day())),
                     QTime(int(hms.hours().count()), int(hms.minutes().count())), Qt::UTC);
}

// Returns nothing for an invalid value or an impossible calendar date; the time keeps hours and
// minutes only.
std::optional<LocalDateTime> localValue(const QDateTime& value) {
    if (!value.isValid())
        return std::nullopt;
    const QDate d = value.date();
    const QTime t = value.time();
    const year_month_day ymd{year{d.year()}, month{unsigned(d.month())}, day{unsigned(d.day())}};
    if (!ymd.ok())
        return std::nullopt;
    return LocalDateTime{local_days{ymd}} + hours{t.hour()} + minutes{t.minute()};
}

QDateTimeEdit* dateTimeField(const QString& name, QWidget* parent) {
    auto* field = new QDateTimeEdit(parent);
    field->setObjectName(name);
    // UTC, matching fieldValue, so the field neither shifts the value nor applies daylight saving.
    // The display format stops at minutes, like the conversions.
    field->setTimeSpec(Qt::UTC);
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    field->setCalendarPopup(true);
    field->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    field->calendarWidget()->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    return field;
}

} // namespace

// Built on ModalFrame, so card(), bodyLayout() and buttonLayout() belong to this dialog's own
// frame.
FocusConfirmationDialog::FocusConfirmationDialog(const Localization& localization, QWidget* parent)
    : ModalFrame(parent), loc_(localization) {
    setObjectName(QStringLiteral("focusConfirmationDialog"));
    setIcon(IconKind::Check);
    setCardWidth(540);
    // The guide's spotlight frames the whole dialog.
    card()->setProperty("guideTarget", QStringLiteral("focus-confirmation"));

    // Summary: started, ended and the actual time, in figures.
    auto* summary = new QWidget(card());
    summary->setObjectName(QStringLiteral("focusSummary"));
    summary->setAttribute(Qt::WA_StyledBackground);
    auto* summaryGrid = new QGridLayout(summary);
    summaryGrid->setContentsMargins(14, 10, 14, 10);
    summaryGrid->setHorizontalSpacing(16);
    summaryGrid->setVerticalSpacing(4);
    // The lambda takes the member pointers by reference and fills them; both labels show plain
    // text only.
    auto summaryRow = [&](int row, QLabel*& caption, QLabel*& value, const char* name) {
        caption = new QLabel(summary);
        caption->setTextFormat(Qt::PlainText);
        caption->setObjectName(QStringLiteral("focusSummaryCaption"));
        value = new QLabel(summary);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextFormat(Qt::PlainText);
        value->setFont(figureFont(theme::kTextBody));
        summaryGrid->addWidget(caption, row, 0);
        summaryGrid->addWidget(value, row, 1);
    };
    summaryRow(0, startedCaption_, startedValue_, "focusConfirmStarted");
    summaryRow(1, endedCaption_, endedValue_, "focusConfirmEnded");
    summaryRow(2, actualCaption_, actualValue_, "focusConfirmActual");
    // The actual time overrides the body-size figure font set by summaryRow.
    actualValue_->setFont(figureFont(theme::kTextLarge, QFont::Medium));
    summaryGrid->setColumnStretch(1, 1);
    bodyLayout()->addWidget(summary);

    // refresh() shows the warning for a long span and the note when copy_ says its project was
    // removed.
    warning_ = new NoticeBox(NoticeBox::Tone::Warning, card());
    warning_->setObjectName(QStringLiteral("focusConfirmWarning"));
    bodyLayout()->addWidget(warning_);
    removed_ = new NoticeBox(NoticeBox::Tone::Note, card());
    removed_->setObjectName(QStringLiteral("focusProjectRemoved"));
    bodyLayout()->addWidget(removed_);

    // Created without a parent; adding it to the body layout attaches it.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(16);
    fields->setVerticalSpacing(6);
    titleLabel_ = fieldLabel(card());
    title_ = new QLineEdit(card());
    title_->setObjectName(QStringLiteral("focusConfirmTitle"));
    titleLabel_->setBuddy(title_);
    projectLabel_ = fieldLabel(card());
    project_ = new QComboBox(card());
    project_->setObjectName(QStringLiteral("focusConfirmProject"));
    projectLabel_->setBuddy(project_);
    fields->addWidget(titleLabel_, 0, 0);
    fields->addWidget(projectLabel_, 0, 1);
    fields->addWidget(title_, 1, 0);
    fields->addWidget(project_, 1, 1);
    fields->setColumnStretch(0, 3);
    fields->setColumnStretch(1, 2);
    bodyLayout()->addLayout(fields);

    adjust_ = new QPushButton(card());
    adjust_->setObjectName(QStringLiteral("focusAdjustTime"));
    adjust_->setProperty("role", QStringLiteral("disclosure"));
    // Checkable, so its toggled signal drives showAdjustment.
    adjust_->setCheckable(true);
    adjust_->setCursor(Qt::PointingHandCursor);
    auto* adjustRow = new QHBoxLayout;
    adjustRow->addWidget(adjust_);
    adjustRow->addStretch(1);
    bodyLayout()->addLayout(adjustRow);

    adjustPanel_ = new QWidget(card());
    adjustPanel_->setObjectName(QStringLiteral("focusAdjustPanel"));
    auto* adjustGrid = new QGridLayout(adjustPanel_);
    adjustGrid->setContentsMargins(0, 0, 0, 0);
    adjustGrid->setHorizontalSpacing(16);
    adjustGrid->setVerticalSpacing(6);
    startFieldLabel_ = fieldLabel(adjustPanel_);
    startField_ = dateTimeField(QStringLiteral("focusAdjustStart"), adjustPanel_);
    startFieldLabel_->setBuddy(startField_);
    endFieldLabel_ = fieldLabel(adjustPanel_);
    endField_ = dateTimeField(QStringLiteral("focusAdjustEnd"), adjustPanel_);
    endFieldLabel_->setBuddy(endField_);
    adjustGrid->addWidget(startFieldLabel_, 0, 0);
    adjustGrid->addWidget(endFieldLabel_, 0, 1);
    adjustGrid->addWidget(startField_, 1, 0);
    adjustGrid->addWidget(endField_, 1, 1);
    // Hidden until the disclosure button is checked.
    adjustPanel_->hide();
    bodyLayout()->addWidget(adjustPanel_);

    invalid_ = new NoticeBox(NoticeBox::Tone::Alert, card());
    invalid_->setObjectName(QStringLiteral("focusInvalidTime"));
    bodyLayout()->addWidget(invalid_);
    overlap_ = new QLabel(card());
    overlap_->setObjectName(QStringLiteral("focusConfirmOverlap"));
    overlap_->setProperty("role", QStringLiteral("overlap"));
    overlap_->setTextFormat(Qt::PlainText);
    overlap_->setWordWrap(true);
    bodyLayout()->addWidget(overlap_);

    discard_ = new QPushButton(card());
    discard_->setObjectName(QStringLiteral("focusDiscard"));
    discard_->setProperty("role", QStringLiteral("danger"));
    continue_ = new QPushButton(card());
    continue_->setObjectName(QStringLiteral("focusContinue"));
    save_ = new QPushButton(card());
    save_->setObjectName(QStringLiteral("focusSave"));
    save_->setProperty("role", QStringLiteral("primary"));
    for (QPushButton* b : {discard_, continue_, save_})
        b->setCursor(Qt::PointingHandCursor);
    // Discarding stands apart from the two ways forward.
    buttonLayout()->insertWidget(0, discard_);
    buttonLayout()->addWidget(continue_);
    buttonLayout()->addWidget(save_);

    // The loading_ guard stops openWith's setText from writing the title back into copy_.
    connect(title_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (loading_)
            return;
        copy_.title = text.toStdString();
        refresh();
    });
    connect(title_, &QLineEdit::returnPressed, save_, &QPushButton::click);
    connect(project_, &QComboBox::currentIndexChanged, this, [this] {
        // chosenProject reads the id stored for the selected row.
        if (!loading_)
            copy_.projectId = chosenProject(project_);
    });
    connect(adjust_, &QPushButton::toggled, this, &FocusConfirmationDialog::showAdjustment);
    connect(startField_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        if (loading_)
            return;
        // A value that does not convert leaves copy_ as it was; refresh() still runs.
        if (const auto local = localValue(value))
            copy_ = withAdjustedStart(copy_, *local);
        refresh();
    });
    connect(endField_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        if (loading_)
            return;
        if (const auto local = localValue(value))
            copy_ = withAdjustedEnd(copy_, *local);
        refresh();
    });
    connect(continue_, &QPushButton::clicked, this, &FocusConfirmationDialog::continueRequested);
    connect(discard_, &QPushButton::clicked, this, &FocusConfirmationDialog::discardRequested);
    connect(save_, &QPushButton::clicked, this, [this] {
        // The same rule that enables the button is checked again, because Return in the title
        // field also clicks Save.
        if (canSaveConfirmation(copy_))
            emit saveRequested(timedFocusResult(copy_));
    });
    connect(&loc_, &Localization::languageChanged, this, &FocusConfirmationDialog::retranslate);
    retranslate();
}

void FocusConfirmationDialog::openWith(const FocusConfirmation& copy, const AppData& data) {
    copy_ = copy;
    events_ = data.events;
    // The title, the project list and the unchecked button are set under loading_, so none of them
    // writes back into copy_.
    loading_ = true;
    title_->setText(QString::fromStdString(copy_.title));
    fillProjectChoices(project_, loc_, loc_.text("notLinked", "calendar"), data.projects, copy_.projectId);
    selectProject(project_, copy_.projectId);
    adjust_->setChecked(false);
    loading_ = false;
    // Called directly because setChecked emits toggled only when the state changes, and the panel
    // and button text must be reset either way.
    showAdjustment(false);
    loadFields();
    refresh();
    open(title_);
    // Selected, so typing replaces the proposed title.
    title_->selectAll();
}

void FocusConfirmationDialog::setEvents(const EventList& events) {
    events_ = events;
    // A hidden dialog only stores the list; refresh() runs on the next openWith.
    if (isVisible())
        refresh();
}

void FocusConfirmationDialog::loadFields() {
    const bool was = loading_;
    loading_ = true;
    // A time with no field value leaves that field showing whatever it held before.
    if (const auto start = focusFieldValue(copy_.startedAt))
        startField_->setDateTime(fieldValue(*start));
    if (const auto end = focusFieldValue(copy_.endedAt))
        endField_->setDateTime(fieldValue(*end));
    loading_ = was;
}

void FocusConfirmationDialog::showAdjustment(bool shown) {
    adjustPanel_->setVisible(shown);
    adjust_->setText(loc_.text(shown ? "hideTimeAdjustment" : "adjustTime", "calendar"));
    // The fields are reloaded whenever the panel appears, so they reflect copy_ after any earlier
    // edits.
    if (shown)
        loadFields();
}

void FocusConfirmationDialog::refresh() {
    startedValue_->setText(localInstantText(loc_, copy_.startedAt));
    endedValue_->setText(localInstantText(loc_, copy_.endedAt));
    // Clamped at zero, so an end before the start shows no elapsed time instead of a negative one.
    const auto span = std::max<std::int64_t>(0, (copy_.endedAt - copy_.startedAt).count());
    actualValue_->setText(QString::fromStdString(formatElapsed(span)));
    warning_->setVisible(isLongFocus(span));
    removed_->setVisible(copy_.projectRemoved);
    // Save and the invalid-time notice both follow copy_, not the field values.
    invalid_->setVisible(!focusTimesValid(copy_.startedAt, copy_.endedAt));
    overlap_->setVisible(confirmationOverlaps(events_, copy_));
    save_->setEnabled(canSaveConfirmation(copy_));
}

void FocusConfirmationDialog::retranslate() {
    setTitle(loc_.text("confirmFocus", "calendar"));
    setDescription(loc_.text("confirmFocusIntro", "calendar"));
    setCloseLabel(loc_.text("close"));
    startedCaption_->setText(loc_.text("startedAt", "calendar"));
    endedCaption_->setText(loc_.text("endedAt", "calendar"));
    actualCaption_->setText(loc_.text("actualDuration", "calendar"));
    warning_->setTexts(loc_.text("possibleForgotten", "calendar"), loc_.text("longFocusWarning", "calendar"));
    removed_->setTexts({}, loc_.text("projectRemoved", "calendar"));
    titleLabel_->setText(loc_.text("focusTitle", "calendar"));
    projectLabel_->setText(loc_.text("project", "calendar"));
    // Row 0 is taken to be the not-linked entry that fillProjectChoices was given.
    project_->setItemText(0, loc_.text("notLinked", "calendar"));
    startFieldLabel_->setText(loc_.text("startedAt", "calendar"));
    startField_->setAccessibleName(loc_.text("startedAt", "calendar"));
    endFieldLabel_->setText(loc_.text("endedAt", "calendar"));
    endField_->setAccessibleName(loc_.text("endedAt", "calendar"));
    invalid_->setTexts({}, loc_.text("invalidFocusTime", "calendar"));
    overlap_->setText(loc_.text("overlap", "calendar"));
    continue_->setText(loc_.text("continueFocus", "calendar"));
    discard_->setText(loc_.text("discardFocus", "calendar"));
    save_->setText(loc_.text("saveTimedFocus", "calendar"));
    // Chosen from the checked state, the same way showAdjustment chooses it.
    adjust_->setText(loc_.text(adjust_->isChecked() ? "hideTimeAdjustment" : "adjustTime", "calendar"));
    // Run again so the start and end times are formatted in the new language.
    refresh();
}

} // namespace calmora::ui
