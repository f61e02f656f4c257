// The project dialog (see ProjectDialog.h).
#include "ui/planner/ProjectDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/planner/planner_dialog_style.h"
#include "ui/widgets/ColorSwatch.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// The same text both builds each swatch's QColor and becomes its "colorText" property. The exact
// string comparisons in openWith and the saved form therefore use the text as stored in
// PROJECT_COLORS.
QString colourText(std::string_view colour) {
    return QString::fromLatin1(colour.data(), static_cast<qsizetype>(colour.size()));
}

} // namespace

// Builds the name, goal and one swatch per PROJECT_COLORS entry, then wires Save and runs
// retranslate once so the labels are set before the first open.
ProjectDialog::ProjectDialog(const Localization& localization, QWidget* parent)
    : ModalFrame(parent), loc_(localization) {
    setObjectName(QStringLiteral("projectDialog"));
    setIcon(IconKind::Briefcase);
    setCardWidth(480);

    nameLabel_ = fieldLabel(card());
    name_ = new QLineEdit(card());
    name_->setObjectName(QStringLiteral("projectNameField"));
    nameLabel_->setBuddy(name_);
    goalLabel_ = fieldLabel(card());
    goal_ = new QPlainTextEdit(card());
    goal_->setObjectName(QStringLiteral("projectGoalField"));
    // With tab-changes-focus on, Tab in the goal box moves to the next control instead of
    // inserting a tab character.
    goal_->setTabChangesFocus(true);
    goal_->setFixedHeight(76);
    goalLabel_->setBuddy(goal_);
    colourLabel_ = fieldLabel(card());
    auto* swatchRow = new QHBoxLayout;
    swatchRow->setSpacing(8);
    // Each swatch keeps its colour text in the "colorText" property. form, openWith and
    // retranslate all read it back from there.
    for (std::string_view colour : PROJECT_COLORS) {
        auto* swatch = new ColorSwatch(QColor(colourText(colour)), card());
        swatch->setObjectName(QStringLiteral("projectColor"));
        swatch->setProperty("colorText", colourText(colour));
        swatchRow->addWidget(swatch);
        swatches_ << swatch;
    }
    swatchRow->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{nameLabel_, name_, goalLabel_, goal_, colourLabel_})
        bodyLayout()->addWidget(w);
    bodyLayout()->addLayout(swatchRow);

    save_ = new QPushButton(card());
    save_->setObjectName(QStringLiteral("projectSave"));
    save_->setProperty("role", QStringLiteral("primary"));
    save_->setCursor(Qt::PointingHandCursor);
    buttonLayout()->addWidget(save_);

    connect(name_, &QLineEdit::textChanged, this, &ProjectDialog::refresh);
    // Checking any swatch drops the kept colour, so from then on form takes the colour from the
    // swatch.
    for (ColorSwatch* swatch : swatches_)
        connect(swatch, &ColorSwatch::toggled, this, [this](bool on) {
            if (on)
                keptColour_.clear();
        });
    // Only the one-line name field submits on Enter; the goal box is a QPlainTextEdit, where Enter
    // adds a line.
    connect(name_, &QLineEdit::returnPressed, save_, &QPushButton::click);
    connect(save_, &QPushButton::clicked, this, [this] {
        const ProjectForm f = form();
        // The form is checked again at click time. On failure nothing is emitted, and closing the
        // dialog after a save is left to the receiver.
        if (canSaveProject(f))
            emit saveRequested(f);
    });
    connect(&loc_, &Localization::languageChanged, this, &ProjectDialog::retranslate);
    retranslate();
}

// The colour starts at ProjectForm's default, is replaced by keptColour_ when one is held, and is
// then replaced by each checked swatch in turn, so a checked swatch wins over the kept colour.
ProjectForm ProjectDialog::form() const {
    ProjectForm f;
    f.name = name_->text().toStdString();
    f.description = goal_->toPlainText().toStdString();
    if (!keptColour_.empty())
        f.color = keptColour_;
    for (ColorSwatch* swatch : swatches_)
        if (swatch->isChecked())
            f.color = swatch->property("colorText").toString().toStdString();
    return f;
}

void ProjectDialog::openWith(const Project* editing) {
    editing_ = editing != nullptr;
    // projectForm gives the starting fields for both a new project (null) and a stored one.
    const ProjectForm f = projectForm(editing);
    name_->setText(QString::fromStdString(f.name));
    goal_->setPlainText(QString::fromStdString(f.description));
    // A stored colour outside the five leaves none chosen; saving then keeps it.
    bool chosen = false;
    for (ColorSwatch* swatch : swatches_) {
        // Matching is exact text equality, so a stored "#ABCDEF" does not match a swatch whose
        // text is "#abcdef".
        const bool match = swatch->property("colorText").toString().toStdString() == f.color;
        if (match) {
            swatch->setChecked(true);
            chosen = true;
        }
    }
    if (!chosen)
        for (ColorSwatch* swatch : swatches_) {
            swatch->setAutoExclusive(false);
            swatch->setChecked(false);
            swatch->setAutoExclusive(true);
        }
    // keptColour_ is only non-empty when no swatch matched, which lets an unlisted stored colour
    // survive a save untouched.
    keptColour_ = chosen ? std::string() : f.color;
    // Called here as well because editing_ decides between the "editProject" and "newProject"
    // titles.
    retranslate();
    // setText with an unchanged name emits no textChanged, so Save's state is refreshed
    // explicitly.
    refresh();
    open(name_);
}

void ProjectDialog::refresh() {
    save_->setEnabled(canSaveProject(form()));
}

void ProjectDialog::retranslate() {
    setTitle(loc_.text(editing_ ? "editProject" : "newProject", "projects"));
    setDescription(loc_.text("modalIntro", "projects"));
    setCloseLabel(loc_.text("close"));
    nameLabel_->setText(loc_.text("projectName", "projects"));
    goalLabel_->setText(loc_.text("projectGoal", "projects"));
    colourLabel_->setText(loc_.text("projectColor", "projects"));
    for (ColorSwatch* swatch : swatches_) {
        // Each swatch's accessible name and tooltip carry its colour text, as swatches have no
        // visible label.
        const QString label = loc_.text("chooseColor", "projects",
                                        {{"color", swatch->property("colorText").toString().toStdString()}});
        swatch->setAccessibleName(label);
        swatch->setToolTip(label);
    }
    save_->setText(loc_.text("saveProject", "projects"));
}

} // namespace calmora::ui
