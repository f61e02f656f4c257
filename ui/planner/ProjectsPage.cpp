// The projects page (see ProjectsPage.h).
#include "ui/planner/ProjectsPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/planner/ProjectCard.h"
#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/WindowWidthWatcher.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/plain_label.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Windows this wide or narrower show two columns of cards.
constexpr int kTwoColumnWindow = 1179;
// Spacing between cards in both directions.
constexpr int kGap = 16;

// An archived project's restore button: a dot of its colour, its name (cut with an ellipsis when long) and
// "Restore". Painted, so the name can be elided and the button keeps one line.
class RestoreButton : public QPushButton {
  public:
    // The accessible name reads "name, restore text" as one phrase. The tooltip holds the full
    // name, since the painted one may be cut short.
    RestoreButton(const QString& name, const QColor& colour, const QString& restore, QWidget* parent)
        : QPushButton(parent), name_(name), colour_(colour), restore_(restore) {
        setObjectName(QStringLiteral("projectRestore"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(name + QLatin1String(", ") + restore);
        setToolTip(name);
        setMinimumHeight(44);
    }

    // Widths left to right: 14 padding, 10 dot, 8 gap, name capped at 260, 16 gap, 16 icon, 4 gap,
    // action text, 14 padding. For a 100 px name and 50 px action: 14+10+8+100+16+16+4+50+14 =
    // 232.
    QSize sizeHint() const override {
        const QFontMetrics name(textFont(theme::kTextBody, QFont::Bold));
        const QFontMetrics action(textFont(13, QFont::Bold));
        return {14 + 10 + 8 + std::min(name.horizontalAdvance(name_), 260) + 16 + 16 + 4 +
                    action.horizontalAdvance(restore_) + 14,
                44};
    }

  protected:
    // The hover attribute set in the constructor makes entering and leaving repaint, so the muted
    // fill follows the mouse. A visible focus ring swaps the 1 px border for a 2 px accent one.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool ring = showsFocusRing(this);
        p.setPen(QPen(ring ? theme::kAccent : theme::kBorder, ring ? 2 : 1));
        p.setBrush(underMouse() ? theme::kSurfaceMuted : theme::kSurface);
        p.drawRoundedRect(box, 12, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(colour_);
        // The dot is centred at x 19 with radius 5, filling the 10 px slot after the 14 px
        // padding.
        p.drawEllipse(QPointF(14 + 5, height() / 2.0), 5, 5);

        const QFont actionFont = textFont(13, QFont::Bold);
        const int actionWidth = QFontMetrics(actionFont).horizontalAdvance(restore_);
        // The action text is pinned 14 px from the right edge. The 16 px icon ends 4 px before it,
        // 20 px left of actionLeft.
        const int actionLeft = width() - 14 - actionWidth;
        paintIcon(p, IconKind::Restore, QRectF(actionLeft - 20, (height() - 16) / 2.0, 16, 16),
                  theme::kAccent);
        p.setFont(actionFont);
        p.setPen(theme::kAccent);
        // The extra pixel of width keeps rounding in the text metrics from clipping the last
        // glyph.
        p.drawText(QRect(actionLeft, 0, actionWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   restore_);

        const QFont nameFont = textFont(theme::kTextBody, QFont::Bold);
        const int nameLeft = 14 + 10 + 8;
        // The name gets what lies between its start and 12 px before the icon. Tracing the 232 px
        // example: actionLeft = 232-14-50 = 168, nameRoom = 168-20-12-32 = 104, so a 100 px name
        // fits whole. Anything narrower is elided, and the room never goes below 0.
        const int nameRoom = std::max(0, actionLeft - 20 - 12 - nameLeft);
        p.setFont(nameFont);
        p.setPen(theme::kInk);
        p.drawText(QRect(nameLeft, 0, nameRoom, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(nameFont).elidedText(name_, Qt::ElideRight, nameRoom));
    }

  private:
    QString name_;
    QColor colour_;
    QString restore_;
};

} // namespace

// Stacks the intro row, the card grid, the empty state and the archived row, with a stretch at the
// end. A language change rebuilds as well as retranslates, because cards and restore buttons bake
// their texts in when they are made.
ProjectsPage::ProjectsPage(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("projectsPage"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(18);

    auto* introRow = new QHBoxLayout;
    introRow->setSpacing(16);
    intro_ = plainLabel("projectsIntro", this);
    intro_->setWordWrap(true);
    intro_->setFont(textFont(theme::kTextBody));
    new_ = new QPushButton(this);
    new_->setObjectName(QStringLiteral("projectsNew"));
    new_->setProperty("role", QStringLiteral("primary"));
    new_->setCursor(Qt::PointingHandCursor);
    new_->setIcon(makeIcon(IconKind::Plus, theme::kOnAccent, 16, 4));
    introRow->addWidget(intro_, 1);
    introRow->addWidget(new_, 0, Qt::AlignVCenter);
    root->addLayout(introRow);

    gridHost_ = new QWidget(this);
    grid_ = new QGridLayout(gridHost_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(kGap);
    root->addWidget(gridHost_);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("projectsEmpty"));
    empty_->setAttribute(Qt::WA_StyledBackground);
    auto* emptyLayout = new QVBoxLayout(empty_);
    emptyLayout->setContentsMargins(24, 40, 24, 40);
    emptyLayout->setSpacing(8);
    auto* emptyIcon = new IconView(IconKind::Briefcase, 22, theme::kAccent, empty_);
    emptyIcon->setDisc(theme::kAccentSoft, 12);
    emptyLayout->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    emptyTitle_ = plainLabel("projectsEmptyTitle", empty_);
    emptyTitle_->setFont(titleFont(20));
    emptyTitle_->setAlignment(Qt::AlignHCenter);
    emptyTitle_->setWordWrap(true);
    emptyCopy_ = plainLabel("projectsEmptyCopy", empty_);
    emptyCopy_->setAlignment(Qt::AlignHCenter);
    emptyCopy_->setWordWrap(true);
    emptyLayout->addWidget(emptyTitle_);
    emptyLayout->addWidget(emptyCopy_);
    root->addWidget(empty_);

    archivedRow_ = new QWidget(this);
    archivedRow_->setObjectName(QStringLiteral("projectsArchived"));
    auto* archivedLayout = new QVBoxLayout(archivedRow_);
    archivedLayout->setContentsMargins(0, 8, 0, 0);
    archivedLayout->setSpacing(10);
    archivedHeading_ = plainLabel("projectsArchivedHeading", archivedRow_);
    archivedHeading_->setFont(textFont(theme::kTextSmall, QFont::Bold));
    archivedLayout->addWidget(archivedHeading_);
    auto* archivedGridHost = new QWidget(archivedRow_);
    archivedGrid_ = new QGridLayout(archivedGridHost);
    archivedGrid_->setContentsMargins(0, 0, 0, 0);
    archivedGrid_->setSpacing(10);
    archivedLayout->addWidget(archivedGridHost);
    root->addWidget(archivedRow_);
    root->addStretch(1);

    connect(new_, &QPushButton::clicked, this, &ProjectsPage::addProjectRequested);
    connect(&loc_, &Localization::languageChanged, this, [this] {
        retranslate();
        rebuild();
    });
    retranslate();
    rebuild();
    // Window width changes feed setWindowWidth, which picks the column count.
    new WindowWidthWatcher(this, [this](int width) { setWindowWidth(width); });
}

// Archived projects get empty stats, as they only become restore buttons. When the projects and
// stats equal what is shown, nothing is rebuilt, so existing cards stay in place.
void ProjectsPage::setData(const AppData& data) {
    std::vector<Shown> shown;
    shown.reserve(data.projects.size());
    for (const auto& project : data.projects)
        shown.push_back({project, project.archived ? ProjectStats{} : projectStats(data.events, project.id)});
    if (built_ && shown == shown_)
        return;
    shown_ = std::move(shown);
    rebuild();
}

// Stored so that cards created by a later rebuild start in the same session state.
void ProjectsPage::setFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds) {
    focusState_ = state;
    focusElapsed_ = elapsedMilliseconds;
    for (ProjectCard* card : cards_)
        card->setFocusStatus(state, elapsedMilliseconds);
}

void ProjectsPage::setReducedMotion(bool reduced) {
    reducedMotion_ = reduced;
    for (ProjectCard* card : cards_)
        card->setReducedMotion(reduced);
}

// Every card and restore button is deleted and remade from shown_. Deleting a widget also takes it
// out of its grid. Each connection captures the id by value, so the page's signals carry the right
// project.
void ProjectsPage::rebuild() {
    built_ = true;
    for (ProjectCard* card : cards_)
        delete card;
    cards_.clear();
    for (QPushButton* button : restores_)
        delete button;
    restores_.clear();

    for (const Shown& s : shown_) {
        const Project& project = s.project;
        const std::string id = project.id;
        if (project.archived) {
            auto* restore = new RestoreButton(QString::fromStdString(project.name), projectColour(project),
                                              loc_.text("restore", "projects"), archivedRow_);
            connect(restore, &QPushButton::clicked, this, [this, id] { emit restoreProjectRequested(id); });
            restores_ << restore;
            continue;
        }
        auto* card = new ProjectCard(loc_, project, s.stats, gridHost_);
        card->setMinimumWidth(230);
        card->setFocusStatus(focusState_, focusElapsed_);
        card->setReducedMotion(reducedMotion_);
        connect(card, &ProjectCard::editRequested, this, [this, id] { emit editProjectRequested(id); });
        connect(card, &ProjectCard::archiveRequested, this, [this, id] { emit archiveProjectRequested(id); });
        connect(card, &ProjectCard::deleteRequested, this, [this, id] { emit deleteProjectRequested(id); });
        connect(card, &ProjectCard::focusRequested, this, [this, id] { emit focusRequested(id); });
        cards_ << card;
    }
    // The empty state follows active projects only: with every project archived it shows above the
    // archived row.
    gridHost_->setVisible(!cards_.isEmpty());
    empty_->setVisible(cards_.isEmpty());
    archivedRow_->setVisible(!restores_.isEmpty());
    placeCards();
}

// Deleting the taken items removes only the layout entries; the cards and buttons themselves
// survive and are added again.
void ProjectsPage::placeCards() {
    // Cards and restore buttons fill the columns row by row, in stored order.
    for (QGridLayout* grid : {grid_, archivedGrid_})
        while (grid->count() > 0)
            delete grid->takeAt(0);
    // Up to three columns are set: those in use stretch equally, the rest get no stretch.
    for (int c = 0; c < 3; ++c) {
        grid_->setColumnStretch(c, c < columns_ ? 1 : 0);
        archivedGrid_->setColumnStretch(c, c < columns_ ? 1 : 0);
    }
    // Item i goes to row i / columns, column i % columns; with 5 cards in 2 columns, card 4 lands
    // in row 2, column 0.
    for (int i = 0; i < cards_.size(); ++i)
        grid_->addWidget(cards_[i], i / columns_, i % columns_);
    for (int i = 0; i < restores_.size(); ++i)
        archivedGrid_->addWidget(restores_[i], i / columns_, i % columns_);
    // Fewer cards than columns keep the width of one column each.
    for (int c = cards_.size(); c < columns_; ++c)
        grid_->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, c);
    for (int c = restores_.size(); c < columns_; ++c)
        archivedGrid_->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, c);
}

void ProjectsPage::setWindowWidth(int width) {
    // A width of 1179 or less gives 2 columns, 1180 or more gives 3.
    const int columns = width <= kTwoColumnWindow ? 2 : 3;
    // Widths that keep the same column count cause no relayout.
    if (columns == columns_)
        return;
    columns_ = columns;
    placeCards();
}

void ProjectsPage::retranslate() {
    // Only the fixed page texts are set here; card and restore button texts change through
    // rebuild.
    intro_->setText(loc_.text("intro", "projects"));
    new_->setText(loc_.text("newProject", "projects"));
    emptyTitle_->setText(loc_.text("emptyTitle", "projects"));
    emptyCopy_->setText(loc_.text("emptyCopy", "projects"));
    archivedHeading_->setText(loc_.text("archived", "projects"));
}

} // namespace calmora::ui
