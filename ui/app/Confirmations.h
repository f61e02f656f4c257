// System confirmation boxes behind one small interface, so that tests can answer them. The program
// shows a QMessageBox; tests script their answers.
#pragma once

#include <QString>
#include <deque>
#include <vector>

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {
class Localization;
}

namespace calmora::ui {

struct Confirmation {
    enum class Kind {
        // A question answered with OK and Cancel (the texts say "Choose Cancel to …").
        Question,
        // A warning whose accepting button does something that cannot be undone.
        Warning,
    };
    Kind kind = Kind::Question;
    QString title;
    QString text;
    // Smaller text under `text`; empty for none.
    QString details;
    // Button labels of a warning; a question without them shows OK and Cancel.
    QString acceptLabel;
    QString rejectLabel;
};

class Confirmations {
  public:
    virtual ~Confirmations() = default;
    // Shows the box and waits for the answer: true when the user accepted.
    virtual bool confirm(const Confirmation& request) = 0;
};

// QMessageBox over `parent` (the main window), its buttons from the string tables in the interface's
// language (Qt's standard buttons would speak the platform's).
class MessageBoxConfirmations final : public Confirmations {
  public:
    MessageBoxConfirmations(const Localization& localization, QWidget* parent)
        : loc_(localization), parent_(parent) {}
    bool confirm(const Confirmation& request) override;

  private:
    const Localization& loc_;
    QWidget* parent_;
};

// Answers from a queue; an empty queue declines. Records what was asked.
class ScriptedConfirmations final : public Confirmations {
  public:
    void push(bool answer) { answers_.push_back(answer); }
    bool confirm(const Confirmation& request) override {
        asked_.push_back(request);
        if (answers_.empty())
            return false;
        const bool answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    const std::vector<Confirmation>& asked() const { return asked_; }

  private:
    std::deque<bool> answers_;
    std::vector<Confirmation> asked_;
};

} // namespace calmora::ui
