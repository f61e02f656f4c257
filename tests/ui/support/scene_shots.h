// PNGs of the whole program in named scenes, for a person to look at: each scene in a fresh program
// (the real interface over the real host in process, on a fake clock from `start`), past the guide's
// welcome, in both languages at 1280 × 860 and 1180 × 760, saved as <out>/<language>-<w>x<h>-<name>.png.
// CALMORA_SHOT_SIZE=1180x760 keeps one of the sizes (with QT_SCALE_FACTOR, to look at a scaled display at
// the smallest window without shooting everything twice).
#pragma once

#include <functional>

#include <QApplication>
#include <QDir>
#include <QList>
#include <QString>

#include "tests/ui/support/booted.h"
#include "ui/guide/GuideController.h"
#include "ui/i18n/Localization.h"

namespace calmora::testing {

struct Scene {
    const char* name;
    std::function<void(Booted&)> setup;
};

// Returns how many pictures were saved.
inline int shootScenes(const QString& out, const QList<Scene>& scenes, domain::Instant start) {
    QDir().mkpath(out);
    int written = 0;
    for (domain::Language language : {domain::Language::English, domain::Language::SimplifiedChinese}) {
        for (QSize size : {QSize(1280, 860), QSize(1180, 760)}) {
            const QByteArray only = qgetenv("CALMORA_SHOT_SIZE");
            if (!only.isEmpty() &&
                only != QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toLatin1())
                continue;
            for (const Scene& scene : scenes) {
                Booted b({}, start);
                b.interface->localization().setLanguage(language);
                b.window->resize(size);
                // A new profile greets with the guide's welcome; the scenes are of a user past it ("Not
                // now").
                b.app()->guide().exit();
                scene.setup(b);
                // Nested layouts settle over a few rounds of posted events.
                for (int i = 0; i < 4; ++i)
                    QApplication::processEvents();
                const QString file = QStringLiteral("%1/%2-%3x%4-%5.png")
                                         .arg(out, QString::fromLatin1(domain::languageTag(language).data()))
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(QString::fromLatin1(scene.name));
                b.window->grab().save(file);
                ++written;
            }
        }
    }
    qInfo("%d shots in %s", written, qPrintable(out));
    return written;
}

} // namespace calmora::testing
