// The one style sheet of the program. Fonts are not set here but in code (fonts.h): QSS cannot give a title
// face a fallback family.
#include "ui/widgets/style.h"

#include <QApplication>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include "ui/widgets/Theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/icons.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Replaces each colour token in a sheet with the text css() makes of the matching theme colour.
// Replacement is plain text, done token by token in table order, so a token that is a prefix of
// another must come after it: "@accent" follows "@accentHover", "@accentSoft" and "@accentLine",
// and "@danger" follows its three longer forms. A token missing from the table stays in the sheet
// literally. The sheet is taken by value and returned changed.
QString withThemeColours(QString sheet) {
    using namespace theme;
    // The pairs read the theme's colours at each call. applicationStyleSheet calls this only once,
    // so the values read then are the ones its cached sheet keeps.
    const std::pair<const char*, QColor> colours[] = {
        {"@surfaceMuted", kSurfaceMuted},
        {"@surfaceHover", kSurfaceHover},
        {"@surface", kSurface},
        {"@scrollHandle", kScrollHandle},
        {"@borderStrong", kBorderStrong},
        {"@border", kBorder},
        {"@ink", kInk},
        {"@muted", kMuted},
        {"@faint", kFaint},
        {"@onAccent", kOnAccent},
        {"@accentHover", kAccentHover},
        {"@accentSoft", kAccentSoft},
        {"@accentLine", kAccentLine},
        {"@accent", kAccent},
        {"@window", kWindow},
        {"@sidebar", kSidebar},
        {"@warningSoft", kWarningSoft},
        {"@warningLine", kWarningLine},
        {"@warning", kWarning},
        {"@dangerSoft", kDangerSoft},
        {"@dangerLine", kDangerLine},
        {"@dangerHover", kDangerHover},
        {"@danger", kDanger},
    };
    // Longer names first, so "@surface" does not eat the start of "@surfaceMuted".
    for (const auto& [name, colour] : colours)
        sheet.replace(QLatin1String(name), css(colour));
    // Rules without tokens come back unchanged; only token text is rewritten.
    return sheet;
}

