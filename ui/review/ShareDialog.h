// The share dialog: a modal frame over the whole window that turns the anchor's week into a card.
// On the left the card's preview (the painter that draws the saved PNG, scaled to 80 %); on the right the
// card's settings; in the footer the status line and the caption, copy and save actions. Every text of the
// dialog is in the card language, whatever the interface's. Options reset each time the dialog opens.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include <QByteArray>
#include <QPointer>

#include "domain/review/share_card.h"
#include "domain/session/failure.h"
#include "ui/widgets/ModalFrame.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class SharePreview;
class ToggleSwitch;

class ShareDialog : public ModalFrame {
    Q_OBJECT

  public:
    struct Services {
        // Offers the PNG through the host's save dialog: true when written, false when cancelled.
        std::function<void(const QByteArray& png, const std::string& fileName, domain::Callback<bool> done)>
            saveImage;
        // Clipboard writers; the system clipboard (share_export.h) when left empty.
        std::function<std::expected<void, std::string>(const QByteArray& png)> copyImage;
        std::function<std::expected<void, std::string>(const QString& text)> copyText;
        // The card as PNG bytes; renderShareCard when left empty.
        std::function<std::expected<QByteArray, std::string>(const ShareCardContent& content)> render;
        // A render failure is none of the user's business: it goes where the interface's unhandled
        // failures go.
        std::function<void()> reportUnhandled;
        // Local wall-clock time: the as-of line of the current week.
        std::function<LocalDateTime()> now;
    };

    enum class Status { None, Saved, ImageCopied, CaptionCopied, ExportFailed, CopyFailed };

    ShareDialog(const Localization& localization, Services services, QWidget* parent = nullptr);
    ~ShareDialog() override;

    // Opens on the week of `anchor` with the initial options and `cardLanguage`; the close button takes
    // the focus.
    void open(const AppData& data, LocalDateTime anchor, Language cardLanguage);
    // New content while open (the card follows at once).
    void setData(const AppData& data);

    const ShareCardOptions& options() const { return options_; }
    const ShareWeekSummary& summary() const { return summary_; }
    ShareCardContent content() const;
    QString caption() const;
    bool canShareNow() const;
    bool busy() const { return busy_; }
    Status status() const { return status_; }

  protected:
    void parentResized() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString text(std::string_view key) const;
    void recompute();
    void refresh();
    void retranslate();
    void refreshActions();
    void setStatus(Status status);
    void layoutCard();
    void setBlurBehind(bool on);
    // Renders the card, then hands the PNG to `deliver`; busy meanwhile.
    void renderThen(std::function<void(const QByteArray& png, std::function<void(Status)> finish)> deliver);
    // Back on the dialog's thread with the card of the render started for `generation`.
    void rendered(int generation, const std::expected<QByteArray, std::string>& png,
                  const std::function<void(const QByteArray&, std::function<void(Status)>)>& deliver);
    void save();
    void copyImage();
    void copyCaption();
    void setReflection(const QString& text);

    const Localization& loc_;
    Services services_;
    AppData data_;
    LocalDateTime anchor_{};
    ShareCardOptions options_;
    ShareWeekSummary summary_;
    bool busy_ = false;
    Status status_ = Status::None;
    // Counts openings: a result that comes back after the dialog was closed and opened again is dropped.
    int generation_ = 0;
    QList<QPointer<QWidget>> blurred_;

    SharePreview* preview_;
    QScrollArea* settingsScroll_;
    QWidget* settings_;
    QLabel* themeLabel_;
    QButtonGroup* themes_;
    QList<QToolButton*> themeButtons_;
    QLabel* languageLabel_;
    QButtonGroup* languages_;
    QLabel* metricLabel_;
    QButtonGroup* metrics_;
    QToolButton* showToggle_;
    QWidget* showPanel_;
    QList<QLabel*> partLabels_;
    QList<ToggleSwitch*> partSwitches_;
    QWidget* reflectionBox_;
    QLabel* reflectionLabel_;
    QPlainTextEdit* reflection_;
    QLabel* reflectionCount_;
    QLabel* statusLine_;
    QPushButton* copyCaption_;
    QPushButton* copyImage_;
    QPushButton* save_;
};

} // namespace calmora::ui
