// The guide's spotlight: it finds the widget that carries a step's target name (the dynamic property
// "guideTarget"), measures it in the host's coordinates, scrolls it into view, and frames it: four masks
// take every pointer event around a rectangle that has no widget at all, so presses inside it reach the
// target; a ring marks the rectangle without taking input; the coachmark card explains the step. While no
// target exists only the locating notice shows and the page stays usable.
//
// It measures again whenever a widget of the window moves, changes size, shows or hides (which covers
// layout changes, resizes and the scrolling of any scroll area), through an application event filter that
// exists only while the spotlight is on; the same filter turns Escape into "exit".
#pragma once

#include <array>
#include <optional>

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "domain/guide/guide_rules.h"

class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class IconButton;
class Localization;

// A dark panel that takes every pointer event that reaches it.
class SpotlightMask : public QWidget {
    Q_OBJECT

  public:
    explicit SpotlightMask(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// The pale ring over the rectangle with its soft glow; transparent to the pointer.
class SpotlightRing : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kGlow = 4;

    explicit SpotlightRing(QWidget* parent);
    // Places the ring over `rect` (host coordinates), with room for the glow around it.
    void frame(const QRect& rect);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The card that explains the step.
class GuideCoachmark : public QWidget {
    Q_OBJECT

  public:
    GuideCoachmark(const Localization& localization, QWidget* parent);

    void setStep(const GuideTask& task, const GuideStep& step, int number, int count);

    QPushButton* skipButton() const { return skip_; }
    QPushButton* nextButton() const { return next_; }
    IconButton* exitButton() const { return exit_; }

    // Takes the height its texts need at its fixed width.
    void fitHeight();

  signals:
    void exitRequested();
    void skipRequested();
    void nextRequested();

  private:
    void retranslate();

    const Localization& loc_;
    const GuideTask* task_ = nullptr;
    const GuideStep* step_ = nullptr;
    int number_ = 0;
    int count_ = 0;
    QLabel* position_;
    IconButton* exit_;
    QLabel* title_;
    QLabel* description_;
    QWidget* hintRow_;
    QLabel* hint_;
    QPushButton* skip_;
    QPushButton* next_;
};

class GuideSpotlight : public QObject {
    Q_OBJECT

  public:
    static constexpr int kNoticeMargin = 24;

    // The pieces are children of `host`, stacked masks, ring, card, notice; the caller keeps them above
    // the dialog layer in that order.
    GuideSpotlight(const Localization& localization, QWidget* host, QObject* parent = nullptr);
    ~GuideSpotlight() override;

    // Shows the step (again); a new target is looked for from scratch.
    void showStep(const GuideTask& task, const GuideStep& step, int number, int count);
    void stop();
    bool isActive() const { return active_; }

    // Looks for the target and frames it now (it also happens by itself after every change of the window).
    void measure();

    // The rectangle framed now, in the host's coordinates; none while the target is being located.
    std::optional<QRect> rect() const { return rect_; }
    QWidget* target() const { return target_; }

    SpotlightMask* mask(int index) const { return masks_[std::size_t(index)]; }
    SpotlightRing* ring() const { return ring_; }
    GuideCoachmark* card() const { return card_; }
    QLabel* notice() const { return notice_; }
    // Bottom first; those the host has not deleted yet.
    QList<QWidget*> pieces() const;

  signals:
    void exitRequested();
    void skipRequested();
    void nextRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* findTarget() const;
    void scrollIntoView(QWidget* target);
    void showLocating();
    void scheduleMeasure();
    bool isOwnWidget(const QWidget* widget) const;
    void placeNotice();

    const Localization& loc_;
    QWidget* host_;
    QString targetName_;
    QPointer<QWidget> target_;
    // The target already scrolled into view once: scrolling it again would fight the user's own scrolling.
    QPointer<QWidget> scrolled_;
    std::optional<QRect> rect_;
    bool active_ = false;
    bool measurePending_ = false;
    // Children of the host, which may delete them before the spotlight goes.
    std::array<QPointer<SpotlightMask>, 4> masks_{};
    QPointer<SpotlightRing> ring_;
    QPointer<GuideCoachmark> card_;
    QPointer<QLabel> notice_;
};

} // namespace calmora::ui
