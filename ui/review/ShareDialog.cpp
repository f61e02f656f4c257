// The share dialog (see ShareDialog.h).
#include "ui/review/ShareDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/review/ShareCardPainter.h"
#include "ui/review/SharePreview.h"
#include "ui/review/share_export.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/ToggleSwitch.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Upper bounds for the card; layoutCard takes the smaller of each bound and the dialog's own size
// less kEdge on both sides.
constexpr int kMaxWidth = 1080;
constexpr int kMaxHeight = 820;
// Used twice: as the frame layout's margins and as the amount layoutCard subtracts per side, so
// the two must stay equal.
constexpr int kEdge = 22;
// Settings column width: 290 when the window is at most 980 wide, otherwise 320 (see layoutCard).
constexpr int kSettingsWidth = 320;
constexpr int kNarrowSettingsWidth = 290;
constexpr int kNarrowWindowWidth = 980;
// Blur radius put on every visible sibling behind the dialog by setBlurBehind.
constexpr qreal kBlurRadius = 7;

// Indexed by position in retranslate: entry i names the i-th theme button, so the order must
// follow kShareThemes as the constructor iterates it.
constexpr std::array<std::string_view, 3> kThemeKeys{"themeCalm", "themeMeadow", "themeDusk"};
// Entry i labels the i-th part switch; the order must follow kShareParts, as must the `enabled`
// array in refresh.
constexpr std::array<std::string_view, 5> kPartKeys{"showFocus", "showLife", "showReflection", "showName",
                                                    "showBrand"};

// Section headings take plain text so a translated string is never read as rich text; the "role"
// property tags them as section labels.
QLabel* sectionLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setProperty("role", QStringLiteral("section"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(theme::kTextSmall, QFont::DemiBold));
    return label;
}

// The button is only checkable; one-of-many behaviour comes from the exclusive QButtonGroup it is
// added to, and accessibility announces it as a radio button.
QPushButton* choiceButton(const QString& objectName, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(objectName);
    b->setProperty("role", QStringLiteral("choice"));
    b->setCheckable(true);
    setAccessibleButtonRole(b, QAccessible::RadioButton);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The theme's picture as a small rounded swatch.
QIcon themeSwatch(ShareTheme theme, QSize size) {
    // Holds one pixmap at ratio 1 and one at ratio 2, so a 78 × 48 swatch carries 78 × 48 and 156
    // × 96 pixel versions and stays sharp on high-DPI screens.
    QIcon icon;
    const QImage picture = shareThemePicture(theme);
    for (qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap((QSizeF(size) * ratio).toSize());
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 8, 8);
        p.setClipPath(clip);
        // The theme's base colour goes down first, so a null picture still gives a swatch in the
        // theme's colour.
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), shareCardPalette(theme).base);
        if (!picture.isNull()) {
            // The middle of the picture, cut to the swatch's shape.
            const QSizeF source = QSizeF(size).scaled(QSizeF(picture.size()), Qt::KeepAspectRatio);
            const QRectF from(
                QPointF((picture.width() - source.width()) / 2, (picture.height() - source.height()) / 2),
                source);
            // Draws that centred cut-out stretched onto the whole swatch, inside the rounded clip.
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), picture, from);
        }
        // Painting has to end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// Builds the widget tree and wires the signals only; the options, summary and texts are filled in
