// About page layout and the update row's states.
#include "ui/shell/settings/AboutPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ui/i18n/Localization.h"
#include "ui/shell/settings/SettingsSection.h"
#include "ui/shell/settings/settings_texts.h"
#include "ui/widgets/SettingsRow.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/ToggleSwitch.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Side in logical pixels of the glyph drawn on the update row's buttons; with kButtonIconGap the
// icon area is 16 + 6 = 22 by 16.
constexpr int kButtonIcon = 16;
// Room between a button's icon and its text, which the style otherwise sets right against it.
constexpr int kButtonIconGap = 6;

// Index i here, in linkNames in the constructor and in links_ refers to the same link; both loops
// run over exactly three entries.
constexpr SupportLink kLinks[] = {SupportLink::Feedback, SupportLink::Privacy, SupportLink::BetaTerms};

// Maps a link to the "settings" text key of its row title.
const char* linkLabelKey(SupportLink link) {
    switch (link) {
    case SupportLink::Feedback:
        return "feedback";
    case SupportLink::Privacy:
        return "privacyPolicy";
    case SupportLink::BetaTerms:
        return "betaTerms";
    }
    // Reached only if link holds a value outside the three cases above; such a value takes the
    // feedback title.
    return "feedback";
}

// The refresh icon turned by `degrees`, for the check button while a check runs.
QIcon turnedRefreshIcon(const QColor& colour, qreal degrees) {
    // One pixmap at 1x and one at 2x go into the icon, so the button can take the sharper one on
    // high-density screens.
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        // The pixmap covers the button's whole 22 by 16 logical icon area (44 by 32 device pixels
        // at 2x); the 6 px right of the glyph stay transparent as the gap before the text.
        QPixmap pixmap(qRound((kButtonIcon + kButtonIconGap) * ratio), qRound(kButtonIcon * ratio));
        // With the ratio set, the painter works in logical pixels, so the same coordinates serve
        // both sizes.
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // Turning about the glyph's centre (8, 8) rather than the pixmap origin keeps the glyph
        // spinning in place inside its 16 px square.
        painter.translate(kButtonIcon / 2.0, kButtonIcon / 2.0);
        painter.rotate(degrees);
        painter.translate(-kButtonIcon / 2.0, -kButtonIcon / 2.0);
        paintIcon(painter, IconKind::Refresh, QRectF(0, 0, kButtonIcon, kButtonIcon), colour);
        // The painter must be finished before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A clickable row with an object name, a leading icon and a trailing marker; titles come later
// from refresh and each caller connects clicked itself.
SettingsRow* linkRow(const char* name, IconKind icon, SettingsRow::Trailing trailing) {
    auto* row = new SettingsRow;
    row->setObjectName(QString::fromLatin1(name));
    row->setLeadingIcon(icon);
    row->setTrailing(trailing);
    row->setClickable(true);
    return row;
}

} // namespace

