// The lines of a week block's text: wrapped at word boundaries (between characters for Chinese, as line
// breaking rules allow), a word broken only when it alone is wider than a line, the last line shown ending
// in an ellipsis when text remains. The first line may be narrower (it sits beside the block's icon).
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "ui/domain_names.h"

namespace calmora::ui {

// At most `maxLines` lines of `text` in `font`, each `width` pixels wide except the first, which is
// `firstIndent` pixels narrower. When the first word fits a whole line but not the first, the first line
// stays empty and the text starts on the next one.
QStringList wrapBlockText(const QString& text, const QFont& font, double width, double firstIndent,
                          int maxLines);

} // namespace calmora::ui
