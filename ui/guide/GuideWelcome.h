// The guide's welcome: a dialog over the whole window on a dark backdrop that blurs what lies behind it.
// The window is drawn into a picture once when the welcome opens (and again when the window's size
// changes), blurred, and painted under the backdrop's tint: nothing is rendered live behind it. The dialog
// has no close button; a press on the backdrop and Escape do nothing.
#pragma once

#include <QImage>

#include "ui/widgets/ParentFillingOverlay.h"

class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

// A blur of about `radius` pixels (a Gaussian of that deviation, approximated by box blurs on a smaller
// copy): cheap enough to run on a whole window.
QImage blurredImage(const QImage& image, int radius);

class GuideWelcome : public ParentFillingOverlay {
    Q_OBJECT

  public:
    static constexpr int kBlurRadius = 7;

    GuideWelcome(const Localization& localization, QWidget* parent);

    // Shows the welcome; the picture behind it is taken once the window has been laid out.
    void open();
    void close();

    QWidget* card() const { return card_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* notNowButton() const { return notNow_; }
    // The blurred picture of the window painted behind the dialog (null until taken).
    const QImage& background() const { return background_; }

  signals:
    void startRequested();
    void notNowRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void parentResized() override;

  private:
    void retranslate();
    void captureBackground();
    void scheduleCapture();

    const Localization& loc_;
    QWidget* card_;
    QLabel* kicker_;
    QLabel* title_;
    QLabel* copy_;
    QLabel* principleLife_;
    QLabel* principleFocus_;
    QPushButton* start_;
    QPushButton* notNow_;
    QImage background_;
    bool capturePending_ = false;
};

} // namespace calmora::ui