// by open.
ShareDialog::ShareDialog(const Localization& localization, Services services, QWidget* parent)
    : ModalFrame(parent), loc_(localization), services_(std::move(services)) {
    setObjectName(QStringLiteral("shareDialog"));
    setIcon(IconKind::Image);
    // The dialog keeps its distance from the window's edges itself (layoutCard).
    layout()->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    QWidget* box = card();
    auto* cardLayout = bodyLayout();

    // Body: the preview and the settings column.
    auto* body = new QHBoxLayout;
    body->setSpacing(24);
    preview_ = new SharePreview(box);
    // The preview takes every spare pixel of width (stretch 1); the settings column gets a fixed
    // width from layoutCard.
    body->addWidget(preview_, 1);

    settingsScroll_ = new QScrollArea(box);
    settingsScroll_->setObjectName(QStringLiteral("shareSettingsScroll"));
    settingsScroll_->setFrameShape(QFrame::NoFrame);
    settingsScroll_->setWidgetResizable(true);
    // No horizontal scrolling: the column's width is fixed and only its height can overflow.
    settingsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area itself takes no focus, so Tab goes straight to the controls inside it.
    settingsScroll_->setFocusPolicy(Qt::NoFocus);
    // Created without a parent; setWidget below makes the scroll area its owner.
    settings_ = new QWidget;
    settings_->setObjectName(QStringLiteral("shareSettings"));
    auto* column = new QVBoxLayout(settings_);
    // The 12-pixel right margin keeps the controls clear of the vertical scroll bar.
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(8);

    themeLabel_ = sectionLabel(settings_);
    column->addWidget(themeLabel_);
    // Button groups are exclusive by default; each button's id is its enum value, which refresh
    // and the idClicked handlers convert back.
    themes_ = new QButtonGroup(this);
    auto* themeRow = new QHBoxLayout;
    themeRow->setSpacing(8);
    for (ShareTheme theme : kShareThemes) {
        auto* b = new QToolButton(settings_);
        b->setObjectName(QStringLiteral("shareTheme"));
        // The theme name is set as a property to mark each swatch button.
        b->setProperty("theme", QString::fromLatin1(shareThemeName(theme).data()));
        b->setCheckable(true);
        setAccessibleButtonRole(b, QAccessible::RadioButton);
        b->setCursor(Qt::PointingHandCursor);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(78, 48));
        b->setIcon(themeSwatch(theme, QSize(78, 48)));
        b->setFont(textFont(theme::kTextSmall));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        themes_->addButton(b, static_cast<int>(theme));
        themeButtons_ << b;
        themeRow->addWidget(b);
    }
    column->addLayout(themeRow);
    column->addSpacing(10);

    languageLabel_ = sectionLabel(settings_);
    column->addWidget(languageLabel_);
    languages_ = new QButtonGroup(this);
    auto* languageRow = new QHBoxLayout;
    languageRow->setSpacing(8);
    // Chinese first, then English, as the choice is offered in both languages.
    const std::array<Language, 2> languageOrder{Language::SimplifiedChinese, Language::English};
    for (Language language : languageOrder) {
        auto* b = choiceButton(QStringLiteral("shareLanguage"), settings_);
        b->setProperty("language", QString::fromLatin1(languageTag(language).data()));
        languages_->addButton(b, static_cast<int>(language));
        languageRow->addWidget(b, 1);
    }
    column->addLayout(languageRow);
    column->addSpacing(10);

    metricLabel_ = sectionLabel(settings_);
    column->addWidget(metricLabel_);
    metrics_ = new QButtonGroup(this);
    auto* metricRow = new QHBoxLayout;
    metricRow->setSpacing(8);
    // Ids are the OpenTimeMetric values, read back in the idClicked handler.
    for (OpenTimeMetric metric : {OpenTimeMetric::Hours, OpenTimeMetric::Rate}) {
        auto* b = choiceButton(QStringLiteral("shareMetric"), settings_);
        metrics_->addButton(b, static_cast<int>(metric));
        metricRow->addWidget(b, 1);
    }
    column->addLayout(metricRow);
    column->addSpacing(10);

    // Disclosure button for the part switches; open() always starts it closed with a
    // right-pointing chevron.
    showToggle_ = new QToolButton(settings_);
    showToggle_->setObjectName(QStringLiteral("shareShowToggle"));
    showToggle_->setCheckable(true);
    showToggle_->setCursor(Qt::PointingHandCursor);
    showToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    showToggle_->setIconSize(QSize(14, 14));
    showToggle_->setFont(textFont(theme::kTextSmall, QFont::DemiBold));
    column->addWidget(showToggle_, 0, Qt::AlignLeft);
    showPanel_ = new QWidget(settings_);
    showPanel_->setObjectName(QStringLiteral("shareShowPanel"));
    auto* panel = new QVBoxLayout(showPanel_);
    panel->setContentsMargins(4, 2, 2, 6);
    panel->setSpacing(10);
    // Labels and switches are appended in kShareParts order, so index i lines up across
    // partLabels_, partSwitches_, kPartKeys and refresh's `enabled` array.
    for (SharePart part : kShareParts) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(showPanel_);
        label->setTextFormat(Qt::PlainText);
        label->setFont(textFont(13));
        auto* toggle = new ToggleSwitch(showPanel_);
        toggle->setObjectName(QStringLiteral("sharePart_%1").arg(QLatin1String(sharePartName(part).data())));
        // The buddy lets the label's mnemonic move focus to its switch.
        label->setBuddy(toggle);
        row->addWidget(label, 1);
        row->addWidget(toggle);
        panel->addLayout(row);
        partLabels_ << label;
        partSwitches_ << toggle;
        // Only user toggles reach here: refresh sets switches under a QSignalBlocker, so its own
        // updates never come back as option changes.
        connect(toggle, &QAbstractButton::toggled, this, [this, part](bool on) {
            options_.parts.set(part, on);
            if (part == SharePart::Reflection)
                reflectionBox_->setVisible(on);
            refresh();
        });
    }
    column->addWidget(showPanel_);
    column->addSpacing(6);

    reflectionBox_ = new QWidget(settings_);
    auto* reflection = new QVBoxLayout(reflectionBox_);
    reflection->setContentsMargins(0, 0, 0, 0);
    reflection->setSpacing(6);
    reflectionLabel_ = sectionLabel(reflectionBox_);
    // Tab leaves the text area instead of inserting a tab, so keyboard users can pass through it.
    reflection_ = new QPlainTextEdit(reflectionBox_);
    reflection_->setObjectName(QStringLiteral("shareReflection"));
    reflection_->setTabChangesFocus(true);
    reflection_->setFixedHeight(88);
    reflection_->setFont(textFont(theme::kTextBody));
    reflectionLabel_->setBuddy(reflection_);
    // Shows "characters used/limit", updated by refresh.
    reflectionCount_ = new QLabel(reflectionBox_);
    reflectionCount_->setObjectName(QStringLiteral("shareReflectionCount"));
    reflectionCount_->setFont(figureFont(11));
    reflectionCount_->setAlignment(Qt::AlignRight);
    reflection->addWidget(reflectionLabel_);
    reflection->addWidget(reflection_);
    reflection->addWidget(reflectionCount_);
    column->addWidget(reflectionBox_);
    // The stretch keeps the settings packed at the top when the column is taller than its content.
    column->addStretch(1);
    settingsScroll_->setWidget(settings_);
    body->addWidget(settingsScroll_);
    cardLayout->addLayout(body, 1);

    // Footer: the status line left of the actions.
    statusLine_ = new QLabel(box);
    statusLine_->setObjectName(QStringLiteral("shareStatus"));
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->setWordWrap(true);
    statusLine_->setFont(textFont(13));
    // Put at index 0 with stretch 1, the status line takes the footer's free width and pushes the
    // action buttons to the right.
    buttonLayout()->insertWidget(0, statusLine_, 1);
    copyCaption_ = new QPushButton(box);
    copyCaption_->setObjectName(QStringLiteral("shareCopyCaption"));
    copyImage_ = new QPushButton(box);
    copyImage_->setObjectName(QStringLiteral("shareCopyImage"));
    save_ = new QPushButton(box);
    save_->setObjectName(QStringLiteral("shareSave"));
    // Marked as the primary action.
    save_->setProperty("role", QStringLiteral("primary"));
    for (QPushButton* b : {copyCaption_, copyImage_, save_}) {
        b->setCursor(Qt::PointingHandCursor);
        buttonLayout()->addWidget(b);
    }

    // Whatever closes it (close button, Escape, backdrop) clears the blur behind it.
    connect(this, &ModalFrame::closed, this, [this] { setBlurBehind(false); });
    // A theme change only repaints the card and needs no new summary.
    connect(themes_, &QButtonGroup::idClicked, this, [this](int id) {
        options_.theme = static_cast<ShareTheme>(id);
        refresh();
    });
    // Picking the current language again does nothing. Otherwise the summary is rebuilt, since
    // summarizeShareWeek takes the language, and every dialog text is reloaded, since all of them
    // follow the card language.
    connect(languages_, &QButtonGroup::idClicked, this, [this](int id) {
        const auto language = static_cast<Language>(id);
        if (language == options_.language)
            return;
        options_.language = language;
        recompute();
        retranslate();
    });
    connect(metrics_, &QButtonGroup::idClicked, this, [this](int id) {
        options_.metric = static_cast<OpenTimeMetric>(id);
        refresh();
    });
    // Only the panel and its chevron change; the part options stay as they are.
    connect(showToggle_, &QToolButton::toggled, this, [this](bool open) {
        showPanel_->setVisible(open);
        showToggle_->setIcon(
            makeIcon(open ? IconKind::ChevronDown : IconKind::ChevronRight, theme::kMuted, 14));
    });
    // setReflection may cut the text and write it back under a signal blocker, so this handler
    // does not run a second time.
    connect(reflection_, &QPlainTextEdit::textChanged, this,
            [this] { setReflection(reflection_->toPlainText()); });
    connect(copyCaption_, &QAbstractButton::clicked, this, &ShareDialog::copyCaption);
    connect(copyImage_, &QAbstractButton::clicked, this, &ShareDialog::copyImage);
    connect(save_, &QAbstractButton::clicked, this, &ShareDialog::save);
    // Escape reaches the dialog from every control inside it, the text area included.
    reflection_->installEventFilter(this);
    // Tab moves the focus straight to the next control; one further down the settings column comes into
    // view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Keeps the newly focused settings control in view, with 12 pixels of room above and
        // below.
        if (now && settings_->isAncestorOf(now))
            settingsScroll_->ensureWidgetVisible(now, 0, 12);
    });
}