namespace {

// Prefixes every selector of `rules` with each of `scopes`, so rules that once sat in one widget's own
// sheet reach only that widget's descendants, and every rule gains the same weight, which keeps their
// order among themselves.
QString scoped(std::initializer_list<const char*> scopes, const QString& rules) {
    // Example with the scopes "#settingsContainer" and "#deleteDataDialog": the rule "#a, #b {
    // color: x; }" becomes "#settingsContainer #a, #deleteDataDialog #a, #settingsContainer #b,
    // #deleteDataDialog #b { color: x; }". The rules come out in the order they went in, one per
    // line.
    QString out;
    // Splitting on '}' yields one piece per rule, without its closing brace. SkipEmptyParts drops
    // only empty pieces, so the whitespace after the last rule still arrives as a piece of its
    // own.
    for (const QString& rule : rules.split(QLatin1Char('}'), Qt::SkipEmptyParts)) {
        const qsizetype open = rule.indexOf(QLatin1Char('{'));
        // A piece without '{', such as that trailing whitespace, holds no rule and is dropped.
        if (open < 0)
            continue;
        QStringList selectors;
        // Every comma-separated selector is paired with every scope, joined by a space, which
        // makes it a descendant selector. A rule with three selectors and two scopes therefore
        // gets six. The selector is trimmed so that a line break before it does not stay inside
        // the new one.
        for (const QString& selector : rule.left(open).split(QLatin1Char(',')))
            for (const char* scope : scopes)
                selectors << QLatin1String(scope) + QLatin1Char(' ') + selector.trimmed();
        // rule.mid(open) keeps the '{' and the declarations. The '}' that the split removed is put
        // back, with a newline, so every output rule is complete on its own line.
        out += selectors.join(QStringLiteral(", ")) + QLatin1Char(' ') + rule.mid(open).trimmed() +
               QStringLiteral(" }\n");
    }
    // The scoped rules keep their order among themselves. Each selector has gained one ID, so
    // every scoped rule now outweighs unscoped rules of the same kind elsewhere in the sheet.
    return out;
}

// The shared controls: buttons by role, fields, scroll bars, the modal card.
const char* const kControls = R"(
QWidget { color: @ink; }
QToolTip { color: @ink; background: @surface; border: 1px solid @border; padding: 4px 8px; }
QLabel { background: transparent; }

QPushButton {
    border-radius: 10px; padding: 0 16px; min-height: 36px;
    border: 1px solid @border; background: @surface; color: @ink;
}
QPushButton:hover { background: @surfaceMuted; }
QPushButton[focusRing="true"]:focus { border: 2px solid @accent; padding: 0 15px; }
QPushButton:disabled { color: @faint; background: @surfaceMuted; }
QPushButton[role="primary"] { background: @accent; border-color: @accent; color: @onAccent; }
QPushButton[role="primary"]:hover { background: @accentHover; }
QPushButton[role="primary"][focusRing="true"]:focus { border: 2px solid @ink; }
QPushButton[role="primary"]:disabled { background: @accentLine; border-color: @accentLine; color: @onAccent; }
QPushButton[role="danger"] { background: @danger; border-color: @danger; color: @onAccent; }
QPushButton[role="danger"]:hover { background: @dangerHover; }
QPushButton[role="danger"][focusRing="true"]:focus { border: 2px solid @ink; }
QPushButton[role="danger"]:disabled { background: @dangerSoft; border-color: @dangerLine; color: @danger; }
QPushButton[role="quiet"] { background: transparent; border-color: transparent; color: @muted; }
QPushButton[role="quiet"]:hover { background: @surfaceMuted; color: @ink; }
QPushButton[role="segment"] {
    min-height: 24px; padding: 0 4px; border-radius: 7px; border: 1px solid transparent;
    background: transparent; color: @muted; font-size: 11px;
}
QPushButton[role="segment"]:checked { background: @accentSoft; color: @accent; }
QPushButton[role="segment"][focusRing="true"]:focus { border: 1px solid @accent; padding: 0 4px; }
QPushButton[role="disclosure"] {
    background: transparent; border: 1px solid transparent; color: @accent; padding: 0 4px; min-height: 28px;
    text-align: left;
}
QPushButton[role="disclosure"]:hover { background: @accentSoft; }
QPushButton[role="disclosure"][focusRing="true"]:focus { border: 1px solid @accent; padding: 0 4px; }
QPushButton[role="link"] {
    background: transparent; border: 1px solid transparent; color: @muted; padding: 0 6px; min-height: 28px;
}
QPushButton[role="link"]:hover { color: @ink; background: transparent; text-decoration: underline; }
QPushButton[role="link"][focusRing="true"]:focus { border: 1px solid @accent; padding: 0 6px; }
QPushButton[role="nav"] {
    text-align: left; padding: 0 12px; min-height: 42px; border-radius: 12px;
    border: 1px solid transparent; background: transparent; color: @muted;
}
QPushButton[role="nav"]:hover { background: @surfaceMuted; color: @ink; }
QPushButton[role="nav"]:checked { background: @accentSoft; color: @accent; font-weight: 600; }
QPushButton[role="nav"][focusRing="true"]:focus { border: 2px solid @accent; padding: 0 11px; }
QPushButton[role="profile"] {
    text-align: left; padding: 0 4px; min-height: 22px; border: 1px solid transparent;
    border-radius: 6px; background: transparent; color: @ink;
}
QPushButton[role="profile"]:hover { background: @surfaceMuted; }
QPushButton[role="profile"][focusRing="true"]:focus { border: 1px solid @accent; padding: 0 4px; }
QPushButton[role="crumb"] {
    min-height: 22px; padding: 0 4px; border: 1px solid transparent; border-radius: 6px;
    background: transparent; color: @accent;
}
QPushButton[role="crumb"]:hover { background: @accentSoft; }
QPushButton[role="crumb"][focusRing="true"]:focus { border: 1px solid @accent; padding: 0 4px; }
QPushButton[role="choice"] {
    min-height: 32px; padding: 0 12px; border-radius: 9px; border: 1px solid @border; background: @surface;
}
QPushButton[role="choice"]:checked { background: @accentSoft; border-color: @accentLine; color: @accent; }
QPushButton[role="choice"][focusRing="true"]:focus { border: 2px solid @accent; padding: 0 11px; }
QPushButton[role="category"] {
    min-height: 34px; padding: 0 10px; border-radius: 10px; text-align: left;
    border: 1px solid @border; background: @surface;
}
QPushButton[role="category"]:hover { background: @surfaceMuted; }
QPushButton[role="category"]:checked { background: @accentSoft; border-color: @accentLine; }
QPushButton[role="category"][focusRing="true"]:focus { border: 2px solid @accent; padding: 0 9px; }
QLabel#switchSeparator { color: @faint; font-size: 12px; }

QLineEdit, QDateEdit, QComboBox {
    min-height: 36px; padding: 0 10px; border-radius: 10px;
    border: 1px solid @borderStrong; background: @surface; selection-background-color: @accentSoft;
    selection-color: @ink;
}
QLineEdit:focus, QDateEdit:focus, QComboBox:focus { border: 2px solid @accent; padding: 0 9px; }
QComboBox::drop-down { border: none; width: 22px; }
QComboBox::down-arrow { image: url(:/images/chevron-down.svg); width: 10px; height: 10px; }
QComboBox::down-arrow:disabled { image: none; }
QComboBox:disabled { color: @faint; background: @surfaceMuted; }
QComboBox QAbstractItemView { border: 1px solid @border; background: @surface; selection-background-color: @accentSoft; selection-color: @ink; }

#modalCard { background: @surface; border-radius: 18px; }
#modalDescription { color: @muted; }
#dateFieldPopup { background: @surface; border: 1px solid @border; border-radius: 12px; }

QScrollBar:vertical { background: transparent; width: 12px; margin: 4px 2px; }
QScrollBar::handle:vertical { background: @borderStrong; border-radius: 4px; min-height: 40px; }
QScrollBar::handle:vertical:hover { background: @faint; }
QScrollBar::handle:vertical:disabled { background: transparent; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)";

// The frame's parts: sidebar, top bar, search, loading and recovery cards.
const char* const kShell = R"(
#contentArea { border: none; }

#sidebar { background: @sidebar; border-right: 1px solid @border; }
#brandName { color: @ink; }

#openTimeCard { background: @surface; border: 1px solid @border; border-radius: 16px; }
#openTimeValue { color: @ink; }
#openTimeHint { color: @muted; }

#saveStatus { color: @muted; padding-left: 5px; }
#saveStatus[error="true"] { color: @danger; }

#headerYearMonth { color: @muted; }
#pageTitle, #settingsTitle { color: @ink; }
#breadcrumbCurrent { color: @muted; }

#searchBox[open="true"] { background: @surface; border: 1px solid @borderStrong; border-radius: 21px; }
QLineEdit[role="search"] { border: none; background: transparent; min-height: 40px; padding: 0 4px 0 16px; }
QLineEdit[role="search"]:focus { border: none; padding: 0 4px 0 16px; }
#searchResults { background: @surface; border: 1px solid @border; border-radius: 14px; }
#searchNoResults { color: @muted; }

#loadingText { color: @muted; }
#recoveryCard { background: @surface; border: 1px solid @border; border-radius: 20px; }
#storageCopy { color: @muted; }
#storageError {
    color: @danger; background: @surfaceMuted; border-radius: 8px; padding: 8px 10px;
}
#unexpectedExitBanner { background: @warningSoft; border: 1px solid @warningLine; border-radius: 14px; }
#bannerCopy { color: @muted; }

