// One row of a settings card: an optional icon, a title with a text under it, and on the right a value,
// controls, and a chevron or an outward arrow. A row that opens something is a button as a whole (the
// title is its accessible name); others only hold their controls. The guide's entry row is one too.
#pragma once

#include <optional>

#include <QAbstractButton>

#include "ui/widgets/icons.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

#include "ui/domain_names.h"

namespace calmora::ui {

class IconView;

class SettingsRow : public QAbstractButton {
    Q_OBJECT

  public:
    enum class Trailing { None, Chevron, External };

    explicit SettingsRow(QWidget* parent = nullptr);

    void setLeadingIcon(std::optional<IconKind> icon);
    // Rows of the danger zone and failed states.
    void setIconColours(const QColor& icon, const QColor& disc);
    // Top (beside the title) unless set; a row with one line of text centres its icon.
    void setIconAlignment(Qt::Alignment alignment);
    void setTitle(const QString& title);
    // Hidden while empty.
    void setCopy(const QString& copy);
    // The value on the right (a summary, "Change location"); hidden while empty.
    void setValue(const QString& value);
    void setValueIcon(std::optional<IconKind> icon);
    void setTrailing(Trailing trailing);
    // A row that is one button: hover, focus and a click anywhere on it.
    void setClickable(bool clickable);
    bool clickable() const { return clickable_; }

    QLabel* titleLabel() const { return title_; }
    QLabel* copyLabel() const { return copy_; }
    QLabel* valueLabel() const { return value_; }
    // Under the copy: status lines and other text that belongs to the row.
    QVBoxLayout* textColumn() const { return texts_; }
    // Left of the trailing icon: buttons, choices, switches.
    QHBoxLayout* actions() const { return actions_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

  private:
    void syncAccessibility();

    IconView* icon_;
    QLabel* title_;
    QLabel* copy_;
    QLabel* value_;
    IconView* valueIcon_;
    IconView* trailing_;
    QVBoxLayout* texts_;
    QHBoxLayout* actions_;
    bool clickable_ = false;
};

} // namespace calmora::ui