// Takes the blur effects off every sibling still alive when the dialog goes away.
ShareDialog::~ShareDialog() {
    setBlurBehind(false);
}

// Looks up the key in the "share" texts of the card language, not the interface's language.
QString ShareDialog::text(std::string_view key) const {
    return loc_.textIn(options_.language, key, "share");
}

// Bumping the generation first means a render still running from an earlier opening is dropped
// when it comes back, in both renderThen and the finish callback.
void ShareDialog::open(const AppData& data, LocalDateTime anchor, Language cardLanguage) {
    ++generation_;
    data_ = data;
    anchor_ = anchor;
    // Options return to their defaults on every opening; only the language comes from the caller.
    options_ = ShareCardOptions{};
    options_.language = cardLanguage;
    busy_ = false;
    status_ = Status::None;
    {
        // Clearing must not call setReflection, which would refresh with the old summary before
        // recompute.
        const QSignalBlocker blocker(reflection_);
        reflection_->clear();
    }
    showToggle_->setChecked(false);
    showPanel_->setVisible(false);
    showToggle_->setIcon(makeIcon(IconKind::ChevronRight, theme::kMuted, 14));
    reflectionBox_->setVisible(options_.parts.reflection);
    // Every opening shows the top of the settings column.
    settingsScroll_->verticalScrollBar()->setValue(0);
    // Order matters: recompute builds the summary and syncs the controls, retranslate sets the
    // texts, layoutCard sizes the card, and only then the blur goes on and the frame opens.
    recompute();
    retranslate();
    layoutCard();
    setBlurBehind(true);
    ModalFrame::open(closeButton());
}