#fatalRecoveryScreen { background: @window; }
#fatalCard { background: @surface; border: 1px solid @border; border-radius: 18px; }
#fatalCopy, #fatalStatus { color: @muted; }

#undoNotice { background: @ink; border-radius: 12px; }
#undoNotice QLabel { color: @onAccent; }
#undoNotice QPushButton {
    background: transparent; border: 1px solid @accentLine; color: @onAccent; border-radius: 8px; padding: 4px 12px;
}
#undoNotice QPushButton:hover { background: @accent; }
#undoNotice QPushButton:focus { border: 2px solid @onAccent; }
)";

// Notices inside dialogs, one look per tone.
const char* const kNotices = R"(
calmora--ui--NoticeBox { border-radius: 12px; }
calmora--ui--NoticeBox[tone="note"] { background: @surfaceMuted; border: 1px solid @border; }
calmora--ui--NoticeBox[tone="note"] QLabel { color: @muted; }
calmora--ui--NoticeBox[tone="warning"] { background: @warningSoft; border: 1px solid @warningLine; }
calmora--ui--NoticeBox[tone="warning"] QLabel { color: @warning; }
calmora--ui--NoticeBox[tone="alert"] { background: @dangerSoft; border: 1px solid @dangerLine; }
calmora--ui--NoticeBox[tone="alert"] QLabel { color: @danger; }
)";

