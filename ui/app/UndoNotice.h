// The notice at the bottom of the window after a deletion or a move: what just happened, and a button
// that takes it back. It goes after a few seconds, but not while the pointer rests on it or the focus is
// in it; assistive technology reads it out when it appears.
#pragma once

#include <QFrame>
#include <chrono>
#include <memory>

#include "ui/core/Clock.h"

class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class UndoNotice : public QFrame {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kShownFor{6000};
    static constexpr int kBottomMargin = 24;

    // Lies at the bottom centre of `parent` and follows its size. `clock` outlives the notice.
    UndoNotice(core::Clock& clock, QWidget* parent);

    void setUndoLabel(const QString& label);
    // Replaces what the notice says and shows it for kShownFor from now.
    void showMessage(const QString& message);
    // A quiet word with nothing to take back (the document was updated from another device): no
    // button, read out as a status rather than an alert.
    void showStatus(const QString& message);
    void dismiss();

    QString message() const;
    QPushButton* undoButton() const { return undo_; }

  signals:
    void undoRequested();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();
    // Shows `message` for kShownFor from now, with the undo button or without it.
    void present(const QString& message, bool offerUndo);
    // Counts down only while neither the pointer nor the focus is on the notice.
    void holdOrCountDown();

    QLabel* text_;
    QPushButton* undo_;
    std::unique_ptr<core::Timer> timer_;
    bool hovered_ = false;
};

} // namespace calmora::ui