// While the dialog is hidden only the data is stored; the next open recomputes anyway.
void ShareDialog::setData(const AppData& data) {
    data_ = data;
    if (isVisible())
        recompute();
}

ShareCardContent ShareDialog::content() const {
    return shareCardContent(summary_, options_, data_.profileName, loc_.translator());
}

QString ShareDialog::caption() const {
    return QString::fromStdString(shareCaption(summary_, options_, loc_.translator()));
}

bool ShareDialog::canShareNow() const {
    return canShare(summary_, options_);
}

void ShareDialog::recompute() {
    // Without a clock service a default LocalDateTime is passed as "now".
    const LocalDateTime now = services_.now ? services_.now() : LocalDateTime{};
    summary_ = summarizeShareWeek(data_, anchor_, options_.language, now);
    refresh();
}

void ShareDialog::refresh() {
    // The controls follow the options (they may have been reset), without echoing back.
    themes_->button(static_cast<int>(options_.theme))->setChecked(true);
    languages_->button(static_cast<int>(options_.language))->setChecked(true);
    metrics_->button(static_cast<int>(options_.metric))->setChecked(true);
    // Life counts as available only if some category has more than zero minutes.
    bool anyLife = false;
    for (const auto& category : summary_.categories)
        anyLife = anyLife || category.minutes > 0;
    // Order of kPartKeys: focus needs at least one focus session, life needs some minutes, the
    // name needs a non-empty profile name; reflection and brand are always available.
    const std::array<bool, 5> enabled{summary_.focusCount > 0, anyLife, true, !data_.profileName.empty(),
                                      true};
    for (std::size_t i = 0; i < kShareParts.size(); ++i) {
        ToggleSwitch* toggle = partSwitches_[static_cast<int>(i)];
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(options_.parts.shown(kShareParts[i]));
        // A disabled switch keeps its value: the card decides what an empty part shows.
        toggle->setEnabled(enabled[i]);
        partLabels_[static_cast<int>(i)]->setEnabled(enabled[i]);
    }
    reflectionBox_->setVisible(options_.parts.reflection);
    // For example, 12 characters typed against the limit show as "12/limit".
    reflectionCount_->setText(
        QStringLiteral("%1/%2").arg(characterCount(options_.reflection)).arg(kReflectionMaxLength));

    // When the card cannot be shared, the preview gets no content and shows the localized "empty"
    // text instead.
    const bool shareable = canShareNow();
    preview_->setCard(shareable ? std::optional(content()) : std::nullopt, text("empty"));
    preview_->setAccessibleDescription(shareable ? caption() : text("empty"));
    refreshActions();
}

