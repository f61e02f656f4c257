// The log-past-focus dialog (see FocusLogDialog.h).
#include "ui/planner/FocusLogDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/planner/planner_dialog_style.h"
#include "ui/planner/project_choice.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/DigitsField.h"
#include "ui/widgets/TimeField.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Builds a two-column grid: the title spans both columns, then date beside start time, then
// minutes beside project, each label above its field. Both columns stretch equally.
FocusLogDialog::FocusLogDialog(const Localization& localization, QWidget* parent)
    : ModalFrame(parent), loc_(localization) {
    setObjectName(QStringLiteral("focusLogDialog"));
    setIcon(IconKind::Play);
    setCardWidth(540);
    card()->setProperty("guideTarget", QStringLiteral("focus-form"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    titleLabel_ = fieldLabel(card());
    title_ = new QLineEdit(card());
    title_->setObjectName(QStringLiteral("focusLogTitle"));
    titleLabel_->setBuddy(title_);
    grid->addWidget(titleLabel_, 0, 0, 1, 2);
    grid->addWidget(title_, 1, 0, 1, 2);

    dateLabel_ = fieldLabel(card());
    date_ = new DateField(loc_, card());
    date_->setObjectName(QStringLiteral("focusLogDate"));
    dateLabel_->setBuddy(date_->entry());
    startLabel_ = fieldLabel(card());
    start_ = new TimeField(loc_, card());
    start_->setObjectName(QStringLiteral("focusLogStart"));
    // The time field's own label is cleared because startLabel_ names it. The buddy is the hour
    // list, so the label's shortcut focuses the hour.
    start_->setLabel({});
    start_->hourList()->setObjectName(QStringLiteral("focusLogStartHour"));
    start_->minuteList()->setObjectName(QStringLiteral("focusLogStartMinute"));
    startLabel_->setBuddy(start_->hourList());
    grid->addWidget(dateLabel_, 2, 0);
    grid->addWidget(startLabel_, 2, 1);
    grid->addWidget(date_, 3, 0);
    grid->addWidget(start_, 3, 1);

    minutesLabel_ = fieldLabel(card());
    minutes_ = new DigitsField(card());
    minutes_->setObjectName(QStringLiteral("focusLogMinutes"));
    // Five digits cap the minutes at 99999.
    minutes_->setMaxLength(5);
    minutesLabel_->setBuddy(minutes_);
    projectLabel_ = fieldLabel(card());
    project_ = new QComboBox(card());
    project_->setObjectName(QStringLiteral("focusLogProject"));
    projectLabel_->setBuddy(project_);
    grid->addWidget(minutesLabel_, 4, 0);
    grid->addWidget(projectLabel_, 4, 1);
    grid->addWidget(minutes_, 5, 0);
    grid->addWidget(project_, 5, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    bodyLayout()->addLayout(grid);

    overlap_ = new QLabel(card());
    overlap_->setObjectName(QStringLiteral("focusLogOverlap"));
    overlap_->setProperty("role", QStringLiteral("overlap"));
    overlap_->setTextFormat(Qt::PlainText);
    overlap_->setWordWrap(true);
    bodyLayout()->addWidget(overlap_);

    save_ = new QPushButton(card());
    save_->setObjectName(QStringLiteral("focusLogSave"));
    save_->setProperty("role", QStringLiteral("primary"));
    save_->setCursor(Qt::PointingHandCursor);
    buttonLayout()->addWidget(save_);

    // Each field handler ignores changes while loading_ is set, so openWith filling the widgets
    // does not rewrite form_ from half-loaded fields. Otherwise it copies the new value into form_
    // and refreshes the overlap notice and the save button.
    connect(title_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (loading_)
            return;
        form_.title = text.toStdString();
        refresh();
    });
    connect(title_, &QLineEdit::returnPressed, save_, &QPushButton::click);
    connect(date_, &DateField::dateKeyChanged, this, [this](const QString& key) {
        if (loading_)
            return;
        // A new date goes through withLogDate and then refills the project list, so the shown
        // project follows the date's weekly priority until the user picks one.
        form_ = withLogDate(form_, data_, key.toStdString());
        showProject();
        refresh();
    });
    connect(start_, &TimeField::valueChanged, this, [this](const QString& value) {
        if (loading_)
            return;
        form_.start = value.toStdString();
        refresh();
    });
    connect(minutes_, &DigitsField::valueChanged, this, [this](qint64 value) {
        if (loading_)
            return;
        form_.minutes = static_cast<double>(value);
        refresh();
    });
    // activated fires only for the user's own choice, not for selectProject, so this handler needs
    // no loading_ check.
    connect(project_, &QComboBox::activated, this, [this] {
        form_ = withLogProject(form_, chosenProject(project_));
        refresh();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        // The form is checked again at click time, so an invalid form never reaches saveRequested.
        if (canSaveFocusLog(form_))
            emit saveRequested(form_);
    });
    connect(&loc_, &Localization::languageChanged, this, &FocusLogDialog::retranslate);
    retranslate();
}

// The fields are set with loading_ raised. Then, with it cleared, the project list and save state
// are rebuilt from the new form and data. The title gets focus with its text selected, so typing
// replaces the default title.
void FocusLogDialog::openWith(const FocusLogForm& form, const AppData& data) {
    form_ = form;
    data_ = data;
    loading_ = true;
    title_->setText(QString::fromStdString(form_.title));
    date_->setDateKey(QString::fromStdString(form_.date));
    start_->setValue(QString::fromStdString(form_.start));
    minutes_->setValue(static_cast<qint64>(form_.minutes));
    loading_ = false;
    showProject();
    refresh();
    open(title_);
    title_->selectAll();
}

// A hidden dialog only stores the data, because openWith refreshes anyway. The project list is not
// refilled here, only the notice and button.
void FocusLogDialog::setData(const AppData& data) {
    data_ = data;
    if (isVisible())
        refresh();
}

void FocusLogDialog::showProject() {
    // The list offers the projects that are not archived; the date's priority project is one of them.
    fillProjectChoices(project_, loc_, loc_.text("notLinked", "calendar"), data_.projects, std::nullopt);
    selectProject(project_, form_.projectId);
}

void FocusLogDialog::refresh() {
    // The notice shows when the form's span overlaps stored events. Save is enabled exactly when
    // canSaveFocusLog accepts the form.
    overlap_->setVisible(focusLogOverlaps(data_.events, form_));
    save_->setEnabled(canSaveFocusLog(form_));
}

// Runs at construction and on every language change. Item 0 is rewritten so the "not linked"
// choice follows the language without refilling the list.
void FocusLogDialog::retranslate() {
    setTitle(loc_.text("recordFocus", "calendar"));
    setDescription(loc_.text("focusIntro", "calendar"));
    setCloseLabel(loc_.text("close"));
    titleLabel_->setText(loc_.text("focusTitle", "calendar"));
    dateLabel_->setText(loc_.text("date", "calendar"));
    startLabel_->setText(loc_.text("startTime", "calendar"));
    start_->setAccessibleName(loc_.text("startTime", "calendar"));
    minutesLabel_->setText(loc_.text("focusMinutes", "calendar"));
    projectLabel_->setText(loc_.text("project", "calendar"));
    project_->setItemText(0, loc_.text("notLinked", "calendar"));
    overlap_->setText(loc_.text("overlap", "calendar"));
    save_->setText(loc_.text("recordThisFocus", "calendar"));
}

} // namespace calmora::ui
