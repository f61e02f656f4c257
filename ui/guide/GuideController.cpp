// The guide controller of the running interface (see GuideController.h).
#include "ui/guide/GuideController.h"

#include "ui/core/DocumentSession.h"
#include "ui/guide/GuideEntryRow.h"

#include "ui/domain_names.h"

namespace calmora::ui {

GuideController::GuideController(core::DocumentSession& session, QObject* parent)
    : QObject(parent), session_(session) {
    // A restore, a new data folder or a deletion replaces the saved guide state.
    connect(&session_, &core::DocumentSession::contentChanged, this, &GuideController::changed);
}

template <class Rule> void GuideController::apply(Rule rule) {
    const GuideFlags flagsBefore = flags_;
    const GuideState stateBefore = session_.guideState();
    // The change function sees the state as it is at this moment, so changes that follow each other
    // before the next redraw build on one another.
    session_.setGuideState([&](const GuideState& current) {
        GuideModel next = rule(GuideModel{current, flags_});
        flags_ = next.flags;
        return std::move(next.state);
    });
    // A new state was announced by the session already; flags alone are announced here.
    if (!(flags_ == flagsBefore) && session_.guideState() == stateBefore)
        emit changed();
}

void GuideController::present(GuidePresentation presentation) {
    apply([&](const GuideModel& m) { return GuideModel{m.state, flagsFor(presentation)}; });
}

std::optional<TaskStart> GuideController::startTask(const std::string& taskId) {
    std::optional<TaskStart> start;
    apply([&](const GuideModel& m) {
        StartedTask started = domain::startTask(m, taskId);
        start = started.start;
        return started.model;
    });
    return start;
}

void GuideController::advanceToForm(const std::string& taskId) {
    apply([&](const GuideModel& m) { return domain::advanceToForm(m, taskId); });
}

void GuideController::finishActiveTask(TaskStatus status) {
    apply([&](const GuideModel& m) { return domain::finishActiveTask(m, status); });
}

void GuideController::nextStep() {
    apply([](const GuideModel& m) { return domain::nextStep(m); });
}

void GuideController::skipTask() {
    apply([](const GuideModel& m) { return domain::skipTask(m); });
}

void GuideController::exit() {
    apply([](const GuideModel& m) { return exitGuide(m); });
}

void GuideController::open(const std::string& guideId) {
    apply([&](const GuideModel& m) { return openGuide(m, guideId); });
}

void GuideController::dismissInvite() {
    apply([](const GuideModel& m) { return domain::dismissInvite(m); });
}

void GuideController::viewInvite() {
    apply([](const GuideModel& m) { return domain::viewInvite(m); });
}

void GuideController::presentWelcome() {
    apply([](const GuideModel& m) { return GuideModel{m.state, domain::presentWelcome(m.flags)}; });
}

std::optional<std::string> GuideController::activeTaskId() const {
    return domain::activeTaskId(session_.guideState());
}

GuideModel GuideController::model() const {
    return {session_.guideState(), flags_};
}

void GuideController::bindEntryRow(GuideEntryRow* row) {
    auto refresh = [this, row] { row->setGuideState(session_.guideState()); };
    refresh();
    connect(this, &GuideController::changed, row, refresh);
    connect(row, &GuideEntryRow::openRequested, this,
            [this](const QString& guideId) { open(guideId.toStdString()); });
}

} // namespace calmora::ui