void ShareDialog::retranslate() {
    // Called whenever the card language changes; it sets every visible and accessible text.
    setTitle(text("dialogTitle"));
    setDescription(text("dialogIntro"));
    setCloseLabel(text("close"));
    preview_->setAccessibleName(text("preview"));
    settingsScroll_->setAccessibleName(text("settings"));
    settings_->setAccessibleName(text("settings"));
    themeLabel_->setText(text("theme"));
    for (int i = 0; i < themeButtons_.size(); ++i)
        themeButtons_[i]->setText(text(kThemeKeys[static_cast<std::size_t>(i)]));
    languageLabel_->setText(text("language"));
    languages_->button(static_cast<int>(Language::SimplifiedChinese))->setText(text("chinese"));
    languages_->button(static_cast<int>(Language::English))->setText(text("english"));
    metricLabel_->setText(text("whitespaceMetric"));
    metrics_->button(static_cast<int>(OpenTimeMetric::Hours))->setText(text("whitespaceHours"));
    metrics_->button(static_cast<int>(OpenTimeMetric::Rate))->setText(text("whitespaceRate"));
    showToggle_->setText(text("show"));
    for (int i = 0; i < partLabels_.size(); ++i) {
        partLabels_[i]->setText(text(kPartKeys[static_cast<std::size_t>(i)]));
        // The switch's accessible name copies its label's new text, so the label must be set
        // first.
        partSwitches_[i]->setAccessibleName(partLabels_[i]->text());
    }
    reflectionLabel_->setText(text("reflectionLabel"));
    reflection_->setPlaceholderText(text("reflectionPlaceholder"));
    reflection_->setAccessibleName(text("reflectionLabel"));
    copyCaption_->setText(text("copyCaption"));
    copyImage_->setText(text("copyImage"));
    // Repeats the current status line in the new language.
    setStatus(status_);
    // Also renews the save button's text, which changes between "save" and "saving".
    refreshActions();
}

