// The calendar page (see WeekCalendarPage.h).
#include "ui/planner/WeekCalendarPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/planner/DisplayRangePopup.h"
#include "ui/planner/EventChooserForm.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/WeekDayHeads.h"
#include "ui/planner/WeekGridView.h"
#include "ui/planner/WeekSideColumn.h"
#include "ui/planner/WeeklyEnergyCard.h"
#include "ui/planner/WeeklyPriorityCard.h"
#include "ui/widgets/AnchoredPopover.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/ModalFrame.h"
#include "ui/widgets/WindowWidthWatcher.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

constexpr int kWideWindowLimit = 1250;
// The narrow size's panel is 600 pixels wide. The frame's always-present scroll bar gutter (12 pixels) was
// not counted when that size was chosen: in a 1180-pixel window 597 pixels remain beside the column, so the
// panel may take those few pixels less rather than push the column past the edge.
constexpr int kNarrowPanelWidth = 596;

QToolButton* toolButton(const QString& objectName, const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(text);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(36, 36);
    return b;
}

} // namespace

WeekCalendarPage::WeekCalendarPage(const Localization& localization, Services services, QWidget* parent)
    : QWidget(parent), loc_(localization), services_(std::move(services)) {
    setObjectName(QStringLiteral("weekCalendarPage"));
    anchor_ = now();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(16);

    principle_ = new QLabel(this);
    principle_->setObjectName(QStringLiteral("weekPrinciple"));
    principle_->setWordWrap(true);
    root->addWidget(principle_);

    row_ = new QHBoxLayout;
    row_->setSpacing(24);
    root->addLayout(row_, 1);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("weekCalendarPanel"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    row_->addWidget(panel_, 1);

    // The toolbar sits above the scrolling part of the panel, so it stays in view.
    auto* toolbar = new QWidget(panel_);
    toolbar->setObjectName(QStringLiteral("weekToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(22, 16, 18, 12);
    tools->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    heading_ = new QLabel(toolbar);
    heading_->setObjectName(QStringLiteral("weekHeading"));
    rangeLabel_ = new QLabel(toolbar);
    rangeLabel_->setObjectName(QStringLiteral("weekRangeLabel"));
    titles->addWidget(heading_);
    titles->addWidget(rangeLabel_);
    tools->addLayout(titles);
    tools->addStretch(1);
    previous_ = toolButton(QStringLiteral("weekPrevious"), QStringLiteral("‹"), toolbar);
    today_ = new QPushButton(toolbar);
    today_->setObjectName(QStringLiteral("weekToday"));
    today_->setCursor(Qt::PointingHandCursor);
    next_ = toolButton(QStringLiteral("weekNext"), QStringLiteral("›"), toolbar);
    displayOptions_ = toolButton(QStringLiteral("weekDisplayOptions"), QStringLiteral("⋯"), toolbar);
    add_ = new QPushButton(toolbar);
    add_->setObjectName(QStringLiteral("weekAddLife"));
    add_->setProperty("guideTarget", QStringLiteral("add-life"));
    add_->setProperty("role", QStringLiteral("primary"));
    add_->setCursor(Qt::PointingHandCursor);
    for (QWidget* w : std::initializer_list<QWidget*>{previous_, today_, next_, displayOptions_, add_})
        tools->addWidget(w);
    panelLayout->addWidget(toolbar);

    scroll_ = new QScrollArea(panel_);
    scroll_->setObjectName(QStringLiteral("weekScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setMinimumHeight(320);
    // Not a stop of its own for Tab: it would be a silent one. Focus moving through the grid scrolls it.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // In the area before it has children (see MainFrame): moved in later, the grid and its heads would be
    // styled again and measured for a first size the area replaces anyway.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("weekScrollContent"));
    scroll_->setWidget(content);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(4, 0, 10, 16);
    contentLayout->setSpacing(0);
    heads_ = new WeekDayHeads(loc_, content);
    grid_ = new WeekGridView(loc_, content);
    grid_->setScrollArea(scroll_);
    grid_->setClock(*services_.clock);
    contentLayout->addWidget(heads_);
    contentLayout->addSpacing(10);
    contentLayout->addWidget(grid_);

    outsideBar_ = new QWidget(content);
    outsideBar_->setObjectName(QStringLiteral("weekOutsideBar"));
    auto* bar = new QHBoxLayout(outsideBar_);
    bar->setContentsMargins(AXIS_WIDTH_PX, 12, 0, 0);
    earlier_ = new QPushButton(outsideBar_);
    earlier_->setObjectName(QStringLiteral("weekEarlierEvents"));
    earlier_->setProperty("role", QStringLiteral("quiet"));
    later_ = new QPushButton(outsideBar_);
    later_->setObjectName(QStringLiteral("weekLaterEvents"));
    later_->setProperty("role", QStringLiteral("quiet"));
    bar->addWidget(earlier_);
    bar->addStretch(1);
    bar->addWidget(later_);
    contentLayout->addWidget(outsideBar_);
    contentLayout->addStretch(1);
    panelLayout->addWidget(scroll_, 1);

    side_ = new WeekSideColumn(loc_, this);
    row_->addWidget(side_, 0);
    connect(side_->energyCard(), &WeeklyEnergyCard::focusRequested, this, &WeekCalendarPage::focusRequested);
    connect(side_->energyCard(), &WeeklyEnergyCard::logFocusRequested, this,
            &WeekCalendarPage::logFocusRequested);
    connect(side_->priorityCard(), &WeeklyPriorityCard::tickRequested, this, [this] {
        if (services_.dispatch)
            services_.dispatch(tickPriority(summary_.priority));
    });
    connect(side_->priorityCard(), &WeeklyPriorityCard::editRequested, this,
            [this] { emit editPriorityRequested(summary_.priority.priority); });

    editor_ = new EventEditorController(loc_, services_.dispatch, services_.newUuid, this);
    connect(this, &WeekCalendarPage::newEventRequested, editor_,
            [this](const QString& date, const QString& start, int duration) {
                editor_->openLifeDraft(date, start, duration);
            });
    connect(this, &WeekCalendarPage::editOccurrenceRequested, editor_,
            [this](const EventOccurrence& o) { editor_->openOccurrence(o); });

    chooser_ = new EventChooserForm(loc_);
    chooserCard_ = new ModalFrame(this);
    chooserCard_->setObjectName(QStringLiteral("eventChooserDialog"));
    chooserCard_->setCardWidth(440);
    chooser_->setParent(chooserCard_->card());
    chooserCard_->bodyLayout()->addWidget(chooser_);
    connect(chooser_, &EventChooserForm::chosen, this, [this](const EventOccurrence& o) {
        closeChooser();
        emit editOccurrenceRequested(o);
    });

    // The display options are made when first opened: the first week drawn waits for nothing it does not
    // show.
    connect(displayOptions_, &QAbstractButton::clicked, this, [this] {
        displayPopup()->setStored(data_.calendarDisplay);
        displayPopover_->openBelow(displayOptions_);
    });

    connect(previous_, &QAbstractButton::clicked, this,
            [this] { emit anchorChanged(addDaysToDate(anchor_, -7)); });
    connect(next_, &QAbstractButton::clicked, this,
            [this] { emit anchorChanged(addDaysToDate(anchor_, 7)); });
    connect(today_, &QAbstractButton::clicked, this, [this] { emit anchorChanged(now()); });
    connect(add_, &QAbstractButton::clicked, this,
            [this] { emit newEventRequested(QString::fromStdString(toDateKey(now())), {}, 0); });
    connect(heads_, &WeekDayHeads::dayPressed, this, [this](int day) {
        emit newEventRequested(QString::fromStdString(view_->keys[static_cast<std::size_t>(day)]), {}, 0);
    });
    connect(grid_, &WeekGridView::createRequested, this, [this](int day, int start, int duration) {
        emit newEventRequested(QString::fromStdString(view_->keys[static_cast<std::size_t>(day)]),
                               QString::fromStdString(formatMinutes(start)), duration);
    });
    connect(grid_, &WeekGridView::groupActivated, this, &WeekCalendarPage::onGroupActivated);
    connect(grid_, &WeekGridView::deleteRequested, this, &WeekCalendarPage::onGroupDeleteRequested);
    connect(earlier_, &QAbstractButton::clicked, this,
            [this] { openChooser(earlier_->text(), view_->earlyEvents); });
    connect(later_, &QAbstractButton::clicked, this,
            [this] { openChooser(later_->text(), view_->lateEvents); });
    connect(&localization, &Localization::languageChanged, this, [this] {
        retranslate();
        rebuildWeek();
    });

    retranslate();
    rebuildWeek();

    // Built last, so it starts above every other child of the page.
    ownDialogs_ = new DialogLayer(this);
    addOverlays(ownDialogs_);
    new WindowWidthWatcher(this, [this](int width) { setWindowWidth(width); });
}

WeekCalendarPage::~WeekCalendarPage() {
    // Overlays handed to the shell's layer would outlive the page and call back into it. Hidden first,
    // so the layer sees them go and does not stay over the window.
    for (QWidget* overlay : {static_cast<QWidget*>(chooserCard_), static_cast<QWidget*>(displayPopover_)}) {
        if (overlay)
            overlay->hide();
        delete overlay;
    }
}

void WeekCalendarPage::addOverlays(DialogLayer* layer) {
    dialogs_ = layer;
    // The editor and its question come last: a block chosen in the chooser opens the editor above it.
    layer->addOverlay(chooserCard_);
    if (displayPopover_)
        layer->addOverlay(displayPopover_);
    editor_->setDialogLayer(layer);
}

DisplayRangePopup* WeekCalendarPage::displayPopup() {
    if (!displayPopup_) {
        displayPopup_ = new DisplayRangePopup(
            loc_,
            [this](const CalendarDisplay& display) {
                if (services_.dispatch)
                    services_.dispatch(action::CalendarDisplaySet{display});
            },
            this);
        displayPopup_->setStored(data_.calendarDisplay);
        displayPopover_ = new AnchoredPopover(displayPopup_, this);
        displayPopover_->setObjectName(QStringLiteral("displayRangePopover"));
        if (dialogs_)
            dialogs_->addOverlay(displayPopover_);
    }
    return displayPopup_;
}

void WeekCalendarPage::setDialogLayer(DialogLayer* layer) {
    if (!layer || layer == dialogs_)
        return;
    addOverlays(layer);
    // The page's own layer is empty now; without it nothing of the page's is left over the page.
    if (ownDialogs_) {
        delete ownDialogs_;
        ownDialogs_ = nullptr;
    }
}

LocalDateTime WeekCalendarPage::now() const {
    return domain::toLocal(services_.clock->now()).value_or(LocalDateTime{});
}

void WeekCalendarPage::setData(const AppData& data) {
    const bool rangeChanged = !(data.calendarDisplay == data_.calendarDisplay);
    // The week's summary was made from the events held until now: only the ones that changed are read
    // again, which keeps an edit or an undo on a planner of thousands of events from re-reading them all.
    const EventList previousEvents = std::move(data_.events);
    data_ = data;
    if (rangeChanged && displayPopup_)
        displayPopup_->setStored(data_.calendarDisplay);
    editor_->setEvents(data_.events);
    rebuildWeek(&previousEvents);
}

void WeekCalendarPage::setAnchor(LocalDateTime anchor) {
    anchor_ = anchor;
    rebuildWeek();
}

void WeekCalendarPage::rebuildWeek(const EventList* previousEvents) {
    // One expansion of the week: the summary makes it, and the grid's view is built from it.
    std::string defaultTitle = loc_.text("priorityDefault", "calendar").toStdString();
    summary_ = previousEvents
                   ? weekSummary(data_, anchor_, std::move(defaultTitle), *previousEvents, summary_)
                   : weekSummary(data_, anchor_, std::move(defaultTitle));
    side_->setSummary(summary_);
    rebuild();
    emit summaryChanged();
}

void WeekCalendarPage::setQuery(const QString& query) {
    if (query_ == query)
        return;
    query_ = query;
    rebuild();
}

void WeekCalendarPage::rebuild() {
    view_ = std::make_shared<const WeekView>(
        buildWeekView(data_, anchor_, query_.toStdString(), now(), summary_.occurrences));
    grid_->setView(view_);
    heads_->setView(view_);
    rangeLabel_->setText(QString::fromStdString(formatWeekRange(view_->dates, languageTag(loc_.language()))));
    // The grid is read out as "Week, Jan 5 — Jan 11", its days and blocks as its children.
    grid_->setAccessibleName(loc_.text("week", "calendar") + QStringLiteral(", ") + rangeLabel_->text());
    const auto early = static_cast<int>(view_->earlyEvents.size());
    const auto late = static_cast<int>(view_->lateEvents.size());
    earlier_->setText(loc_.text("earlierEvents", "calendar", {{"count", early}}));
    later_->setText(loc_.text("laterEvents", "calendar", {{"count", late}}));
    earlier_->setVisible(early > 0);
    later_->setVisible(late > 0);
    outsideBar_->setVisible(early > 0 || late > 0);
}

void WeekCalendarPage::retranslate() {
    principle_->setText(loc_.text("principle", "calendar"));
    heading_->setText(loc_.text("week", "calendar"));
    today_->setText(loc_.text("today", "calendar"));
    add_->setText(QStringLiteral("+  ") + loc_.text("addCommitment", "calendar"));
    // The plus sign is drawn, not said.
    add_->setAccessibleName(loc_.text("addCommitment", "calendar"));
    const std::pair<QAbstractButton*, const char*> labelled[] = {
        {previous_, "previousWeek"}, {next_, "nextWeek"}, {displayOptions_, "displayOptions"}};
    for (const auto& [button, key] : labelled) {
        button->setToolTip(loc_.text(key, "calendar"));
        button->setAccessibleName(loc_.text(key, "calendar"));
    }
    chooserCard_->setTitle(chooser_->title());
    chooserCard_->setDescription(chooser_->countText());
    chooserCard_->setCloseLabel(loc_.text("close", "common"));
}

void WeekCalendarPage::onGroupActivated(int groupIndex) {
    const auto& groups = view_->visibleEventGroups;
    if (groupIndex < 0 || groupIndex >= static_cast<int>(groups.size()))
        return;
    const auto& group = groups[static_cast<std::size_t>(groupIndex)];
    if (group.events.size() == 1)
        emit editOccurrenceRequested(group.events.front());
    else
        openChooser({}, group.events);
}

void WeekCalendarPage::onGroupDeleteRequested(int groupIndex) {
    const auto& groups = view_->visibleEventGroups;
    // A group is several events: which one to delete is chosen in the editor, not guessed.
    if (groupIndex < 0 || groupIndex >= static_cast<int>(groups.size()) ||
        groups[static_cast<std::size_t>(groupIndex)].events.size() != 1)
        return;
    // A copy: the view may be rebuilt while the question is open.
    const EventOccurrence occurrence = groups[static_cast<std::size_t>(groupIndex)].events.front();
    editor_->deleteOccurrence(occurrence, [this, &occurrence] {
        return services_.confirm && services_.confirm(loc_.text("delete", "common"),
                                                      loc_.text("deleteEventConfirm", "calendar",
                                                                {{"title", occurrence.event->title}}));
    });
}

void WeekCalendarPage::openChooser(const QString& title, std::vector<EventOccurrence> occurrences) {
    chooser_->setChoices(title, std::move(occurrences));
    chooserCard_->setTitle(chooser_->title());
    chooserCard_->setDescription(chooser_->countText());
    chooserCard_->open();
}

void WeekCalendarPage::closeChooser() {
    chooserCard_->finish();
}

void WeekCalendarPage::setWindowWidth(int width) {
    // The narrow sizes follow the window, not the page: the page is what remains beside the sidebar.
    const bool narrow = width <= kWideWindowLimit;
    narrow_ = narrow;
    // The panel is at least 710 pixels wide whenever the window leaves room for that beside the column. From
    // 1251 to about 1340 pixels it does not: there the panel gives way, down to the narrow size's 600, and
    // the column keeps its full width instead of being cut off at the right.
    panel_->setMinimumWidth(kNarrowPanelWidth);
    side_->setFixedWidth(narrow ? 255 : 278);
    grid_->setNarrow(narrow);
    // A page the frame does not show is not laid out again by itself, yet its minimum width counts for the
    // pages shown beside it: the new sizes must reach the row's cached minimum now.
    row_->invalidate();
    updateGeometry();
}

} // namespace calmora::ui
