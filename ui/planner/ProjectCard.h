// One active project on the projects page: a stripe of its colour along the left edge, the briefcase mark,
// the edit, archive and delete buttons, its name, its goal (or "No project goal yet"), its totals and a
// focus button that starts a session for it.
#pragma once

#include <QWidget>

#include "domain/planner/project_rules.h"
#include "ui/widgets/FocusButton.h"

class QLabel;

#include "ui/domain_names.h"

namespace calmora::ui {

class IconButton;
class IconView;
class Localization;

class ProjectCard : public QWidget {
    Q_OBJECT

  public:
    ProjectCard(const Localization& localization, const Project& project, ProjectStats stats,
                QWidget* parent = nullptr);

    const std::string& projectId() const { return id_; }
    void setFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds);
    void setReducedMotion(bool reduced);

    IconButton* editButton() const { return edit_; }
    IconButton* archiveButton() const { return archive_; }
    IconButton* deleteButton() const { return delete_; }
    FocusButton* focusButton() const { return focus_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* goalLabel() const { return goal_; }
    QLabel* hoursLabel() const { return hours_; }
    QLabel* recordsLabel() const { return records_; }

  signals:
    void editRequested();
    void archiveRequested();
    void deleteRequested();
    void focusRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string id_;
    QColor colour_;
    IconView* mark_;
    IconButton* edit_;
    IconButton* archive_;
    IconButton* delete_;
    QLabel* name_;
    QLabel* goal_;
    QLabel* hours_;
    QLabel* records_;
    FocusButton* focus_;
};

// A project's colour, or the first project colour when the stored text is not one.
QColor projectColour(const Project& project);

} // namespace calmora::ui
