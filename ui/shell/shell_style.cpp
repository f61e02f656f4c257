// Frame style rules, from the theme's colours.
#include "ui/shell/shell_style.h"

#include "ui/widgets/Theme.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// The frame's own rules, with @names replaced by theme colours. The focused search field repeats
// the unfocused border and padding, so focusing it does not move its text.
QString shellStyleSheet() {
    using namespace theme;
    QString sheet = QStringLiteral(R"(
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
)");
    // The @names are replaced only here, after the whole sheet has been built.
    return withThemeColours(sheet);
}

} // namespace calmora::ui
