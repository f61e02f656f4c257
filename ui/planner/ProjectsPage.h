// The projects page: the intro row with "New project", a grid of cards for the active projects (three
// columns, two in windows 1179 pixels wide or narrower) or the empty state, and the "Archived" row with a
// restore button per archived project. A view over the projects and events it is given; every change goes
// out as a request signal.
#pragma once

#include <vector>

#include <QWidget>

#include "domain/document/document_model.h"
#include "domain/planner/project_rules.h"
#include "ui/widgets/FocusButton.h"

class QGridLayout;
class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class ProjectCard;

class ProjectsPage : public QWidget {
    Q_OBJECT

  public:
    explicit ProjectsPage(const Localization& localization, QWidget* parent = nullptr);

    // Rebuilds the cards when the projects or their totals changed.
    void setData(const AppData& data);
    void setFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds);
    void setReducedMotion(bool reduced);

    QPushButton* newProjectButton() const { return new_; }
    QList<ProjectCard*> cards() const { return cards_; }
    QList<QPushButton*> restoreButtons() const { return restores_; }
    QWidget* emptyState() const { return empty_; }
    QWidget* archivedRow() const { return archivedRow_; }
    int columns() const { return columns_; }

  signals:
    void addProjectRequested();
    void editProjectRequested(const std::string& projectId);
    void archiveProjectRequested(const std::string& projectId);
    void deleteProjectRequested(const std::string& projectId);
    void restoreProjectRequested(const std::string& projectId);
    void focusRequested(const std::string& projectId);

  private:
    struct Shown {
        Project project;
        ProjectStats stats;
        bool operator==(const Shown&) const = default;
    };
    void rebuild();
    void placeCards();
    void setWindowWidth(int width);
    void retranslate();

    const Localization& loc_;
    std::vector<Shown> shown_;
    bool built_ = false;
    int columns_ = 3;
    FocusButtonState focusState_ = FocusButtonState::Idle;
    qint64 focusElapsed_ = 0;
    bool reducedMotion_ = false;

    QLabel* intro_;
    QPushButton* new_;
    QWidget* gridHost_;
    QGridLayout* grid_;
    QList<ProjectCard*> cards_;
    QWidget* empty_;
    QLabel* emptyTitle_;
    QLabel* emptyCopy_;
    QWidget* archivedRow_;
    QLabel* archivedHeading_;
    QGridLayout* archivedGrid_;
    QList<QPushButton*> restores_;
};

} // namespace calmora::ui