// The week page, its side column and the dialogs of the planner. Field labels, multi-line and date-time
// fields appear only in the planner's dialogs (and the share dialog, which adds to them).
const char* const kPlanner = R"(
#weekCalendarPanel { background: @surface; border: 1px solid @border; border-radius: 18px; }
#weekToolbar, #weekScrollContent, #weekOutsideBar { background: transparent; }
#weekScroll, #weekScroll > QWidget { background: transparent; }
#weekPrinciple { color: @muted; font-size: 14px; }
#weekHeading { color: @ink; font-size: 20px; font-weight: 600; }
#weekRangeLabel { color: @muted; font-size: 13px; }
#weekToolbar QToolButton { border: 1px solid @border; border-radius: 18px; background: @surface; color: @ink; font-size: 18px; }
#weekToolbar QToolButton:hover, #weekToday:hover { background: @surfaceMuted; }
#weekToday {
    border: 1px solid @border; border-radius: 18px; background: @surface; color: @ink; padding: 0 14px; min-height: 34px;
    font-size: 13px;
}
#weekAddLife {
    border: none; border-radius: 18px; background: @accent; color: @onAccent; padding: 0 16px; min-height: 36px;
    font-size: 13px; font-weight: 600;
}
#weekAddLife:hover { background: @accentHover; }
#weekScroll QScrollBar:vertical { width: 8px; background: transparent; margin: 4px 0; }
#weekScroll QScrollBar::handle:vertical { background: @scrollHandle; border-radius: 4px; min-height: 40px; }
#weekScroll QScrollBar::add-line, #weekScroll QScrollBar::sub-line { height: 0; }
#weekScroll QScrollBar::add-page, #weekScroll QScrollBar::sub-page { background: transparent; }
#weekOutsideBar QPushButton {
    border: 1px solid @border; border-radius: 14px; background: @window; color: @muted; padding: 4px 12px; font-size: 12px;
}

#weekSideColumn, #weekSideContent { background: transparent; }
#weeklyEnergyCard, #weeklyPriorityCard { background: @surface; border: 1px solid @border; border-radius: 18px; }
#weeklyEnergyLabel, #priorityLabel { color: @accent; }
#weeklyEnergyHeading, #priorityHeading, #priorityTitle { color: @ink; }
#priorityTitle[done="true"] { color: @faint; }
#weeklyEnergyCopy, #priorityHint, #weeklyFocusHoursCaption, #weeklyOpenTimeCaption { color: @muted; }
#energyFigure { background: @sidebar; border: 1px solid @border; border-radius: 12px; }
#weeklyFocusHours, #weeklyOpenTime { color: @ink; }
#priorityProject { background: @sidebar; border: 1px solid @border; border-radius: 12px; }
#priorityProjectArchived { color: @muted; background: @surfaceMuted; border-radius: 8px; padding: 1px 7px; }
#prioritySessions, #priorityInvested { color: @muted; }
#priorityTip { color: @muted; border-top: 1px solid @border; padding-top: 10px; }
#weekSideColumn QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }
#weekSideColumn QScrollBar::handle:vertical { background: @borderStrong; border-radius: 3px; min-height: 30px; }
#weekSideColumn QScrollBar::add-line, #weekSideColumn QScrollBar::sub-line { height: 0; }