void ShareDialog::refreshActions() {
    // All three actions stay disabled while a render is running or there is nothing to share.
    const bool enabled = !busy_ && canShareNow();
    for (QPushButton* b : {copyCaption_, copyImage_, save_})
        b->setEnabled(enabled);
    save_->setText(text(busy_ ? "saving" : "save"));
}

void ShareDialog::setStatus(Status status) {
    // The status is stored so retranslate can repeat it in another language.
    status_ = status;
    QString line;
    switch (status) {
    case Status::None:
        break;
    case Status::Saved:
        line = text("saved");
        break;
    case Status::ImageCopied:
        line = text("imageCopied");
        break;
    case Status::CaptionCopied:
        line = text("captionCopied");
        break;
    case Status::ExportFailed:
        line = text("exportFailed");
        break;
    case Status::CopyFailed:
        line = text("copyFailed");
        break;
    }
    // The "failed" property changes only between success and failure; repolishing applies the
    // style rules tied to it, and happens only when the value really changes.
    const bool failed = status == Status::ExportFailed || status == Status::CopyFailed;
    if (statusLine_->property("failed").toBool() != failed) {
        statusLine_->setProperty("failed", failed);
        statusLine_->style()->unpolish(statusLine_);
        statusLine_->style()->polish(statusLine_);
    }
    statusLine_->setText(line);
}

void ShareDialog::setReflection(const QString& typed) {
    // Length is counted in Unicode code points via toUcs4, so a character outside the basic plane
    // counts once; pasting 5 characters past the limit keeps the first kReflectionMaxLength and
    // moves the cursor to the end.
    QString text = typed;
    const QList<uint> points = typed.toUcs4();
    if (static_cast<std::size_t>(points.size()) > kReflectionMaxLength) {
        // Longer text (typed or pasted) is cut at the limit, counted in characters as the card counts them.
        text = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                                 static_cast<qsizetype>(kReflectionMaxLength));
        const QSignalBlocker blocker(reflection_);
        reflection_->setPlainText(text);
        reflection_->moveCursor(QTextCursor::End);
    }
    // The option holds the text as UTF-8.
    options_.reflection = text.toStdString();
    refresh();
}

void ShareDialog::renderThen(
    std::function<void(const QByteArray& png, std::function<void(Status)> finish)> deliver) {
    // A second request while rendering, or with nothing to share, is ignored.
    if (busy_ || !canShareNow())
        return;
    // Busy is set before the worker starts, so the buttons are disabled and save reads "saving" at
    // once.
    busy_ = true;
    setStatus(Status::None);
    refreshActions();
    // The generation and a copy of the content are captured by value, so the worker never reads
    // the dialog.
    const int generation = generation_;
    const ShareCardContent card = content();
    // Painting and encoding the card take a good part of a second: they run on a worker thread (the
    // card is painted into an image, never on screen) and the window stays responsive meanwhile.
    auto render =
        services_.render ? services_.render : [](const ShareCardContent& c) { return renderShareCard(c); };
    // QPointer lets the queued callback find out whether the dialog was destroyed meanwhile.
    QPointer<ShareDialog> self(this);
    QThreadPool::globalInstance()->start(
        [self, generation, card, render = std::move(render), deliver = std::move(deliver)]() mutable {
            auto png = render(card);
            // The result is posted to the application object's thread through the event queue; the
            // dialog is touched only there.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation, png = std::move(png), deliver = std::move(deliver)]() mutable {
                    // The result is dropped if the dialog is gone or has been reopened since the
                    // render started.
                    if (self && generation == self->generation_)
                        self->rendered(generation, png, deliver);
                },
                Qt::QueuedConnection);
        });
}

