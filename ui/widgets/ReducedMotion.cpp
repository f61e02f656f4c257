// Reading the system's reduced-motion setting (see ReducedMotion.h).
#include "ui/widgets/ReducedMotion.h"

#include <functional>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QThreadPool>

#if defined(Q_OS_WIN)
#include <windows.h>
#ifndef SPI_GETCLIENTAREAANIMATION
#define SPI_GETCLIENTAREAANIMATION 0x1042
#endif
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(CALMORA_HAS_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#endif

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

#if !defined(Q_OS_WIN)
constexpr auto kGnomeInterface = "org.gnome.desktop.interface";
constexpr auto kEnableAnimations = "enable-animations";

// A settings.ini holds a few lines; more than this is not one, and is not read past here.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;

// The start of `path` when it is a regular file (a link to one is followed). A pipe or a device is
// never read: opening a pipe waits for a writer, and a link to /dev/zero never ends.
std::optional<QByteArray> readSettingsFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK stops open from waiting on a pipe that has no writer; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    // The type is checked on the open descriptor, so the check and the read concern the same file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes(kMaxSettingsBytes, Qt::Uninitialized);
    qint64 used = 0;
    // Reads until end of file, an error or the 64 KiB cap. An interrupted read is retried, and
    // after an error the bytes read so far are still returned.
    while (used < kMaxSettingsBytes) {
        const ssize_t n = ::read(fd, bytes.data() + used, static_cast<std::size_t>(kMaxSettingsBytes - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        used += n;
    }
    ::close(fd);
    bytes.truncate(used);
    return bytes;
}

// GTK reads the first settings.ini it finds: the user's, then the system's.
std::optional<bool> gtkSettingsFileAnimations() {
    // The search order is the user's config directory, then each XDG_CONFIG_DIRS entry (/etc/xdg
    // when the variable is unset). Within each directory, gtk-4.0 is tried before gtk-3.0.
    QStringList bases{QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    bases += dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& base : bases)
        for (const char* gtk : {"gtk-4.0", "gtk-3.0"}) {
            const auto text =
                readSettingsFile(QDir(base).filePath(QLatin1String(gtk) + QLatin1String("/settings.ini")));
            if (!text)
                continue;
            // A file with no recognised gtk-enable-animations value does not end the search; the
            // next candidate is tried.
            if (const auto value = gtkEnableAnimations(QString::fromUtf8(*text)))
                return value;
        }
    // No file gave an answer, and the caller then treats animations as on.
    return std::nullopt;
}
#endif

#if defined(CALMORA_HAS_DBUS)
// Older portals wrap the value in one more variant.
std::optional<bool> portalBool(QVariant value) {
    // The loop removes any depth of wrapping; anything other than a boolean at the core gives no
    // answer.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.userType() == QMetaType::Bool)
        return value.toBool();
    return std::nullopt;
}

// Receives the portal's SettingChanged signal: QtDBus connects signals to slots by signature only.
class PortalListener : public QObject {
    Q_OBJECT
  public:
    PortalListener(std::function<void(bool)> onAnimations, QObject* parent)
        : QObject(parent), onAnimations_(std::move(onAnimations)) {}

  public slots:
    void settingChanged(const QString& ns, const QString& key, const QDBusVariant& value) {
        // The portal reports changes to every setting; only the animation flag is passed on.
        if (ns != QLatin1String(kGnomeInterface) || key != QLatin1String(kEnableAnimations))
            return;
        if (const auto animations = portalBool(QVariant::fromValue(value)))
            onAnimations_(*animations);
    }

  private:
    std::function<void(bool)> onAnimations_;
};
#endif

} // namespace

// Only keys inside a [Settings] section count, and any later section header ends it. Values
// compare without regard to case. If the key appears more than once, the last recognised value
// wins, and an unrecognised value keeps the earlier one: gtk-enable-animations=0 followed by
// =maybe gives false.
std::optional<bool> gtkEnableAnimations(const QString& iniText) {
    bool inSettings = false;
    std::optional<bool> value;
    for (QString line : iniText.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inSettings = line == QLatin1String("[Settings]");
            continue;
        }
        const auto equals = line.indexOf(QLatin1Char('='));
        if (!inSettings || equals < 0 ||
            line.left(equals).trimmed() != QLatin1String("gtk-enable-animations"))
            continue;
        const QString v = line.mid(equals + 1).trimmed().toLower();
        if (v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes"))
            value = true;
        else if (v == QLatin1String("false") || v == QLatin1String("0") || v == QLatin1String("no"))
            value = false;
    }
    return value;
}

// The local answer comes first, and the portal's answer overrides it when it arrives. Local
// settings are read again whenever the application becomes active, so a change made while the
// program was in the background is picked up on return.
ReducedMotion::ReducedMotion(QObject* parent) : QObject(parent) {
    readLocal();
    askPortal();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                readLocal();
        });
}

// Queued results from a worker check this flag and are dropped once it is false.
ReducedMotion::~ReducedMotion() {
    *alive_ = false;
}

void ReducedMotion::set(bool reduced) {
    // Emits changed only when the value actually flips, so repeated reads that agree stay silent.
    if (reduced == reduced_)
        return;
    reduced_ = reduced;
    emit changed(reduced_);
}

void ReducedMotion::readLocal() {
#if defined(Q_OS_WIN)
    // If the query fails, the current value is kept.
    BOOL enabled = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0))
        set(enabled == FALSE);
#else
    // Once the portal has answered, it is the only source and the files are no longer read.
    if (portalAnimations_)
        return;
    // The files are read on a worker: a slow or hostile file system must not hold up the window.
    // The answer comes back through the event loop and is dropped if this object has gone.
    std::weak_ptr<bool> alive = alive_;
    QThreadPool::globalInstance()->start([this, alive] {
        // When no file answers, animations count as on, so reduced motion is false.
        const bool animations = gtkSettingsFileAnimations().value_or(true);
        QMetaObject::invokeMethod(
            qApp,
            [this, alive, animations] {
                // The portal check is repeated here because its answer may have arrived while the
                // worker was reading.
                if (auto a = alive.lock(); a && *a && !portalAnimations_)
                    set(!animations);
            },
            Qt::QueuedConnection);
    });
#endif
}

void ReducedMotion::askPortal() {
#if defined(CALMORA_HAS_DBUS)
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is asked, and the answer from the files stays.
    if (!bus.isConnected())
        return;
    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
    QDBusMessage read = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    read << QString::fromLatin1(kGnomeInterface) << QString::fromLatin1(kEnableAnimations);
    // The read call times out after 2000 ms; an error or a non-boolean reply leaves the current
    // value in place.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    auto takeAnswer = [this](bool animations) {
        // Recording the portal's answer makes later readLocal calls skip the files.
        portalAnimations_ = animations;
        set(!animations);
    };
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [takeAnswer](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError())
            return;
        if (const auto animations = portalBool(QVariant::fromValue(reply.value())))
            takeAnswer(*animations);
    });
    // The listener is a child of this object and passes later changes through the same path as the
    // first answer.
    auto* listener = new PortalListener(takeAnswer, this);
    bus.connect(service, path, interface, QStringLiteral("SettingChanged"), listener,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
#endif
}

} // namespace calmora::ui

#if defined(CALMORA_HAS_DBUS)
#include "ReducedMotion.moc"
#endif