#displayRangePopup { background: @surface; border: 1px solid @border; border-radius: 14px; }
#displayRangeHeading { font-size: 15px; font-weight: 600; }
#displayRangeText { color: @muted; }
#displayRangeAlert { color: @danger; }

#projectsIntro { color: @muted; }
#projectsEmpty { background: @surface; border: 1px solid @border; border-radius: 18px; }
#projectsEmptyTitle { color: @ink; }
#projectsEmptyCopy, #projectTotalCaption { color: @muted; }
#projectsArchivedHeading { color: @muted; }
#projectName, #projectHours, #projectRecords { color: @ink; }
#projectGoal { color: @muted; }
#projectGoal[empty="true"] { color: @faint; }

QLabel[role="fieldLabel"] { color: @muted; font-size: 12px; margin-top: 6px; }
QLabel[role="overlap"], #eventOverlap { color: @warning; }
#recurringScopeForm QPushButton { min-height: 58px; padding: 0; }
#scopeMain { font-size: 14px; font-weight: 600; }
#scopeCopy { font-size: 12px; color: @muted; }
#scopeSeries QLabel { color: @onAccent; }
QPlainTextEdit { border: 1px solid @borderStrong; border-radius: 10px; padding: 4px 6px; background: @surface; }
QPlainTextEdit:focus { border: 2px solid @accent; padding: 3px 5px; }
QDateTimeEdit { min-height: 36px; padding: 0 10px; border-radius: 10px; border: 1px solid @borderStrong; background: @surface; }
QDateTimeEdit:focus { border: 2px solid @accent; padding: 0 9px; }
QDateTimeEdit::drop-down { border: none; width: 22px; }
QDateTimeEdit::down-arrow { image: url(:/images/chevron-down.svg); width: 10px; height: 10px; }

#eventChooserForm QPushButton {
    text-align: left; border: 1px solid @border; border-radius: 12px; background: @sidebar; padding: 0; min-height: 54px;
}
#chooserChoiceTitle { font-size: 14px; font-weight: 600; }
#chooserChoiceTimes { font-size: 12px; color: @muted; }
#eventChooserForm QPushButton:hover { background: @surfaceMuted; }
#eventChooserForm QPushButton[focusRing="true"]:focus { border: 2px solid @accent; }
#chooserScroll, #chooserScroll > QWidget > QWidget { background: transparent; }

#focusTimerStartedCaption, #focusSummaryCaption { color: @muted; }
#focusSummary { background: @sidebar; border: 1px solid @border; border-radius: 12px; }
)";

// The insights page; its generic role rules reach only into it.
const char* const kInsights = R"(
QWidget[role="card"] { background: @surface; border: 1px solid @border; border-radius: 16px; }
#insightsIntro { background: @surface; border: 1px solid @border; border-radius: 14px; }
#insightsIntroText { color: @muted; }
QLabel[role="hint"], QLabel[role="unit"] { color: @muted; }
QLabel[role="caption"] { color: @muted; }
QLabel[role="eyebrow"] { color: @faint; }
#insightsRangeLabel { color: @muted; }
#insightsRangeTabs { background: @surfaceMuted; border-radius: 10px; }
#insightsRangeTabs QPushButton {
    min-height: 30px; padding: 0 10px; border-radius: 8px; border: 1px solid transparent;
    background: transparent; color: @muted;
}
#insightsRangeTabs QPushButton:hover { color: @ink; }
#insightsRangeTabs QPushButton:checked { background: @surface; color: @ink; border-color: @border; }
#insightsRangeTabs QPushButton[focusRing="true"]:focus { border: 2px solid @accent; padding: 0 9px; }
#insightsReflectionLine { background: @sidebar; border: 1px solid @border; border-radius: 12px; }
#insightsReflection { color: @muted; }
#insightsNoRecords { color: @muted; }
#insightsRecords { background: transparent; border: none; }
)";

