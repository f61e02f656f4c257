// Banner layout. A hidden QWidget is left out of the accessibility tree, which is what "hidden from
// assistive technology" asks for.
#include "ui/shell/UnexpectedExitBanner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

UnexpectedExitBanner::UnexpectedExitBanner(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("unexpectedExitBanner"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 14, 14, 14);
    layout->setSpacing(14);
    auto* icon = new IconView(IconKind::Warning, 18, theme::kWarning, this);
    // Top-aligned so that the icon stays beside the title when the copy wraps onto several lines.
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("bannerTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    title_->setFont(textFont(theme::kTextBody, QFont::Bold));
    text->addWidget(title_);
    copy_ = new QLabel(this);
    copy_->setObjectName(QStringLiteral("bannerCopy"));
    copy_->setTextFormat(Qt::PlainText);
    copy_->setWordWrap(true);
    copy_->setFont(textFont(theme::kTextSmall + 1));
    text->addWidget(copy_);
    layout->addLayout(text, 1);
    // Buttons are added after the text column, so they line up at the right in creation order:
    // export, restart, dismiss.
    auto makeButton = [&](const char* name, const char* role) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("role", QString::fromLatin1(role));
        button->setCursor(Qt::PointingHandCursor);
        // Each button is vertically centred against the text block, whatever its height.
        layout->addWidget(button, 0, Qt::AlignVCenter);
        return button;
    };
    export_ = makeButton("bannerExportDiagnostics", "secondary");
    restart_ = makeButton("bannerRestart", "secondary");
    dismiss_ = makeButton("bannerDismiss", "quiet");

    connect(export_, &QPushButton::clicked, this, &UnexpectedExitBanner::exportDiagnostics);
    connect(restart_, &QPushButton::clicked, this, &UnexpectedExitBanner::restartApplication);
    connect(dismiss_, &QPushButton::clicked, this, &UnexpectedExitBanner::dismiss);
    connect(&loc_, &Localization::languageChanged, this, &UnexpectedExitBanner::retranslate);
    retranslate();
    // The banner starts hidden and appears only once a count is given. retranslate has already
    // run, so the texts are ready when it shows.
    setIncidentCount(std::nullopt);
}

void UnexpectedExitBanner::setIncidentCount(std::optional<int> count) {
    // Only whether a count is present matters; its value is never shown, and a count of 0 still
    // makes the banner visible.
    setVisible(count.has_value());
}

void UnexpectedExitBanner::retranslate() {
    title_->setText(loc_.text("unexpectedExitTitle", "settings"));
    copy_->setText(loc_.text("unexpectedExitCopy", "settings"));
    // The accessible name follows the title, so the banner is announced by its heading in the
    // current language.
    setAccessibleName(title_->text());
    export_->setText(loc_.text("exportDiagnostics", "settings"));
    restart_->setText(loc_.text("restartApp", "settings"));
    // All five texts come from the "settings" section and are replaced on each language change.
    dismiss_->setText(loc_.text("dismiss", "settings"));
}

} // namespace calmora::ui
