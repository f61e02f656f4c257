// Wrapping of a week block's text (see block_text.h).
#include "ui/planner/block_text.h"

#include <algorithm>
#include <vector>

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include "ui/domain_names.h"

namespace calmora::ui {

QStringList wrapBlockText(const QString& text, const QFont& font, double width, double firstIndent,
                          int maxLines) {
    QStringList out;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return out;
    const QFontMetricsF fm(font);
    // Qt breaks the first word of a line anywhere when it does not fit that line, even when it would fit
    // the next, wider one: such a word moves below the icon instead, and the first line stays empty.
    if (firstIndent > 0 && maxLines > 1) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
        const qsizetype end = finder.toNextBoundary();
        const double firstWord = fm.horizontalAdvance(text.left(end).trimmed());
        if (firstWord > width - firstIndent && firstWord <= width) {
            out << QString();
            --maxLines;
            firstIndent = 0;
        }
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lines.empty() ? std::max(1.0, width - firstIndent) : width);
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < maxLines; ++i) {
        const bool last = i + 1 == lines.size() || static_cast<int>(i) + 1 == maxLines;
        QString part = last ? text.mid(lines[i].first) : text.mid(lines[i].first, lines[i].second);
        const double shift = i == 0 ? firstIndent : 0;
        if (last)
            part = fm.elidedText(part.trimmed(), Qt::ElideRight, width - shift);
        out << part;
        if (last)
            break;
    }
    return out;
}

} // namespace calmora::ui
