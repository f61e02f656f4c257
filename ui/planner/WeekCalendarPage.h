// The calendar page: the principle row, the calendar panel with its sticky toolbar, day heads, week grid
// and earlier/later bar, and the place of the right-hand column. A view over the AppData it is given: it
// changes nothing itself and sends every change through the dispatch callback as a planner action.
#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "domain/document/uuid.h"
#include "domain/planner/planner_actions.h"
#include "domain/planner/week_summary.h"
#include "domain/planner/week_view.h"
#include "ui/core/Clock.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class AnchoredPopover;
class DialogLayer;
class DisplayRangePopup;
class EventChooserForm;
class EventEditorController;
class Localization;
class ModalFrame;
class WeekSideColumn;
class WeekDayHeads;
class WeekGridView;

class WeekCalendarPage : public QWidget {
    Q_OBJECT

  public:
    struct Services {
        std::function<void(const PlannerAction&)> dispatch;
        domain::UuidGenerator newUuid;
        // The now line, today's head, "Today" and the add button read it, and the now line moves on its
        // timer when the minute turns. Required; it outlives the page.
        core::Clock* clock = nullptr;
        // A system confirmation box (title, text): true when the user accepted. Delete on a block of the
        // grid asks it before a plain event goes; without it the key deletes nothing.
        std::function<bool(const QString&, const QString&)> confirm;
    };

    WeekCalendarPage(const Localization& localization, Services services, QWidget* parent = nullptr);
    ~WeekCalendarPage() override;

    // The page's dialogs (chooser, display range popover, event editor, scope question) are overlays in a
    // dialog layer. Until one is given they sit in a layer of the page's own, over the page; the shell gives
    // its window-wide layer once.
    void setDialogLayer(DialogLayer* layer);
    DialogLayer* dialogLayer() const { return dialogs_; }

    void setData(const AppData& data);
    void setAnchor(LocalDateTime anchor);
    void setQuery(const QString& query);

    const AppData& data() const { return data_; }
    LocalDateTime anchor() const { return anchor_; }
    const WeekView& weekView() const { return *view_; }
    // The anchor week's focus minutes, open time and priority, whatever the search text.
    const WeekSummary& summary() const { return summary_; }
    bool isNarrow() const { return narrow_; }

    WeekGridView* grid() const { return grid_; }
    // The event editor: opened by the page itself on a click, a drag, a day head, the add button or a block;
    // the shell opens it for search results and the guide resets it.
    EventEditorController* editor() const { return editor_; }
    EventChooserForm* chooser() const { return chooser_; }
    // The display options' popup, made the first time it is asked for.
    DisplayRangePopup* displayPopup();
    // Opens the chooser in the dialog layer; an empty title means "Choose an event to edit".
    void openChooser(const QString& title, std::vector<EventOccurrence> occurrences);
    void closeChooser();
    QScrollArea* calendarScroll() const { return scroll_; }
    // The right-hand column: the weekly energy and priority cards.
    WeekSideColumn* sideColumn() const { return side_; }

  signals:
    // Week navigation: the shell keeps the anchor and hands it back with setAnchor.
    void anchorChanged(calmora::domain::LocalDateTime anchor);
    // A click, a drag, a day head or the add button opened a new draft in the editor (the guide advances on
    // it).
    void newEventRequested(const QString& dateKey, const QString& start, int durationMinutes);
    void editOccurrenceRequested(const calmora::domain::EventOccurrence& occurrence);
    // The energy card's focus button and "Log past focus".
    void focusRequested();
    void logFocusRequested();
    // The priority card's edit button, with the priority shown (stored or the week's default).
    void editPriorityRequested(const calmora::domain::WeeklyPriority& priority);
    // The anchor week's summary was computed again (new data, another week or another language).
    void summaryChanged();

  private:
    // The view of the week from the summary's occurrences (the search text changed).
    void rebuild();
    // The summary and the view, after a change of content, anchor or language.
    // With the events the current summary was made from, when only the document changed.
    void rebuildWeek(const EventList* previousEvents = nullptr);
    void retranslate();
    void addOverlays(DialogLayer* layer);
    void setWindowWidth(int width);
    void onGroupActivated(int groupIndex);
    void onGroupDeleteRequested(int groupIndex);
    LocalDateTime now() const;

    const Localization& loc_;
    Services services_;
    AppData data_;
    LocalDateTime anchor_{};
    QString query_;
    std::shared_ptr<const WeekView> view_;
    WeekSummary summary_;
    bool narrow_ = false;

    QLabel* principle_;
    QHBoxLayout* row_;
    QWidget* panel_;
    QLabel* heading_;
    QLabel* rangeLabel_;
    QToolButton* previous_;
    QPushButton* today_;
    QToolButton* next_;
    QToolButton* displayOptions_;
    QPushButton* add_;
    QScrollArea* scroll_;
    WeekDayHeads* heads_;
    WeekGridView* grid_;
    QWidget* outsideBar_;
    QPushButton* earlier_;
    QPushButton* later_;
    WeekSideColumn* side_;
    EventEditorController* editor_;
    // Guarded: in the shell's layer they are not the page's children, and the layer may go first.
    QPointer<ModalFrame> chooserCard_;
    DisplayRangePopup* displayPopup_ = nullptr;
    QPointer<AnchoredPopover> displayPopover_;
    EventChooserForm* chooser_;
    DialogLayer* ownDialogs_ = nullptr;
    DialogLayer* dialogs_ = nullptr;
};

} // namespace calmora::ui