// The share dialog; scoped like the insights page.
const char* const kShare = R"(
#shareSettingsScroll, #shareSettings { background: transparent; }
QLabel[role="section"] { color: @muted; }
QToolButton#shareTheme {
    border: 1px solid @border; border-radius: 12px; padding: 6px 4px 4px 4px; background: @surface; color: @ink;
}
QToolButton#shareTheme:hover { background: @surfaceMuted; }
QToolButton#shareTheme:checked { border: 2px solid @accent; padding: 5px 3px 3px 3px; background: @accentSoft; }
QToolButton#shareTheme[focusRing="true"]:focus { border: 2px solid @ink; padding: 5px 3px 3px 3px; }
QToolButton#shareShowToggle { border: none; background: transparent; color: @ink; padding: 4px 0; }
QToolButton#shareShowToggle[focusRing="true"]:focus { border: 1px solid @accent; border-radius: 6px; }
QPlainTextEdit {
    border: 1px solid @borderStrong; border-radius: 10px; padding: 4px 6px; background: @surface;
    selection-background-color: @accentSoft; selection-color: @ink;
}
QPlainTextEdit:focus { border: 2px solid @accent; padding: 3px 5px; }
#shareReflectionCount { color: @faint; }
#shareStatus { color: @accent; }
#shareStatus[failed="true"] { color: @danger; }
)";

// The settings pages, the about page, the licence browser and the delete dialog (which lives in the
// frame's dialog layer, outside the settings pages); scoped like the insights page.
const char* const kSettings = R"(
#settingsCard { background: @surface; border: 1px solid @border; border-radius: 16px; }
#settingsCard[tone="danger"], #licenseStatusPanel[error="true"] { border-color: @dangerLine; }
#settingsSeparator { background: @border; }
#settingsSectionHeading, #settingsRowTitle { color: @ink; }
#settingsSectionCopy, #settingsRowCopy { color: @muted; }
#settingsRowValue { color: @muted; }
#settingsRowValue[tone="accent"] { color: @accent; }
QLabel[error="true"], #settingsRowTitle[error="true"], #settingsRowValue[error="true"],
#settingsRowCopy[error="true"] { color: @danger; }
#storageDirectory { color: @muted; }
#dataActionMessage {
    color: @ink; background: @accentSoft; border-radius: 10px; padding: 8px 12px;
}
#dataActionMessage[error="true"] { color: @danger; background: @dangerSoft; }
#privacyNotice { color: @muted; background: @surfaceMuted; border-radius: 10px; padding: 8px 12px; }
QPushButton#deleteSavedData { color: @danger; }
#saveStateRow[error="true"] #settingsRowTitle { color: @danger; }

#aboutName { color: @ink; }
#aboutVersion { color: @muted; }
#betaBadge {
    color: @accent; background: @accentSoft; border-radius: 10px; padding: 2px 10px;
}

#licenseFrame { background: @surface; border: 1px solid @border; border-radius: 16px; }
#licenseListPane { border-right: 1px solid @border; }
#licenseListPane[stacked="true"] { border-right: none; border-bottom: 1px solid @border; }
#licenseList { background: transparent; border: none; }
#licenseNoResults, #licenseListLabel, #licenseEcosystem { color: @muted; }
#licenseDetail, #licenseDetailBody { background: transparent; border: none; }
#licenseVersionBadge {
    color: @accent; background: @accentSoft; border-radius: 9px; padding: 2px 10px;
}
#licenseFieldName { color: @muted; }
#licenseTextHeading { color: @ink; }
#licenseSpdx { color: @muted; }
QTextEdit#licenseText {
    background: @surfaceMuted; border: 1px solid @border; border-radius: 10px; padding: 4px;
}
#licenseStatusPanel { background: @surface; border: 1px solid @border; border-radius: 16px; }
#licenseFailedTitle { color: @danger; }
#licenseFailedCopy, #licenseLoadingText { color: @muted; }
QLineEdit#licenseSearchField { padding-left: 6px; }
)";

