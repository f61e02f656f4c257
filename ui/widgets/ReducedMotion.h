// Whether the system asks for reduced motion, which stills the pulsing dots of the focus button and the
// weekly energy card. Qt 6.4 does not expose the setting (its UiEffects hint is fixed on Linux and reads
// other settings on Windows), so it is read here:
// - Windows: SystemParametersInfo(SPI_GETCLIENTAREAANIMATION), the "Show animations in Windows" switch that
//   browsers map to prefers-reduced-motion.
// - Linux: GNOME's org.gnome.desktop.interface enable-animations through the desktop settings portal
//   (org.freedesktop.portal.Settings, asked without waiting, and followed while the program runs), and
//   before its answer or without a portal the GTK setting gtk-enable-animations of GTK's settings.ini
//   ($XDG_CONFIG_HOME/gtk-4.0, then gtk-3.0, then the same under $XDG_CONFIG_DIRS), which is where KDE
//   and hand-made setups keep it.
// The file and the Windows setting are read again whenever the program becomes the active application,
// since the user changes them elsewhere. The files are read on a worker thread, and only regular files
// (or links to them), at most their first 64 KiB: a pipe or a link to a device put there must neither
// hold up the window nor fill the memory.
#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "ui/domain_names.h"

namespace calmora::ui {

class ReducedMotion : public QObject {
    Q_OBJECT

  public:
    explicit ReducedMotion(QObject* parent = nullptr);
    ~ReducedMotion() override;

    bool reduced() const { return reduced_; }

  signals:
    void changed(bool reduced);

  private:
    void readLocal();
    void askPortal();
    void set(bool reduced);

    bool reduced_ = false;
    // Lets a file read still running on a worker find out that this object has gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The portal's answer, once there is one; it outranks the local files.
    std::optional<bool> portalAnimations_;
};

// gtk-enable-animations of the [Settings] group of a GTK settings.ini; none when the file does not set it.
std::optional<bool> gtkEnableAnimations(const QString& iniText);

} // namespace calmora::ui