void ShareDialog::rendered(
    int generation, const std::expected<QByteArray, std::string>& png,
    const std::function<void(const QByteArray&, std::function<void(Status)>)>& deliver) {
    // A render failure clears busy and is reported through the service; the status line stays
    // empty.
    if (!png) {
        busy_ = false;
        refreshActions();
        if (services_.reportUnhandled)
            services_.reportUnhandled();
        return;
    }
    // deliver may finish later (the save dialog calls back when done), so finish checks the dialog
    // and the generation again.
    QPointer<ShareDialog> self(this);
    deliver(*png, [self, generation](Status status) {
        if (!self || generation != self->generation_)
            return;
        self->busy_ = false;
        self->setStatus(status);
        self->refreshActions();
    });
}

void ShareDialog::save() {
    // The file name comes from the start of the summarized week.
    const std::string fileName = shareImageFileName(summary_.start);
    renderThen([this, fileName](const QByteArray& png, std::function<void(Status)> finish) {
        // Without a save service every save reports an export failure.
        if (!services_.saveImage)
            return finish(Status::ExportFailed);
        services_.saveImage(png, fileName, [finish = std::move(finish)](domain::Result<bool> saved) {
            // A cancelled save dialog is no news.
            finish(!saved ? Status::ExportFailed : *saved ? Status::Saved : Status::None);
        });
    });
}

void ShareDialog::copyImage() {
    renderThen([this](const QByteArray& png, std::function<void(Status)> finish) {
        // Without a service the PNG goes to the system clipboard through share_export.
        const auto copied = services_.copyImage ? services_.copyImage(png) : copyShareImage(png);
        finish(copied ? Status::ImageCopied : Status::CopyFailed);
    });
}

// The caption needs no render: it is copied at once and does not set busy.
void ShareDialog::copyCaption() {
    if (busy_ || !canShareNow())
        return;
    // Clearing first leaves no earlier status in place if copying fails.
    setStatus(Status::None);
    const QString text = caption();
    const auto copied = services_.copyText ? services_.copyText(text) : copyShareCaption(text);
    setStatus(copied ? Status::CaptionCopied : Status::CopyFailed);
}

void ShareDialog::layoutCard() {
    // Dialog 1200 × 900 gives 1080 × 820 (the caps); 700 × 500 gives 656 × 456; negative results
    // are clamped to zero.
    const int w = std::min(kMaxWidth, width() - 2 * kEdge);
    const int h = std::min(kMaxHeight, height() - 2 * kEdge);
    card()->setFixedSize(std::max(w, 0), std::max(h, 0));
    // The settings width follows the top-level window: width 980 gives 290, 1000 gives 320.
    const int windowWidth = window() ? window()->width() : width();
    settingsScroll_->setFixedWidth(windowWidth <= kNarrowWindowWidth ? kNarrowSettingsWidth : kSettingsWidth);
}

void ShareDialog::parentResized() {
    layoutCard();
}

void ShareDialog::setBlurBehind(bool on) {
    // Setting a null effect removes and deletes the blur installed earlier; widgets already
    // destroyed are skipped.
    for (const QPointer<QWidget>& w : std::as_const(blurred_))
        if (w)
            w->setGraphicsEffect(nullptr);
    blurred_.clear();
    if (!on)
        return;
    // What lies behind the dialog: the siblings of the layer it sits in (the frame's content), or its own.
    QWidget* container = qobject_cast<DialogLayer*>(parentWidget()) ? parentWidget() : this;
    QWidget* host = container->parentWidget();
    if (!host)
        return;
    for (QObject* child : host->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Skips the dialog's own container, top-level windows, hidden widgets and widgets that
        // already have an effect, so no existing effect is replaced.
        if (!w || w == container || w->isWindow() || w->isHidden() || w->graphicsEffect())
            continue;
        // The widget owns its effect from here on.
        auto* blur = new QGraphicsBlurEffect;
        blur->setBlurRadius(kBlurRadius);
        blur->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
        w->setGraphicsEffect(blur);
        blurred_ << w;
    }
}

// Only Escape in the text area is taken here; everything else goes on to ModalFrame's filter.
bool ShareDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == reflection_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        dismiss();
        return true;
    }
    return ModalFrame::eventFilter(watched, event);
}

} // namespace calmora::ui
