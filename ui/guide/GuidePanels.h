// The guide's panels that leave the page usable around them: the checklist in the bottom-right corner with
// its progress bar and task rows, and the invitation card near the top-right corner. They show what they
// are given and report the buttons pressed; the guide layer decides when they show and where.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "domain/guide/guide_controller.h"

class QLabel;
class QPropertyAnimation;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class IconButton;
class Localization;

// The 3 px bar whose filled part follows the share of handled tasks; changes of width glide over 0.25 s
// unless motion is reduced.
class GuideProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal fill READ fill WRITE setFill)

  public:
    static constexpr int kAnimationMs = 250;

    explicit GuideProgressBar(QWidget* parent = nullptr);

    // The share to show, from 0 to 1.
    void setTarget(qreal share);
    qreal target() const { return target_; }
    void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }

    qreal fill() const { return fill_; }
    void setFill(qreal fill);
    QPropertyAnimation* animation() const { return animation_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    // A bar that changed while hidden glides from where it was when it shows again.
    void showEvent(QShowEvent* event) override;

  private:
    void glide();

    qreal fill_ = 0;
    qreal target_ = 0;
    bool reducedMotion_ = false;
    QPropertyAnimation* animation_;
};

// One task of the checklist: its status badge, title and status text, and an arrow.
class GuideTaskRow : public QAbstractButton {
    Q_OBJECT

  public:
    GuideTaskRow(int number, QWidget* parent = nullptr);

    void setTask(const QString& title, const QString& statusText, TaskStatus status);
    TaskStatus status() const { return status_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int number_;
    TaskStatus status_ = TaskStatus::NotStarted;
    QString title_;
    QString statusText_;
};

class GuideChecklist : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 310;
    static constexpr int kMargin = 28;

    GuideChecklist(const Localization& localization, QWidget* parent = nullptr);

    void setRun(const GuideRun& run, const GuideDefinition& definition);
    void setReducedMotion(bool reduced);

    GuideProgressBar* progressBar() const { return bar_; }
    QList<GuideTaskRow*> rows() const { return rows_; }

  signals:
    void taskChosen(const QString& taskId);
    void exitRequested();

  private:
    void retranslate();

    const Localization& loc_;
    std::optional<GuideRun> run_;
    const GuideDefinition* definition_ = nullptr;
    QLabel* label_;
    QLabel* progress_;
    IconButton* exit_;
    GuideProgressBar* bar_;
    QWidget* rowsBox_;
    QList<GuideTaskRow*> rows_;
};

class GuideInvitation : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 330;
    static constexpr int kRightMargin = 28;
    static constexpr int kTopMargin = 84;

    GuideInvitation(const Localization& localization, QWidget* parent = nullptr);

  signals:
    void viewRequested();
    void dismissRequested();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void retranslate();

    const Localization& loc_;
    QLabel* title_;
    QLabel* copy_;
    QPushButton* view_;
    QPushButton* dismiss_;
};

} // namespace calmora::ui