AboutPage::AboutPage(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("aboutPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // 28 px between the identity card and each of the three sections.
    layout->setSpacing(28);

    // Identity.
    auto* identity = new QWidget(this);
    identity->setObjectName(QStringLiteral("settingsCard"));
    // Lets the style sheet paint a background on this plain QWidget, which otherwise paints none.
    identity->setAttribute(Qt::WA_StyledBackground);
    auto* identityLayout = new QHBoxLayout(identity);
    identityLayout->setContentsMargins(24, 22, 24, 22);
    identityLayout->setSpacing(18);
    auto* logo = new QLabel(identity);
    logo->setObjectName(QStringLiteral("aboutLogo"));
    // The 56 px pixmap matches the fixed label size, so the logo is neither scaled nor stretched
    // by the layout.
    logo->setPixmap(logoIcon().pixmap(56, 56));
    logo->setFixedSize(56, 56);
    identityLayout->addWidget(logo, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    name_ = new QLabel(identity);
    name_->setObjectName(QStringLiteral("aboutName"));
    // Plain text, so a translated name is never read as markup.
    name_->setTextFormat(Qt::PlainText);
    name_->setFont(titleFont(theme::kTitleModal + 2));
    names->addWidget(name_);
    auto* versionLine = new QHBoxLayout;
    versionLine->setSpacing(10);
    version_ = new QLabel(identity);
    version_->setObjectName(QStringLiteral("aboutVersion"));
    version_->setTextFormat(Qt::PlainText);
    version_->setFont(figureFont(theme::kTextBody - 1));
    // The version can be selected with the mouse and copied.
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    versionLine->addWidget(version_);
    beta_ = new QLabel(identity);
    beta_->setObjectName(QStringLiteral("betaBadge"));
    beta_->setTextFormat(Qt::PlainText);
    beta_->setFont(textFont(theme::kTextSmall, QFont::DemiBold));
    versionLine->addWidget(beta_);
    versionLine->addStretch(1);
    names->addLayout(versionLine);
    identityLayout->addLayout(names, 1);
    layout->addWidget(identity);

    // App and guide.
    general_ = new SettingsSection(this);
    general_->setObjectName(QStringLiteral("aboutGeneralSection"));
    update_ = new SettingsRow;
    update_->setObjectName(QStringLiteral("updateRow"));
    update_->setLeadingIcon(IconKind::Refresh);
    // The status line sits under the row title in its text column and wraps; refresh picks its
    // text for each update state.
    updateStatus_ = new QLabel(update_);
    updateStatus_->setObjectName(QStringLiteral("updateStatus"));
    updateStatus_->setTextFormat(Qt::PlainText);
    updateStatus_->setWordWrap(true);
    updateStatus_->setFont(textFont(theme::kTextBody - 1));
    update_->textColumn()->addWidget(updateStatus_);
    download_ = new QPushButton(update_);
    download_->setObjectName(QStringLiteral("openDownload"));
    download_->setProperty("role", QStringLiteral("secondary"));
    download_->setCursor(Qt::PointingHandCursor);
    // The icon carries its own 6 px gap, and the icon size below includes it, so the spacing
    // between icon and text does not depend on the style.
    download_->setIcon(makeIcon(IconKind::ExternalLink, theme::kInk, kButtonIcon, kButtonIconGap));
    download_->setIconSize(QSize(kButtonIcon + kButtonIconGap, kButtonIcon));
    update_->actions()->addWidget(download_, 0, Qt::AlignVCenter);
    check_ = new QPushButton(update_);
    check_->setObjectName(QStringLiteral("checkUpdate"));
    check_->setProperty("role", QStringLiteral("primary"));
    check_->setCursor(Qt::PointingHandCursor);
    // No icon is set here: the first refresh calls setSpinning(false), which gives the button the
    // upright refresh icon.
    check_->setIconSize(QSize(kButtonIcon + kButtonIconGap, kButtonIcon));
    update_->actions()->addWidget(check_, 0, Qt::AlignVCenter);
    general_->addRow(update_);
    // One full turn, 0 to 360 degrees, every 900 ms, repeated until stopped (loop count -1).
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(900);
    spin_->setLoopCount(-1);
    // Each animation step builds a new icon at the current angle, which arrives as a QVariant
    // holding a real.
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
        check_->setIcon(turnedRefreshIcon(theme::kOnAccent, angle.toReal()));
    });

    // The keyboard shortcuts sheet, also opened with ? or F1.
    shortcuts_ = linkRow("shortcutsRow", IconKind::Info, SettingsRow::Trailing::Chevron);
    general_->addRow(shortcuts_);

    // The slot has zero margins, so a widget placed in its layout fills the row.
    guideSlot_ = new QWidget;
    guideSlot_->setObjectName(QStringLiteral("guideEntrySlot"));
    auto* slotLayout = new QVBoxLayout(guideSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    general_->addRow(guideSlot_);
    general_->setRowVisible(guideSlot_, false);
    layout->addWidget(general_);

    // Local diagnostics.
    diagnostics_ = new SettingsSection(this);
    diagnostics_->setObjectName(QStringLiteral("diagnosticsSection"));
    diagnosticsRow_ = new SettingsRow;
    diagnosticsRow_->setObjectName(QStringLiteral("diagnosticsRow"));
    diagnosticsRow_->setLeadingIcon(IconKind::Shield);
    diagnosticsSwitch_ = new ToggleSwitch(diagnosticsRow_);
    diagnosticsSwitch_->setObjectName(QStringLiteral("diagnosticsSwitch"));
    diagnosticsRow_->actions()->addWidget(diagnosticsSwitch_, 0, Qt::AlignVCenter);
    // "On" or "Off" beside the switch.
    diagnosticsState_ = new QLabel(diagnosticsRow_);
    diagnosticsState_->setObjectName(QStringLiteral("diagnosticsState"));
    diagnosticsState_->setTextFormat(Qt::PlainText);
    diagnosticsState_->setFont(textFont(theme::kTextBody - 1));
    diagnosticsRow_->actions()->addWidget(diagnosticsState_, 0, Qt::AlignVCenter);
    diagnostics_->addRow(diagnosticsRow_);
    // Export and clear are plain clickable rows with no trailing marker; their clicks go straight
    // out as signals.
    exportDiagnostics_ = linkRow("exportDiagnosticsRow", IconKind::Download, SettingsRow::Trailing::None);
    diagnostics_->addRow(exportDiagnostics_);
    clearDiagnostics_ = linkRow("clearDiagnosticsRow", IconKind::Trash, SettingsRow::Trailing::None);
    diagnostics_->addRow(clearDiagnostics_);
    layout->addWidget(diagnostics_);

    // Support and legal.
    support_ = new SettingsSection(this);
    support_->setObjectName(QStringLiteral("supportSection"));
    const char* linkNames[] = {"supportFeedback", "supportPrivacy", "supportBetaTerms"};
    // The lambda captures i by value, so each row emits its own link; the second row, for example,
    // emits SupportLink::Privacy.
    for (int i = 0; i < 3; ++i) {
        links_[i] = linkRow(linkNames[i], IconKind::ExternalLink, SettingsRow::Trailing::External);
        // Takes off the icon that linkRow just set, leaving these rows without a leading icon.
        links_[i]->setLeadingIcon(std::nullopt);
        support_->addRow(links_[i]);
        connect(links_[i], &SettingsRow::clicked, this, [this, i] { emit openSupportLink(kLinks[i]); });
    }
    licenses_ = linkRow("licensesRow", IconKind::Info, SettingsRow::Trailing::Chevron);
    licenses_->setLeadingIcon(std::nullopt);
    support_->addRow(licenses_);
    layout->addWidget(support_);
    // The stretch keeps the sections at the top when the page is taller than its content.
    layout->addStretch(1);

    connect(check_, &QPushButton::clicked, this, &AboutPage::checkUpdate);
    connect(download_, &QPushButton::clicked, this, &AboutPage::openRelease);
    // clicked rather than toggled: only a press by the user reaches diagnosticsEnabledChanged, and
    // setChecked in refresh does not emit clicked.
    connect(diagnosticsSwitch_, &QAbstractButton::clicked, this, &AboutPage::diagnosticsEnabledChanged);
    connect(exportDiagnostics_, &SettingsRow::clicked, this, &AboutPage::exportDiagnostics);
    connect(clearDiagnostics_, &SettingsRow::clicked, this, &AboutPage::clearDiagnostics);
    connect(licenses_, &SettingsRow::clicked, this, [this] { emit pageRequested(SettingsPage::Licenses); });
    connect(shortcuts_, &SettingsRow::clicked, this, &AboutPage::shortcutsRequested);
    // A language change rewrites every text through refresh, just as a new set of values does.
    connect(&loc_, &Localization::languageChanged, this, &AboutPage::refresh);
    // Fills texts and states from the default-constructed values_ until setValues is first called.
    refresh();
}

void AboutPage::setValues(const SettingsValues& values) {
    // The previous state is kept so it can be compared once values_ has been replaced.
    const core::UpdateState before = values_.updateState;
    values_ = values;
    refresh();
    // The announcement comes after refresh, so the status line already holds the new text, and
    // only a change of state triggers it: Checking to Current announces, while repeated pushes of
    // Current stay quiet.
    if (values_.updateState != before)
        announceStatus(updateStatus_);
}

void AboutPage::setSpinning(bool spinning) {
    // Starts only when not running and stops only when running, so each refresh while Checking
    // leaves a running spin alone.
    if (spinning && spin_->state() != QAbstractAnimation::Running)
        spin_->start();
    else if (!spinning && spin_->state() == QAbstractAnimation::Running)
        spin_->stop();
    // Stopping leaves the last turned frame on the button; redrawing at 0 degrees sets the icon
    // upright again, and on the first refresh this is what gives the button its icon.
    if (!spinning)
        check_->setIcon(turnedRefreshIcon(theme::kOnAccent, 0));
}

void AboutPage::refresh() {
    // t looks keys up in the "settings" group; appName and the shortcut texts below are read
    // without a group.
    const auto t = [this](const char* key) { return loc_.text(key, "settings"); };
    using core::UpdateState;

    name_->setText(loc_.text("appName"));
    version_->setText(versionText(loc_, values_.version));
    beta_->setText(t("publicBeta"));

    general_->setHeading(t("aboutGeneral"));
    update_->setTitle(t("checkUpdate"));
    const UpdateState state = values_.updateState;
    // The manual-update copy is the default for every state not tested below, Checking included;
    // for Available the {version} placeholder is filled with availableVersion.
    QString status = t("manualUpdateCopy");
    if (state == UpdateState::Current)
        status = t("updateCurrent");
    else if (state == UpdateState::Available)
        status =
            loc_.text("updateAvailable", "settings", {{"version", values_.availableVersion.toStdString()}});
    else if (state == UpdateState::Error)
        status = t("updateFailed");
    updateStatus_->setText(status);
    // Toggles the "error" style property, so the line is styled as an error only in the Error
    // state.
    setStyleProperty(updateStatus_, "error", state == UpdateState::Error);
    download_->setText(t("openDownload"));
    // The download button shows only once a newer version is known.
    download_->setVisible(state == UpdateState::Available);
    // Checking gives checkingUpdate, Error gives retryUpdate, and every other state gives
    // checkNow.
    check_->setText(state == UpdateState::Checking
                        ? t("checkingUpdate")
                        : t(state == UpdateState::Error ? "retryUpdate" : "checkNow"));
    // Disabled while a check runs, and in every state while the version string is empty.
    check_->setEnabled(!values_.version.isEmpty() && state != UpdateState::Checking);
    setSpinning(state == UpdateState::Checking);

    diagnostics_->setHeading(t("localDiagnostics"));
    diagnostics_->setCopy(t("localDiagnosticsCopy"));
    diagnosticsRow_->setTitle(t("diagnosticsCollection"));
    diagnosticsRow_->setCopy(t("diagnosticsCollectionCopy"));
    diagnosticsState_->setText(t(values_.diagnosticsEnabled ? "diagnosticsOn" : "diagnosticsOff"));
    diagnosticsSwitch_->setAccessibleName(t("diagnosticsCollection"));
    {
        // Blocks the switch's signals while its checked state follows values_, so syncing from
        // values emits nothing a listener could take for a change by the user.
        const QSignalBlocker quiet(diagnosticsSwitch_);
        diagnosticsSwitch_->setChecked(values_.diagnosticsEnabled);
    }
    // The switch stays disabled until the diagnostics setting has loaded, while the On/Off label
    // already shows the current value.
    diagnosticsSwitch_->setEnabled(values_.diagnosticsLoaded);
    exportDiagnostics_->setTitle(t("exportDiagnostics"));
    exportDiagnostics_->setCopy(t("exportDiagnosticsCopy"));
    clearDiagnostics_->setTitle(t("clearDiagnostics"));
    clearDiagnostics_->setCopy(t("clearDiagnosticsCopy"));

    support_->setHeading(t("supportAndLegal"));
    // Titles follow kLinks order, the same order in which links_ was filled.
    for (int i = 0; i < 3; ++i)
        links_[i]->setTitle(t(linkLabelKey(kLinks[i])));
    shortcuts_->setTitle(loc_.text("keyboardShortcuts"));
    shortcuts_->setCopy(loc_.text("shortcutsRowCopy"));
    licenses_->setTitle(t("thirdPartyLicenses"));
    licenses_->setCopy(t("thirdPartyLicensesCopy"));
}

} // namespace calmora::ui
