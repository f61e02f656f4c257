// The guide controller of the running interface: keeps the presentation flags in memory and applies the
// rules of domain/guide/guide_controller.h, writing every change of the saved guide state through the
// document session's guide-state setter. The guide layer draws what it says; the shell asks it which task
// is active to decide completions.
#pragma once

#include <optional>
#include <string>

#include <QObject>

#include "domain/guide/guide_controller.h"

#include "ui/domain_names.h"

namespace calmora::core {
class DocumentSession;
}

namespace calmora::ui {

class GuideEntryRow;

class GuideController : public QObject {
    Q_OBJECT

  public:
    // `session` outlives the controller.
    explicit GuideController(core::DocumentSession& session, QObject* parent = nullptr);

    // The view chosen at start, once the document is loaded.
    void present(GuidePresentation presentation);

    std::optional<TaskStart> startTask(const std::string& taskId);
    void advanceToForm(const std::string& taskId);
    void finishActiveTask(TaskStatus status);
    void nextStep();
    void skipTask();
    void exit();
    void open(const std::string& guideId = "getting-started");
    void dismissInvite();
    void viewInvite();
    // After all saved data was deleted.
    void presentWelcome();

    std::optional<std::string> activeTaskId() const;
    const GuideFlags& flags() const { return flags_; }
    // The saved state and the flags as they are now.
    GuideModel model() const;

    // Keeps a settings entry row up to date and lets it open its guide.
    void bindEntryRow(GuideEntryRow* row);

  signals:
    // The flags or the saved guide state changed: the layer draws again.
    void changed();
    // A task was chosen in the checklist; the shell starts it (it also opens the task's page and form).
    void taskChosen(const QString& taskId);

  private:
    // Applies `rule` to the current model: the state through the session's setter, the flags here.
    template <class Rule> void apply(Rule rule);

    core::DocumentSession& session_;
    GuideFlags flags_;
};

} // namespace calmora::ui