// The guide's panels, coachmark and welcome card.
const char* const kGuide = R"(
#guideChecklist, #guideInvitation, #guideCoachmark, #guideLocating, #guideWelcomeCard {
    background: @surface; border: 1px solid @border; border-radius: 18px;
}
#guideWelcomeCard { border: none; border-radius: 24px; }
#guideChecklistLabel, #guideStepPosition { color: @muted; }
#guideChecklistProgress { color: @ink; }
#guideInvitationCopy, #guideStepDescription, #guideWelcomeCopy { color: @muted; }
#guideStepHint { color: @accent; }
#guideWelcomeKicker { color: @accent; }
#guideWelcomePrinciple {
    background: @accentSoft; color: @accent; border-radius: 12px; padding: 8px 12px;
}
)";

} // namespace

// The static sheet is built on the first call only. Its tokens are filled with the theme's colours
// of that moment, and every later call returns that same string. The two helpers above it still
// run on every call. Because the scoped parts come last and each selector carries an ID, a rule
// such as kShare's QPlainTextEdit wins over kPlanner's inside the share dialog.
QString applicationStyleSheet() {
    // The rules below name compiled-in pictures, and select focus rings on the tracker's property.
    registerPictures();
    // The rules select on the focusRing property, which only this tracker keeps up to date.
    // Without it, the `[focusRing="true"]:focus` rules would never match.
    installFocusRingTracker();
    // Later parts are the more particular ones: where two rules of equal weight meet, the later wins.
    static const QString sheet = withThemeColours(
        QLatin1String(kControls) + QLatin1String(kShell) + QLatin1String(kNotices) + QLatin1String(kPlanner) +
        QLatin1String(kGuide) + scoped({"#insightsView"}, QLatin1String(kInsights)) +
        scoped({"#shareDialog"}, QLatin1String(kShare)) +
        scoped({"#settingsContainer", "#deleteDataDialog"}, QLatin1String(kSettings)));
    // Every caller gets the same text, so the comparisons in applyStyle and
    // installApplicationStyle find it equal once it is set.
    return sheet;
}

// Gives root and all of its descendants the whole sheet as root's own. Rules for parts root does
// not contain simply match nothing. root must not be null.
void applyStyle(QWidget* root) {
    // If nothing has yet built the cached sheet, this call builds it, registering the pictures and
    // installing the focus tracker as it does.
    const QString sheet = applicationStyleSheet();
    // Setting the sheet again, even the same one, polishes every widget under it anew.
    if (root->styleSheet() != sheet)
        root->setStyleSheet(sheet);
}

// Sets the whole sheet on the application, so it reaches every widget, including those created
// later. A QApplication must exist, since qApp names it.
void installApplicationStyle() {
    // This returns the same cached sheet applyStyle uses, so a widget styled both ways sees
    // identical rules.
    const QString sheet = applicationStyleSheet();
    // Setting the sheet again, even the same one, polishes every widget anew.
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
}

// Style sheets evaluate selectors such as [error="true"] when a widget is polished, not when a
// property changes. So after setProperty, the style unpolishes and polishes the widget so that
// rules for the new value apply, and update() repaints it. For example,
// setStyleProperty(saveStatus, "error", true) turns that label to the danger colour, and a second
// call with true returns at once. widget must not be null.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value) {
    // An equal value changes nothing the selectors could see, so the costly re-polish is skipped.
    if (widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    // Unpolishing and then polishing makes the style drop this widget's sheet-derived settings and
    // work them out again from the rules that now match.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // The new colours and borders appear at the next paint, which update() schedules instead of
    // painting at once.
    widget->update();
}

} // namespace calmora::ui
