// How clearly a control's text stands out from its fill, measured on the control as drawn: the fill is
// the commonest colour inside its border, the text the pixel that differs most from it (a stem of a
// glyph, drawn at full strength). Contrast as the accessibility guidelines define it, 1 to 21.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>

#include <QColor>
#include <QImage>
#include <QWidget>

namespace calmora::test {

inline double relativeLuminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TextOnFill {
    QColor fill;
    QColor text;
    double contrast = 1;
};

// `inset` keeps the border, a focus ring and the rounded corners out of the measure.
inline TextOnFill textOnFill(QWidget* control, int inset = 5) {
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = image.devicePixelRatio();
    const QRect inner = QRect(QPoint(0, 0), image.size())
                            .adjusted(qRound(inset * scale), qRound(inset * scale), -qRound(inset * scale),
                                      -qRound(inset * scale));
    std::map<QRgb, int> counts;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            ++counts[image.pixel(x, y)];
    TextOnFill out;
    if (counts.empty())
        return out;
    out.fill = QColor(std::ranges::max_element(counts, {}, [](const auto& e) { return e.second; })->first);
    out.text = out.fill;
    for (const auto& [rgb, count] : counts) {
        const double c = contrastRatio(QColor(rgb), out.fill);
        if (c > out.contrast) {
            out.contrast = c;
            out.text = QColor(rgb);
        }
    }
    return out;
}

} // namespace calmora::test
